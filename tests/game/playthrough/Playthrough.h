#pragma once
// The scripted playthrough's driver: the built program folder's game on the headless backend
// (GameAppFixture), played only through the platform's input and the game clock, in named steps
// of verbs and checks:
//   verbs   ClickOn X, DragTo X to a point, DragBy X, TurnTo X to an angle, Use I on X, Wait N,
//           FindAll (a hidden-object scene's find list, read as the player reads it);
//   checks  ExpectScene C, ExpectHog C, ExpectHas I, ExpectState X S, ExpectFile F.
// Game state is only read: to find where something is drawn, to learn the four random layouts
// (through the puzzles' const accessors) and to check. A check that fails, or a verb that finds
// nothing to act on, stops the test with the step's name and what it found; later steps do not
// run.
//
// How the halves chain: both halves play over one fixed folder of the build tree
// (QG_PLAYTHROUGH_DIR: the save, settings and runtime folders). The first half
// (PlaythroughFirstHalf) empties it, plays from the main menu to the first save point and quits
// the game, leaving the folder in place; ctest runs it as the setup of the fixture
// "playthrough_first_half". The second half (PlaythroughSecondHalf) requires that fixture: it
// starts the game again over the same folder and goes on from the saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "game/content/CAdventureObject.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/GameFiles.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonFactory.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "engine/animation/CQGParticleEngine.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/shared/CHintTextAniEffect.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/hidden_object/CPopupSceneLayer.h"
#include "tests/game/puzzles/PointOnArc.h"
#include "tests/game/screens/GameAppFixture.h"
#include "tests/game/screens/HogScenePoints.h"

// What a failed check or a verb with nothing to act on throws; Step reports it.
struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One entry of a hidden-object find list as it reads on the screen.
struct FindListEntry {
    std::string text; // as shown, "Glove (2)" for a shared name
    std::string name; // without the count
    bool struckOut = false;
};

class Playthrough : public GameAppFixture {
protected:
    // Both halves: the fixed folder (emptied for the first), kept after the test; the puzzles
    // installed as the program installs them; frames of 15 ms.
    void Begin(bool fresh)
    {
        keepFolders = true;
        frameMs = 15;
        UseFolders(fs::path(QG_PLAYTHROUGH_DIR), fresh);
        InstallPuzzleAddons();
    }

    // --- Steps.

    // Runs one named step unless an earlier one failed; a failure inside stops the playthrough.
    void Step(const std::string& name, const std::function<void()>& body)
    {
        if (m_stopped)
            return;
        m_step = name;
        try {
            body();
        } catch (const StepFailure& failure) {
            m_stopped = true;
            ADD_FAILURE() << "step \"" << name << "\": " << failure.what();
            return;
        }
        if (HasFailure()) {
            m_stopped = true;
            ADD_FAILURE() << "step \"" << name << "\" failed (see above)";
        }
    }
    [[noreturn]] static void Fail(const std::string& what) { throw StepFailure(what); }
    bool Stopped() const { return m_stopped; }

    // --- Time and waiting.

    // N ms of 15 ms frames of the game clock.
    void Wait(int ms)
    {
        if (!Pump(ms))
            Fail("the game quit");
    }
    // Frames until done() holds, at most ms; false if it never does.
    bool WaitUntil(const std::function<bool()>& done, int ms)
    {
        for (int t = 0; t < ms; t += frameMs) {
            if (done())
                return true;
            if (!Pump(frameMs))
                return false;
        }
        return done();
    }

    // --- Where things are.

    CQGScreen* TopScreen() const { return g_app->m_engine.GetTopScreen(); }
    CGameAdventureScreen* AdventureScreen() const { return dynamic_cast<CGameAdventureScreen*>(TopScreen()); }
    CGameAdventureHOGScreen* HogScreen() const { return dynamic_cast<CGameAdventureHOGScreen*>(TopScreen()); }
    static CUserData& Profile()
    {
        CUserData* user = GetUserData();
        if (!user)
            Fail("no profile");
        return *user;
    }
    static int32_t Id(const std::string& name) { return GetResourceId(name.c_str()); }

    // A scene object of the adventure screen on top (zoom views included), or null.
    CAdventureObject* SceneObject(const std::string& name) const
    {
        CGameAdventureScreen* screen = AdventureScreen();
        return screen && screen->m_sceneLayer ? screen->m_sceneLayer->GetScene()->FindObject(Id(name)) : nullptr;
    }
    // Shown to the player: drawn, or a mask that takes clicks, in an open zoom view (if any).
    static bool IsShown(const CAdventureObject& object)
    {
        if (object.IsVisible())
            return true;
        return object.m_mask && object.IsActive() &&
               (!object.m_parentPopup || object.m_parentPopup->m_state == VISIBLE) && object.IsParentVisible();
    }
    // A widget of the top screen's layers (searched through their children) that is shown.
    CQGLayer* Widget(const std::string& name) const
    {
        CQGScreen* screen = TopScreen();
        const int32_t id = Id(name);
        if (!screen || id == -1)
            return nullptr;
        std::function<CQGLayer*(CQGLayer&)> search = [&](CQGLayer& layer) -> CQGLayer* {
            for (const std::unique_ptr<CQGLayer>& child : layer.GetChildren()) {
                if (child->GetId() == id && child->IsShown())
                    return child.get();
                if (CQGLayer* found = search(*child))
                    return found;
            }
            return nullptr;
        };
        for (const std::unique_ptr<CQGLayer>& layer : screen->GetLayers())
            if (CQGLayer* found = search(*layer))
                return found;
        return nullptr;
    }
    // The topmost shown layer of the top screen that takes a press at a point (itself or by one
    // of its shown widgets, which take presses of their own), or null.
    CQGLayer* TopLayerAt(int x, int y) const
    {
        CQGScreen* screen = TopScreen();
        if (!screen)
            return nullptr;
        std::function<bool(CQGLayer&)> hits = [&](CQGLayer& layer) {
            if (!layer.IsShown())
                return false;
            if (layer.IsInList(CQGLayer::List::MouseButton) && layer.HitTest(x, y))
                return true;
            for (const std::unique_ptr<CQGLayer>& child : layer.GetChildren())
                if (hits(*child))
                    return true;
            return false;
        };
        for (auto it = screen->GetLayers().rbegin(); it != screen->GetLayers().rend(); ++it)
            if (hits(**it))
                return it->get();
        return nullptr;
    }
    // The logical point a click on X goes to: the centre of the scene object's rectangle as drawn,
    // else the centre of the widget as drawn last.
    QGPoint CentreOf(const std::string& name) const
    {
        if (CAdventureObject* object = SceneObject(name)) {
            if (!IsShown(*object))
                Fail(name + " is not shown (state " + StateText(Profile().GetState(object->m_id)) + ")");
            QGRect r{};
            object->GetScreenRect(r);
            return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        if (CQGLayer* widget = Widget(name)) {
            const QGRect r = widget->GetDrawnRect();
            return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        Fail("no " + name + " on the screen on top (" + TopScreenText() + ")");
    }

    // The puzzle of the adventure scene on top, read only (to learn its layout); null without.
    template <class T>
    const T* Puzzle() const
    {
        CGameAdventureScreen* screen = AdventureScreen();
        return screen && screen->m_sceneLayer ? dynamic_cast<const T*>(screen->m_sceneLayer->GetPuzzle()) : nullptr;
    }

    // --- Verbs.

    // `click X`: the centre of X as drawn (through a hint zoom that holds the view).
    void ClickOn(const std::string& name)
    {
        const QGPoint p = CentreOf(name);
        ClickAt(p.x, p.y);
    }
    // A click at a logical point of the picture.
    void ClickAt(int x, int y)
    {
        ClickShown(x, y);
        if (!g_engineRunning)
            Fail("the game quit");
    }
    // `drag X to P`: pressed on X, moved there, released after 350 ms.
    void DragTo(const std::string& name, int x, int y)
    {
        const QGPoint from = CentreOf(name);
        DragPoints(from, QGPoint{x, y});
    }
    // A drag from one logical point to another, for what is taken by a part of it (a block by
    // one of its cells).
    void DragPoints(QGPoint from, QGPoint to)
    {
        DragAlong(from, [&](float f) {
            return QGPoint{from.x + static_cast<int>(std::lround((to.x - from.x) * f)),
                           from.y + static_cast<int>(std::lround((to.y - from.y) * f))};
        });
    }
    void DragBy(const std::string& name, int dx, int dy)
    {
        const QGPoint from = CentreOf(name);
        DragTo(name, from.x + dx, from.y + dy);
    }
    // `turn X to A`: pressed on X, moved along the arc about its pivot until its angle (degrees,
    // clockwise from twelve o'clock) is A, released after 350 ms. The arc's radius is the
    // distance from the pivot to X's middle unless given (a ring turned on its band).
    void TurnTo(const std::string& name, float angle, float radius = 0)
    {
        CAdventureObject* object = SceneObject(name);
        if (!object || !IsShown(*object))
            Fail(name + " is not shown to turn");
        const float cx = static_cast<float>(object->m_rect.left) + object->m_pivot.x;
        const float cy = static_cast<float>(object->m_rect.top) + object->m_pivot.y;
        // The unturned middle's bearing from the pivot, then where it is now.
        const float mx = (object->m_rect.left + object->m_rect.right) / 2.0f - cx;
        const float my = (object->m_rect.top + object->m_rect.bottom) / 2.0f - cy;
        const float bearing = std::atan2(mx, -my) * 180.0f / 3.14159265f;
        if (radius <= 0)
            radius = std::sqrt(mx * mx + my * my);
        if (radius < 4)
            Fail(name + " turns about its middle: give the radius to turn it by");
        const float from = object->GetAngle();
        float turn = angle - from;
        while (turn > 180)
            turn -= 360;
        while (turn < -180)
            turn += 360;
        const int px = static_cast<int>(std::lround(cx)), py = static_cast<int>(std::lround(cy));
        DragAlong(PointOnArc(px, py, radius, bearing + from),
                  [&](float f) { return PointOnArc(px, py, radius, bearing + from + turn * f); });
    }
    // `use I on X`: I's slot in the inventory bar pressed, the pointer moved onto X, released
    // after 350 ms. X is a scene object's name, or a point with UseAt.
    void Use(const std::string& item, const std::string& target)
    {
        const QGPoint from = SlotPoint(item);
        const QGPoint to = CentreOf(target);
        UseFrom(from, to);
    }
    void UseAt(const std::string& item, int x, int y) { UseFrom(SlotPoint(item), QGPoint{x, y}); }

    // An open exit of the adventure scene on top, by its destination code or by its direction
    // ("LEFT", "UP", "DOWN", "PUZZLE" ...); null without one.
    const CAdventureNavigation* FindExit(const std::string& where) const
    {
        CGameAdventureScreen* screen = AdventureScreen();
        if (!screen || !screen->m_sceneLayer || !screen->m_sceneLayer->GetScene())
            return nullptr;
        static const char* const kDirections[] = {"LEFT",    "UP",        "RIGHT",    "DOWN",       "LEFT_UP",
                                                  "LEFT_DOWN", "RIGHT_UP", "RIGHT_DOWN", "ZOOM",     "PUZZLE"};
        for (const auto& exit : screen->m_sceneLayer->GetScene()->GetNavigations()) {
            const bool byDirection = exit->m_direction >= 0 && exit->m_direction < 10 && where == kDirections[exit->m_direction];
            if (exit->m_enabled && (byDirection || where == exit->m_destination.c_str()))
                return exit.get();
        }
        return nullptr;
    }
    // `click` on an open exit, where it takes the click: from its middle outwards, the first point
    // that no object covers and no layer over the scene (the button bar, the inventory bar) takes;
    // points over the inventory bar's strip only when it has no other.
    void ClickExit(const std::string& where)
    {
        const CAdventureNavigation* exit = FindExit(where);
        if (!exit)
            Fail("no open exit " + where + " in " + TopScreenText());
        CGameAdventureLayer& layer = *AdventureScreen()->m_sceneLayer;
        const QGRect& r = exit->m_rect;
        const QGPoint middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        std::vector<QGPoint> points;
        for (int y = r.top + 2; y < r.bottom; y += 6)
            for (int x = r.left + 2; x < r.right; x += 6)
                if (x >= 0 && x < 1024 && y >= 0 && y < 768 && !IsInBottomCorner(x, y))
                    points.push_back(QGPoint{x, y});
        const auto cost = [&](const QGPoint& p) {
            const int dx = p.x - middle.x, dy = p.y - middle.y;
            return (p.y >= 640 ? 1 << 24 : 0) + dx * dx + dy * dy;
        };
        std::stable_sort(points.begin(), points.end(), [&](const QGPoint& a, const QGPoint& b) { return cost(a) < cost(b); });
        for (const QGPoint& p : points)
            if (layer.GetScene()->FindNavigationAt(p.x, p.y) == exit && !layer.FindObjectAt(p.x, p.y) &&
                TopLayerAt(p.x, p.y) == &layer) {
                ClickAt(p.x, p.y);
                return;
            }
        Fail("no point of the exit " + where + " takes a click");
    }

    // The screen point of the item's icon in the bar: the pointer is moved down to bring the bar
    // up, and the bar scrolled with its arrows until the icon shows.
    QGPoint SlotPoint(const std::string& item)
    {
        CGameAdventureScreen* screen = AdventureScreen();
        if (!screen || !screen->m_inventoryBar)
            Fail("no inventory bar to take " + item + " from (" + TopScreenText() + ")");
        CGameAdventureUILayer& bar = *screen->m_inventoryBar;
        const int slot = bar.FindSlot(Id(item));
        if (slot == -1)
            Fail(item + " is not in the bar");
        // The hidden bar's edge that brings it up is the screen's last 30 pixels.
        MovePointer(512, 755);
        if (!WaitUntil([&] { return bar.GetCurrentTop() == bar.GetShownTop(); }, 2000))
            Fail("the inventory bar does not come up (at " + std::to_string(bar.GetCurrentTop()) + ", shown at " +
                 std::to_string(bar.GetShownTop()) + (bar.IsSlidingIn() ? ", sliding in" : "") +
                 (bar.IsSlidingOut() ? ", sliding out" : "") + ")");
        for (int i = 0; i < 100; ++i) {
            const int shown = bar.GetSlots()[size_t(slot)].position - bar.GetScroll();
            if (shown >= 0 && shown < 10)
                break;
            ClickOn(shown < 0 ? "BTN_LEFTARROW" : "BTN_RIGHTARROW");
            Wait(300);
        }
        const QGRect& icon = bar.GetSlots()[size_t(slot)].iconRect;
        const QGPoint origin = bar.GetScreenPosition();
        return QGPoint{origin.x + (icon.left + icon.right) / 2, origin.y + (icon.top + icon.bottom) / 2};
    }

    // --- Hidden-object scenes.

    // The find list as the panel shows it.
    std::vector<FindListEntry> FindList() const
    {
        std::vector<FindListEntry> list;
        CGameAdventureHOGScreen* screen = HogScreen();
        if (!screen || !screen->m_bottomLayer)
            return list;
        for (int i = 0; i < kHogFindSlotCount; ++i) {
            CQGAnimationEffect* text = screen->m_bottomLayer->m_textEffects[i];
            CQGAnimationEffect* line = screen->m_bottomLayer->m_lineEffects[i];
            if (!text || text->GetText().GetLength() == 0)
                continue;
            FindListEntry entry;
            entry.text = text->GetText().c_str();
            entry.name = entry.text;
            if (const size_t open = entry.name.rfind(" ("); open != std::string::npos && entry.name.back() == ')')
                entry.name.erase(open);
            entry.struckOut = line && line->IsStarted();
            list.push_back(entry);
        }
        return list;
    }
    // The scene's visible objects that bear a name of the list (outside popups), each clicked
    // where the scene takes the click; true when one was.
    bool FindObjectsNamed(const std::string& name)
    {
        CGameAdventureHOGScreen* screen = HogScreen();
        if (!screen)
            Fail("no hidden-object screen to find " + name + " in (" + TopScreenText() + ")");
        CGameAdventureSceneLayer& layer = *screen->m_sceneLayer;
        CXMLGameScene& scene = *layer.m_scene;
        bool clicked = false;
        for (int i = 0; i < scene.GetObjectCount(); ++i) {
            CSceneObject* object = scene.GetObjectAt(i);
            if (!object->m_visible || object->IsInPopup() || name != object->m_displayName.c_str())
                continue;
            // A spot of it that the layers over the scene (the panel, the buttons) leave free.
            const auto free = [&](int x, int y) { return TopLayerAt(x, y) == &layer; };
            if (const std::optional<QGPoint> p = PointTakenBy(layer, scene, *object, nullptr, free)) {
                ClickAt(p->x, p->y);
                Wait(150);
                clicked = true;
            }
        }
        return clicked;
    }
    // Every entry of the list found, entry by entry, until the scene is left for the adventure
    // scene. Whenever something else comes up over the scene (an info dialog), betweenFinds() is
    // asked to deal with it.
    void FindAll(const std::function<void()>& betweenFinds = nullptr)
    {
        // Back to the scene, or on to the adventure screen: false when something else stays on top.
        const auto settle = [&] {
            for (int t = 0; t < 6000 && !HogScreen() && !AdventureScreen(); t += 100) {
                if (betweenFinds)
                    betweenFinds();
                Wait(100);
            }
            return HogScreen() || AdventureScreen();
        };
        for (int round = 0; round < 30 && HogScreen(); ++round) {
            bool any = false;
            for (const FindListEntry& entry : FindList()) {
                if (!HogScreen())
                    break;
                if (entry.struckOut)
                    continue;
                any |= FindObjectsNamed(entry.name);
                if (betweenFinds)
                    betweenFinds();
                if (!settle())
                    Fail(TopScreenText() + " stays over the hidden-object scene");
            }
            if (!any)
                break;
        }
        for (const FindListEntry& entry : FindList())
            if (!entry.struckOut && HogScreen())
                Fail("\"" + entry.text + "\" is still on the find list and nothing of that name takes a click");
    }

    // --- Checks.

    // `scene C`: C's adventure screen is on top (within ms).
    void ExpectScene(const std::string& code, int ms = 5000)
    {
        if (!WaitUntil([&] { return AdventureScreen() && code == AdventureScreen()->GetSceneCode().c_str(); }, ms))
            Fail("scene is " + TopScreenText() + ", want " + code);
    }
    // `hog C`: C's hidden-object screen is on top (within ms).
    void ExpectHog(const std::string& code, int ms = 5000)
    {
        if (!WaitUntil([&] { return HogScreen() && code == HogScreen()->m_sceneName.c_str(); }, ms))
            Fail("screen is " + TopScreenText() + ", want hidden-object scene " + code);
    }
    // `has I`: INVENTORY in the profile and in the bar of the scene on top.
    void ExpectHas(const std::string& item, int count = 0)
    {
        const int32_t state = Profile().GetState(Id(item));
        if (state != INVENTORY)
            Fail("state " + item + " is " + StateText(state) + ", want INVENTORY");
        CGameAdventureScreen* screen = AdventureScreen();
        if (!screen || !screen->m_inventoryBar)
            Fail("no inventory bar to find " + item + " in (" + TopScreenText() + ")");
        const int slot = screen->m_inventoryBar->FindSlot(Id(item));
        if (slot == -1)
            Fail(item + " is not in the bar");
        const int held = screen->m_inventoryBar->GetSlots()[size_t(slot)].count;
        if (count > 0 && held != count)
            Fail(item + " is in the bar " + std::to_string(held) + " times, want " + std::to_string(count));
    }
    // `state X S`: S is a state name (TRUE, VISIBLE ...) or a number.
    void ExpectState(const std::string& name, const std::string& want)
    {
        const int32_t value = Profile().GetState(Id(name));
        const int32_t expected = IsObjectStateName(want.c_str()) ? ParseObjectState(want.c_str()) : std::atoi(want.c_str());
        if (value != expected)
            Fail("state " + name + " is " + StateText(value) + ", want " + want);
    }
    // `file F`: F in the save folder, "<n>" standing for the current profile's number.
    void ExpectFile(const std::string& name, bool present = true)
    {
        const fs::path path = SaveFile(name);
        if (fs::exists(path) != present)
            Fail("file " + path.filename().string() + (present ? " is missing" : " is still there"));
    }
    fs::path SaveFile(std::string name) const
    {
        if (const size_t n = name.find("<n>"); n != std::string::npos)
            name.replace(n, 3, std::to_string(Profile().GetProfileNumber()));
        return SaveFolder() / name;
    }

    // --- More verbs and checks.

    // `wait N` over a long stretch of the game clock in steps of stepMs: for what only counts
    // time (a charging skip button), cheaper than frames of 15 ms.
    void WaitInSteps(int ms, int stepMs)
    {
        const int frame = frameMs;
        frameMs = stepMs;
        const bool running = Pump(ms);
        frameMs = frame;
        if (!running)
            Fail("the game quit");
    }
    // `map: H, BTN_TAXI`: the map opened from the scene's button bar, the hub of that prefix
    // ("BP") clicked on its picture and the travel button pressed.
    void TravelTo(const std::string& hub)
    {
        ClickOn("BTN_MAP");
        CAdventureMapScreen* map = nullptr;
        if (!WaitUntil([&] { return (map = dynamic_cast<CAdventureMapScreen*>(TopScreen())) != nullptr; }, 3000))
            Fail("the map does not open (" + TopScreenText() + ")");
        Wait(600);
        CAdventureMapLayer& layer = *map->m_mapLayer;
        const CMapHub* target = nullptr;
        if (layer.m_map)
            for (const auto& each : layer.m_map->GetHubs())
                if (hub == each->prefixText.c_str())
                    target = each.get();
        if (!target || !target->unlocked)
            Fail("no open hub " + hub + " on the map");
        const QGPoint origin = layer.GetScreenPosition();
        const CQGImageInfo picture = layer.GetImageInfo(target->imageId);
        ClickAt(origin.x + target->x + picture.width / 2, origin.y + target->y + picture.height / 2);
        if (!layer.m_selectedHub || hub != layer.m_selectedHub->prefixText.c_str())
            Fail("the click on hub " + hub + " does not select it");
        ClickOn("BTN_TAXI");
    }
    // A popup sub-scene of the hidden-object scene opened by a click on its opener, and the
    // finds inside it clicked where the popup takes them.
    void FindInPopup(const std::string& opener)
    {
        CGameAdventureHOGScreen* screen = HogScreen();
        if (!screen)
            Fail("no hidden-object screen to open " + opener + " in (" + TopScreenText() + ")");
        CGameAdventureSceneLayer& layer = *screen->m_sceneLayer;
        CXMLGameScene& scene = *layer.m_scene;
        CSceneObject* box = nullptr;
        for (int i = 0; i < scene.GetObjectCount(); ++i)
            if (scene.GetObjectAt(i)->m_isPopupOpener && scene.GetObjectAt(i)->m_id == Id(opener))
                box = scene.GetObjectAt(i);
        const std::optional<QGPoint> at = box ? PointTakenBy(layer, scene, *box) : std::nullopt;
        if (!at)
            Fail("no opener " + opener + " takes a click");
        ClickAt(at->x, at->y);
        CPopupSceneLayer* popup = nullptr;
        if (!WaitUntil([&] { return (popup = layer.GetOpenPopupLayer()) && popup->m_state == POPUP_OPEN; }, 3000))
            Fail("the popup of " + opener + " does not open");
        for (CSceneObject* object : box->m_popup->m_objects) {
            if (!object->m_toFind || !object->m_visible)
                continue;
            const std::optional<QGPoint> p = PointTakenBy(*popup, scene, *object, box->m_popup);
            if (!p)
                Fail("an object of " + opener + " takes no click");
            const QGPoint origin = popup->GetScreenPosition();
            ClickAt(origin.x + p->x, origin.y + p->y);
            Wait(150);
        }
    }
    // A letter, postcard or brochure that came up over the scene: once it waits, a click sends
    // it into the journal. A clue or painting plays through into the journal by itself.
    void CollectJournalItem()
    {
        CGameAdventureScreen* scene = AdventureScreen();
        if (!scene)
            Fail("no scene to close a journal item in (" + TopScreenText() + ")");
        CJournalElementLayer* element = scene->m_journalElementLayer;
        const auto waitingOrGone = [&] {
            return element->GetState() == CJournalElementLayer::STATE_WAITING ||
                   element->GetState() == CJournalElementLayer::STATE_IDLE;
        };
        if (!WaitUntil(waitingOrGone, 4000))
            Fail("the journal item does not come up to be read");
        if (element->GetState() == CJournalElementLayer::STATE_WAITING)
            ClickAt(300, 600);
        if (!WaitUntil([&] { return element->GetState() == CJournalElementLayer::STATE_IDLE; }, 3000))
            Fail("the journal item does not go into the journal");
    }
    // The information bubble of the scene on top shows the text (within ms).
    void ExpectText(const std::string& text, int ms = 0)
    {
        CGameAdventureScreen* screen = AdventureScreen();
        CHintTextAniEffect* bubble = screen && screen->m_sceneLayer ? screen->m_sceneLayer->GetCaptionBubble() : nullptr;
        if (!bubble)
            Fail("no bubble to read \"" + text + "\" in (" + TopScreenText() + ")");
        if (!WaitUntil([&] { return text == bubble->GetText().c_str() && bubble->IsVisible(); }, ms))
            Fail(std::string("the bubble reads \"") + bubble->GetText().c_str() + "\"" +
                 (bubble->IsVisible() ? "" : " (hidden)") + ", want \"" + text + "\"");
    }

    // An entry that flies into the journal by itself (a clue) has arrived there.
    void WaitForJournalItem()
    {
        CGameAdventureScreen* scene = AdventureScreen();
        if (!scene)
            Fail("no scene for a journal item to fly in (" + TopScreenText() + ")");
        CJournalElementLayer* element = scene->m_journalElementLayer;
        if (!WaitUntil([&] { return element->GetState() != CJournalElementLayer::STATE_IDLE; }, 1000))
            Fail("no journal item comes");
        if (!WaitUntil([&] { return element->GetState() == CJournalElementLayer::STATE_IDLE; }, 4000))
            Fail("the journal item does not fly into the journal by itself (state " +
                 std::to_string(element->GetState()) + ")");
    }
    // The top screen once it is a Screen (within ms).
    template <class Screen>
    Screen* ExpectScreen(const char* what, int ms = 5000)
    {
        Screen* screen = nullptr;
        if (!WaitUntil([&] { return (screen = Top<Screen>()) != nullptr; }, ms))
            Fail(std::string(what) + " is not shown (" + TopScreenText() + ")");
        return screen;
    }
    // A hint zoom of the screen comes; once it has zoomed in, a click ends it.
    void EndHintZoom(CHintZoomLayer* zoom)
    {
        if (!zoom || !WaitUntil([&] { return zoom->IsZooming(); }, 4000))
            Fail("no hint zoom comes (" + TopScreenText() + ")");
        Wait(600);
        ClickAt(120, 110);
        if (!WaitUntil([&] { return !zoom->IsZooming(); }, 2000))
            Fail("the hint zoom stays after a click");
        Wait(600);
    }
    void ExpectCoins(int coins)
    {
        if (Profile().GetHintCoins() != coins)
            Fail("the player has " + std::to_string(Profile().GetHintCoins()) + " hint coins, want " + std::to_string(coins));
    }
    // The hint the coin button gave flies to X: an open exit (by destination or direction) or a
    // scene object.
    void ExpectHintAt(const std::string& name)
    {
        CGameAdventureScreen* screen = AdventureScreen();
        if (!screen || !screen->m_buttonLayer || !screen->m_buttonLayer->m_hintEnd)
            Fail("no hint flight in " + TopScreenText());
        const CGameAdventureButtonLayer& buttons = *screen->m_buttonLayer;
        const QGPoint end{static_cast<int>(buttons.m_hintEnd->m_position.x),
                          static_cast<int>(buttons.m_hintEnd->m_position.y) + buttons.m_layerTop};
        QGRect r{};
        if (const CAdventureNavigation* exit = FindExit(name))
            r = exit->m_rect;
        else if (CAdventureObject* object = SceneObject(name))
            object->GetScreenRect(r);
        else
            Fail("no exit or object " + name + " for the hint to point at");
        if (end.x < r.left || end.x >= r.right || end.y < r.top || end.y >= r.bottom)
            Fail("the hint points at (" + std::to_string(end.x) + ", " + std::to_string(end.y) + "), not at " + name);
    }

    // --- Texts for reports.

    static std::string StateText(int32_t value)
    {
        const char* named = GetObjectStateName(value);
        return named && *named ? named : std::to_string(value);
    }
    std::string TopScreenText() const
    {
        CQGScreen* screen = TopScreen();
        if (!screen)
            return "no screen";
        if (auto* adventure = dynamic_cast<CGameAdventureScreen*>(screen))
            return std::string("adventure scene ") + adventure->GetSceneCode().c_str();
        if (auto* hog = dynamic_cast<CGameAdventureHOGScreen*>(screen))
            return std::string("hidden-object scene ") + hog->m_sceneName.c_str();
        const char* type = typeid(*screen).name();
        // The class name out of the mangled one ("12CMenuScreen").
        while (*type >= '0' && *type <= '9')
            ++type;
        return type;
    }

private:
    // Pressed at from, moved along path(f) for f in (0, 1] in steps, released at its end 350 ms
    // after the press.
    void DragAlong(QGPoint from, const std::function<QGPoint(float)>& path)
    {
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        const QGPoint start = ShownPoint(from.x, from.y);
        MovePointer(start.x, start.y);
        Wait(30);
        headless::InjectMouseButton(window, 1, true, start.x, start.y);
        Wait(15);
        constexpr int kSteps = 10;
        QGPoint at = start;
        for (int i = 1; i <= kSteps; ++i) {
            const QGPoint next = path(static_cast<float>(i) / kSteps);
            at = ShownPoint(next.x, next.y);
            MovePointer(at.x, at.y);
            Wait(30);
        }
        Wait(45);
        headless::InjectMouseButton(window, 1, false, at.x, at.y);
        Wait(300);
    }
    void UseFrom(QGPoint from, QGPoint to) { DragPoints(from, to); }
    std::string m_step;
    bool m_stopped = false;
};

class PlaythroughFirstHalf : public Playthrough {
protected:
    void SetUp() override { Begin(true); }
};

class PlaythroughSecondHalf : public Playthrough {
protected:
    void SetUp() override { Begin(false); }
};
