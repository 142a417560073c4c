/*
 * Checks how attribute text becomes colors, integers, floats, booleans and ranges. Element() wraps
 * an attribute string in a one-tag document and parses it, and the readers under test take the
 * value from that element by name. Their return value tells whether something was read, and the
 * result arrives through a reference that a refused read leaves alone. ParseColor is the
 * exception: it takes the text directly.
 */
#include "engine/base/XMLAttributes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

CQGXMLElement Element(const std::string& attributes)
{
    // The buffer outlives the call but is overwritten by the next one, so each test reads its
    // element before building another.
    static std::string text;
    text = "<e " + attributes + "/>";
    return CQGXMLElement::ParseDocument(text.c_str());
}

} // namespace

TEST(XMLAttributes, ParseColor)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // With commas the first number lands in the low byte, so "0x10,0x20,0x30" gives 0x302010.
    // Without commas the text is one hex number taken as it stands. Each component keeps 8 bits,
    // so 256 becomes 0, and a fourth is ignored.
    const Case cases[] = {
        {"255,128,0", 255 | 128 << 8},
        {"0x10,0x20,0x30", 16 | 32 << 8 | 48 << 16},
        {"1,2", -1},
        {"1,2,", -1},
        {"1,,3", -1},
        {"256,1,2,99", 0 | 1 << 8 | 2 << 16},
        {"FF0000", 0xFF0000},
        {"0x00ff00", 0x00FF00},
        {"FFFFFFFF", 0x7FFFFFFF},
        {"", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(ParseColor(c.text), c.expected);
    }
}

TEST(XMLAttributes, IntegersSaturateAt32Bits)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"42", 42}, {"  -17xyz", -17}, {"+5", 5}, {"abc", 0}, {"", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"2147483647", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value unlike any expected one proves that text without digits still writes 0.
        int32_t v = 123;
        EXPECT_TRUE(ReadIntAttribute(Element(std::string("v=\"") + c.text + "\""), "V", v));
        EXPECT_EQ(v, c.expected);
    }
    int32_t untouched = 7;
    EXPECT_FALSE(ReadIntAttribute(Element("v"), "v", untouched));
    EXPECT_FALSE(ReadIntAttribute(Element(""), "v", untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(XMLAttributes, FloatsIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one; the reading must not change.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float f = 0;
    EXPECT_TRUE(ReadFloatAttribute(Element("f=\" 1.5e2x\""), "f", f));
    EXPECT_FLOAT_EQ(f, 150.0f);
    EXPECT_TRUE(ReadFloatAttribute(Element("f=-0.25"), "f", f));
    EXPECT_FLOAT_EQ(f, -0.25f);
    EXPECT_TRUE(ReadFloatAttribute(Element("f=junk"), "f", f));
    EXPECT_FLOAT_EQ(f, 0.0f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XMLAttributes, Booleans)
{
    bool b = false;
    EXPECT_TRUE(ReadBoolAttribute(Element("b=TRUE"), "b", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(ReadBoolAttribute(Element("b=False"), "b", b));
    EXPECT_FALSE(b);
    // Set to true first, so that "yes" can be seen to leave the old value in place.
    b = true;
    EXPECT_FALSE(ReadBoolAttribute(Element("b=yes"), "b", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(IsAttributeTrue(Element("Loop=\"tRuE\""), "loop"));
    EXPECT_FALSE(IsAttributeTrue(Element("Loop=1"), "loop"));
    EXPECT_FALSE(IsAttributeTrue(Element("Loop"), "loop"));
}

TEST(XMLAttributes, Ranges)
{
    struct Case {
        const char* value;
        int32_t lower;
        int32_t upper;
    };
    // The first "~" splits the text: "-1~-2~9" gives -1 and, from "-2~9", -2. The bounds are not
    // put in order, and an empty side reads 0.
    const Case cases[] = {{"3~7", 3, 7}, {"5", 5, 5}, {"2~", 2, 0}, {"~4", 0, 4}, {"-1~-2~9", -1, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CQGXMLElement e = Element(std::string("r=\"") + c.value + "\"");
        CQGIntRange range;
        EXPECT_TRUE(ReadIntRangeAttribute(e, "r", range));
        EXPECT_EQ(range.lower, c.lower);
        EXPECT_EQ(range.upper, c.upper);
        int32_t lo = 0, hi = 0;
        EXPECT_TRUE(ReadIntRangeAttributeSplit(e, "r", lo, hi));
        EXPECT_EQ(lo, c.lower);
        EXPECT_EQ(hi, c.upper);
    }
    float lo = 0, hi = 0;
    EXPECT_TRUE(ReadFloatRangeAttribute(Element("r=\"0.5~2.25\""), "r", lo, hi));
    EXPECT_FLOAT_EQ(lo, 0.5f);
    EXPECT_FLOAT_EQ(hi, 2.25f);

    int32_t c0 = 0, c1 = 0;
    EXPECT_TRUE(ReadColorRangeAttribute(Element("color=\"0xFF~00FF00\""), c0, c1));
    EXPECT_EQ(c0, 0xFF);
    EXPECT_EQ(c1, 0xFF00);
    EXPECT_FALSE(ReadColorRangeAttribute(Element("Colour=1"), c0, c1));

    int32_t color = 0;
    // Malformed color text still counts as read; only the -1 tells the caller.
    EXPECT_TRUE(ReadColorAttribute(Element("c=\"1,2\""), "c", color));
    EXPECT_EQ(color, -1);
}
