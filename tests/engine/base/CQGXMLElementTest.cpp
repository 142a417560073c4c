#include "engine/base/CQGXMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CQGXMLElement Parse(const char* text, CQGXMLParseResult* result = nullptr)
{
    return CQGXMLElement::ParseDocument(text, result);
}

std::string NameOf(const CQGXMLElement& e)
{
    return e.GetName() ? e.GetName() : "<null>";
}

} // namespace

TEST(CQGXMLElement, DeclarationThenRootReturnsTheDeclarationWithTheRootAsChild)
{
    CQGXMLParseResult r;
    CQGXMLElement doc = Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layer a=\"1\"><Image/></Layer>\n", &r);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(NameOf(doc), "xml");
    EXPECT_TRUE(doc.IsDeclaration());
    EXPECT_STREQ(doc.GetAttribute("version"), "1.0");
    EXPECT_STREQ(doc.GetAttribute("encoding"), "UTF-8");
    EXPECT_FALSE(doc.HasAttribute("?"));
    EXPECT_FALSE(doc.HasAttribute(""));
    ASSERT_EQ(doc.GetChildCount(), 1);
    CQGXMLElement layer = doc.GetChild(0);
    EXPECT_EQ(NameOf(layer), "Layer");
    EXPECT_FALSE(layer.IsDeclaration());
    EXPECT_STREQ(layer.GetAttribute("A"), "1");
    ASSERT_EQ(layer.GetChildCount(), 1);
    EXPECT_EQ(NameOf(layer.GetChild(0)), "Image");
}

TEST(CQGXMLElement, TreeShapes)
{
    // A lone short-closed element is returned itself.
    CQGXMLElement lone = Parse("  <Text ID=\"X\"/>  ");
    EXPECT_EQ(NameOf(lone), "Text");
    EXPECT_EQ(lone.GetChildCount(), 0);

    // Two top-level elements: the nameless document root.
    CQGXMLElement two = Parse("<a/><b/>");
    EXPECT_EQ(two.GetName(), nullptr);
    ASSERT_EQ(two.GetChildCount(), 2);
    EXPECT_EQ(NameOf(two.GetChild(1)), "b");

    // A top-level comment is an entry of its own, so the root is returned.
    CQGXMLElement commented = Parse("<!-- c --><a/>");
    EXPECT_EQ(commented.GetName(), nullptr);
    EXPECT_EQ(commented.GetChildCount(), 1);

    // Everything after a declaration becomes its child, declarations included.
    CQGXMLElement nested = Parse("<?xml v=1?><?second?><a/>");
    EXPECT_EQ(NameOf(nested), "xml");
    ASSERT_EQ(nested.GetChildCount(), 1);
    CQGXMLElement second = nested.GetChild(0);
    EXPECT_EQ(NameOf(second), "second?");
    EXPECT_EQ(NameOf(second.GetChild(0)), "a");

    // Empty text.
    CQGXMLParseResult r;
    CQGXMLElement empty = Parse("", &r);
    EXPECT_EQ(r.error, 0);
    EXPECT_FALSE(empty.IsEmpty());
    EXPECT_EQ(empty.GetChildCount(), 0);
}

TEST(CQGXMLElement, ErrorsWithLineAndColumn)
{
    struct Case {
        const char* text;
        int error;
        int line;
        int column;
        bool keepsTree;
    };
    const Case cases[] = {
        {"<a><b></a>", 1, 1, 7, true},         // b left open, closed by a's end tag
        {"<a>\n  <b>text", 1, 2, 10, true},     // data ended inside elements
        {"<a></a>\n</b>", 7, 2, 1, false},      // stray end tag
        {"<a><b></c></a>", 7, 1, 7, false},     // an end tag matching nothing open
        {"<a><!-- open", 8, 1, 4, false},      // missing "-->"
        {"<a>&nbsp;</a>", 14, 1, 4, false},    // unknown entity
        {"<a x=\"&#12\"/>", 14, 1, 7, false},  // numeric reference without ";"
        {"<a x=\"&#1g;\"/>", 14, 1, 7, false}, // not a digit
        {"<a x=\"1<2\"/>", 9, 1, 8, false},    // "<" ends a quote
        {"<a =\"1\"/>", 9, 1, 4, false},       // "=" where a name belongs
        {"<a x=/>", 9, 1, 6, false},
        {"<a x", 9, 1, 5, false},              // data ends inside a tag
        {"< >", 4, 1, 3, false},
        {"<a>\n<?>", 4, 2, 3, false},
        {"<a></ >", 5, 1, 4, false},
        {"<a></a", 5, 1, 4, false},
        {"<a></a b>", 5, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQGXMLParseResult r;
        CQGXMLElement e = Parse(c.text, &r);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(!e.IsEmpty(), c.keepsTree);
    }
    CQGXMLParseResult r{5, 5, 5};
    EXPECT_TRUE(Parse(nullptr, &r).IsEmpty());
    EXPECT_EQ(r.error, 11);
    EXPECT_EQ(r.line, 0);
    EXPECT_EQ(r.column, 0);
}

TEST(CQGXMLElement, UnclosedElementKeepsTheTreeBuiltSoFar)
{
    CQGXMLParseResult r;
    CQGXMLElement a = Parse("<a><b><c/>words</a><d/>", &r);
    EXPECT_EQ(r.error, 1);
    // a was closed by its own end tag after b, so d follows as a second top-level element.
    ASSERT_EQ(a.GetChildCount(), 2);
    CQGXMLElement first = a.GetChild(0);
    EXPECT_EQ(NameOf(first), "a");
    CQGXMLElement b = first.GetChild(0);
    EXPECT_EQ(NameOf(b), "b");
    EXPECT_EQ(NameOf(b.GetChild(0)), "c");
    ASSERT_EQ(b.GetTextCount(), 1);
    EXPECT_STREQ(b.GetText(0), "words");
    EXPECT_EQ(NameOf(a.GetChild(1)), "d");
}

TEST(CQGXMLElement, EndTagMustMatchTheWholeName)
{
    CQGXMLParseResult r;
    // </ab> does not close <a>: it is a stray end tag.
    Parse("<a></ab>", &r);
    EXPECT_EQ(r.error, 7);
    // Names compare ignoring case.
    CQGXMLElement e = Parse("<Layer></LAYER>", &r);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(NameOf(e), "Layer");
}

TEST(CQGXMLElement, Attributes)
{
    CQGXMLElement e = Parse("<a Plain=abc Flag Quoted='x > y' Amp=\"a&amp;b&LT;\" flag=\"second\"/>");
    EXPECT_STREQ(e.GetAttribute("plain"), "abc");
    EXPECT_TRUE(e.HasAttribute("FLAG"));
    // The first attribute of the name counts, and it has no value.
    EXPECT_EQ(e.GetAttribute("flag"), nullptr);
    EXPECT_STREQ(e.GetAttribute("quoted"), "x > y");
    EXPECT_STREQ(e.GetAttribute("amp"), "a&b<");
    EXPECT_FALSE(e.HasAttribute("missing"));
    EXPECT_EQ(e.GetAttribute("missing"), nullptr);
    EXPECT_EQ(e.GetAttribute(nullptr), nullptr);
}

TEST(CQGXMLElement, EntitiesInTextRuns)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<t>fish &amp; chips</t>", "fish & chips"},
        {"<t>&#65;&#x41;&#X41;&#321;</t>", "AAAA"},
        {"<t>&quot;&apos;&gt;&Amp;</t>", "\"'>&"},
        {"<t>&#x4a;&#x4A;</t>", "JJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQGXMLElement e = Parse(c.text);
        ASSERT_EQ(e.GetTextCount(), 1);
        EXPECT_STREQ(e.GetText(0), c.expected);
    }
}

TEST(CQGXMLElement, TextRuns)
{
    // Surrounding white space goes, inner white space and breaks stay.
    CQGXMLElement e = Parse("<t>\n   two  words\n  and a line  \n<b/>  tail\t</t>");
    ASSERT_EQ(e.GetTextCount(), 2);
    EXPECT_STREQ(e.GetText(0), "two  words\n  and a line");
    EXPECT_STREQ(e.GetText(1), "tail");
    EXPECT_STREQ(e.GetText(2), "");
    EXPECT_STREQ(e.GetText(-1), "");

    // Text before a comment keeps its entities; a comment adds no run and no child.
    CQGXMLElement c = Parse("<t>a &amp; b<!-- note --></t>");
    ASSERT_EQ(c.GetTextCount(), 1);
    EXPECT_STREQ(c.GetText(0), "a &amp; b");
    EXPECT_EQ(c.GetChildCount(), 0);

    // Quotes, "=" and ">" in content are plain text.
    CQGXMLElement q = Parse("<t>it's \"so\" = 2 > 1 /></t>");
    ASSERT_EQ(q.GetTextCount(), 1);
    EXPECT_STREQ(q.GetText(0), "it's \"so\" = 2 > 1 />");

    // Text after the last element of the document is dropped.
    CQGXMLElement tail = Parse("<a/>trailing");
    EXPECT_EQ(NameOf(tail), "a");
}

TEST(CQGXMLElement, ClearSections)
{
    CQGXMLElement e = Parse("<t><![CDATA[<x>&nbsp;</x>]]><pre><b></pre></PRE><SCRIPT>if (a<b)</Script>"
                            "<!DOCTYPE x></t>");
    EXPECT_EQ(e.GetTextCount(), 0);
    EXPECT_EQ(e.GetChildCount(), 0);
    EXPECT_EQ(NameOf(e), "t");

    // Only the exact closing marker ends a section.
    CQGXMLParseResult r;
    Parse("<t><PRE>x</pre></t>", &r);
    EXPECT_EQ(r.error, 8);
}

TEST(CQGXMLElement, HandlesShareTheirNode)
{
    CQGXMLElement child;
    {
        CQGXMLElement doc = Parse("<?xml?><root><child name=\"kept\"/></root>");
        child = doc.GetChild(0).GetChild(0);
    }
    // The tree is gone; the child survives detached.
    EXPECT_STREQ(child.GetAttribute("name"), "kept");

    CQGXMLElement copy(child);
    copy.Assign(copy);
    copy.Assign(CQGXMLElement());
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(NameOf(child), "child");

    CQGXMLElement empty;
    EXPECT_EQ(empty.GetName(), nullptr);
    EXPECT_EQ(empty.GetChildCount(), 0);
    EXPECT_TRUE(empty.GetChild(0).IsEmpty());
    EXPECT_EQ(empty.GetTextCount(), 0);
    EXPECT_STREQ(empty.GetText(0), "");
    EXPECT_EQ(empty.GetAttribute("x"), nullptr);
    EXPECT_FALSE(empty.HasAttribute("x"));
}

TEST(CQGXMLElement, NestingDeeperThanTheLimitIsRefused)
{
    std::string ok, deep;
    for (int i = 0; i < kMaxXMLDepth; ++i)
        ok += "<a>";
    deep = ok + "<a>";
    CQGXMLParseResult r;
    EXPECT_FALSE(Parse(ok.c_str(), &r).IsEmpty());
    EXPECT_EQ(r.error, 1);
    EXPECT_TRUE(Parse(deep.c_str(), &r).IsEmpty());
    EXPECT_EQ(r.error, XMLPARSE_TOO_DEEP);
    EXPECT_EQ(r.column, 3 * kMaxXMLDepth + 1);
}
