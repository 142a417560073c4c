// The game's own files damaged between two runs, as a player meets it: each file is written by
// play, harmed in each of the ways of the damage table, and the game started again over it. A
// damaged profile is replaced by a fresh one (with a notice when the file was there but wrong),
// a damaged hidden-object save is ignored and the scene dealt anew, damaged high scores become
// the invented table, and a damaged player list is rebuilt from the profiles. Each time play
// goes on, the file is written again and reads back, and nothing else is lost.
#include "GameAppFixture.h"
#include "SaveDamage.h"

#include "engine/base/CQGStream.h"
#include "engine/base/QGFileCipherKey.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/menus/CNotifyDlg.h"
#include "game/screens/menus/CUserListDlg.h"

namespace {

class DamagedSaves : public GameAppFixture {
protected:
    static int32_t State(const char* name) { return GetUserData()->GetState(GetResourceId(name)); }

    // --- The cloakroom, the hall's hidden-object scene.

    CGameAdventureHOGScreen* EnterCloakroom()
    {
        Click(240, 570);
        auto* hog = WaitFor<CGameAdventureHOGScreen>(3000);
        for (int t = 0; hog && t < 4000 && !hog->m_sceneLayer->m_playActive; t += 100)
            Pump(100);
        EXPECT_TRUE(hog && hog->m_sceneLayer->m_playActive);
        return hog;
    }
    // The scene's objects still to find, and those found, outside popups.
    static std::vector<CSceneObject*> Objects(CGameAdventureHOGScreen* hog, bool found)
    {
        std::vector<CSceneObject*> objects;
        CXMLGameScene* scene = hog->m_sceneLayer->m_scene;
        for (int i = 0; scene && i < scene->GetObjectCount(); ++i) {
            CSceneObject* object = scene->GetObjectAt(i);
            if (object->m_toFind && !object->IsInPopup() && object->m_visible != found)
                objects.push_back(object);
        }
        return objects;
    }
    // A click on a point of the object that the scene gives to it.
    void ClickObject(CGameAdventureHOGScreen* hog, CSceneObject* object)
    {
        CGameAdventureSceneLayer& layer = *hog->m_sceneLayer;
        const QGRect& r = object->m_rect;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3)
                if (layer.m_scene->HitTest(layer, nullptr, x, y) == object) {
                    Click(x, y);
                    Pump(300);
                    return;
                }
        ADD_FAILURE() << "no point of the object takes a click";
    }
    // Back through the bottom panel's band to the hall.
    void LeaveCloakroom()
    {
        Pump(2000);
        Click(500, 760);
        auto* hall = WaitFor<CGameAdventureScreen>(3000);
        ASSERT_NE(hall, nullptr);
        EXPECT_STREQ(hall->GetSceneCode().c_str(), "BMB");
        Pump(500);
    }
    static fs::path CloakroomSave() { return SaveFolder() / ("0_A" + std::to_string(GetSceneIndex("BMF")) + ".sav"); }
};

// The profile's body re-enciphered with its check value changed, as a hand-edited file that was
// enciphered again would be.
std::vector<uint8_t> ProfileWithWrongCheckValue(int32_t number, const fs::path& scratch)
{
    CUserData profile;
    EXPECT_TRUE(profile.Validate(number));
    CQGStream body;
    body.OpenWriteMemory();
    profile.Serialize(body);
    std::vector<uint8_t> bytes(body.GetBuffer(), body.GetBuffer() + body.GetBufferLength());
    body.Close();
    if (!bytes.empty())
        bytes[bytes.size() - 1] ^= 0x01;
    CQGStream file;
    file.SetCipher(QGBuiltInFileCipherKey());
    EXPECT_TRUE(file.OpenWrite(scratch.c_str()));
    for (uint8_t byte : bytes)
        file.WriteByte(byte);
    EXPECT_EQ(file.Close(), 0);
    std::vector<uint8_t> enciphered = ReadFileBytes(scratch);
    fs::remove(scratch);
    return enciphered;
}

} // namespace

TEST_F(DamagedSaves, ADamagedProfileGivesAFreshStoryAndTheCorruptNoticeWhenTheFileWasThere)
{
    StartWithPlayers({"Tess"});
    CGameAdventureScreen* scene = Play(Menu());
    ASSERT_NE(scene, nullptr);
    Click(490, 510);
    ASSERT_EQ(State("BMB_LETTER"), INVISIBLE);
    Quit();
    const fs::path profile = SaveFolder() / "0.usr";
    const std::vector<uint8_t> good = ReadFileBytes(profile);
    ASSERT_FALSE(good.empty());
    const std::vector<uint8_t> wrongCheck = ProfileWithWrongCheckValue(0, SaveFolder() / "scratch.usr");

    std::vector<SaveDamageCase> damages = kSaveDamages;
    damages.push_back(kCutShort);
    for (const SaveDamageCase& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A file that is not whole cipher blocks cannot be opened and counts as none: a new
        // profile without a notice.
        const bool notice = damage.kind != SaveDamage::CutShort;
        WriteFileBytes(profile, Damaged(good, damage.kind, wrongCheck));
        StartAgain();
        CMenuScreen* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
        if (notice) {
            Press(menu->m_frontLayer, BTN_MAIN_STORY);
            auto* told = WaitFor<CNotifyDlg>();
            ASSERT_NE(told, nullptr);
            EXPECT_STREQ(told->m_layerFile.c_str(), "Data\\NotifyUserCorrupt.xml");
            Pump(500);
            Press(told->m_layer, BTN_OK);
            EXPECT_EQ(Top<CMenuScreen>(), menu) << "the notice's close leaves the menu waiting";
        }
        // The story starts over, from its opening, under the same name.
        scene = Play(menu);
        ASSERT_NE(scene, nullptr);
        EXPECT_STREQ(scene->GetSceneCode().c_str(), "BMB");
        EXPECT_EQ(State("BMB_LETTER"), ACTIVE);
        EXPECT_STREQ(GetUserData()->GetName().c_str(), "Tess");
        EXPECT_FALSE(GetUserData()->GetFileRejected());
        ASSERT_EQ(GetUserList()->GetEntries().size(), 1u);
        Click(490, 510);
        EXPECT_EQ(State("BMB_LETTER"), INVISIBLE);
        Quit();
        CUserData reread;
        ASSERT_TRUE(reread.Validate(0));
        EXPECT_EQ(reread.GetState(GetResourceId("BMB_LETTER_READ")), STATE_TRUE);
    }
}

TEST_F(DamagedSaves, ADamagedSceneSaveIsIgnoredAndTheCloakroomDealtAnew)
{
    StartWithPlayers({"Tess"});
    CGameAdventureScreen* scene = Play(Menu());
    ASSERT_NE(scene, nullptr);
    GetUserData()->SetState(ID_HOG_HINT, STATE_TRUE);
    CGameAdventureHOGScreen* hog = EnterCloakroom();
    ASSERT_NE(hog, nullptr);
    std::vector<CSceneObject*> toFind = Objects(hog, false);
    const size_t dealt = toFind.size();
    ASSERT_GE(dealt, 12u);
    ClickObject(hog, toFind[0]);
    ClickObject(hog, toFind[1]);
    LeaveCloakroom();
    ASSERT_TRUE(fs::exists(CloakroomSave()));
    Quit();
    const std::vector<uint8_t> good = ReadFileBytes(CloakroomSave());

    for (const SaveDamageCase& damage : kSaveDamages) {
        SCOPED_TRACE(damage.name);
        WriteFileBytes(CloakroomSave(), Damaged(good, damage.kind, WithLastByteChanged(good)));
        StartAgain();
        CMenuScreen* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(GetUserData()->GetFileRejected()) << "the profile is not touched";
        scene = Play(menu);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(State("BMF_VISITED"), STATE_TRUE);
        hog = EnterCloakroom();
        ASSERT_NE(hog, nullptr);
        EXPECT_EQ(Objects(hog, true).size(), 0u) << "nothing of the damaged save stays found";
        toFind = Objects(hog, false);
        ASSERT_EQ(toFind.size(), dealt);
        EXPECT_FALSE(fs::exists(CloakroomSave()));
        // Play goes on: a find, a leave, and the new save brings the find back.
        CSceneObject* first = toFind[0];
        ClickObject(hog, first);
        LeaveCloakroom();
        EXPECT_TRUE(fs::exists(CloakroomSave()));
        hog = EnterCloakroom();
        ASSERT_NE(hog, nullptr);
        const std::vector<CSceneObject*> found = Objects(hog, true);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->m_id, first->m_id);
        LeaveCloakroom();
        Quit();
    }
}

TEST_F(DamagedSaves, DamagedHighScoresBecomeTheInventedTableAndAreWrittenAgain)
{
    StartWithPlayers({"Tess"});
    // A row of a player who has since been deleted.
    GetHighScores()->InsertStoryEntry(kDetachedOwner, CQGString("Winnie"), 250, 77);
    CGameAdventureScreen* scene = Play(Menu());
    ASSERT_NE(scene, nullptr);
    Click(490, 510);
    Quit();
    const fs::path scores = SaveFolder() / kHighScoreFileName;
    const std::vector<uint8_t> good = ReadFileBytes(scores);
    ASSERT_FALSE(good.empty());

    for (const SaveDamageCase& damage : kSaveDamages) {
        SCOPED_TRACE(damage.name);
        WriteFileBytes(scores, Damaged(good, damage.kind, WithLastByteChanged(good)));
        StartAgain();
        scene = Play(Menu());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(State("BMB_LETTER"), INVISIBLE) << "the profile is not touched";
        auto* table = OpenHighScores(scene);
        ASSERT_NE(table, nullptr);
        // The ten invented rows, and no trace of the lost one.
        ASSERT_EQ(table->m_listBox->GetCount(), 10);
        for (int i = 0; i < table->m_listBox->GetCount(); ++i)
            EXPECT_EQ(std::string(table->m_listBox->GetItemText(i).c_str()).find("Winnie"), std::string::npos);
        for (const CStoryScoreRow& row : GetHighScores()->GetStoryRows())
            EXPECT_EQ(row.owner, kNoOwner);
        Press(table->m_layer, BTN_CLOSE);
        EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
        Click(940, 490);
        EXPECT_EQ(State("BMB_TELESCOPE"), VISIBLE);
        Quit();
        CHighScoreData reread;
        reread.Load();
        EXPECT_EQ(reread.GetStoryRows()[0].minutes, 300) << "the invented table was written and reads back";
        EXPECT_EQ(reread.GetStoryRows()[9].minutes, 570);
    }
}

TEST_F(DamagedSaves, ADamagedPlayerListIsRebuiltFromTheProfilesWithNoProgressLost)
{
    StartWithPlayers({"Tess", "Ada"}, 1);
    {
        // Tess has played before: her profile is on disk.
        CUserData tess;
        tess.Load(0, CQGString("Tess"), 0);
        ASSERT_TRUE(tess.Save());
    }
    CMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Greeting(menu), "Welcome, Ada!");
    CGameAdventureScreen* scene = Play(menu);
    ASSERT_NE(scene, nullptr);
    Click(490, 510);
    ASSERT_EQ(State("BMB_LETTER"), INVISIBLE);
    Quit();
    const fs::path list = SaveFolder() / kUserListFileName;
    const std::vector<uint8_t> good = ReadFileBytes(list);
    ASSERT_FALSE(good.empty());

    for (const SaveDamageCase& damage : kSaveDamages) {
        SCOPED_TRACE(damage.name);
        WriteFileBytes(list, Damaged(good, damage.kind, WithLastByteChanged(good)));
        StartAgain();
        // Both players are back, in the order of their numbers; the first one plays.
        menu = Menu();
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> names;
        for (const CUserListEntry& entry : GetUserList()->GetEntries())
            names.push_back(entry.name.c_str());
        EXPECT_EQ(names, (std::vector<std::string>{"Tess", "Ada"}));
        EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
        EXPECT_FALSE(GetUserData()->GetFileRejected());

        // Ada is chosen again and goes on where she was.
        Press(menu->m_frontLayer, BTN_MAIN_CHANGE_NAME);
        auto* chooser = WaitFor<CUserListDlg>();
        ASSERT_NE(chooser, nullptr);
        Pump(500);
        chooser->m_listBox->SetSelection(1);
        Press(chooser->m_layer, BTN_OK);
        EXPECT_EQ(Greeting(menu), "Welcome, Ada!");
        scene = Play(menu);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(State("BMB_LETTER"), INVISIBLE);
        Quit();
        CUserListData reread;
        reread.Load();
        EXPECT_EQ(reread.GetCurrentUser(), 1) << "the list was written again and reads back";
        EXPECT_EQ(reread.GetEntries().size(), 2u);
    }
}
