/*
 * Checks the archive and identifier tools by running them as programs and holding the results
 * against the engine's own code. Files are written to a temporary folder, packed by vqr, then read
 * back through CQGResourceManager, ParseArchiveDirectory or the extract command. Faulty archives
 * are made by hand or with BuildArchive. The last test gives idtable small lists and looks only at
 * whether it accepts them. The program folder set on the way is shared by the whole process, so it
 * is reset after each test.
 */
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VqrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X characters, so it needs a string that it
        // may change.
        std::string pattern = (fs::temp_directory_path() / "qgvqrXXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // Reset before the folder is deleted, so no later test is left with a program folder that
        // is gone.
        SetProgramFolder("");
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // tear-down.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The arguments pass through the shell, which is why callers put paths in single quotes; the
    // quotes also keep backslashes as they are.
    static int Run(const std::string& args)
    {
        const std::string command = std::string(QG_BINARY_DIR) + "/tools/" + args + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }

    // Makes the parent folders as needed and writes in binary mode, so line ends and zero bytes
    // reach the disk unchanged.
    void Write(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadHost(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
};

} // namespace

TEST_F(VqrTest, PackedFilesReadBackByteForByte)
{
    // Holds each byte value once, including zero and both line-end characters.
    std::string every;
    for (int i = 0; i < 256; ++i)
        every += static_cast<char>(i);
    // Covers Windows line ends, bytes above 127 inside XML, an upper-case extension, a file at the
    // top level and an empty file.
    const std::map<std::string, std::string> files = {
        {"Scenes/Hall.xml", "<?xml version=\"1.0\"?>\n<Layer>&amp; \x8D\x9D</Layer>\n"},
        {"Lists/Names.TXT", "one\r\ntwo\r\n"},
        {"Shared.inc", every},
        {"Pictures/bytes.png", every + every},
        {"empty.bin", ""},
    };
    for (const auto& [name, bytes] : files)
        Write(root / "source" / name, bytes);
    const fs::path program = root / "program";
    fs::create_directories(program);
    // The "=\Data" after the source folder sets the path its files get inside the archive, so
    // Scenes/Hall.xml is stored below \Data.
    ASSERT_EQ(Run("vqr pack '" + (program / "Resources.vqr").string() + "' '" + (root / "source").string() +
                  "=\\Data'"),
              0);

    // Set before the archive is opened, since the paths below are built from GetProgramFolder.
    SetProgramFolder(program.string().c_str());
    CQGResourceManager manager(nullptr, nullptr);
    manager.OpenFirstArchive((std::string(GetProgramFolder().c_str()) + "Resources.vqr").c_str());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The engine asks with backslashes, so Scenes/Hall.xml is requested as
        // Data\Scenes\Hall.xml behind the program folder.
        std::string enginePath = std::string(GetProgramFolder().c_str()) + "Data\\" + name;
        for (char& c : enginePath)
            if (c == '/')
                c = '\\';
        uint32_t count = 0;
        uint8_t* data = manager.ReadFile(enginePath.c_str(), &count);
        // Expected for empty.bin too: an empty file gives a buffer with a count of 0, not null.
        ASSERT_NE(data, nullptr);
        // Built with the count, because the contents may hold zero bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), bytes);
        // The buffer belongs to the caller and goes back through the manager's own function.
        CQGResourceManager::FreeBuffer(data);
    }

    // Extracting gives the same tree back.
    ASSERT_EQ(Run("vqr extract '" + (program / "Resources.vqr").string() + "' '" + (root / "out").string() + "'"), 0);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadHost(root / "out" / "Data" / name), bytes) << name;
    EXPECT_EQ(Run("vqr list '" + (program / "Resources.vqr").string() + "'"), 0);
}

TEST_F(VqrTest, LaterFoldersReplaceEntriesOfTheSameName)
{
    Write(root / "hand" / "Data" / "a.xml", "hand-written");
    Write(root / "hand" / "Data" / "b.txt", "kept");
    // Differs from the first file only in case, and must still count as the same entry.
    Write(root / "made" / "DATA" / "A.XML", "generated");
    ASSERT_EQ(Run("vqr pack '" + (root / "out.vqr").string() + "' '" + (root / "hand").string() + "' '" +
                  (root / "made").string() + "'"),
              0);
    const std::string bytes = ReadHost(root / "out.vqr");
    std::vector<CQGArchiveEntry> entries;
    // The archive begins with the offset of its directory, low byte first. Two bytes are enough
    // for an archive this small, and the casts keep bytes above 127 from turning negative.
    const uint32_t d = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8;
    ASSERT_TRUE(ParseArchiveDirectory(reinterpret_cast<const uint8_t*>(bytes.data()) + d, bytes.size() - d, d,
                                      bytes.size(), entries, nullptr));
    ASSERT_EQ(entries.size(), 2u);
    // The later folder wins with its spelling as well as its contents: 9 is the length of
    // "generated", where the replaced text has 12 characters.
    EXPECT_EQ(entries[0].name, "\\DATA\\A.XML");
    EXPECT_EQ(entries[0].size, 9u);
    EXPECT_EQ(entries[1].name, "\\Data\\b.txt");
}

TEST_F(VqrTest, RefusesDamagedArchivesAndUnsafeNames)
{
    std::vector<uint8_t> archive;
    // BuildArchive accepts the name with "..", so it is the extraction that has to refuse it.
    ASSERT_TRUE(BuildArchive({{"\\..\\escaped.txt", {'x'}}, {"\\ok\\fine.bin", {'y'}}}, archive, nullptr));
    Write(root / "unsafe.vqr", std::string(archive.begin(), archive.end()));
    EXPECT_NE(Run("vqr extract '" + (root / "unsafe.vqr").string() + "' '" + (root / "out").string() + "'"), 0);
    // From `out`, one step up would have put the file here.
    EXPECT_FALSE(fs::exists(root / "escaped.txt"));
    // The refused entry makes the run fail, but the entry after it is still extracted.
    EXPECT_EQ(ReadHost(root / "out" / "ok" / "fine.bin"), "y");

    // The length is given because the text holds zero bytes. Its first byte sets a directory
    // offset of 255, far beyond the 7 bytes there are.
    Write(root / "damaged.vqr", std::string("\xff\x00\x00\x00xyz", 7));
    EXPECT_NE(Run("vqr list '" + (root / "damaged.vqr").string() + "'"), 0);
    EXPECT_NE(Run("vqr pack '" + (root / "x.vqr").string() + "' '" + (root / "missing").string() + "'"), 0);
    EXPECT_NE(Run("vqr"), 0);
}

TEST_F(VqrTest, IdentifierListsAreChecked)
{
    struct Case {
        const char* list;
        bool accepted;
    };
    // Names are numbered upwards from the first id, so 301-303 with three names gives 301, 302 and
    // 303. A span must fit its names, and a repeated name, a repeated id, a lower-case name or a
    // line without a colon is refused.
    const Case cases[] = {
        {"301-303: BTN_A, BTN_B, BTN_C\n# note\n1714: BTN_LAST\n", true},
        {"301-304: BTN_A, BTN_B, BTN_C\n", false}, // span and names differ
        {"65535: LAST_OK, ONE_TOO_FAR\n", false},  // reaches the fresh ids
        {"200: TAKES_ENGINE_ID\n", false},
        {"301: BTN_A\n302: BTN_A\n", false},
        {"301: BTN_A\n301: BTN_B\n", false},
        {"301: btn_lower\n", false},
        {"no colon\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Write(root / "ids.txt", c.list);
        // The tool is given a header and a source file to write, but only its exit status is
        // checked.
        const int rc = Run("idtable '" + (root / "ids.txt").string() + "' '" + (root / "ids.h").string() + "' '" +
                           (root / "ids.cpp").string() + "'");
        EXPECT_EQ(rc == 0, c.accepted);
    }
}
