#include "game/content/ContentTextFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(ContentTextFormat, FormatsWhatFitsItsArguments)
{
    struct Case {
        const char* format;
        std::initializer_list<CContentFormatArg> args;
        const char* expected;
    } cases[] = {
        {"Welcome, %s!", {"Tess"}, "Welcome, Tess!"},
        {"Welcome, %s!", {""}, "Welcome, !"},
        {"Time played: %d:%02d", {3, 7}, "Time played: 3:07"},
        {"%d%% complete", {45}, "45% complete"},
        {"%d", {-12}, "-12"},
        {"[%-5s|%5.2s]", {"ab", "xyz"}, "[ab   |   xy]"},
        {"%+d %x %X %o %c %u", {5, 255, 255, 8, 'A', 7}, "+5 ff FF 10 A 7"},
        // Arguments past the last conversion are left out; a text without any shows as it is.
        {"Welcome!", {"Tess"}, "Welcome!"},
        {"100%%", {}, "100%"},
        {"", {1}, ""},
    };
    for (const Case& c : cases) {
        CQGString out;
        EXPECT_TRUE(FormatContentText(out, c.format, c.args)) << c.format;
        EXPECT_EQ(std::string(out.c_str()), c.expected) << c.format;
    }
}

TEST(ContentTextFormat, AFormatThatDoesNotFitShowsAsItStands)
{
    struct Case {
        const char* format;
        std::initializer_list<CContentFormatArg> args;
    } cases[] = {
        {"Welcome, %s!", {}},                 // more conversions than arguments
        {"Time played: %d:%02d", {3}},        // the second has no argument
        {"Welcome, %s!", {5}},                // a text wanted, a number given
        {"%d%% complete", {"45"}},            // a number wanted, a text given
        {"%n", {1}},                          // writes memory
        {"%p", {1}},
        {"%f", {1}},
        {"%ld", {1}},                         // length modifiers are not taken
        {"%*d", {5, 1}},                      // neither are widths from arguments
        {"%123d", {1}},                       // nor widths past two digits
        {"%.100s", {"a"}},
        {"50%", {1}},                         // a lone '%' at the end
        {"%s%s%s%s%s%s%s%s", {"a"}},
    };
    for (const Case& c : cases) {
        CQGString out("left over");
        EXPECT_FALSE(FormatContentText(out, c.format, c.args)) << c.format;
        EXPECT_EQ(std::string(out.c_str()), c.format);
    }
}

TEST(ContentTextFormat, LongTextsAndWidthsAreNotCut)
{
    const std::string name(5000, 'n');
    EXPECT_EQ(std::string(FormatContentText("<%s>", {name.c_str()}).c_str()), "<" + name + ">");
    EXPECT_EQ(std::string(FormatContentText("%99d", {1}).c_str()), std::string(98, ' ') + "1");
    EXPECT_EQ(std::string(FormatContentText(nullptr, {1}).c_str()), "");
}
