/*
 * Checks how the engine turns window input into calls on layers: clicks, moves, drags, hover,
 * capture, the pointer picture and Tab focus. Test layers append a line to a shared log when they
 * are called, and comparing the whole log makes the order and the absence of calls count too. The
 * fixture pushes one screen, and Add puts layers on it and enters them in the engine's input
 * lists. The screen owns the layers and the engine owns the screen, so the raw pointers held by
 * tests are good until that screen is removed. Pointer picture tests first call DrawThePointer to
 * swap in a recording device.
 */
#include <memory>
#include "EngineFixture.h"

#include "engine/display/CQGImage.h"

#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/layers/CQGCursorKind.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/headless/RecordingVideoDevice.h"

using Strings = std::vector<std::string>;

namespace {

// A layer covering a fixed screen rectangle that logs what reaches it.
class InputLayer : public CQGLayer {
public:
    // The tests lay hit areas as if drawn.
    using CQGLayer::SetOwnDrawnRect;
    InputLayer(std::vector<std::string>& log, std::string name, QGRect area) : m_log(log), m_name(std::move(name))
    {
        SetOwnDrawnRect(area);
    }
    bool OnLButtonDown(unsigned, int x, int y) override { return Log("down", x, y); }
    bool OnLButtonUp(unsigned, int x, int y) override { return Log("up", x, y); }
    bool OnLButtonDblClk(unsigned, int x, int y) override { return Log("dbl", x, y); }
    void OnMouseMove(unsigned, int x, int y) override { Log("move", x, y); }
    void OnDrag(unsigned, int x, int y) override { Log("drag", x, y); }
    void OnDragEnd(unsigned, int x, int y) override { Log("drag end", x, y); }
    void SetHover(bool hovered, unsigned) override { m_log.push_back(m_name + (hovered ? " hover" : " unhover")); }

    // What the button handlers return. False lets the engine offer the click to the next layer
    // under the point.
    bool handles = false;
    // Run on a press, after the press has been logged.
    std::function<void()> onDown;

private:
    bool Log(const char* what, int x, int y)
    {
        m_log.push_back(m_name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
        // Everything needed after the callback is taken from the members first, since the callback
        // may destroy this object. The local copy of the function matters as well: otherwise the
        // callable would be destroyed while it is running.
        bool handled = handles;
        if (onDown && std::string(what) == "down") {
            auto callback = onDown; // may delete this layer
            callback();
        }
        return handled;
    }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class EmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

} // namespace

class InputRouting : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Start(false, 10);
        // The engine owns the screen from the push on. This pointer dangles once a test removes
        // the screen.
        screen = new EmptyScreen;
        engine->PushScreen(std::unique_ptr<CQGScreen>(screen), true, false, false);
        engine->Draw(false);
    }
    // Puts an active layer on the screen and enters it in the lists asked for. The order of the
    // calls matters, since the layer added last is offered a click first. Tests switch off the
    // hover list where hover lines would clutter the log.
    InputLayer* Add(const char* name, QGRect area, bool buttons = true, bool hover = true, bool moves = false)
    {
        auto* layer = new InputLayer(log, name, area);
        screen->AddLayer(std::unique_ptr<InputLayer>(layer));
        layer->Activate(engine->GetGameTime());
        // Laid again after activation, so the hit area is the requested one whatever activation
        // did to it.
        layer->SetOwnDrawnRect(area);
        if (buttons)
            engine->AddMouseButtonLayer(layer);
        if (hover)
            engine->AddHoverLayer(layer);
        if (moves)
            engine->AddMouseMoveLayer(layer);
        return layer;
    }
    // The engine draws the pointer for real: the display reopens on a device that draws in 3D,
    // which presents the pointer picture the engine hands it.
    void DrawThePointer()
    {
        // Shared with the display, so the test can read the recordings while the display draws on
        // the device.
        device = std::make_shared<qg::platform::RecordingVideoDevice>();
        engine->GetDisplay()->SetVideoDevice(device);
        ASSERT_GE(engine->SetDisplayMode(false, false, false), 0);
        ASSERT_TRUE(engine->IsEngineDrawnCursor());
    }
    EmptyScreen* screen = nullptr;
    std::shared_ptr<qg::platform::RecordingVideoDevice> device;
};

TEST_F(InputRouting, NewestRegistrationGetsTheClickFirstAndFallsThroughOnFalse)
{
    auto* older = Add("older", {0, 0, 100, 100});
    auto* newer = Add("newer", {50, 50, 150, 150});
    // The point lies in both rectangles, 0 to 100 and 50 to 150, so the order in the log comes
    // from registration alone.
    engine->OnLButtonDown(0, 60, 70);
    EXPECT_EQ(log, (Strings{"newer down 60,70", "older down 60,70"}));
    log.clear();
    newer->handles = true;
    engine->OnLButtonDown(0, 60, 70);
    EXPECT_EQ(log, Strings{"newer down 60,70"});
    log.clear();
    engine->OnLButtonDown(0, 20, 20); // only the older one is hit
    EXPECT_EQ(log, Strings{"older down 20,20"});
    (void)older;
}

TEST_F(InputRouting, WithCaptureNoMoveWalkRunsAndHoverNotifiesOnlyTheCaptureLayer)
{
    auto* holder = Add("holder", {0, 0, 10, 10}, true, true, true);
    auto* other = Add("other", {100, 100, 200, 200}, true, true, true);
    engine->SetCaptureLayer(holder);
    engine->OnMouseMove(0, 150, 150);
    EXPECT_EQ(log, Strings{}); // no move, and "other" is hovered without being told
    EXPECT_EQ(engine->GetHoveredLayer(), other);
    // Back over the capture holder, which is told of its hover. The other layer loses its hover as
    // silently as it gained it.
    engine->OnMouseMove(0, 5, 5);
    EXPECT_EQ(log, Strings{"holder hover"});
    engine->SetCaptureLayer(nullptr);
    log.clear();
    engine->OnMouseMove(0, 150, 150);
    // Without capture the move is delivered first, then the old layer is told it lost the hover,
    // then the new one that it has it. The holder gets no move because the point is outside its
    // rectangle.
    EXPECT_EQ(log, (Strings{"other move 150,150", "holder unhover", "other hover"}));
}

TEST_F(InputRouting, HandledDoubleClickSwallowsTheNextButtonUp)
{
    auto* layer = Add("l", {0, 0, 100, 100});
    layer->SetAcceptsDoubleClicks(true);
    layer->handles = true;
    engine->OnLButtonDblClk(0, 10, 10);
    engine->OnLButtonUp(0, 10, 10);
    engine->OnLButtonUp(0, 11, 11);
    // The release at 10,10 leaves no line and the one at 11,11 does: the handled double click
    // swallows a single release.
    EXPECT_EQ(log, (Strings{"l dbl 10,10", "l up 11,11"}));

    // Not accepted: the double click is a plain press.
    log.clear();
    layer->SetAcceptsDoubleClicks(false);
    engine->OnLButtonDblClk(0, 10, 10);
    engine->OnLButtonUp(0, 10, 10);
    EXPECT_EQ(log, (Strings{"l down 10,10", "l up 10,10"}));
}

TEST_F(InputRouting, ClampedDragReportsOnlyWhenTheClampedPointMoves)
{
    auto* layer = Add("l", {0, 0, 1024, 768}, true, false);
    // The reported point is held between 10 and 100 on both axes. So 5,5 becomes 10,10 and is
    // reported, 6,2 becomes 10,10 again and stays silent, and 500,60 becomes 100,60, as does
    // 600,60 after it.
    engine->BeginDrag(layer, 4, 10, 10, 100, 100);
    struct Step {
        int x, y;
        Strings expected;
    } steps[] = {
        {5, 5, {"l drag 10,10"}},
        {6, 2, {}},
        {50, 60, {"l drag 50,60"}},
        {500, 60, {"l drag 100,60"}},
        {600, 60, {}},
    };
    for (const Step& s : steps) {
        log.clear();
        engine->OnMouseMove(0, s.x, s.y);
        EXPECT_EQ(log, s.expected) << s.x << "," << s.y;
    }
    log.clear();
    engine->OnLButtonUp(0, 600, 60);
    // The end of the drag carries the raw point 600,60 and not the clamped 100,60. The release
    // then still goes through the ordinary click walk.
    EXPECT_EQ(log, (Strings{"l drag end 600,60", "l up 600,60"}));
    EXPECT_EQ(engine->GetDragLayer(), nullptr);
}

TEST_F(InputRouting, MovingDragFollowsThePointerInsideItsRectangle)
{
    auto* layer = Add("l", {0, 0, 50, 50}, true, false);
    layer->MoveTo(20, 30);
    // BeginDrag is given no pointer position, so the place where the pointer stands now is the
    // grab point.
    PointAt(100, 100);
    engine->BeginDrag(layer, 1, 0, 0, 200, 40);
    // The pointer goes 30 right and 10 down, which takes the layer from 20,30 to 50,40; 40 is the
    // largest y the rectangle allows.
    engine->OnMouseMove(0, 130, 110);
    EXPECT_EQ(layer->GetX(), 50);
    EXPECT_EQ(layer->GetY(), 40); // clamped to the bottom
    // Following the pointer back by 130 and 110 would put the layer at -80,-70, so both axes stop
    // at 0.
    engine->OnMouseMove(0, 0, 0);
    EXPECT_EQ(layer->GetX(), 0);
    EXPECT_EQ(layer->GetY(), 0);
}

TEST_F(InputRouting, WindowToLogicalScalesThenAppliesTheViewInverse)
{
    // ex and ey are expected with the view inverse applied, cornerX and cornerY without it. The
    // two pairs differ only in the rows that have a view.
    struct Case {
        bool fullScreen, scaled;
        QGRect presentation;
        const CQGMatrix* view;
        int x, y, ex, ey, cornerX, cornerY;
    };
    // Maps x to 2x - 100 and y to 2y - 50, so the inverse takes 300,150 to 200,100.
    CQGMatrix zoom;
    zoom.Scale(2, 2);
    zoom.Translate(-100, -50);
    CQGMatrix third;
    third.Scale(3, 3);
    // A presentation 2048 wide halves the 1024-wide logical area's coordinates and drops the
    // fraction: 1001 gives 500. One starting at 128 with width 1024 only shifts, and a point left
    // of it comes out negative instead of being clamped. The last row does both steps: 600,300 is
    // halved to 300,150, and the view inverse makes that 200,100.
    Case cases[] = {
        {false, false, {}, nullptr, 300, 200, 300, 200, 300, 200},
        {true, true, {128, 0, 1152, 768}, nullptr, 128, 0, 0, 0, 0, 0},
        {true, true, {0, 0, 2048, 1536}, nullptr, 1001, 601, 500, 300, 500, 300},
        {true, true, {0, 0, 2048, 1536}, nullptr, 100, 200, 50, 100, 50, 100},
        {true, true, {128, 0, 1152, 768}, nullptr, 0, 10, -128, 10, -128, 10},
        {false, false, {}, &zoom, 300, 150, 200, 100, 300, 150},
        {false, false, {}, &third, 4, 5, 1, 2, 4, 5},    // 1.33 and 1.67 round to 1 and 2
        {false, false, {}, &third, 1, -5, 0, -2, 1, -5}, // -1.67 rounds away from zero
        {true, true, {0, 0, 2048, 1536}, &zoom, 600, 300, 200, 100, 300, 150},
    };
    for (const Case& c : cases) {
        engine->GetDisplay()->m_fullScreen = c.fullScreen;
        engine->GetDisplay()->m_scaled = c.scaled;
        engine->GetDisplay()->m_presentation = c.presentation;
        engine->SetViewTransform(c.view);
        int x = c.x, y = c.y;
        engine->WindowToLogical(x, y, true);
        EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
        x = c.x, y = c.y;
        engine->WindowToLogical(x, y, false);
        EXPECT_EQ(x, c.cornerX);
        EXPECT_EQ(y, c.cornerY);
    }
    // These fields were written directly, not through a mode change, so they are put back by hand.
    // The view is cleared before the local matrices it was set from go out of scope.
    engine->GetDisplay()->m_fullScreen = false;
    engine->GetDisplay()->m_scaled = false;
    engine->SetViewTransform(nullptr);
}

TEST_F(InputRouting, ClickHandlerThatRemovesTheTopScreenEndsTheWalk)
{
    auto* older = Add("older", {0, 0, 100, 100});
    auto* newer = Add("newer", {0, 0, 100, 100});
    newer->onDown = [this] { engine->RemoveTopScreen(); };
    (void)older;
    engine->OnLButtonDown(0, 10, 10); // both layers are freed inside the walk; ASan watches
    // The handler returned false and the older layer covers the point too, so an ordinary walk
    // would have gone on to it. The single line shows that removing the screen stopped the walk.
    EXPECT_EQ(log, Strings{"newer down 10,10"});
    EXPECT_EQ(engine->GetScreenCount(), 0);
    log.clear();
    engine->OnLButtonDown(0, 10, 10); // no list holds the freed layers any more
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRouting, HoverSetsTheLayersCursorUnlessLockedAndTheSameKindForcesNoPresent)
{
    DrawThePointer();
    auto* layer = Add("l", {0, 0, 100, 100});
    layer->SetCursorKind(CURSOR_MAGNIFIER);
    engine->OnMouseMove(0, 10, 10);
    EXPECT_EQ(engine->Inspect().engineCursorKind, CURSOR_MAGNIFIER);
    ASSERT_FALSE(engine->Inspect().forcePresent) << "the move's frame took the forced present";
    engine->SetCursor(CURSOR_MAGNIFIER);
    EXPECT_FALSE(engine->Inspect().forcePresent);
    engine->SetCursor(CURSOR_TALK);
    EXPECT_TRUE(engine->Inspect().forcePresent);

    engine->SetCursorLock(true);
    // Leaves the layer and enters it again. Unlocked, the second move would bring back the
    // magnifier.
    engine->OnMouseMove(0, 200, 200);
    engine->OnMouseMove(0, 20, 20);
    EXPECT_EQ(engine->Inspect().engineCursorKind, CURSOR_TALK);
    // Resetting works despite the lock and releases it as well.
    engine->ResetCursor();
    EXPECT_FALSE(engine->IsCursorLocked());
    EXPECT_EQ(engine->Inspect().engineCursorKind, CURSOR_ARROW);
}

TEST_F(InputRouting, EngineDrawnPointerGivesWayToTheSystemArrowOutsideThePlayArea)
{
    DrawThePointer();
    engine->SetCursor(CURSOR_TALK);
    PointAt(100, 200);
    engine->UpdateEngineCursor();
    EXPECT_FALSE(engine->Inspect().systemCursorShown);
    // The picture is 32 x 32 and its hot spot is 15,14 from its corner: 100 - 15 = 85 and 200 - 14
    // = 186.
    EXPECT_EQ(engine->GetDisplay()->m_cursorRect, (QGRect{85, 186, 117, 218}));
    EXPECT_EQ(engine->GetDisplay()->m_cursorImageId, 117);
    EXPECT_EQ(gameWnd->m_cursor, 0u);

    // Beyond the right edge of the 1024-wide play area.
    PointAt(1100, 200);
    headless::ClearCursorsShown();
    engine->UpdateEngineCursor();
    engine->UpdateEngineCursor();
    EXPECT_TRUE(engine->Inspect().systemCursorShown);
    EXPECT_EQ(engine->GetDisplay()->m_cursorImageId, -1);
    EXPECT_EQ(engine->GetDisplay()->m_cursorRect, QGRect{});
    EXPECT_EQ(headless::CursorsShown(), std::vector<uint32_t>{Arrow()}); // shown once
}

TEST_F(InputRouting, TheDisplayPresentsThePointerTheEngineHandsItAndErasesItWhileAScreenIsBuilt)
{
    DrawThePointer();
    // The display owns the image after registration. It goes in under 117, the picture id used for
    // the talk cursor.
    auto* picture = new CQGImage;
    picture->width = picture->height = 32;
    picture->bitsPerPixel = 32;
    picture->AllocatePixels();
    engine->GetDisplay()->RegisterImage(117, std::unique_ptr<CQGImage>(picture));
    engine->SetCursor(CURSOR_TALK);
    PointAt(100, 200);
    // Opening the display and setting the cursor may already have drawn, so the records are
    // emptied to count this one frame.
    device->saves.clear();
    device->restores.clear();
    device->draws.clear();
    g_needsRedraw = true;
    engine->Draw(false);
    // Saved under the picture, drawn there, put back once the frame is shown.
    const qg::platform::VideoRect under{85, 186, 117, 218};
    ASSERT_EQ(device->saves.size(), 1u);
    EXPECT_EQ(device->saves[0].first, under);
    ASSERT_FALSE(device->draws.empty());
    // The last draw of the frame, so the pointer lies over everything else. Its corner is half a
    // pixel up and to the left of the saved rectangle, at 84.5,185.5.
    EXPECT_FLOAT_EQ(device->draws.back().vertices[0].x, 85 - 0.5f);
    EXPECT_FLOAT_EQ(device->draws.back().vertices[0].y, 186 - 0.5f);
    ASSERT_EQ(device->restores.size(), 1u);
    EXPECT_EQ(device->restores[0].second, under);

    // An opaque screen being built takes the picture off the screen at once and shows the arrow.
    const int presents = device->presents;
    headless::ClearCursorsShown();
    engine->PushScreen(std::make_unique<EmptyScreen>(), false, false, false);
    // The restore count goes from 1 to 2, and the one extra present brings the erased pointer to
    // the screen.
    EXPECT_EQ(device->restores.size(), 2u);
    EXPECT_EQ(device->presents, presents + 1);
    EXPECT_EQ(headless::CursorsShown(), std::vector<uint32_t>{Arrow()});
}

TEST_F(InputRouting, TabMovesTheTopScreensFocusAfterEveryCharacterLayerAndShiftTabMovesBack)
{
    auto* charLayer = Add("c", {0, 0, 1, 1}, false, false);
    engine->AddCharLayer(charLayer);
    CQGTextEntryLayer* entries[3];
    for (auto*& e : entries)
        e = charLayer->AddTextEntryChild(std::make_unique<CQGTextEntryLayer>(), 0, 0);
    // Character 9 is Tab. Focus starts on entry 0 and moves to 1; the two steps back with Shift
    // held then go to 0 and wrap round to 2.
    engine->OnChar(9, 1, 0);
    EXPECT_EQ(screen->GetFocusedIndex(), 1);
    qg::platform::headless::SetKeyDown(0x10, true);
    engine->OnChar(9, 1, 0);
    engine->OnChar(9, 1, 0);
    // The key state belongs to the backend, so Shift would stay down for the input that follows.
    qg::platform::headless::SetKeyDown(0x10, false);
    EXPECT_EQ(screen->GetFocusedIndex(), 2);
    EXPECT_TRUE(entries[2]->HasFocus());

    // Frees the screen with its layers, so the screen and entry pointers must not be used after
    // this.
    engine->DeleteAllScreens(false);
    engine->OnChar(9, 1, 0); // an empty stack: nothing
}

namespace {
// Counts the notices of lost capture, so that a repeated notice would show.
class CaptureLayer : public InputLayer {
public:
    using InputLayer::InputLayer;
    void OnCaptureLost() override { ++lost; }
    int lost = 0;
};
} // namespace

TEST_F(InputRouting, PointerLeavingTheWindowEndsHoverAndCapture)
{
    // Built by hand because Add makes plain input layers. It joins the hover list alone, so button
    // and move lines cannot appear in the log.
    auto* layer = new CaptureLayer(log, "l", {0, 0, 1024, 768});
    screen->AddLayer(std::unique_ptr<CaptureLayer>(layer));
    layer->Activate(engine->GetGameTime());
    layer->SetOwnDrawnRect({0, 0, 1024, 768});
    engine->AddHoverLayer(layer);
    // Off the window's play area, or on it but under another window.
    const struct {
        int x;
        bool overGame;
    } cases[] = {{1500, true}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Each round starts with the pointer back inside, and the update clears the outside state
        // left by the round before.
        PointAt(500, 400);
        PointerOverGame(true);
        engine->OnMouseMove(0, 10, 10);
        ASSERT_EQ(engine->GetHoveredLayer(), layer);
        engine->Update(engine->GetGameTime(), 10);
        ASSERT_FALSE(engine->Inspect().pointerOutside);
        engine->SetCaptureLayer(layer);
        log.clear();
        layer->lost = 0;
        PointAt(c.x, 400);
        PointerOverGame(c.overGame);
        // No mouse message is sent here. The update itself has to notice where the pointer is,
        // since a window gets no moves once the pointer has left it.
        engine->Update(engine->GetGameTime(), 10);
        EXPECT_EQ(engine->GetHoveredLayer(), nullptr);
        EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
        EXPECT_EQ(layer->lost, 1);
        EXPECT_EQ(log, Strings{"l unhover"});
        EXPECT_TRUE(engine->Inspect().pointerOutside);
    }
}
