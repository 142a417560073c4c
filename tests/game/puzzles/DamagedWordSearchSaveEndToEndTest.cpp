// The word search's side save damaged between two runs of the game, as a player meets it: two
// words are marked on the tablet and the player leaves, the save is harmed in each of the ways
// of the damage table, and after a restart the tablet starts a new game with nothing of the
// damaged save kept; the player marks a word, leaves, and finds it marked on coming back.
#include "WordSearchBoard.h"
#include "tests/game/screens/GameAppFixture.h"
#include "tests/game/screens/SaveDamage.h"

#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/AddonFactory.h"
#include "game/puzzles/CHieroglyphSave.h"
#include "game/screens/adventure/CGameAdventureLayer.h"

namespace {

class DamagedWordSearchSave : public GameAppFixture {
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        InstallPuzzleAddons();
    }
    void TearDown() override
    {
        GameAppFixture::TearDown();
        SetAdventureAddonFactory(nullptr);
    }
    // From the library through its puzzle exit to the stone tablet's close-up, and its puzzle
    // once it is ready for play.
    CAddonHieroglyph* Tablet(CGameAdventureScreen* library)
    {
        EXPECT_NE(library, nullptr);
        if (!library)
            return nullptr;
        EXPECT_STREQ(library->GetSceneCode().c_str(), "OSB");
        Click(925, 410);
        CGameAdventureScreen* scene = nullptr;
        for (int t = 0; t < 4000 && !scene; t += 50) {
            if (auto* top = Top<CGameAdventureScreen>(); top && top != library)
                scene = top;
            Pump(50);
        }
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        Pump(1500);
        EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
        EXPECT_STREQ(scene->GetSceneCode().c_str(), "OSD");
        tabletScene = scene;
        auto* tablet = dynamic_cast<CAddonHieroglyph*>(scene->m_sceneLayer->m_puzzle.get());
        EXPECT_NE(tablet, nullptr);
        if (tablet) {
            EXPECT_EQ(tablet->GetMode(), 0);
            EXPECT_NE(tablet->GetWordGrid(), nullptr);
        }
        return tablet && tablet->GetWordGrid() ? tablet : nullptr;
    }
    // Placed word i marked by a click on its last letter and one on its first.
    void MarkWord(CAddonHieroglyph& tablet, size_t i)
    {
        const CQGString word = tablet.GetWordGrid()->GetPlacedWords().at(i);
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        ASSERT_TRUE(FindWord(*tablet.GetWordGrid(), word, c0, r0, c1, r1)) << word.c_str();
        const QGPoint from = Cell(c0, r0), to = Cell(c1, r1);
        Click(to.x, to.y);
        Click(from.x, from.y);
        Pump(300);
    }
    std::vector<std::string> FoundWords(const CAddonHieroglyph& tablet) const
    {
        std::vector<std::string> words;
        for (int32_t i : tablet.GetFoundWords())
            words.push_back(tablet.GetWordGrid()->GetWord(i).c_str());
        return words;
    }

    CGameAdventureScreen* tabletScene = nullptr;
};

} // namespace

TEST_F(DamagedWordSearchSave, TheTabletStartsANewGameAndItsNextSaveReadsBack)
{
    StartWithPlayers({"Tess"});
    // The player is in the library and has laid the scroll beside the tablet.
    CUserData& user = *GetUserData();
    for (const char* code : {"BMB", "OSA", "OSB"})
        user.EnterScene(code);
    user.SetState(GetResourceId("OSD_SHOW_MOVIE1"), STATE_TRUE);
    user.SetState(GetResourceId("OSD_CLUES"), VISIBLE);
    user.SetState(GetResourceId("OSD_TABLET_MASK"), INVISIBLE);
    const fs::path saves = SaveFolder();
    const fs::path side = saves / ("0_A" + std::to_string(CHieroglyphSave::kSceneIndex) + ".sav");

    CGameAdventureScreen* scene = Play(Menu());
    CAddonHieroglyph* tablet = Tablet(scene);
    ASSERT_NE(tablet, nullptr);
    MarkWord(*tablet, 0);
    MarkWord(*tablet, 1);
    ASSERT_EQ(tablet->GetFoundWords().size(), 2u);
    ASSERT_NE(LeaveToMenu(tabletScene), nullptr);
    ASSERT_TRUE(fs::exists(side));
    Quit();
    const std::vector<uint8_t> good = ReadFileBytes(side);

    for (const SaveDamageCase& damage : kSaveDamages) {
        SCOPED_TRACE(damage.name);
        WriteFileBytes(side, Damaged(good, damage.kind, WithLastByteChanged(good)));
        StartAgain();
        scene = Play(Menu());
        tablet = Tablet(scene);
        ASSERT_NE(tablet, nullptr);
        EXPECT_TRUE(tablet->GetFoundWords().empty());
        EXPECT_TRUE(tablet->GetFoundSelections().empty());
        EXPECT_TRUE(tablet->GetFoundCells().empty());
        EXPECT_FALSE(fs::exists(side)) << "a refused save is not read again";
        EXPECT_EQ(GetUserData()->GetState(GetResourceId("OSD_PUZZLE_COMPLETED")), 0);

        MarkWord(*tablet, 0);
        const std::vector<std::string> marked = FoundWords(*tablet);
        ASSERT_EQ(marked.size(), 1u);
        CMenuScreen* menu = LeaveToMenu(tabletScene);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(fs::exists(side));
        tablet = Tablet(Play(menu));
        ASSERT_NE(tablet, nullptr);
        EXPECT_EQ(FoundWords(*tablet), marked);
        Quit();
    }
}
