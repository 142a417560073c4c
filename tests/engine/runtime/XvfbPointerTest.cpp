// On a real X display (run by ctest under Xvfb): real colour pointers from the program's
// pointer art, a screen of two overlapping layers, hover changes the pointer and a click
// reaches the top layer.
#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <vector>

#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGCursors.h"
#include "engine/runtime/CQGEngine.h"
#include "platform/Cursor.h"
#include "platform/Platform.h"
#include "platform/Resources.h"

namespace {

// A 32 x 32 32-bit BMP: an opaque square in the top-left quarter.
std::vector<uint8_t> SquareBmp()
{
    std::vector<uint8_t> b(54 + 32 * 32 * 4, 0);
    auto le = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le(2, static_cast<uint32_t>(b.size()));
    le(10, 54);
    le(14, 40);
    le(18, 32);
    le(22, 32);
    b[26] = 1;
    b[28] = 32;
    for (int y = 16; y < 32; ++y) // bottom-up rows: these are the top half
        for (int x = 0; x < 16; ++x)
            le(54 + (size_t(y) * 32 + size_t(x)) * 4, 0xFF2040C0);
    return b;
}

class Area : public CQGLayer {
public:
    // The tests lay hit areas as if drawn.
    using CQGLayer::SetOwnDrawnRect;
    Area(QGRect area, int kind, int& clicks) : m_clicks(clicks)
    {
        SetOwnDrawnRect(area);
        SetCursorKind(kind);
    }
    bool OnLButtonDown(unsigned, int, int) override
    {
        ++m_clicks;
        return true;
    }

private:
    int& m_clicks;
};

class Empty : public CQGScreen {
public:
    void Create() override {}
};

} // namespace

TEST(XvfbPointer, HoverChangesThePointerAndAClickReachesTheTopLayer)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Sdl));
    std::vector<uint8_t> art = SquareBmp();
    std::vector<qg::platform::ResourceEntry> table;
    for (int id : {60, 58, 76, 63, 89, 119, 122, 116, 126, 128, 91, 98, 97, 96, 101, 100, 99, 102})
        table.push_back({qg::platform::ResourceType::Icon, id, art.data(), art.size()});
    qg::platform::SetResourceTable(table.data(), table.size());
    {
        CQGEngine engine;
        engine.LoadCursors();
        for (uint32_t handle : engine.Inspect().cursors)
            EXPECT_NE(handle, 0u);

        auto* screen = new Empty;
        engine.PushScreen(std::unique_ptr<CQGScreen>(screen), true, false, false);
        int backClicks = 0, frontClicks = 0;
        auto* back = new Area({0, 0, 400, 400}, CURSOR_MAGNIFIER, backClicks);
        auto* front = new Area({200, 200, 600, 600}, CURSOR_TALK, frontClicks);
        for (CQGLayer* layer : {static_cast<CQGLayer*>(back), static_cast<CQGLayer*>(front)}) {
            screen->AddLayer(std::unique_ptr<CQGLayer>(layer));
            layer->Activate(0);
            engine.AddHoverLayer(layer);
            engine.AddMouseButtonLayer(layer);
        }
        back->SetOwnDrawnRect({0, 0, 400, 400});
        front->SetOwnDrawnRect({200, 200, 600, 600});

        engine.OnMouseMove(0, 100, 100);
        EXPECT_EQ(qg::platform::GetCursor(), engine.Inspect().cursors[CursorHandleIndex(CURSOR_MAGNIFIER)]);
        engine.OnMouseMove(0, 300, 300); // both layers: the newer one is on top
        EXPECT_EQ(qg::platform::GetCursor(), engine.Inspect().cursors[CursorHandleIndex(CURSOR_TALK)]);
        engine.OnLButtonDown(1, 300, 300);
        EXPECT_EQ(frontClicks, 1);
        EXPECT_EQ(backClicks, 0);
        engine.OnMouseMove(0, 900, 700);
        EXPECT_EQ(qg::platform::GetCursor(), engine.Inspect().cursors[CursorHandleIndex(CURSOR_ARROW)]);
        engine.DeleteAllScreens(false);
    }
    qg::platform::SetResourceTable(nullptr, 0);
    qg::platform::Shutdown();
}
