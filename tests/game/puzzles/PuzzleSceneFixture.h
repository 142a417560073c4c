#pragma once
// A demo scene that carries a puzzle, entered as the game enters it: the adventure screen of the
// scene code over the demo's own scene, layer and event files, with the puzzles installed and a
// profile holding the initial states. Input goes in through the engine's mouse handlers, frames
// move the clock; the puzzle itself is read only to learn its random layout.
#include <cmath>
#include <memory>

#include "PointOnArc.h"
#include "game/content/CUserData.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonFactory.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/adventure/CSkipRechargeButton.h"
#include "game/content/ResourceIds.h"
#include "tests/game/screens/AdventureSceneFixture.h"

class PuzzleSceneFixture : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        InstallPuzzleAddons();
        profile->LoadInitialStates();
        Set("AUTOHINT_DIALOG_SHOWN", STATE_TRUE);
    }
    void TearDown() override
    {
        AdventureSceneFixture::TearDown();
        SetAdventureAddonFactory(nullptr);
    }

    CGameAdventureScreen* Enter(const char* code)
    {
        auto made = std::make_unique<CGameAdventureScreen>(code);
        screen = made.get();
        engine->SwitchScreen(std::move(made));
        Frames(2000);
        EXPECT_EQ(engine->GetTopScreen(), screen) << code;
        return screen;
    }
    template <class T> T* Puzzle() const
    {
        return screen ? dynamic_cast<T*>(screen->m_sceneLayer->m_puzzle.get()) : nullptr;
    }
    int32_t State(const char* name) const { return profile->GetState(Id(name)); }
    // A press and release on the spot, as a player clicks.
    void Tap(int x, int y) { Click(x, y); }
    // The centre of a scene object's rectangle.
    QGPoint CentreOf(const char* name) const
    {
        CAdventureObject* object = screen->m_sceneLayer->FindObject(Id(name));
        EXPECT_NE(object, nullptr) << name;
        if (!object)
            return QGPoint{-100, -100};
        return QGPoint{(object->m_rect.left + object->m_rect.right) / 2, (object->m_rect.top + object->m_rect.bottom) / 2};
    }
    void TapObject(const char* name)
    {
        const QGPoint p = CentreOf(name);
        Tap(p.x, p.y);
    }
    // Press, move there in steps, hold past a long press, release.
    void Drag(int x0, int y0, int x1, int y1)
    {
        engine->OnMouseMove(0, x0, y0);
        Frame(20);
        engine->OnLButtonDown(1, x0, y0);
        Frame(20);
        for (int i = 1; i <= 5; ++i) {
            engine->OnMouseMove(1, x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5);
            Frame(70);
        }
        engine->OnLButtonUp(0, x1, y1);
        Frame(20);
    }
    // Press on a circle about (cx, cy) at the angle from (degrees clockwise from twelve o'clock),
    // move along it to the angle to in steps, release: a turn as a player drags it.
    void TurnAlong(int cx, int cy, float radius, float from, float to)
    {
        const auto at = [&](float degrees) { return PointOnArc(cx, cy, radius, degrees); };
        const QGPoint start = at(from);
        engine->OnMouseMove(0, start.x, start.y);
        Frame(20);
        engine->OnLButtonDown(1, start.x, start.y);
        Frame(20);
        for (int i = 1; i <= 6; ++i) {
            const QGPoint p = at(from + (to - from) * static_cast<float>(i) / 6.0f);
            engine->OnMouseMove(1, p.x, p.y);
            Frame(60);
        }
        const QGPoint end = at(to);
        engine->OnLButtonUp(0, end.x, end.y);
        Frames(100);
    }
    // The skip as a player gets it: the button is waited for until it is full, clicked, and the
    // question it asks answered with Yes.
    void Skip()
    {
        ASSERT_TRUE(SkipShown()) << "no skip button to press";
        CSkipRechargeButton* button = screen->m_buttonLayer->m_skipButton;
        for (int waited = 0; button->IsRecharging() && waited <= kSkipRechargeMs; waited += 1000)
            Frame(1000);
        ASSERT_FALSE(button->IsRecharging()) << "the skip button never filled";
        Frames(200);
        const QGPoint at = Centre(button);
        Tap(at.x, at.y);
        Frames(600);
        auto* question = dynamic_cast<CConfirmDlg*>(engine->GetTopScreen());
        ASSERT_NE(question, nullptr) << "the skip button asks first";
        CQGLayer* yes = question->m_layer ? question->m_layer->FindChild(BTN_YES) : nullptr;
        ASSERT_NE(yes, nullptr);
        const QGPoint y = Centre(yes);
        Tap(y.x, y.y);
        Frames(600);
        EXPECT_EQ(engine->GetTopScreen(), screen);
    }
    bool SkipShown() const { return screen->m_buttonLayer && screen->m_buttonLayer->IsSkipShown(); }

    CGameAdventureScreen* screen = nullptr;
};
