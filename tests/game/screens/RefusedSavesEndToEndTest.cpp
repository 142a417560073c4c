// Saves the disk refuses, as a player meets them: the first refusal of a session opens the
// notice in the content's words over the screen that comes up, play goes on behind it, later
// refusals of the session say nothing more, and the old files stay as they were until a save
// goes through again. A save folder that cannot be used is told the same way at the menu, and
// nothing is ever saved into the program folder instead.
#include "GameAppFixture.h"
#include "SaveDamage.h"

#include "game/content/CSaveFolder.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"
#include "game/screens/menus/CNotifyDlg.h"
#include "game/screens/app/SaveRefusalNotice.h"
#include "platform/File.h"

#include <fstream>

namespace {

class RefusedSaves : public GameAppFixture {
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        GameSaveFolder().ResetSession();
    }
    void TearDown() override
    {
        qg::platform::SetAtomicWriteHookForTest(nullptr);
        GameSaveFolder().ResetSession();
        GameAppFixture::TearDown();
    }
    static void RefuseWrites(bool refuse)
    {
        if (refuse)
            qg::platform::SetAtomicWriteHookForTest([](qg::platform::AtomicWriteStep) { return false; });
        else
            qg::platform::SetAtomicWriteHookForTest(nullptr);
    }
    // Into the hall's cloakroom; the screen once its play has begun.
    CGameAdventureHOGScreen* EnterCloakroom()
    {
        Click(240, 570);
        auto* hog = WaitFor<CGameAdventureHOGScreen>(3000);
        for (int t = 0; hog && t < 4000 && !hog->m_sceneLayer->m_playActive; t += 100)
            Pump(100);
        return hog;
    }
    CGameAdventureScreen* LeaveCloakroom()
    {
        Pump(2000);
        Click(500, 760);
        auto* hall = WaitFor<CGameAdventureScreen>(3000);
        Pump(1000);
        return hall;
    }
    // The notice on top, if one came up within ms.
    CNotifyDlg* Notice(int ms)
    {
        for (int t = 0; t < ms; t += 50) {
            if (auto* notice = Top<CNotifyDlg>())
                return notice;
            Pump(50);
        }
        return nullptr;
    }
};

} // namespace

TEST_F(RefusedSaves, TheFirstRefusalIsToldOnceAndPlayGoesOnWithTheOldFilesKept)
{
    StartWithPlayers({"Tess"});
    ASSERT_NE(Play(Menu()), nullptr);
    // Past the first visit's hint, which would take the click that leaves.
    GetUserData()->SetState(ID_HOG_HINT, STATE_TRUE);
    // A first round trip writes the profile and the high scores as they are now.
    ASSERT_NE(EnterCloakroom(), nullptr);
    ASSERT_NE(LeaveCloakroom(), nullptr);
    EXPECT_EQ(Notice(500), nullptr) << "nothing was refused yet";
    const fs::path profile = SaveFolder() / "0.usr", scores = SaveFolder() / "highscores.dat";
    const std::vector<uint8_t> oldProfile = ReadFileBytes(profile), oldScores = ReadFileBytes(scores);
    ASSERT_FALSE(oldProfile.empty());
    ASSERT_FALSE(oldScores.empty());

    // The disk now refuses every write: leaving the hall cannot save, and the cloakroom comes up
    // with the notice over it.
    RefuseWrites(true);
    testing::internal::CaptureStderr();
    CGameAdventureHOGScreen* hog = EnterCloakroom();
    ASSERT_NE(hog, nullptr);
    CNotifyDlg* notice = Notice(3000);
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->m_layerFile.c_str(), kSaveFailedNotice);
    Pump(500);
    Press(notice->m_layer, BTN_OK);
    EXPECT_EQ(Top<CGameAdventureHOGScreen>(), hog) << "play goes on under the notice";
    EXPECT_TRUE(hog->m_sceneLayer->m_playActive);

    // Leaving again is refused again, and says nothing more in this session.
    ASSERT_NE(LeaveCloakroom(), nullptr);
    EXPECT_EQ(Notice(1500), nullptr);
    EXPECT_NE(Top<CGameAdventureScreen>(), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("0.usr"), std::string::npos) << said;
    EXPECT_EQ(ReadFileBytes(profile), oldProfile);
    EXPECT_EQ(ReadFileBytes(scores), oldScores);
    for (const auto& entry : fs::directory_iterator(SaveFolder()))
        EXPECT_FALSE(CSaveFolder::IsSaveDebris(entry.path().filename().string())) << entry.path();

    // Once the disk takes writes again, the exit saves as ever.
    RefuseWrites(false);
    Quit();
    EXPECT_NE(ReadFileBytes(profile), oldProfile);
    CUserData readBack;
    EXPECT_TRUE(readBack.Validate(0));
}

TEST_F(RefusedSaves, ASaveFolderThatCannotBeMadeIsToldAtTheMenuAndNothingIsSavedElsewhere)
{
    // The data folder is a file: no save folder can be made below it.
    fs::remove_all(root / "data");
    std::ofstream(root / "data") << "not a folder";
    const auto programFiles = [] {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(QG_PROGRAM_DIR))
            names.insert(entry.path().string());
        return names;
    };
    const std::set<std::string> before = programFiles();
    testing::internal::CaptureStderr();
    StartGame();
    EXPECT_TRUE(GetSaveFolder().IsEmpty());
    // The notice comes up over the main menu once it has faded in.
    CNotifyDlg* notice = Notice(15000);
    ASSERT_NE(notice, nullptr);
    CQGEngine& engine = g_app->m_engine;
    ASSERT_GE(engine.GetScreenCount(), 2);
    auto* menu = dynamic_cast<CMenuScreen*>(engine.GetScreen(engine.GetScreenCount() - 2));
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(notice->m_layerFile.c_str(), kSaveFailedNotice);
    Pump(500);
    Press(notice->m_layer, BTN_OK);
    EXPECT_EQ(Top<CMenuScreen>(), menu);

    // The exit's saves (the high scores at least) are refused; none lands in the program or
    // the settings folder.
    Quit();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(programFiles(), before);
    for (const auto& entry : fs::recursive_directory_iterator(root / "config"))
        EXPECT_EQ(entry.path().filename().string().find(".usr"), std::string::npos) << entry.path();
}
