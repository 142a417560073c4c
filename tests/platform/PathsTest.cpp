#include "platform/File.h"
#include "platform/Paths.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <ios>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace qg::platform;

namespace {

void Touch(const std::string& path, const std::string& text = "x")
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class PathsTest : public testing::Test {
protected:
    void SetUp() override { SetPathBase(tmp.Path()); }
    void TearDown() override { SetPathBase(""); }
    TempFolder tmp;
};

} // namespace

TEST_F(PathsTest, ConvertsSeparatorsAndCodePage)
{
    struct Case {
        const char* engine;
        std::string native;
    };
    const Case cases[] = {
        {"\\srv\\game\\Data\\a.xml", "/srv/game/Data/a.xml"},
        {"Data\\GlobalStory.xml", tmp / "Data/GlobalStory.xml"},
        {"Caf\xE9\\\x80.txt", tmp / "Caf\xC3\xA9/\xE2\x82\xAC.txt"},
        {"", tmp.Path()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToNativePath(c.engine), c.native) << c.engine;
        if (c.engine[0] == '\\') {
            EXPECT_EQ(ToEnginePath(c.native), c.engine);
        }
    }
}

TEST_F(PathsTest, FindsFilesWhoseCaseDiffers)
{
    Touch(tmp / "Data/GlobalStory.xml");
    Touch(tmp / "Data/Scenes/Caf\xC3\xA9 Hall.XML");
    Touch(tmp / "Exact.txt");
    struct Case {
        const char* engine;
        std::string resolved;
    };
    const Case cases[] = {
        {"Data\\GlobalStory.xml", tmp / "Data/GlobalStory.xml"},
        {"DATA\\globalstory.XML", tmp / "Data/GlobalStory.xml"},
        {"data\\scenes\\CAF\xC9 hall.xml", tmp / "Data/Scenes/Caf\xC3\xA9 Hall.XML"},
        // Nothing matches: the rest stays as spelt so the file can be made there.
        {"data\\NewFolder\\Save.dat", tmp / "Data/NewFolder/Save.dat"},
        {"Exact.txt", tmp / "Exact.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.engine), c.resolved) << c.engine;
    std::vector<uint8_t> data;
    EXPECT_TRUE(ReadWholeFile("dAtA\\GLOBALSTORY.xml", data));
    EXPECT_EQ(data, std::vector<uint8_t>{'x'});
    EXPECT_TRUE(FileExists("data\\globalstory.xml"));
    EXPECT_FALSE(FileExists("data"));
}

// A damaged content file's nested groups give paths of thousands of components below a folder
// that does not exist: the rest stays as spelt, found without copying the path for each one.
TEST_F(PathsTest, APathOfThousandsOfMissingComponentsResolvesAtOnce)
{
    std::string engine = "\\no-such-folder-" + std::to_string(getpid());
    std::string native = "/no-such-folder-" + std::to_string(getpid());
    for (int i = 0; i < 60000; ++i) {
        engine += "\\Sub";
        native += "/Sub";
    }
    // Copying the path so far for each component made this take many minutes: the test's
    // timeout ends it then.
    EXPECT_EQ(ResolvePath(engine), native);
}

TEST_F(PathsTest, AtomicWriteReplacesWholeAndLeavesNoTemporary)
{
    const std::vector<uint8_t> first{1, 2, 3}, second{9, 8};
    ASSERT_TRUE(WriteFileAtomic("save.dat", first));
    ASSERT_TRUE(WriteFileAtomic("SAVE.DAT", second)); // the existing spelling is kept
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadWholeFile("save.dat", data));
    EXPECT_EQ(data, second);
    EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"save.dat"});
}

// The mode comes from the access asked for, never from the umask or the file replaced: a
// program folder file once made private by an older build becomes readable when it is rebuilt,
// and a save once left readable becomes private.
TEST_F(PathsTest, AtomicWriteGivesTheModeOfItsAccess)
{
    struct Case {
        FileAccess access;
        mode_t before, after;
    };
    const Case cases[] = {
        {FileAccess::Private, 0, 0600},    {FileAccess::Private, 0644, 0600},
        {FileAccess::Shared, 0, 0644},     {FileAccess::Shared, 0600, 0644},
    };
    const mode_t oldMask = umask(077); // a strict umask must not take other accounts' reading away
    for (const Case& c : cases) {
        const std::string name = "file.bin";
        std::remove((tmp / name).c_str());
        if (c.before != 0) {
            ASSERT_TRUE(WriteFileAtomic(name, std::vector<uint8_t>{1}));
            chmod((tmp / name).c_str(), c.before);
        }
        ASSERT_TRUE(WriteFileAtomic(name, std::vector<uint8_t>{2}, c.access));
        AtomicFileWriter w;
        ASSERT_TRUE(w.Open("other.bin", c.access));
        ASSERT_TRUE(w.Write("x", 1));
        ASSERT_TRUE(w.Commit());
        struct stat st {};
        ASSERT_EQ(stat((tmp / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << "from " << std::oct << c.before;
        ASSERT_EQ(stat((tmp / "other.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << "through the writer";
        std::remove((tmp / "other.bin").c_str());
    }
    umask(oldMask);
}

TEST_F(PathsTest, AnAbandonedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(WriteFileAtomic("profile.usr", std::vector<uint8_t>{7}));
    {
        AtomicFileWriter w;
        ASSERT_TRUE(w.Open("profile.usr"));
        ASSERT_TRUE(w.Write("partial", 7));
        // Destroyed without Commit, as after an error half-way.
    }
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadWholeFile("profile.usr", data));
    EXPECT_EQ(data, std::vector<uint8_t>{7});
    EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"profile.usr"});
    // A folder that does not exist fails cleanly.
    EXPECT_FALSE(WriteFileAtomic("nowhere\\x.dat", data));
}

TEST_F(PathsTest, WildcardsMatchRunsAndSingleCharactersIgnoringCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"3.usr", "*.usr", true},
        {"3.USR", "*.usr", true},
        {"list.usr", "*.usr", true},
        {".usr", "*.usr", true},
        {"3.usr.tmp", "*.usr", false},
        {"2_A7.sav", "2_*.sav", true},
        {"12_A7.sav", "2_*.sav", false},
        {"2_.sav", "2_*.sav", true},
        {"2_A7.sav.sav", "2_*.sav", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"\xC9t\xE9", "\xE9T\xC9", true},
        {"anything", "*", true},
        {"", "*", true},
        {"a*b", "a**b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(PathsTest, FindFilesListsMatchingPlainFilesInOrder)
{
    Touch(tmp / "Saves/3.usr");
    Touch(tmp / "Saves/10.USR");
    Touch(tmp / "Saves/list.usr");
    Touch(tmp / "Saves/3_A1.sav");
    Touch(tmp / "Saves/folder.usr/inside.usr");
    EXPECT_EQ(FindFiles("saves\\", "*.usr"), (std::vector<std::string>{"10.USR", "3.usr", "list.usr"}));
    EXPECT_EQ(FindFiles("Saves", "3_*.sav"), std::vector<std::string>{"3_A1.sav"});
    EXPECT_TRUE(FindFiles("Missing\\", "*").empty());
}

TEST_F(PathsTest, InputFileSeeksAndReadsShortAtTheEnd)
{
    Touch(tmp / "Resources.vqr", "0123456789");
    InputFile f;
    ASSERT_TRUE(f.Open("resources.VQR"));
    EXPECT_EQ(f.Size(), 10u);
    ASSERT_TRUE(f.Seek(7));
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "789");
    EXPECT_EQ(f.Tell(), 10u);
    InputFile moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_FALSE(InputFile().Open("missing.vqr"));
    EXPECT_FALSE(InputFile().OpenNative(tmp.Path())) << "a folder is not a file";
}
