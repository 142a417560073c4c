/*
 * Checks how numbers from scene XML and from an object's stored state are kept within a usable
 * range. Strings are wrapped in a one-element document, read through ReadSceneCoordinate or
 * ReadSceneFloat and compared with the expected result. The last test bypasses XML: it sets a
 * CAdventureObject's fields directly and looks at the angle and rectangle that come out.
 */
#include "game/content/SceneNumbers.h"

#include "engine/base/CQGXMLElement.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The value is pasted into the attribute unescaped, so a case must not contain a quote, an
// ampersand or an opening angle bracket.
CQGXMLElement Element(const std::string& value)
{
    CQGXMLParseResult result;
    return CQGXMLElement::ParseDocument(("<Object v=\"" + value + "\"/>").c_str(), &result);
}

} // namespace

TEST(SceneNumbers, CoordinatesNearTheIntegerLimitsAreClampedAndOrdinaryOnesKept)
{
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"12", 12},
        {"-300", -300},
        {"2147483647", kSceneCoordinateLimit},
        {"-2147483648", -kSceneCoordinateLimit},
        {"40066666666666666666666666666666", kSceneCoordinateLimit},
        {"1048577", kSceneCoordinateLimit},
    };
    for (const auto& c : cases) {
        // No case expects 7, so a read that reports success without writing the value fails here.
        int32_t value = 7;
        EXPECT_TRUE(ReadSceneCoordinate(Element(c.text), "v", value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // A missing attribute returns false and leaves the caller's value alone, so a default set
    // beforehand survives.
    int32_t untouched = 7;
    EXPECT_FALSE(ReadSceneCoordinate(Element("1"), "w", untouched));
    EXPECT_EQ(untouched, 7);
    // A sum of two clamped coordinates stays inside the int32 range.
    EXPECT_LT(int64_t{kSceneCoordinateLimit} * 2, int64_t{std::numeric_limits<int32_t>::max()});
}

TEST(SceneNumbers, NumbersThatAreNotFiniteCountAsZero)
{
    const struct {
        const char* text;
        // 1e39 exceeds the largest float (about 3.4e38) and counts as infinite, giving 0, while
        // 1e30 is still finite and is clamped to the limit instead.
        float expected;
    } cases[] = {
        {"nan", 0.0f},  {"-nan", 0.0f},  {"inf", 0.0f}, {"-infinity", 0.0f},
        {"1e39", 0.0f}, {"12.5", 12.5f}, {"-3", -3.0f}, {"1e30", static_cast<float>(kSceneCoordinateLimit)},
    };
    for (const auto& c : cases) {
        float value = 9.0f;
        EXPECT_TRUE(ReadSceneFloat(Element(c.text), "v", value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(SceneNumbers, AStoredAngleThatIsNotANumberTurnsNothing)
{
    CAdventureObject object;
    object.m_rect = {100, 200, 160, 240};
    object.m_state = ACTIVE_ROTATE;
    for (float angle : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // While an object is in ACTIVE_ROTATE, the x of its position carries the bit pattern of a
        // float angle, not a coordinate.
        object.m_position = {std::bit_cast<int32_t>(angle), 0};
        EXPECT_EQ(object.GetAngle(), 0.0f);
        object.UpdateRotationMatrix(0.0f);
        QGRect rect;
        object.GetScreenRect(rect);
        EXPECT_EQ(rect, (QGRect{100, 200, 160, 240}));
    }
    // An offset near the limits moves the rectangle without overflowing.
    object.m_state = ACTIVE_POSITION;
    object.m_position = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    QGRect rect;
    object.GetScreenRect(rect);
    // The offset is clamped before it is added: 100 plus the largest int32 would overflow, 100
    // plus the limit does not.
    EXPECT_EQ(rect.left, 100 + kSceneCoordinateLimit);
    EXPECT_EQ(rect.top, 200 - kSceneCoordinateLimit);
}
