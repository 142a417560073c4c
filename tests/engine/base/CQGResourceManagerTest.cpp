/*
 * Tests how the resource manager finds files in archives or on disk and hands images, fonts and
 * music to its media interface. A fake media object stands behind the manager and records calls,
 * so tests can compare what was asked for and how often. The fixture writes files and archives
 * into a temporary program folder. Resource names get their ids from a process-wide registry,
 * which the fixture refills before the manager is built and clears after the manager is gone.
 */
#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGStringMap.h"
#include "engine/base/ContentFile.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/base/ResourceNameRegistry.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the manager asks of the display, fonts and sound.
class FakeMedia : public CQGResourceMedia {
public:
    // Counts the attempt before looking at the data, so failed decodes show up in creates too.
    // Bytes starting with "IMG" count as a readable image.
    bool CreateImage(int32_t id, const uint8_t* data, size_t size, int32_t type, int32_t) override
    {
        ++creates[id];
        std::string bytes(reinterpret_cast<const char*>(data), size);
        if (bytes.rfind("IMG", 0) != 0)
            return false;
        images[id] = bytes;
        types[id] = type;
        return true;
    }
    bool MergeAlphaImage(int32_t id, const uint8_t* data, size_t size, int32_t) override
    {
        std::string bytes(reinterpret_cast<const char*>(data), size);
        if (bytes.rfind("IMG", 0) != 0)
            return false;
        alpha[id] = bytes;
        return true;
    }
    void RemoveImage(int32_t id) override
    {
        images.erase(id);
        ++removes[id];
    }
    int32_t GetImageFileType(const char* path) override
    {
        std::string p(path);
        return p.size() >= 4 && (p.substr(p.size() - 4) == ".png" || p.substr(p.size() - 4) == ".PNG") ? 4 : 1;
    }
    bool HasFont(int32_t id) override { return fonts.count(id) != 0; }
    bool AddTrueTypeFont(const CQGFontDescription&, int32_t id) override { return fonts.insert(id).second; }
    bool AddBitmapFont(const char* descriptor, int32_t id) override
    {
        bitmapDescriptors[id] = descriptor;
        return fonts.insert(id).second;
    }
    void* InstallFontData(const uint8_t* data, size_t size) override
    {
        installed.emplace_back(reinterpret_cast<const char*>(data), size);
        // The handle is the count after adding, 1 for the first font, so it is not null.
        return reinterpret_cast<void*>(installed.size());
    }
    void RemoveFontData(void*) override { ++fontRemovals; }
    bool LoadStream(int32_t id, const char* path, uint32_t offset, uint32_t size, bool loop) override
    {
        streams.push_back({id, path, offset, size, loop});
        return true;
    }
    void LoadGlobalLayerContent(const char* path) override { globals.push_back(std::string("layer ") + path); }
    void LoadGlobalStrings(const char* path) override { globals.push_back(std::string("strings ") + path); }
    void FreeGlobalContent() override { ++globalFrees; }

    // One LoadStream call; offset and size are both 0 for a file that is not in the archive.
    struct Stream {
        int32_t id;
        std::string path;
        uint32_t offset, size;
        bool loop;
    };
    std::map<int32_t, int> creates, removes;
    std::map<int32_t, std::string> images, alpha;
    std::map<int32_t, int32_t> types;
    std::set<int32_t> fonts;
    std::map<int32_t, std::string> bitmapDescriptors;
    std::vector<std::string> installed;
    int fontRemovals = 0;
    std::vector<Stream> streams;
    std::vector<std::string> globals;
    int globalFrees = 0;
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry outlives a test, so it is emptied before being filled, and the ids do not
        // depend on tests run earlier.
        ResetResourceNameRegistry();
        FillResourceNameRegistry();
        manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
        manager->SetMedia(&media);
    }
    void TearDown() override
    {
        // The manager's destructor still hands fonts and global content back to the media, so the
        // manager ends while the media exists and before the registry is cleared.
        manager.reset();
        ResetResourceNameRegistry();
    }

    // Builds an archive in the program folder from (name, bytes) pairs.
    void MakeArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::vector<CQGArchiveInput> inputs;
        for (const auto& [name, bytes] : files)
            inputs.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        std::vector<uint8_t> archive;
        std::string error;
        ASSERT_TRUE(BuildArchive(inputs, archive, &error)) << error;
        folder.Write(file, std::string(archive.begin(), archive.end()));
    }

    std::string Read(const std::string& path)
    {
        // A value that a failed read must not leave behind: ReadFile has to set the count to 0
        // when it returns null.
        uint32_t count = 99;
        uint8_t* data = manager->ReadFile(path.c_str(), &count);
        if (data == nullptr) {
            EXPECT_EQ(count, 0u);
            return "<none>";
        }
        // Two zero bytes follow the data without being counted, so the buffer can be used as
        // terminated text of 8-bit or 16-bit characters.
        EXPECT_EQ(data[count], 0);
        EXPECT_EQ(data[count + 1], 0);
        std::string s(reinterpret_cast<char*>(data), count);
        // The buffer belongs to the caller and has to go back through FreeBuffer.
        CQGResourceManager::FreeBuffer(data);
        return s;
    }

    TempProgramFolder folder;
    FakeMedia media;
    std::unique_ptr<CQGResourceManager> manager;
};

} // namespace

TEST_F(ResourceManagerTest, ArchiveEntryBeatsTheDiskAndTextIsUnscrambledByTheEntryName)
{
    MakeArchive("Resources.vqr", {{"\\Data\\Foo.xml", "<?xml?><Strings/>"},
                                  {"\\Data\\Pic.png", "IMG-plain"},
                                  {"\\Data\\Notes.TXT", "line\r\n"},
                                  {"\\Data\\empty.inc", ""}});
    folder.Write("Data\\Foo.xml", "disk version");
    folder.Write("Data\\only-on-disk.xml", "from disk");
    manager->OpenFirstArchive(folder.Path("Resources.vqr").c_str());

    EXPECT_EQ(Read(folder.Path("Data\\Foo.xml")), "<?xml?><Strings/>");
    // Lookups ignore case, and the entry's own name decides the unscrambling.
    EXPECT_EQ(Read(folder.Path("Data\\FOO.XML")), "<?xml?><Strings/>");
    EXPECT_EQ(Read(folder.Path("data\\notes.txt")), "line\r\n");
    EXPECT_EQ(Read(folder.Path("Data\\Pic.png")), "IMG-plain");
    EXPECT_EQ(Read(folder.Path("Data\\empty.inc")), "");
    EXPECT_EQ(Read(folder.Path("Data\\only-on-disk.xml")), "from disk");
    // The disk's letter case need not match the content's.
    EXPECT_EQ(Read(folder.Path("DATA\\Only-On-Disk.XML")), "from disk");
    EXPECT_EQ(Read(folder.Path("Data\\missing.xml")), "<none>");
}

TEST_F(ResourceManagerTest, ArchiveKeysWithANativeProgramFolder)
{
    manager.reset();
    TempProgramFolder native(true);
    ASSERT_EQ(GetProgramFolder()[GetProgramFolder().GetLength() - 1], '/');
    manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
    std::vector<uint8_t> archive;
    ASSERT_TRUE(BuildArchive({{"\\Data\\Foo.xml", {'o', 'k'}}}, archive, nullptr));
    native.Write("Resources.vqr", std::string(archive.begin(), archive.end()));
    manager->OpenFirstArchive(native.Path("Resources.vqr").c_str());
    // Archive names use backslashes while this folder's path ends in '/'; both spellings must lead
    // to the entry \Data\Foo.xml.
    EXPECT_EQ(Read(native.Path("Data\\foo.xml")), "ok");
    EXPECT_EQ(Read(native.Path("Data/Foo.xml")), "ok");
}

TEST_F(ResourceManagerTest, DamagedArchivesAreRefused)
{
    // The layout the damaged copies rely on: 4 bytes with the offset of the directory, the data,
    // then per entry a name ended by 0 and a 4-byte data offset, low byte first. Sizes are not
    // stored but follow from where the next entry or the directory begins. Here 3 + 1 data bytes
    // from offset 4 on put the directory at 8.
    std::vector<CQGArchiveInput> inputs = {{"\\A.txt", {'a', 'b', 'c'}}, {"\\B.bin", {'d'}}};
    std::vector<uint8_t> good;
    ASSERT_TRUE(BuildArchive(inputs, good, nullptr));
    const uint32_t d = good[0];
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"too short", {1, 0}});
    auto offsetPast = good;
    // Patching the low byte is enough because the whole archive is far shorter than 256 bytes.
    offsetPast[0] = static_cast<uint8_t>(good.size() + 1);
    cases.push_back({"directory offset past the end", offsetPast});
    auto truncated = good;
    truncated.pop_back();
    cases.push_back({"truncated data offset", truncated});
    auto backwards = good;
    // The second entry's data offset (the last 4 bytes) points before the first entry.
    backwards[backwards.size() - 4] = 2;
    cases.push_back({"offset below the data", backwards});
    auto pastDirectory = good;
    // The last entry runs from its offset to the directory, so an offset of d + 1 would give it a
    // size of -1.
    pastDirectory[pastDirectory.size() - 4] = static_cast<uint8_t>(d + 1);
    cases.push_back({"offset past the directory", pastDirectory});
    // Well formed but for its 300-character name: the directory starts at 4 and the entry's data
    // offset is 4 too, which makes it an empty entry.
    std::vector<uint8_t> longName = {4, 0, 0, 0};
    longName.insert(longName.end(), 300, 'A');
    longName.insert(longName.end(), {0, 4, 0, 0, 0});
    cases.push_back({"name too long", longName});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Bad.vqr", std::string(c.bytes.begin(), c.bytes.end()));
        CQGArchiveDirectory directory;
        testing::internal::CaptureStderr();
        int file = manager->ReadArchiveDirectory(directory, folder.Path("Bad.vqr").c_str());
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(file, kInvalidContentFile);
        // Entries read before the damage is found must not stay behind.
        EXPECT_TRUE(directory.empty());
        // The message names the file as the user's system spells it.
        EXPECT_EQ(message.rfind("Resource archive " + folder.Host("Bad.vqr").string() + " is damaged", 0), 0u)
            << message;
    }
    folder.Write("Good.vqr", std::string(good.begin(), good.end()));
    CQGArchiveDirectory directory;
    int file = manager->ReadArchiveDirectory(directory, folder.Path("Good.vqr").c_str());
    EXPECT_NE(file, kInvalidContentFile);
    ASSERT_EQ(directory.size(), 2u);
    // Names are stored in upper case, which is what lets lookups ignore case.
    EXPECT_EQ(directory.at("\\A.TXT").size, 3u);
    EXPECT_TRUE(directory.at("\\A.TXT").text);
    EXPECT_EQ(directory.at("\\B.BIN").size, 1u);
    // A successful read leaves the archive open, and closing it is up to the caller.
    CloseContentFile(file);
    EXPECT_EQ(manager->ReadArchiveDirectory(directory, folder.Path("None.vqr").c_str()), kInvalidContentFile);
}

TEST_F(ResourceManagerTest, DuplicateAndEmptyNamesInADirectory)
{
    // Both names become the same upper-case key, so the later entry replaces the earlier one.
    MakeArchive("Resources.vqr", {{"\\Data\\a.bin", "first"}, {"\\DATA\\A.BIN", "second"}});
    manager->OpenFirstArchive(folder.Path("Resources.vqr").c_str());
    EXPECT_EQ(Read(folder.Path("Data\\a.bin")), "second");
}

TEST_F(ResourceManagerTest, MusicFromTheSecondArchiveAndMoviesFromTheThird)
{
    MakeArchive("Resources2.vqr", {{"\\Music\\Theme.ogg", "0123456789"}});
    MakeArchive("Resources3.vqr", {{"\\Movies\\Intro.ivf", "DKIF...."}});
    manager->OpenSecondArchive(folder.Path("Resources2.vqr").c_str());
    manager->OpenThirdArchive(folder.Path("Resources3.vqr").c_str());

    EXPECT_TRUE(manager->LoadMusic("MUSIC_THEME", folder.Path("Music\\theme.ogg").c_str(), true));
    // This test puts Other.ogg neither in an archive nor on disk; the manager passes its path on
    // and leaves opening it to the media.
    EXPECT_TRUE(manager->LoadMusic("MUSIC_OTHER", folder.Path("Music\\Other.ogg").c_str(), false));
    EXPECT_FALSE(manager->LoadMusic("", folder.Path("Music\\Theme.ogg").c_str(), false));
    ASSERT_EQ(media.streams.size(), 2u);
    EXPECT_EQ(media.streams[0].id, GetResourceId("MUSIC_THEME"));
    EXPECT_EQ(media.streams[0].path, folder.Path("Resources2.vqr"));
    // The theme is the first entry, so its data begins right after the 4-byte header.
    EXPECT_EQ(media.streams[0].offset, 4u);
    EXPECT_EQ(media.streams[0].size, 10u);
    EXPECT_TRUE(media.streams[0].loop);
    EXPECT_EQ(media.streams[1].path, folder.Path("Music\\Other.ogg"));
    EXPECT_EQ(media.streams[1].offset, 0u);
    EXPECT_EQ(media.streams[1].size, 0u);

    uint32_t offset = 0;
    // Gives the archive's file and sets the offset of the movie in it, so reading has to start at
    // that offset; -1 means not found.
    int file = manager->FindInThirdArchive(folder.Path("Movies\\INTRO.ivf").c_str(), offset);
    ASSERT_NE(file, -1);
    char head[4];
    ASSERT_TRUE(ReadContentFileAt(file, offset, head, 4));
    EXPECT_EQ(std::string(head, 4), "DKIF");
    EXPECT_EQ(manager->FindInThirdArchive(folder.Path("Movies\\none.ivf").c_str(), offset), -1);
}

TEST_F(ResourceManagerTest, ImagesRegisteredToLoadNow)
{
    folder.Write("Data\\bg.jpg", "IMG-bg");
    folder.Write("Data\\broken.jpg", "garbage");
    const std::string path = folder.Path("Data\\bg.jpg");
    const int32_t id = manager->RegisterImage(path.c_str(), "IMG_BG", false, -1, kImageLoadNow);
    EXPECT_EQ(id, GetResourceId("IMG_BG"));
    // The known path decides before the new name does, so the existing id comes back and the image
    // is not decoded again.
    EXPECT_EQ(manager->RegisterImage(path.c_str(), "IMG_OTHER_NAME", false, -1, kImageLoadNow), id);
    EXPECT_EQ(media.creates[id], 1);

    // Without a name a fresh id is taken; a failed decode still remembers the path.
    const std::string broken = folder.Path("Data\\broken.jpg");
    const int32_t unnamed = manager->RegisterImage(broken.c_str(), nullptr, false, -1, kImageLoadNow);
    EXPECT_GE(unnamed, kFirstFreshResourceId);
    EXPECT_EQ(media.images.count(unnamed), 0u);
    EXPECT_EQ(manager->RegisterImage(broken.c_str(), nullptr, false, -1, kImageLoadNow), unnamed);
    EXPECT_EQ(media.creates[unnamed], 1);
}

TEST_F(ResourceManagerTest, LoadAlphaUsesTheUnderscoreCompanion)
{
    folder.Write("Data\\Sprites\\hero.jpg", "IMG-hero");
    // The companion lies in the same folder under the same name with a leading underscore, and its
    // extension may differ. An image without one, like lonely.jpg below, still loads, just without
    // alpha.
    folder.Write("Data\\Sprites\\_hero.png", "IMG-alpha");
    folder.Write("Data\\Sprites\\lonely.jpg", "IMG-lonely");
    const int32_t hero =
        manager->RegisterImage(folder.Path("Data\\Sprites\\hero.jpg").c_str(), "IMG_HERO", true, -1, kImageLoadNow);
    EXPECT_EQ(media.alpha[hero], "IMG-alpha");
    const int32_t lonely = manager->RegisterImage(folder.Path("Data\\Sprites\\lonely.jpg").c_str(), "IMG_LONELY",
                                                  true, -1, kImageLoadNow);
    EXPECT_EQ(media.images[lonely], "IMG-lonely");
    EXPECT_EQ(media.alpha.count(lonely), 0u);
}

TEST_F(ResourceManagerTest, DelayedImagesAndUseCountsWithSharedContent)
{
    folder.Write("Data\\a.png", "IMG-a");
    folder.Write("Data\\b.png", "IMG-b");
    folder.Write("Data\\c.png", "IMG-c");
    // Auto and manual images are recorded with a use count and left unloaded until a layer or a
    // caller needs them.
    const int32_t a = manager->RegisterImage(folder.Path("Data\\a.png").c_str(), "IMG_A", false, -1, kImageLoadAuto);
    const int32_t b = manager->RegisterImage(folder.Path("Data\\b.png").c_str(), "IMG_B", false, -1, kImageLoadAuto);
    const int32_t c =
        manager->RegisterImage(folder.Path("Data\\c.png").c_str(), "IMG_C", false, -1, kImageLoadManual);
    // A second registration under the same name keeps the first record.
    EXPECT_EQ(manager->RegisterImage(folder.Path("Data\\other.png").c_str(), "IMG_A", true, 5, kImageLoadAuto), a);
    ASSERT_NE(manager->FindDelayedImage(a), nullptr);
    EXPECT_EQ(std::string(manager->FindDelayedImage(a)->path.c_str()), folder.Path("Data\\a.png"));
    EXPECT_FALSE(manager->FindDelayedImage(a)->loadAlpha);
    EXPECT_TRUE(media.creates.empty());

    // One content shared by two layers.
    CQGContentImageMap content = {{a, {kImageLoadAuto, false}}, {b, {kImageLoadAuto, false}},
                                  {c, {kImageLoadManual, false}}};
    struct Step {
        const char* what;
        int action; // 0 build a layer, 1 destroy a layer, 2 acquire c
        int countA, countC;
        bool aLoaded, cLoaded;
    };
    const Step steps[] = {
        {"first layer built", 0, 1, 0, true, false},
        {"second layer built", 0, 2, 0, true, false},
        {"manual image acquired", 2, 2, 1, true, true},
        {"first layer destroyed: one count back per held image", 1, 1, 0, true, false},
        {"second layer destroyed: the flags are gone, nothing back", 1, 1, 0, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.action == 0)
            manager->LoadContentImages(&content);
        else if (s.action == 1)
            manager->ReleaseContentImages(&content);
        else
            manager->AcquireImage(&content, c);
        EXPECT_EQ(manager->FindDelayedImage(a)->useCount, s.countA);
        EXPECT_EQ(manager->FindDelayedImage(b)->useCount, s.countA);
        EXPECT_EQ(manager->FindDelayedImage(c)->useCount, s.countC);
        EXPECT_EQ(media.images.count(a) == 1, s.aLoaded);
        EXPECT_EQ(media.images.count(c) == 1, s.cLoaded);
    }
    // Loading happens when the count leaves 0, so the second build does not create the image
    // again.
    EXPECT_EQ(media.creates[a], 1);
    EXPECT_EQ(media.removes[c], 1);
    EXPECT_EQ(media.removes.count(a), 0u);

    // Acquiring an id without a record, and null contents, do nothing.
    manager->AcquireImage(static_cast<CQGContentImageMap*>(nullptr), 12345);
    manager->LoadContentImages(static_cast<CQGContentImageMap*>(nullptr));
    manager->ReleaseContentImages(static_cast<CQGContentImageMap*>(nullptr));
}

TEST_F(ResourceManagerTest, LayerContentIsCachedByPathAndFailuresAreRetried)
{
    folder.Write("Data\\strings.xml", "<?xml?><Strings><Text ID=\"A\">a</Text></Strings>");
    // The path is relative to the program folder, unlike the full paths used elsewhere. The object
    // stays with the manager, which must return the same one for the same path.
    CQGXMLBase* first = manager->GetLayerContent("Data\\strings.xml");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->GetLayerContent("Data\\strings.xml"), first);
    EXPECT_EQ(manager->GetLayerContent("Data\\later.xml"), nullptr);
    folder.Write("Data\\later.xml", "<?xml?><Strings/>");
    EXPECT_NE(manager->GetLayerContent("Data\\later.xml"), nullptr);
}

TEST_F(ResourceManagerTest, FontsAndGlobalFiles)
{
    folder.Write("Data\\font.ttf", "TTF-bytes");
    folder.Write("Data\\glyphs.png", "IMG-glyphs");
    EXPECT_TRUE(manager->LoadFontFile("FONT_FILE", folder.Path("Data\\font.ttf").c_str()));
    // The name already has its font, so this succeeds without installing the bytes a second time.
    EXPECT_TRUE(manager->LoadFontFile("FONT_FILE", folder.Path("Data\\font.ttf").c_str()));
    EXPECT_EQ(media.installed.size(), 1u);
    EXPECT_FALSE(manager->LoadFontFile("FONT_MISSING", folder.Path("Data\\none.ttf").c_str()));
    EXPECT_FALSE(manager->LoadFontFile(nullptr, folder.Path("Data\\font.ttf").c_str()));

    // A bitmap font is an image and a descriptor under one id; the image is read from the file,
    // while the descriptor text goes to the media as given.
    EXPECT_TRUE(manager->CreateBitmapFont("FONT_BITMAP", folder.Path("Data\\glyphs.png").c_str(), "glyphs.txt", false,
                                          -1));
    const int32_t bitmap = GetResourceId("FONT_BITMAP");
    EXPECT_EQ(media.images[bitmap], "IMG-glyphs");
    EXPECT_EQ(media.bitmapDescriptors[bitmap], "glyphs.txt");
    // "x" and "y" need not exist: a font already known by its name gives true without its image
    // being created again.
    EXPECT_TRUE(manager->CreateBitmapFont("FONT_BITMAP", "x", "y", false, -1));
    EXPECT_EQ(media.creates[bitmap], 1);
    EXPECT_FALSE(manager->CreateBitmapFont("", "x", "y", false, -1));

    // The test writes none of these three files; their paths are passed on in a fixed order, the
    // layer first.
    manager->LoadGlobalXmlFiles();
    ASSERT_EQ(media.globals.size(), 3u);
    EXPECT_EQ(media.globals[0], "layer " + folder.Path("Data\\GlobalStory.xml"));
    EXPECT_EQ(media.globals[1], "strings " + folder.Path("Data\\GlobalStrings.xml"));
    EXPECT_EQ(media.globals[2], "strings " + folder.Path("Data\\GlobalItems.xml"));

    // Ends the manager early to see what it gives back: one font installed, one removed. The reset
    // in TearDown then finds an empty pointer and does nothing.
    manager.reset();
    EXPECT_EQ(media.fontRemovals, 1);
    EXPECT_EQ(media.globalFrees, 1);
}

TEST_F(ResourceManagerTest, TheFirstManagerIsTheEngines)
{
    EXPECT_EQ(CQGResourceManager::GetEngineManager(), manager.get());
    {
        // The second manager neither takes over the role nor clears it when it ends; the pointer
        // turns null when the first one goes.
        CQGResourceManager second(nullptr, nullptr);
        EXPECT_EQ(CQGResourceManager::GetEngineManager(), manager.get());
    }
    manager.reset();
    EXPECT_EQ(CQGResourceManager::GetEngineManager(), nullptr);
}
