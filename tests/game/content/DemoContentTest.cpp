// The demo story's event table, initial states and goals as the game reads them: from the packed
// Resources.vqr of the program folder.
#include "engine/base/ProgramFolder.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLActiveItems.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLInventory.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ResourceIds.h"
#include "platform/File.h"
#include "tests/engine/runtime/EngineFixture.h"
#include "tests/game/content/GameContentFixture.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// The game's set-up over the program folder the build lays out, reading from its archive.
class DemoContentTest : public GameContentFixture {
protected:
    void SetUp() override
    {
        GameContentFixture::SetUp();
        // Releases the base fixture's manager first. Assigning the new one directly would
        // construct it while the old one still existed.
        manager.reset();
        // The folder is set before the new manager is created and before content is asked for by
        // its relative path.
        SetProgramFolder(QG_PROGRAM_DIR);
        manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
        manager->OpenFirstArchive((std::string(QG_PROGRAM_DIR) + "/Resources.vqr").c_str());
        // Done here so that the condition names are in place before a test body loads content.
        InstallConditionNames();
    }
};

TEST_F(DemoContentTest, TheStoryLoadsFromTheArchiveWithoutAMessage)
{
    testing::internal::CaptureStderr();
    const CXMLEventTable* events = GetGameContent<CXMLEventTable>(kEventTablePath);
    const CXMLStateTable* states = GetGameContent<CXMLStateTable>(kInitialStatesPath);
    const CXMLGoals* goals = GetGameContent<CXMLGoals>(kGoalsPath);
    // The messages are compared before the pointers are asserted, so a failed load shows its
    // reason. Ending the capture first also keeps a failing ASSERT from leaving it running.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(events, nullptr);
    ASSERT_NE(states, nullptr);
    ASSERT_NE(goals, nullptr);
    // One lookup for each way into the table: a click on an object, a custom event and a named
    // function.
    EXPECT_NE(events->FindEntries(EVENT_CLICK, Id("BMB_LETTER")), nullptr);
    EXPECT_NE(events->FindEntries(EVENT_CUSTOM, Id("BPJ_STARPATHPUZZLE_COMPLETED")), nullptr);
    EXPECT_NE(events->FindFunction(Id("BPI_FN_RESET")), nullptr);
    EXPECT_EQ(states->GetStates().at(STATE_TABLE_LOADED), STATE_TRUE);
    EXPECT_EQ(states->GetStates().at(Id("TSB_HANDLE1a")), ACTIVE_ROTATE);
    // For a rotating object the first position word holds the angle in encoded form, so the
    // expected 45 degrees go through the same encoding.
    EXPECT_EQ(states->GetPositions().at(Id("TSB_HANDLE1a")).first, CQGConditionContext::AngleWord(45.0f));
    EXPECT_EQ(goals->GetGoals().size(), 7u);
}

TEST_F(DemoContentTest, TheFirstStepsOfTheStoryPlay)
{
    CUserData profile;
    profile.Reset(1);
    // Reset alone has to bring in the initial states; the test has not written any state itself.
    EXPECT_EQ(profile.GetState(Id("BMB_LETTER")), ACTIVE);
    // The scene is entered first and its enter event fired after, so the event's actions run with
    // BMB as the current scene.
    profile.EnterScene("BMB");
    EXPECT_TRUE(profile.FireEvent(EVENT_ENTER_SCREEN, Id("BMB"), -1, false));
    EXPECT_EQ(profile.GetState(Id("BMB_INTRO")), STATE_TRUE);
    EXPECT_TRUE(profile.FireEvent(EVENT_CLICK, Id("BMB_LETTER"), -1, false));
    EXPECT_EQ(profile.GetState(Id("BMB_LETTER_READ")), STATE_TRUE);
    CQGString goal;
    // The goal depends on the states that the two events have just set. The text comes back
    // through the argument, so it is compared only when a goal was found.
    ASSERT_TRUE(profile.GetNextGoal(goal));
    EXPECT_EQ(goal, "Bring back the power");

    // The hint dry run finds the coat's pocket behind the coat, and the key for the fuse box.
    const CXMLEventTable* events = GetGameContent<CXMLEventTable>(kEventTablePath);
    std::set<int32_t> revealed;
    // The dry run works on a context and collects the ids it would reveal in the set, so the
    // profile is not the thing to check afterwards.
    EXPECT_TRUE(events->Simulate(Id("BMB_COAT"), -1, profile.GetConditionContext(), &revealed));
    EXPECT_EQ(revealed, std::set<int32_t>{Id("BMB_COATPOCKET")});
    int32_t item = -1;
    // The fuse alone is not enough. With the brass key added the call succeeds, and item must name
    // the key rather than the fuse that is listed before it.
    EXPECT_FALSE(events->CanInteract(profile, Id("BMB_FUSEBOX"), {Id("INV_FUSE")}, item));
    EXPECT_TRUE(events->CanInteract(profile, Id("BMB_FUSEBOX"), {Id("INV_FUSE"), Id("INV_BRASSKEY")}, item));
    EXPECT_EQ(item, Id("INV_BRASSKEY"));
}

// The pictures the story compiler listed for make_demo_art: id -> path below the program folder
// (without "Resources/") and size.
struct ManifestPicture {
    std::string path;
    int width = 0, height = 0;
};

std::map<std::string, ManifestPicture> ReadArtManifest()
{
    // Keyed by picture id, so a repeated id keeps its last line. A manifest that cannot be opened
    // gives an empty map, which the caller has to check for.
    std::map<std::string, ManifestPicture> pictures;
    std::ifstream in(QG_STORY_ART);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string id, path, size;
        // Splitting at white space means that neither ids nor paths may contain blanks. A line
        // "IMG_A Resources/Art/A.png 300x266" gives the id IMG_A, the path Art/A.png and the size
        // 300 by 266.
        words >> id >> path >> size;
        ManifestPicture picture;
        // Drops the first folder of the path. Without a slash, find gives npos, npos + 1 wraps to
        // 0 and the whole path is kept.
        picture.path = path.substr(path.find('/') + 1);
        // A size that does not have this form leaves the zeros from the struct's initializers in
        // place.
        std::sscanf(size.c_str(), "%dx%d", &picture.width, &picture.height);
        pictures[id] = picture;
    }
    return pictures;
}

// The bytes of a file below the program folder, from the archive; empty when it holds none.
std::vector<uint8_t> ReadArchived(CQGResourceManager& manager, const char* path)
{
    // Starts at zero so that a read that delivers nothing makes an empty range below.
    uint32_t count = 0;
    uint8_t* bytes = manager.ReadFile(CQGString::ConcatText(GetProgramFolder(), path).c_str(), &count);
    std::vector<uint8_t> result(bytes, bytes + count);
    // The buffer has to be handed back by the caller; the bytes were copied into the vector first.
    CQGResourceManager::FreeBuffer(bytes);
    return result;
}

// A PNG's size from its header; 0 x 0 for anything else.
std::pair<int, int> PngSize(const std::vector<uint8_t>& bytes)
{
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. Checking the length first keeps the reads below in
    // range.
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G')
        return {0, 0};
    const auto word = [&](int at) {
        // PNG stores its numbers with the highest byte first: 00 00 01 2C gives 1 * 256 + 44 =
        // 300.
        return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
    };
    return {word(16), word(20)};
}

// Every adventure scene of the story loads from the archive without a message. Each object's
// picture was drawn at the size the story gives and is packed; each popup's backdrop has the size
// of one of the four zoom frames; every exit leads to a scene code of the table.
TEST_F(DemoContentTest, EveryAdventureSceneLoadsWithItsPicturesAndExits)
{
    const std::map<std::string, ManifestPicture> pictures = ReadArtManifest();
    // Without this check an unreadable manifest would show up as a missing picture for the first
    // object instead.
    ASSERT_FALSE(pictures.empty()) << QG_STORY_ART;
    const std::set<std::pair<int, int>> frames{{300, 300}, {266, 500}, {640, 480}, {500, 480}};
    int scenes = 0;
    testing::internal::CaptureStderr();
    // Scene numbers below kHogSceneCount are not visited here.
    for (int index = kHogSceneCount; index < kSceneCount; ++index) {
        const CQGString path = GetAdventureScenePath(GetSceneCode(index));
        // A scene code without a packed file is passed over without a failure; the count at the
        // end of the test catches a scene that has gone missing.
        if (ReadArchived(*manager, path.c_str()).empty())
            continue;
        ++scenes;
        SCOPED_TRACE(path.c_str());
        const CXMLAdventure* scene = GetGameContent<CXMLAdventure>(path.c_str());
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(scene->GetEventTable(), nullptr);
        EXPECT_FALSE(scene->GetObjects().empty());
        std::set<const CAdventurePopup*> backdrops;
        for (const auto& object : scene->GetObjects()) {
            // The object holds a numeric id, while the manifest is keyed by name, so the id is
            // turned back into its name.
            const std::string image = GetResourceName(object->m_imageId).c_str();
            auto it = pictures.find(image);
            // Has to stop the test, since the iterator is dereferenced right after.
            ASSERT_NE(it, pictures.end()) << "no picture for " << image;
            const std::vector<uint8_t> file = ReadArchived(*manager, it->second.path.c_str());
            EXPECT_FALSE(file.empty()) << it->second.path;
            const std::pair<int, int> png = PngSize(file);
            // A file that is not a PNG reports 0 x 0. It must still be packed, but its size is not
            // compared.
            if (png.first != 0) {
                EXPECT_EQ(png, std::make_pair(it->second.width, it->second.height)) << image;
            }
            // insert reports true only the first time a popup is seen, so the first listed object
            // of each popup is taken as its backdrop and later ones are not held to the frame
            // sizes. Objects without a popup do not reach the insert.
            if (object->m_parentPopup != nullptr && backdrops.insert(object->m_parentPopup).second) {
                EXPECT_EQ(frames.count({it->second.width, it->second.height}), 1u) << image << " backs a zoom view";
            }
        }
        for (const auto& exit : scene->GetNavigations())
            EXPECT_NE(GetSceneIndex(exit->m_destination.c_str()), kNoSceneIndex) << exit->m_destination.c_str();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // As many as the scene codes for which LayerFiles lists a layer under Data\Adventures; adding
    // a scene to the story means changing both.
    EXPECT_EQ(scenes, 19);
}

// The other files of the story's adventure: the active items, the inventory, the map's 17 hubs
// and the journal, which a finished story completes.
TEST_F(DemoContentTest, TheAdventuresListsMapAndJournalLoad)
{
    const CXMLActiveItems* active = GetGameContent<CXMLActiveItems>(kActiveItemsPath);
    const CXMLInventory* inventory = GetGameContent<CXMLInventory>(kInventoryPath);
    const CXMLAdventureMap* map = GetGameContent<CXMLAdventureMap>(kAdventureMapPath);
    const CXMLJournalData* journal = GetGameContent<CXMLJournalData>(kJournalDataPath);
    // All four are dereferenced below, so the test stops if one is missing.
    ASSERT_TRUE(active && inventory && map && journal);
    EXPECT_EQ(active->GetItems(GetSceneIndex("BMB")).count(Id("BMB_LETTER")), 1u);
    EXPECT_EQ(active->GetItemPopup(Id("BMB_KEY")), Id("BMB_COATPOCKET"));
    ASSERT_NE(inventory->Find(Id("INV_FUSE")), nullptr);
    EXPECT_EQ(inventory->Find(Id("INV_FUSE"))->display, "Fuse");
    EXPECT_EQ(inventory->Find(Id("INV_FUSE"))->imageId, Id("IMG_HAND_INV_FUSE"));
    EXPECT_EQ(map->GetHubs().size(), 17u);
    std::set<int32_t> prefixes;
    for (const auto& hub : map->GetHubs())
        prefixes.insert(hub->prefix);
    // A set drops duplicates, so 17 prefixes for 17 hubs means that no two hubs share one.
    EXPECT_EQ(prefixes.size(), 17u);
    EXPECT_EQ(map->GetHubOfScene(GetSceneIndex("SJC")), HUB_SJ);
    EXPECT_EQ(map->GetFirstSceneOfHub(HUB_BP), GetSceneIndex("BPG"));
    EXPECT_EQ(journal->GetPostcards().size(), 15u);
    EXPECT_EQ(journal->GetBrochures().size(), 18u);

    CUserData profile;
    profile.Reset(1);
    const int start = journal->GetCompletionPercent(profile.GetConditionContext());
    // A new story must already have some entries met and some still open; otherwise reaching 100
    // below would prove little.
    EXPECT_GT(start, 0);
    EXPECT_LT(start, 100);
    for (const char* flag : {"BMB_POSTCARD_TAKEN", "OSB_POSTCARD_TAKEN", "PAB_POSTCARD_TAKEN", "SJA_POSTCARD_TAKEN",
                             "OSA_CATALOGUE_TAKEN", "BPG_GUIDE_TAKEN", "SJA_TIDETABLE_TAKEN", "PAB_BROCHURE_TAKEN",
                             "BMB_LETTER_READ", "BMB_TELEGRAM_READ", "BMB_CLUE", "OSB_PAINTING_TAKEN",
                             "BPG_PAINTING_TAKEN", "PAB_PAINTING_TAKEN"})
        profile.SetState(Id(flag), STATE_TRUE);
    // One entry depends on an object's state rather than on a flag being TRUE, so it is set on its
    // own.
    profile.SetState(Id("BPD_TABLEZOOM_MASK"), INVISIBLE);
    // The percentage is rounded, so 100 proves that every entry is met only while there are fewer
    // than 200: 198 of 199 gives 99, but 199 of 200 is 99.5 and would give 100.
    EXPECT_EQ(journal->GetCompletionPercent(profile.GetConditionContext()), 100);
}

} // namespace

namespace {

// The content files of the demo story that the game reads as layers, as scenes of its
// hidden-object play, or as plain text: every one is packed and loads without a message, from
// an engine started over the built program folder (its global files read first, as at start-up).
class DemoContentFiles : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Kept as an own copy of the text, because the next line changes the folder it is read
        // from.
        savedFolder = GetProgramFolder().c_str();
        // Ends in a slash because Read joins the folder and the relative path without adding a
        // separator.
        SetProgramFolder((std::string(QG_PROGRAM_DIR) + "/").c_str());
        // The compiler, the condition names and the content factory must all be in place before
        // Start, which reads the global files.
        CQGConditionCompiler::Install();
        InstallConditionNames();
        InstallGameXmlContent();
        Start();
        ASSERT_TRUE(engine);
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the content factory and the folder are still
        // set. Both outlive this test, so they are put back afterwards for the tests that follow.
        EngineFixture::TearDown();
        SetGameXmlContentFactory(nullptr);
        SetProgramFolder(savedFolder.c_str());
    }
    std::vector<uint8_t> Read(const std::string& relative)
    {
        uint32_t size = 0;
        uint8_t* data =
            engine->GetResourceManager()->ReadFile((std::string(GetProgramFolder().c_str()) + relative).c_str(), &size);
        // The size is used only when there is a buffer; a failed read gives an empty vector.
        std::vector<uint8_t> bytes(data, data + (data ? size : 0));
        CQGResourceManager::FreeBuffer(data);
        return bytes;
    }

    std::string savedFolder;
};

// Every layer file of the game's screens, dialogs, scenes and subtitles.
std::vector<std::string> LayerFiles()
{
    std::vector<std::string> files = {
        "Data\\Adventures\\Common.xml", "Data\\Scenes\\Animations.xml", "Data\\PopupScenes\\PopupScene.xml",
        "Data\\GameAdventureUIBottom.xml", "Data\\GameAdventureUI.xml", "Data\\GameButtons.xml",
        "Data\\AdventureMapScreenBack.xml", "Data\\AdventureMapScreenFront.xml", "Data\\Journal.xml",
        "Data\\JournalElement.xml", "Data\\GoalLayer.xml", "Data\\MainMenuBack.xml", "Data\\MainMenuMiddle.xml",
        "Data\\MainMenuFrontStory.xml", "Data\\SelectPlayerDlg.xml", "Data\\NewPlayerDlg.xml", "Data\\ConfirmDlg2.xml",
        "Data\\ConfirmDlg3.xml", "Data\\AdventureSkip.xml", "Data\\AutohintDlg.xml", "Data\\QuickJumpOSA.xml",
        "Data\\OptionsDlg.xml", "Data\\NotifyDlg.xml", "Data\\NotifyUserCorrupt.xml", "Data\\Notify3DPortraitError.xml",
        "Data\\NotifyFullScreenError.xml", "Data\\Notify3DAccelWarning.xml", "Data\\Notify3DAccelError.xml",
        "Data\\NotifySaveFailed.xml",
        "Data\\ObjectInfoDlg.xml", "Data\\GameMenu.xml", "Data\\GamePaused.xml", "Data\\HelpBG.xml",
        "Data\\HelpAHowToPlay.xml", "Data\\HelpAHintCoin.xml", "Data\\HelpACursor.xml", "Data\\HelpASHowToPlay.xml",
        "Data\\HelpASHintCoin.xml", "Data\\HighScoresDlg.xml", "Data\\HintSFirstScene.xml", "Data\\HintSFirstCoin.xml",
        "Data\\HintSFirstHintCoin.xml", "Data\\HintSFirstPopupScene.xml", "Data\\HintSIncorrectClicks.xml",
        "Data\\GameRelaxedMode.xml", "Data\\AdventureCutScene.xml", "Data\\CutSceneIntro.xml",
        "Data\\StoryWinOverlay.xml", "Data\\StoryWinNoClassic.xml", "Data\\PostStoryJournalComplete.xml",
        "Data\\PostStoryJournalIncomplete.xml", "Data\\Upsell\\MoreGames.xml",
        "Data\\Adventures\\Subtitles\\Aunt\\Portrait.xml", "Data\\Adventures\\Subtitles\\Aunt\\Phonograph.xml",
        "Data\\GlobalStory.xml", "Data\\Global\\Maps.xml"};
    // Seven kinds with three files each, from Hint_Hog_1.xml to Hint_None_3.xml: 21 files.
    for (const char* kind : {"Hog", "Puzzle", "Zoom", "Pickup", "Use", "Inventory", "None"})
        for (int n = 1; n <= 3; ++n)
            files.push_back(std::string("Data\\Adventures\\Subtitles\\Mother\\Hint_") + kind + "_" + std::to_string(n) +
                            ".xml");
    for (const char* code : {"BMB", "BMH", "BMG", "OSA", "WAF", "TSB", "OSB", "OSD", "SYD", "PAB", "PCC", "SPD", "SJA",
                             "SJC", "GTD", "BPG", "BPI", "BPJ", "SPE"})
        files.push_back(std::string("Data\\Adventures\\") + code + "_Layer.xml");
    // The same four codes whose scene files the hidden-object test loads; their layers lie under
    // Data\Scenes instead of Data\Adventures.
    for (const char* code : {"BMF", "OSC", "SJB", "BPE"})
        files.push_back(std::string("Data\\Scenes\\") + code + "_Layer.xml");
    return files;
}

TEST_F(DemoContentFiles, EveryLayerFileOfTheStoryLoadsWithItsPictures)
{
    for (const std::string& path : LayerFiles()) {
        SCOPED_TRACE(path);
        // A capture for each file ties a message to the path in the trace. It starts before the
        // layer is constructed, because the constructor does the loading.
        testing::internal::CaptureStderr();
        CQGLayer layer(path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(layer.GetContent(), nullptr);
    }
}

TEST_F(DemoContentFiles, TheHiddenObjectScenesAndTheTextFilesLoad)
{
    // These are lower bounds: a scene may hold more objects than its number here, but not fewer.
    const std::map<std::string, size_t> finds = {{"BMF", 12}, {"OSC", 12}, {"SJB", 12}, {"BPE", 16}};
    for (const auto& [code, count] : finds) {
        SCOPED_TRACE(code);
        testing::internal::CaptureStderr();
        const CXMLGameScene* scene = GetGameContent<CXMLGameScene>(GetHogScenePath(code.c_str()).c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(scene, nullptr);
        EXPECT_GE(static_cast<size_t>(scene->GetObjectCount()), count);
    }
    const struct {
        const char* path;
        const char* firstLine;
        size_t lines;
    } texts[] = {
        {"Data\\Distributor.txt", "DEMO", 1},
        {"Data\\moreGamesURLs.txt", "https://example.org/mossbrook/more-1", 4},
    };
    for (const auto& t : texts) {
        const std::vector<uint8_t> bytes = Read(t.path);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::vector<std::string> lines;
        // Carriage returns are cut off so that files with Windows line ends compare equal:
        // "DEMO\r" becomes "DEMO". The length is 1 or more here, which back() needs.
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
        // Must stop the test on a wrong count, because lines[0] is read next and would not exist
        // for an empty file.
        ASSERT_EQ(lines.size(), t.lines) << t.path;
        EXPECT_EQ(lines[0], t.firstLine) << t.path;
    }
    // The menu's logo beside the program, and the grammar tables the conditions compile with.
    std::vector<uint8_t> logo;
    // Read straight from disk and not through the resource manager, since the logo lies beside the
    // program and not in the archive.
    EXPECT_TRUE(qg::platform::ReadWholeNativeFile(std::string(QG_PROGRAM_DIR) + "/MenuLogo.PNG", logo));
    const std::vector<uint8_t> grammar = Read("Data\\condition.cgt");
    // The grammar bytes are declared before the compiler and so outlive it, whichever way it holds
    // on to them.
    CQGConditionCompiler compiler(reinterpret_cast<const char*>(grammar.data()), grammar.size());
    EXPECT_TRUE(compiler.HasGrammar());
}

} // namespace
