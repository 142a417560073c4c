// The scripted playthrough, first half: from the main menu through the entrance hall, the
// cloakroom, the fuse box, the floor mosaic, the gallery with its storeroom and symbol mosaic, and
// the study with its block tray and seal board, to the first save point, where the game is quit.
// The second half goes on from the folder this one leaves (see Playthrough.h).
#include "Playthrough.h"

#include <map>

#include "game/content/CXMLGoals.h"
#include "game/content/ResourceIds.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/map_journal/CGoalLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/hidden_object/CObjectInfoDlg.h"
#include "game/screens/menus/CUserNameDlg.h"
#include "game/puzzles/CAddonNQueens.h"
#include "game/puzzles/CAddonPhit.h"
#include "game/puzzles/CAddonUniquePuzzle.h"
#include "game/puzzles/CAddonWirePuzzle.h"
#include "game/puzzles/CPipeBoard.h"
#include "game/puzzles/CPipePiece.h"

namespace {

// The whole route runs as one chain of steps over a single game and profile, so a step starts in
// the scene, with the items and coins, that the one before it left. Input goes in as clicks, drags
// and typed text; results are read back from the top screen, the scene code and the profile's
// states. Where a puzzle keeps its solution or its dealt board, the step reads it and works out
// the clicks from that. Pointers are used straight after their null checks, so the steps count on
// Fail not returning.
TEST_F(PlaythroughFirstHalf, FromTheMainMenuToTheStudy)
{
    Step("Menu: Play as a new player", [&] {
        StartGame();
        auto* menu = ExpectScreen<CMenuScreen>("the main menu");
        Wait(500);
        Press(menu->m_frontLayer, BTN_MAIN_STORY);
        ExpectScreen<CUserNameDlg>("the new-player dialog");
        Wait(500);
        Type("Tess");
        // Return confirms the name instead of the dialog's button. The player list is looked for
        // right after it, so the new player has to reach the disk here and not only when the game
        // quits.
        Key(VK_RETURN);
        ExpectFile("list.usr");
    });
    Step("Menu: the opening runs to its end", [&] {
        ExpectScreen<CCutSceneAdventureScreen>("the opening");
        ExpectScene("BMB", 15000);
    });

    Step("BMB: automatic hints, yes", [&] {
        auto* question = ExpectScreen<CConfirmDlg>("the automatic-hint question", 6000);
        Wait(500);
        Press(question->m_layer, BTN_YES);
        ExpectScene("BMB");
        ExpectState("ID_AUTOHINTS", "TRUE");
        CGameAdventureScreen* scene = AdventureScreen();
        // The greeting zoom may or may not be running at this point. The click is sent only while
        // it runs, because without a zoom it would land in the hall itself. The second test then
        // catches a zoom that the click did not end.
        if (scene->m_hintZoomLayer->IsZooming()) {
            ClickAt(100, 100);
            Wait(1000);
        }
        if (scene->m_hintZoomLayer->IsZooming())
            Fail("the greeting zoom stays after a click");
    });
    Step("BMB: the letter, then the goals", [&] {
        ClickOn("BMB_LETTER");
        // An entry of this kind arrives and waits, and a further click sends it into the journal.
        // Entries that fly in by themselves are awaited with WaitForJournalItem instead. The goals
        // screen follows without another click.
        CollectJournalItem();
        ExpectState("BMB_LETTER_READ", "TRUE");
        auto* goals = ExpectScreen<CGoalScreen>("the goals");
        Wait(500);
        CGoalLayer* list = goals->m_goalLayer;
        const CQuestionData* question = nullptr;
        // The goal is picked by its text and must have a question, since listed.questions[0] on an
        // empty list would be out of range. What is kept is the question's pointer, which the row
        // search and the test of m_expanded below compare by identity.
        for (const auto& listed : list->m_list)
            if (listed.goal->text == "Bring back the power" && !listed.questions.empty())
                question = listed.questions[0];
        if (!question)
            Fail("the goals do not list \"Bring back the power\" with a question");
        const QGPoint origin = list->GetScreenPosition();
        bool clicked = false;
        for (const auto& row : list->m_rows)
            if (row.question == question) {
                // A row's rectangle is relative to the goal layer, so the layer's screen position
                // is added to the row's middle. With an origin of x 100 and a row from 10 to 50,
                // the click goes to 100 + 30 = 130. The loop ends at the click, so the rows are
                // not walked any further once the screen has been able to react.
                ClickAt(origin.x + (row.rect.left + row.rect.right) / 2, origin.y + (row.rect.top + row.rect.bottom) / 2);
                clicked = true;
                break;
            }
        if (!clicked)
            Fail("the question has no row on the goals screen");
        Wait(500);
        if (list->m_expanded != question)
            Fail("the question's answer does not show");
        ClickOn("BTN_CLOSE");
        ExpectScene("BMB");
    });
    Step("BMB: the portrait speaks", [&] {
        ClickOn("BMB_PORTRAIT");
        Wait(7000);
        ExpectState("BMB_PORTRAIT", "VISIBLE");
    });
    Step("BMB: plaque, postcard, telescope", [&] {
        ClickOn("BMB_PLAQUE");
        // A clue flies into the journal by itself.
        WaitForJournalItem();
        ExpectState("BMB_CLUE", "TRUE");
        ClickOn("BMB_POSTCARD");
        CollectJournalItem();
        ExpectState("BMB_POSTCARD_TAKEN", "TRUE");
        ClickOn("BMB_TELESCOPE");
        Wait(500);
        ExpectState("BMB_TELESCOPE", "VISIBLE");
    });
    Step("BMB: the first hint points at the cloakroom, free", [&] {
        // One coin before and one after shows that the first hint costs nothing. The count is
        // exact, so a hint asked for earlier in the script would upset both this step and the paid
        // hint of the next one.
        ExpectCoins(1);
        ClickOn("BTN_HINT");
        Wait(500);
        ExpectHintAt("BMF");
        ExpectCoins(1);
    });
    Step("BMB: the rug, then a paid hint at the trapdoor", [&] {
        // The rug is pulled 200 pixels to the right, which turns the trapdoor ACTIVE. The hint
        // that follows then points there and no longer at the cloakroom, and takes the only coin,
        // from 1 to 0.
        DragBy("BMB_RUG", 200, 0);
        ExpectState("BMB_RUG", "VISIBLE_POSITION");
        ExpectState("BMB_TRAPDOOR", "ACTIVE");
        // No hint is given while a hint's subtitle shows.
        Wait(3000);
        ClickOn("BTN_HINT");
        Wait(500);
        ExpectHintAt("BMB_TRAPDOOR");
        ExpectCoins(0);
        ClickOn("BMB_TRAPDOOR");
        Wait(1000);
        ExpectState("BMB_TRAPDOOR_OPEN", "TRUE");
    });
    Step("BMB: the coat pocket", [&] {
        ClickOn("BMB_COAT");
        Wait(1000);
        ExpectState("BMB_COATPOCKET", "VISIBLE");
        ClickOn("BMB_FUSE");
        Wait(1500);
        ExpectHas("INV_FUSE");
        ClickOn("BMB_KEY");
        Wait(500);
        // The fuse goes to the bar, but the key goes into the hand, where GetHeldItem gives its
        // id; -1 means an empty hand. The same point is then clicked twice for two effects: the
        // first click sends the key to the bar, and the second closes the pocket and brings the
        // coat back.
        if (AdventureScreen()->m_sceneLayer->GetHeldItem() != Id("INV_BRASSKEY"))
            Fail("the key is not in the hand");
        ClickAt(850, 600);
        Wait(1000);
        if (AdventureScreen()->m_sceneLayer->GetHeldItem() != -1)
            Fail("the key stays in the hand after a click outside the pocket");
        ExpectHas("INV_BRASSKEY");
        ClickAt(850, 600);
        Wait(1000);
        ExpectState("BMB_COAT", "VISIBLE");
    });
    Step("BMB: the key opens the fuse box", [&] {
        Use("INV_BRASSKEY", "BMB_FUSEBOX");
        ExpectState("BMB_FUSEBOX_OPEN", "TRUE");
    });
    Step("BMB: the map frame", [&] {
        ClickOn("BMB_MAPFRAME");
        auto* map = ExpectScreen<CAdventureMapScreen>("the map");
        ExpectState("ID_MAP_HINT", "TRUE");
        // Both passes come before the OK button is clicked, so that no hint zoom is left over the
        // map at that moment.
        for (int zoom = 0; zoom < 2; ++zoom)
            EndHintZoom(map->m_hintZoomLayer);
        ClickOn("BTN_OK");
        ExpectScene("BMB");
    });

    Step("BMF: in, and the first hint zoom away", [&] {
        ClickExit("BMF");
        ExpectHog("BMF");
        Wait(2500);
        EndHintZoom(HogScreen()->m_hintZoomLayer);
    });
    Step("BMF: find the list, the coin through its zoom", [&] {
        std::vector<FindListEntry> list = FindList();
        if (list.size() != 12)
            Fail("the find list has " + std::to_string(list.size()) + " entries, want 12");
        // All but the last entry, then the coin when its zoom comes.
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (!FindObjectsNamed(list[i].name))
                Fail("nothing named \"" + list[i].name + "\" takes a click");
        CHintZoomLayer* zoom = HogScreen()->m_hintZoomLayer;
        if (!WaitUntil([&] { return zoom->IsZooming(); }, 12000))
            Fail("the coin zoom does not come");
        Wait(800);
        // The recharge of the coin spent in the hall may have given one back meanwhile.
        const int coinsBefore = Profile().GetHintCoins();
        CGameAdventureSceneLayer& layer = *HogScreen()->m_sceneLayer;
        bool coin = false;
        // The scene is searched for a visible object that carries a bonus. PointTakenBy can come
        // back empty, and then the search goes on with the next object. Once a coin has been
        // clicked the flag ends the loop, so no second one is taken and the count below can be
        // exact.
        for (int i = 0; i < layer.m_scene->GetObjectCount() && !coin; ++i) {
            CSceneObject* object = layer.m_scene->GetObjectAt(i);
            if (object->CarriesBonusKind() && object->m_visible)
                if (const std::optional<QGPoint> p = PointTakenBy(layer, *layer.m_scene, *object)) {
                    ClickAt(p->x, p->y);
                    coin = true;
                }
        }
        if (!coin)
            Fail("no coin shows");
        Wait(1500);
        // The count is compared with the one read just before the click. If the recharge has given
        // nothing, 0 becomes 1; if it has given one coin back, 1 becomes 2. A fixed number would
        // fit only one of these cases.
        ExpectCoins(coinsBefore + 1);
        FindAll();
    });
    Step("BMF: back in the hall with the fuses", [&] {
        ExpectScene("BMB", 10000);
        Wait(2500);
        // The four include the fuse from the coat pocket, so skipping that step would show up here
        // and leave the holder short in the next scene.
        ExpectHas("INV_FUSE", 4);
        ExpectState("BMF_SOLVED", "1");
        ExpectFile("<n>.usr");
    });

    Step("BMH: four fuses in the holder", [&] {
        ClickExit("BMH");
        ExpectScene("BMH");
        Wait(1000);
        // Use is needed only for the first fuse. The others stay in the hand after each placing,
        // so fuses 2 to 4 take a plain click on the holder, and the hand is empty (-1) only after
        // the fourth.
        Use("INV_FUSE", "BMH_FUSEHOLDER");
        ExpectState("BMH_FUSE1", "VISIBLE");
        for (int n = 2; n <= 4; ++n) {
            if (AdventureScreen()->m_sceneLayer->GetHeldItem() != Id("INV_FUSE"))
                Fail("no fuse in the hand for fuse " + std::to_string(n));
            ClickOn("BMH_FUSEHOLDER");
            Wait(300);
            ExpectState("BMH_FUSE" + std::to_string(n), "VISIBLE");
        }
        if (AdventureScreen()->m_sceneLayer->GetHeldItem() != -1)
            Fail("the hand still holds something after the fourth fuse");
        ClickOn("BMH_SWITCHOFF");
    });
    Step("BMH: solve the board", [&] {
        const auto* wires = Puzzle<CAddonWirePuzzle>();
        if (!wires || !wires->GetBoard())
            Fail("the fuse box has no wire board");
        const CPipeBoard& board = *wires->GetBoard();
        const auto& path = board.GetSolutionPath();
        const auto& rotations = board.GetSolutionRotations();
        for (size_t i = 0; i < path.size() && i < rotations.size(); ++i) {
            const auto [column, row] = path[i];
            // Path and rotations run side by side: entry i names a cell and the rotation its piece
            // must have. The rotation is read again before each click, so a piece that already
            // fits gets none. Four turns are the limit, so a piece that never matches cannot hold
            // the loop and the failure shows in the completed state below. Pieces off the path are
            // left as they are. The click aims at the middle of the cell.
            for (int turns = 0; turns < 4 && board.GetPiece(column, row)->m_rotation != rotations[i]; ++turns) {
                ClickAt(CAddonWirePuzzle::kLeft + CAddonWirePuzzle::kCell * column + CAddonWirePuzzle::kCell / 2,
                        CAddonWirePuzzle::kTop + CAddonWirePuzzle::kCell * row + CAddonWirePuzzle::kCell / 2);
            }
        }
        Wait(500);
        ExpectState("BMH_WIREPUZZLE_COMPLETED", "TRUE");
        if (AdventureScreen()->m_buttonLayer->IsSkipShown())
            Fail("the skip button still shows");
        ClickExit("DOWN");
        ExpectScene("BMB");
    });

    Step("BMG: the scarabs", [&] {
        ClickExit("BMG");
        ExpectScene("BMG");
        Wait(1000);
        ClickOn("BMG_INSCRIPTION");
        // The lookup goes by the animation's id, and the cast gives null if nothing is registered
        // there or if it has another type. A help animation that exists but is not running counts
        // as a failure too.
        auto* help = dynamic_cast<CQGAnimationEffect*>(AdventureScreen()->m_sceneLayer->FindFrameProcessor(ANI_PUZZLE_HELP));
        if (!help || !help->IsRunning())
            Fail("the puzzle help does not show");
        Wait(500);
        const int turns[4] = {6, 4, 1, 3};
        // The squares are numbered from 1 and the array from 0, hence turns[k - 1]. Square 1 gets
        // 6 clicks, then 4, 1 and 3, which makes 14. The counts fit only the squares' starting
        // positions, so nothing may turn a square before this loop.
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < turns[k - 1]; ++i)
                ClickOn("BMG_SQUARE0" + std::to_string(k) + "_MASK");
        ExpectState("BMG_SCARABPUZZLE_COMPLETED", "TRUE");
        Wait(500);
        ClickOn("BMG_COMPARTMENT");
        Wait(1500);
        ExpectHas("INV_SUNDIAL");
        ClickExit("DOWN");
        ExpectScene("BMB");
    });
    Step("BMB: the telegram", [&] {
        Wait(1000);
        ClickOn("BMB_TELEGRAM");
        CollectJournalItem();
        ExpectState("BMB_TELEGRAM_READ", "TRUE");
    });

    Step("BPG: up the stairs, the sketch, painting and guide", [&] {
        ClickExit("UP");
        ExpectScene("BPG");
        Wait(1500);
        ExpectState("WAE_GOAL_FIND_STOPS", "TRUE");
        // Clues and paintings fly into the journal by themselves.
        ClickOn("BPD_TABLEZOOM_MASK");
        WaitForJournalItem();
        ClickOn("BPG_SKETCH");
        Wait(300);
        ExpectState("BPG_SKETCH", "INVISIBLE");
        ClickOn("BPG_PAINTING");
        WaitForJournalItem();
        ClickOn("BPG_GUIDE");
        CollectJournalItem();
        ExpectState("BPG_GUIDE_TAKEN", "TRUE");
    });
    Step("BPE: a paid hint, the info dialog, the portrait", [&] {
        ClickExit("BPE");
        ExpectHog("BPE");
        Wait(2500);
        // The coin count at this point depends on how far the recharge has come, so the step reads
        // it and expects one less, for example 2 and then 1. With no coin at all there would be
        // nothing to pay with, so that case fails early with its own message.
        const int coins = Profile().GetHintCoins();
        if (coins < 1)
            Fail("no hint coin to spend in the storeroom");
        ClickOn("BTN_HINT");
        Wait(2000);
        ExpectCoins(coins - 1);
        bool informed = false;
        // One of the finds brings up an information dialog over the storeroom. The callback closes
        // it so that the search can go on, and remembers that it came; Top gives null while
        // another screen is on top.
        FindAll([&] {
            if (auto* info = Top<CObjectInfoDlg>()) {
                Wait(500);
                Press(info->m_layer, BTN_OK);
                Wait(500);
                informed = true;
            }
        });
        if (!informed)
            Fail("no find opened the info dialog");
        ExpectScene("BPG", 10000);
        Wait(2500);
        ExpectHas("INV_PORTRAIT");
    });
    Step("SPE: the single symbols", [&] {
        ClickExit("SPE");
        ExpectScene("SPE");
        Wait(1000);
        ClickOn("SPE_SHEET");
        ExpectState("SPE_GRID_MASK", "INVISIBLE");
        const auto* mosaic = Puzzle<CAddonUniquePuzzle>();
        if (!mosaic || !mosaic->IsDealt())
            Fail("the mosaic is not dealt");
        std::map<int, int> counts;
        for (int symbol : mosaic->GetBoard())
            ++counts[symbol];
        // The board is dealt, so the answer is worked out: the symbols are counted once, and then
        // each cell whose symbol occurs a single time is clicked. The counts come from before the
        // first click and stay fixed while the clicks change the puzzle. Cells run down the
        // columns, ten to a column: cell 37 is column 3, row 7.
        for (int cell = 0; cell < CAddonUniquePuzzle::kCells; ++cell)
            if (counts[mosaic->GetBoard()[cell]] == 1)
                ClickAt(CAddonUniquePuzzle::CentreX(cell / 10), CAddonUniquePuzzle::CentreY(cell % 10));
        ExpectState("SPE_UNIQUEPUZZLE_COMPLETED", "TRUE");
        Wait(500);
        ClickOn("SPE_NICHE");
        Wait(1500);
        ExpectHas("INV_WINDINGKEY");
        ClickExit("DOWN");
        ExpectScene("BPG");
    });

    Step("PAB: the portrait hung", [&] {
        ClickExit("DOWN");
        ExpectScene("BMB");
        ClickExit("LEFT");
        ExpectScene("PAB");
        Wait(1500);
        Use("INV_PORTRAIT", "PAB_PAINTINGEMPTY");
        ExpectState("PAB_PAINTINGEMPTY", "INVISIBLE");
        ClickOn("PAB_PORTRAIT");
        Wait(500);
    });
    Step("PAB: the computer's code", [&] {
        ClickOn("PAB_COMPUTER");
        Wait(1500);
        ExpectState("PAB_COM", "VISIBLE");
        const int code[4] = {8, 0, 5, 3};
        // Digit 1 is clicked 8 times, digit 2 not at all, digit 3 five times and digit 4 three
        // times, so the code holds only from the digits' starting values. The zoom must then close
        // by itself within the wait, and no click helps it.
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < code[n - 1]; ++i)
                ClickOn("PAB_COMDIGIT" + std::to_string(n) + "_MASK");
        Wait(8000);
        if (Profile().GetState(Id("PAB_COM")) == VISIBLE)
            Fail("the computer's zoom is still open");
        ExpectHas("INV_FERRYTOKEN");
        ExpectState("PAB_DIARY_READ", "TRUE");
    });
    Step("PAB: phonograph, postcard, painting", [&] {
        ClickOn("PAB_PHONOGRAPH");
        Wait(1000);
        ClickOn("PAB_PHONOGRAPH");
        CollectJournalItem();
        ExpectState("PAB_BROCHURE_TAKEN", "TRUE");
        ClickOn("PAB_POSTCARD");
        CollectJournalItem();
        ClickOn("PAB_PAINTING");
        WaitForJournalItem();
        ExpectState("PAB_PAINTING_TAKEN", "TRUE");
    });
    Step("PCC: thirteen blocks", [&] {
        ClickExit("PCC");
        ExpectScene("PCC");
        Wait(1000);
        for (int p = 0; p < CAddonPhit::kPieces; ++p) {
            const std::string box = "PCC_BOX" + std::to_string(p + 1);
            CAdventureObject* piece = SceneObject(box);
            if (!piece)
                Fail("no " + box);
            QGRect r{};
            piece->GetScreenRect(r);
            // Taken by the middle of its first cell in the top row, let go with its top left cell
            // a little inside its place.
            int k = 0;
            // The search finds the first filled cell of the shape's top row; a top row of ".XX"
            // gives k = 1. An empty corner of the piece's rectangle would be a poor place to take
            // hold. The loop has no bound, so each shape needs an X in that row.
            while (CAddonPhit::kShapes[p][0][k] != 'X')
                ++k;
            const QGPoint from{r.left + CAddonPhit::kImageMargin + CAddonPhit::kCell * k + 25, r.top + 25};
            // The shift is measured from the piece's own left and top edges to its solved cell, so
            // it does not depend on k or on where in the piece the pointer took hold. The lock is
            // tested after each piece, so a failure names the block that missed.
            const int dx = CAddonPhit::kLeft + CAddonPhit::kCell * CAddonPhit::kSolved[p][0] - r.left + 2;
            const int dy = CAddonPhit::kTop + CAddonPhit::kCell * CAddonPhit::kSolved[p][1] - r.top + 6;
            DragPoints(from, QGPoint{from.x + dx, from.y + dy});
            ExpectState("PCC_PIECE" + std::to_string(p + 1) + "_LOCKED", "TRUE");
        }
        ExpectState("PCC_PHITPUZZLE_COMPLETED", "TRUE");
        Wait(500);
        ClickOn("PCC_WATCH");
        Wait(1500);
        ExpectHas("INV_POCKETWATCH");
        ClickExit("DOWN");
        ExpectScene("PAB");
    });
    Step("SPD: five seals", [&] {
        ClickExit("SPD");
        ExpectScene("SPD");
        Wait(1000);
        for (int k = 0; k < CAddonNQueens::kStamps; ++k) {
            const int column = CAddonNQueens::kSolved[k][0], row = CAddonNQueens::kSolved[k][1];
            // Cells are 64 pixels wide and high, counted from (352, 184), and the drop point lies
            // 20 across and 45 down in its cell. Column 2, row 1 gives x = 352 + 128 + 20 = 500
            // and y = 184 + 64 + 45 = 293.
            DragTo("SPD_STAMP0" + std::to_string(k + 1), 352 + 64 * column + 20, 184 + 64 * row + 45);
        }
        ExpectState("SPD_NQUEENSPUZZLE_COMPLETED", "TRUE");
        Wait(500);
        ClickOn("SPD_KEY");
        Wait(1500);
        ExpectHas("INV_BOXKEY");
        ClickExit("DOWN");
        ExpectScene("PAB");
    });

    // The study is the first save point: the scene left by quitting writes the profile.
    Step("Quit at the first save point", [&] {
        // The number is taken while the game still runs. After quitting, a fresh CUserData reads
        // that profile back, so the checks below look at what was saved and not at the game's own
        // memory.
        const int32_t number = Profile().GetProfileNumber();
        QuitGame();
        CUserData saved;
        if (!saved.Validate(number))
            Fail("the profile " + std::to_string(number) + ".usr does not read back");
        if (std::string(saved.GetCurrentScene().c_str()) != "PAB")
            Fail(std::string("the saved scene is ") + saved.GetCurrentScene().c_str() + ", want PAB");
        // These five items are spent in the second half: three in the finale, one at the bell rope
        // and one on the coin box's lid. One missing from the save would stop that half much
        // later, so it is caught here.
        for (const char* item : {"INV_WINDINGKEY", "INV_FERRYTOKEN", "INV_POCKETWATCH", "INV_BOXKEY", "INV_SUNDIAL"})
            if (saved.GetState(Id(item)) != INVENTORY)
                Fail(std::string("the saved ") + item + " is " + StateText(saved.GetState(Id(item))) + ", want INVENTORY");
        game.reset();
    });
}

} // namespace
