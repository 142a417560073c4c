/*
 * Follows pointer handles through the headless backend, from loading and creating them to what is
 * shown after one is destroyed. SetCursor returns the handle it replaces, so the expected values
 * depend on the order of the calls.
 */
#include "platform/Cursor.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace qg::platform;

TEST(Cursor, HandlesStayValidUntilDestroyed)
{
    ASSERT_TRUE(Init(Backend::Headless));
    CursorHandle arrow = LoadSystemCursor(SystemCursor::Arrow);
    ASSERT_NE(arrow, 0u);
    EXPECT_EQ(LoadSystemCursor(SystemCursor::Arrow), arrow) << "one handle per kind";
    EXPECT_NE(LoadSystemCursor(SystemCursor::Hand), arrow);

    const uint32_t pixels[4] = {0xFF0000FFu, 0, 0, 0xFFFFFFFFu};
    CursorHandle custom = CreateColorCursor(pixels, 2, 2, 1, 1);
    ASSERT_NE(custom, 0u);
    EXPECT_EQ(CreateColorCursor(nullptr, 2, 2, 0, 0), 0u);

    EXPECT_EQ(SetCursor(custom), 0u);
    EXPECT_EQ(GetCursor(), custom);
    DestroyCursor(custom);
    EXPECT_EQ(GetCursor(), arrow) << "destroying the shown pointer falls back to the arrow";
    DestroyCursor(arrow); // system pointers are kept
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_EQ(GetCursor(), 0u) << "hidden";
    // The 0 returned is the hidden state set just before, not an error.
    EXPECT_EQ(SetCursor(custom), 0u);
    EXPECT_EQ(GetCursor(), 0u) << "a destroyed handle shows nothing";
    Shutdown();
}
