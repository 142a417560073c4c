/*
 * Hands manifest text to ParseArtManifest and checks the entries or the error it gives back. The
 * first test reads a good text field by field; the other two run tables of bad text, where the
 * parse must fail with a message that starts with the number of the line at fault. Only strings
 * are parsed, so none of the named pictures has to exist.
 */
#include "tools/demo_art/ArtManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qg::tools::ArtEntry;
using qg::tools::ParseArtManifest;
using qg::tools::PictureType;

TEST(ArtManifest, ReadsEveryFieldAndSkipsCommentsAndBlankLines)
{
    // Mixes the forms the parser must take: CRLF and LF line ends, spaces and tabs between fields,
    // an extension in capitals, and a last line without a line end.
    const std::string text = "# pictures\r\n"
                             "\r\n"
                             "INV_FUSE  Resources/Data/Art/Fuse.png  64x64  icon:#c0a040  \"Fuse\"  png\r\n"
                             "  # indented comment\n"
                             "-\tResources/Data/Art/Hand.JPG\t96x80\tobject:#102030:#40506080\t\"A brass key\"\tjpeg+alpha\n"
                             "IMG_EMPTY Resources/Data/Art/Empty.tga 1x4096 mask \"\" tga";
    std::vector<ArtEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseArtManifest(text, entries, &error)) << error;
    // Stops the test on a wrong count, because the checks below index up to entries[2].
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_EQ(entries[0].id, "INV_FUSE");
    EXPECT_EQ(entries[0].path, "Resources/Data/Art/Fuse.png");
    EXPECT_EQ(entries[0].width, 64);
    EXPECT_EQ(entries[0].height, 64);
    EXPECT_EQ(entries[0].look, "icon");
    // The look field is split at its colons: the first part is the look, the rest are its colours.
    EXPECT_EQ(entries[0].params, (std::vector<std::string>{"#c0a040"}));
    EXPECT_EQ(entries[0].label, "Fuse");
    EXPECT_EQ(entries[0].type, PictureType::Png);
    EXPECT_EQ(entries[0].line, 3);

    EXPECT_EQ(entries[1].id, "-");
    EXPECT_EQ(entries[1].params, (std::vector<std::string>{"#102030", "#40506080"}));
    EXPECT_EQ(entries[1].label, "A brass key");
    EXPECT_EQ(entries[1].type, PictureType::JpegWithAlpha);
    EXPECT_EQ(entries[1].line, 5);

    EXPECT_EQ(entries[2].label, "");
    // The greatest height taken: the next test refuses 10x4097.
    EXPECT_EQ(entries[2].height, 4096);
    EXPECT_EQ(entries[2].type, PictureType::Tga);
}

// Each bad line is refused with its line number and a message naming what is wrong.
TEST(ArtManifest, RefusesBadLinesNamingTheLine)
{
    // A line has six fields, the quoted label counting as one, so dropping the type leaves 5 and
    // an extra word makes 7. The message is only a fragment of the expected error.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"A a/b.png 10x10 flat \"x\"", "found 5 fields"},
        {"A a/b.png 10x10 flat \"x\" png extra", "found 7 fields"},
        {"A a/b.png 10x10 flat \"x png", "closing quote"},
        {"A a/b.png 10x10 flat x png", "only the label"},
        {"\"A\" a/b.png 10x10 flat \"x\" png", "only the label"},
        {"a_lower a/b.png 10x10 flat \"x\" png", "bad id"},
        {"A /a/b.png 10x10 flat \"x\" png", "bad path"},
        {"A a\\b.png 10x10 flat \"x\" png", "bad path"},
        {"A a/../b.png 10x10 flat \"x\" png", "bad path"},
        {"A a//b.png 10x10 flat \"x\" png", "bad path"},
        {"A a/b.png 10 flat \"x\" png", "bad size"},
        {"A a/b.png 0x10 flat \"x\" png", "bad size"},
        {"A a/b.png 10x4097 flat \"x\" png", "bad size"},
        {"A a/b.png 10x-5 flat \"x\" png", "bad size"},
        {"A a/b.png 10x10 sparkly \"x\" png", "unknown look"},
        {"A a/b.png 10x10 flat:red \"x\" png", "bad colour"},
        {"A a/b.png 10x10 flat:#12345 \"x\" png", "bad colour"},
        {"A a/b.png 10x10 flat:#gg0000 \"x\" png", "bad colour"},
        {"A a/b.png 10x10 flat \"x\" gif", "unknown type"},
        {"A a/b.jpg 10x10 flat \"x\" png", "ends in .png"},
        {"A a/b.png 10x10 flat \"x\" jpeg+alpha", "ends in .jpg"},
        {"A a/b.png 10x10 drawn \"\" png", "drawn look names its row"},
        {"A a/b.png 10x10 drawn:Hat \"\" png", "bad drawn look name"},
        {"A a/b.png 10x10 drawn:hat:#zz0000 \"\" png", "bad colour"},
        {"A a/b.png 10x10 drawn:hat \"Hat\" png", "a drawn look carries no label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ArtEntry> entries;
        std::string error;
        // The comment in front makes the bad line number 2, so a parser that did not count
        // comments would fail the next check.
        EXPECT_FALSE(ParseArtManifest(std::string("# first\n") + c.line + "\n", entries, &error));
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(error.rfind("2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Two lines must not write one file: not the same path in another case, nor a picture over
// another's alpha companion; ids are unique too, except "-".
TEST(ArtManifest, RefusesTwoPicturesForOneFileOrOneId)
{
    // A jpeg+alpha picture x/H.jpg also claims x/_H.png. The clash is tried in both orders, as the
    // message depends on whether the later line's own path or its companion is already taken.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"A x/P.png 4x4 flat \"\" png\nB x/p.PNG 4x4 flat \"\" png\n", "drawn twice"},
        {"A x/H.jpg 4x4 flat \"\" jpeg+alpha\nB x/_H.png 4x4 flat \"\" png\n", "drawn twice"},
        {"B x/_H.png 4x4 flat \"\" png\nA x/H.jpg 4x4 flat \"\" jpeg+alpha\n", "alpha companion"},
        {"A x/1.png 4x4 flat \"\" png\nA x/2.png 4x4 flat \"\" png\n", "given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ArtEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseArtManifest(c.text, entries, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("2: ", 0), 0u) << error;
    }
    std::vector<ArtEntry> entries;
    // Two entries with the id "-" pass, and the error pointer may be null when the text is good.
    EXPECT_TRUE(ParseArtManifest("- x/1.png 4x4 flat \"\" png\n- x/2.png 4x4 flat \"\" png\n", entries, nullptr));
}

} // namespace
