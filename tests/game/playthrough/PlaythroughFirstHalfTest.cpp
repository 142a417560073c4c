// The scripted playthrough, first half: from the main menu through the entrance hall, the
// cloakroom, the fuse box, the floor mosaic, the gallery with its storeroom and symbol mosaic, and
// the study with its block tray and seal board, to the first save point, where the game is quit.
// The second half goes on from the folder this one leaves (see Playthrough.h).
#include "Playthrough.h"

#include <map>

#include "engine/animation/CQGParticleEngine.h"
#include "game/content/CXMLGoals.h"
#include "game/content/ResourceIds.h"
#include "game/screens/CAdventureMapLayer.h"
#include "game/screens/CAdventureMapScreen.h"
#include "game/screens/CConfirmDlg.h"
#include "game/screens/CCutSceneAdventureScreen.h"
#include "game/screens/CGameAdventureButtonLayer.h"
#include "game/screens/CGoalLayer.h"
#include "game/screens/CGoalScreen.h"
#include "game/screens/CJournalElementLayer.h"
#include "game/screens/CMenuLayer.h"
#include "game/screens/CMenuScreen.h"
#include "game/screens/CUserNameDlg.h"

namespace {

class FirstHalf : public PlaythroughFirstHalf {
protected:
    template <class Screen>
    Screen* Expect(const char* what, int ms = 5000)
    {
        Screen* screen = nullptr;
        if (!WaitUntil([&] { return (screen = Top<Screen>()) != nullptr; }, ms))
            Fail(std::string(what) + " is not shown (" + TopScreenText() + ")");
        return screen;
    }
    // A letter, postcard or clue that came up over the scene: once it waits, a click sends it into
    // the journal.
    void CloseJournalItem()
    {
        CGameAdventureScreen* scene = AdventureScreen();
        if (!scene)
            Fail("no scene to close a journal item in (" + TopScreenText() + ")");
        CJournalElementLayer* element = scene->m_journalElementLayer;
        if (!WaitUntil([&] { return element->GetState() == CJournalElementLayer::STATE_WAITING; }, 3000))
            Fail("the journal item does not come up to be read");
        ClickAt(300, 600);
        if (!WaitUntil([&] { return element->GetState() == CJournalElementLayer::STATE_IDLE; }, 3000))
            Fail("the journal item does not go into the journal");
    }
    // Where the hint flight from the coin button ends, in screen points.
    QGPoint HintTarget() const
    {
        CGameAdventureButtonLayer* buttons = AdventureScreen()->m_buttonLayer;
        if (!buttons->m_hintEnd)
            Fail("the button bar has no hint flight");
        return QGPoint{static_cast<int>(buttons->m_hintEnd->m_position.x),
                       static_cast<int>(buttons->m_hintEnd->m_position.y) + buttons->m_layerTop};
    }
    static bool Inside(const QGRect& r, QGPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
    void ExpectCoins(int coins)
    {
        if (Profile().GetHintCoins() != coins)
            Fail("the player has " + std::to_string(Profile().GetHintCoins()) + " hint coins, want " +
                 std::to_string(coins));
    }
    // Any hint zoom over the scene clicked away.
    void EndHintZoom(CHintZoomLayer* zoom)
    {
        if (!WaitUntil([&] { return zoom->IsZooming(); }, 4000))
            Fail("no hint zoom comes");
        Wait(600);
        ClickAt(120, 110);
        if (!WaitUntil([&] { return !zoom->IsZooming(); }, 2000))
            Fail("the hint zoom stays");
        Wait(600);
    }
};

TEST_F(FirstHalf, FromTheMainMenuToTheStudy)
{
    Step("Menu: Play as a new player", [&] {
        StartGame();
        auto* menu = Expect<CMenuScreen>("the main menu");
        Wait(500);
        Press(menu->m_frontLayer, BTN_MAIN_STORY);
        Expect<CUserNameDlg>("the new-player dialog");
        Wait(500);
        Type("Tess");
        Key(VK_RETURN);
        ExpectFile("list.usr");
    });
    Step("Menu: the opening runs to its end", [&] {
        Expect<CCutSceneAdventureScreen>("the opening");
        ExpectScene("BMB", 15000);
    });

    Step("BMB: automatic hints, yes", [&] {
        auto* question = Expect<CConfirmDlg>("the automatic-hint question", 6000);
        Wait(500);
        Press(question->m_layer, BTN_YES);
        ExpectScene("BMB");
        ExpectState("ID_AUTOHINTS", "TRUE");
        CGameAdventureScreen* scene = AdventureScreen();
        if (scene->m_hintZoomLayer->IsZooming()) {
            ClickAt(100, 100);
            Wait(1000);
        }
        if (scene->m_hintZoomLayer->IsZooming())
            Fail("the greeting zoom stays after a click");
    });
    Step("BMB: the letter, then the goals", [&] {
        ClickOn("BMB_LETTER");
        CloseJournalItem();
        ExpectState("BMB_LETTER_READ", "TRUE");
        auto* goals = Expect<CGoalScreen>("the goals");
        Wait(500);
        CGoalLayer* list = goals->m_goalLayer;
        const CQuestionData* question = nullptr;
        for (const auto& listed : list->m_list)
            if (listed.goal->text == "Bring back the power" && !listed.questions.empty())
                question = listed.questions[0];
        if (!question)
            Fail("the goals do not list \"Bring back the power\" with a question");
        const QGPoint origin = list->GetScreenPosition();
        bool clicked = false;
        for (const auto& row : list->m_rows)
            if (row.question == question) {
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
        CloseJournalItem();
        ExpectState("BMB_CLUE", "TRUE");
        ClickOn("BMB_POSTCARD");
        CloseJournalItem();
        ExpectState("BMB_POSTCARD_TAKEN", "TRUE");
        ClickOn("BMB_TELESCOPE");
        Wait(500);
        ExpectState("BMB_TELESCOPE", "VISIBLE");
    });
    Step("BMB: the first hint points at the cloakroom, free", [&] {
        ExpectCoins(1);
        ClickOn("BTN_HINT");
        Wait(500);
        const QGRect cloakroom{180, 500, 300, 640};
        if (!Inside(cloakroom, HintTarget()))
            Fail("the hint goes to (" + std::to_string(HintTarget().x) + ", " + std::to_string(HintTarget().y) +
                 "), not to the cloakroom's exit");
        ExpectCoins(1);
    });
    Step("BMB: the rug, then a paid hint at the trapdoor", [&] {
        DragBy("BMB_RUG", 200, 0);
        ExpectState("BMB_RUG", "VISIBLE_POSITION");
        ExpectState("BMB_TRAPDOOR", "ACTIVE");
        Wait(3000);
        ClickOn("BTN_HINT");
        Wait(500);
        QGRect trapdoor{};
        SceneObject("BMB_TRAPDOOR")->GetScreenRect(trapdoor);
        if (!Inside(trapdoor, HintTarget()))
            Fail("the hint goes to (" + std::to_string(HintTarget().x) + ", " + std::to_string(HintTarget().y) +
                 "), not to the trapdoor");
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
        auto* map = Expect<CAdventureMapScreen>("the map");
        ExpectState("ID_MAP_HINT", "TRUE");
        for (int zoom = 0; zoom < 2; ++zoom)
            EndHintZoom(map->m_hintZoomLayer);
        ClickOn("BTN_OK");
        ExpectScene("BMB");
    });

    int coinsBefore = 0;
    Step("BMF: in, and the first hint zoom away", [&] {
        coinsBefore = Profile().GetHintCoins();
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
        CGameAdventureSceneLayer& layer = *HogScreen()->m_sceneLayer;
        bool coin = false;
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
        ExpectCoins(coinsBefore + 1);
        FindAll();
    });
    Step("BMF: back in the hall with the fuses", [&] {
        ExpectScene("BMB", 10000);
        Wait(2500);
        ExpectHas("INV_FUSE", 4);
        ExpectState("BMF_SOLVED", "1");
        ExpectFile("<n>.usr");
    });

    Step("Quit at the first save point", [&] { CloseGame(); });
}

} // namespace
