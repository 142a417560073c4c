/*
 * Pins down a copy-on-write string: copies share one character buffer until one of them is
 * written, and empty strings share a single static buffer. Sharing is checked by comparing c_str
 * pointers, contents by comparing through Str. Many tests walk a table of cases, with SCOPED_TRACE
 * naming the row that failed. The resource tests use a fixture that installs a string table before
 * each test and takes it away afterwards, since the table is set globally and not per string.
 */
#include "engine/base/CQGString.h"

#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// Takes the bytes by the stored length and not up to the terminator, so a length that has drifted
// from the text shows as a mismatch.
std::string Str(const CQGString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.GetLength()));
}

TEST(CQGString, EmptyStringsShareOneStaticBuffer)
{
    // The temporary is gone after this statement, but the pointer stays good for comparison
    // because the empty buffer is static and not owned by any string.
    const char* empty = CQGString().c_str();
    EXPECT_EQ(CQGString("").c_str(), empty);
    EXPECT_EQ(CQGString(static_cast<const char*>(nullptr)).c_str(), empty);
    EXPECT_EQ(CQGString(0, 'x').c_str(), empty);
    EXPECT_EQ(CQGString::Concat(CQGString(), CQGString("")).c_str(), empty);
    // The inner braces matter: with CQGString() in their place this line would declare a function
    // and not a variable.
    CQGString copy(CQGString{});
    EXPECT_EQ(copy.c_str(), empty);
    CQGString s("abc");
    // A released string goes back to the shared empty buffer and stays usable, so index 0 still
    // reads a terminator.
    s.Release();
    EXPECT_EQ(s.c_str(), empty);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s[0], '\0');
}

TEST(CQGString, CopiesShareUntilWritten)
{
    CQGString a("hello");
    CQGString b(a);
    CQGString c;
    c = b;
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), c.c_str());

    const char* before = a.c_str();
    // Source and target already hold the same buffer in both assignments, so neither may
    // reallocate or change the pointer.
    a = a;
    a.Assign(b);
    EXPECT_EQ(a.c_str(), before);

    // The move hands over the buffer itself, hence the unchanged pointer, and leaves the source as
    // a readable empty string.
    CQGString moved(std::move(c));
    EXPECT_EQ(moved.c_str(), before);
    EXPECT_TRUE(c.IsEmpty());
}

TEST(CQGString, LastOfThreeCopiesFreesOnce)
{
    // Under the sanitizers an early free shows as a use after free, a missed one as a leak.
    for (int order = 0; order < 3; ++order) {
        auto* a = new CQGString("shared text");
        auto* b = new CQGString(*a);
        auto* c = new CQGString(*b);
        std::vector<CQGString*> all{a, b, c};
        // Rotating by 0, 1 and 2 gives the orders a b c, b c a and c a b, so each of the three
        // copies is the last one deleted exactly once.
        std::rotate(all.begin(), all.begin() + order, all.end());
        delete all[0];
        EXPECT_EQ(Str(*all[1]), "shared text");
        delete all[1];
        EXPECT_EQ(Str(*all[2]), "shared text");
        delete all[2];
    }
}

// Runs each editing method on a string that shares its buffer. The edit has to detach first, or
// the change would show in the original as well.
TEST(CQGString, WritingACopyLeavesTheOtherAlone)
{
    struct Case {
        const char* name;
        std::function<void(CQGString&)> edit;
        const char* edited;
    };
    // The common start is a space, "mid", a space and a tab. Erase(1, 3) therefore removes "mid"
    // and leaves two spaces and the tab, and writing 'M' at index 0 replaces the leading space,
    // giving "Mmid".
    const Case cases[] = {
        {"TrimTrailingSpace", [](CQGString& s) { s.TrimTrailingSpace(); }, " mid"},
        {"TrimLeadingSpace", [](CQGString& s) { s.TrimLeadingSpace(); }, "mid \t"},
        {"InsertChar", [](CQGString& s) { s.InsertChar(1, '#'); }, " #mid \t"},
        {"InsertText", [](CQGString& s) { s.InsertText(0, "<<"); }, "<< mid \t"},
        {"Erase", [](CQGString& s) { s.Erase(1, 3); }, "  \t"},
        {"AppendChar", [](CQGString& s) { s.AppendChar('!'); }, " mid \t!"},
        {"Append", [](CQGString& s) { s.Append("xy"); }, " mid \txy"},
        {"WritableBuffer", [](CQGString& s) { s.WritableBuffer(0)[0] = 'M'; s.UpdateLength(); }, "Mmid \t"},
        {"Format", [](CQGString& s) { s.Format("%d", 42); }, "42"},
        {"AssignText", [](CQGString& s) { s.AssignText("new"); }, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQGString original(" mid \t");
        CQGString copy(original);
        c.edit(copy);
        EXPECT_EQ(Str(copy), c.edited);
        EXPECT_EQ(Str(original), " mid \t");
        // Equal contents would not prove much for an edit that happened to change nothing, so the
        // buffers themselves must also differ.
        EXPECT_NE(copy.c_str(), original.c_str());
    }
}

TEST(CQGString, AllocBufferKeepsALargeEnoughPrivateBuffer)
{
    CQGString s("a long enough text");
    const char* buffer = s.c_str();
    // The buffer held 18 characters and has one owner, so 5 characters go into it without a new
    // allocation, and 3 more still fit.
    s.AssignText("short");
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(Str(s), "short");
    s.AppendBytes("123", 3); // fits in the capacity left over
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(Str(s), "short123");

    CQGString sharer(s);
    // One character would fit easily, but sharer now reads the same buffer, so size alone does not
    // allow reuse: the writer must move to a new one.
    s.AssignText("x");
    EXPECT_NE(s.c_str(), buffer);
    EXPECT_EQ(Str(sharer), "short123");

    CQGString empty;
    // Assigning empty to empty must stay on the static buffer and not allocate a private one.
    empty.Assign(CQGString());
    EXPECT_EQ(empty.c_str(), CQGString().c_str());
}

TEST(CQGString, WritableBufferThenUpdateLength)
{
    CQGString s("ab");
    // The argument counts characters without the terminator: the strcpy below writes 11 bytes for
    // a request of 10. Existing text is kept when the buffer grows.
    char* p = s.WritableBuffer(10);
    EXPECT_EQ(std::string(p), "ab");
    std::strcpy(p, "0123456789");
    EXPECT_EQ(s.UpdateLength(), 10);
    EXPECT_EQ(Str(s), "0123456789");
    EXPECT_EQ(s.WritableBuffer(4), p); // private and large enough: reused
    // Writing through the raw pointer does not tell the string anything. UpdateLength finds the
    // new length from the first 0 byte, here at index 3, so it must follow such writes.
    p[3] = '\0';
    EXPECT_EQ(s.UpdateLength(), 3);
    EXPECT_EQ(Str(s), "012");

    CQGString empty;
    // Even a request for 0 characters has to give a private buffer, because a write into the
    // static one would change all other empty strings.
    char* q = empty.WritableBuffer(0);
    EXPECT_NE(q, CQGString().c_str()); // never the shared empty buffer
    EXPECT_EQ(empty.UpdateLength(), 0);
}

TEST(CQGString, AppendingOwnTextAndConcatenation)
{
    CQGString s("abc");
    // The source pointer lies in the buffer being extended. If growing replaces that buffer, the
    // old bytes must be read before they are freed.
    s.Append(s.c_str());
    EXPECT_EQ(Str(s), "abcabc");
    s.Append(nullptr);
    s.Append("");
    EXPECT_EQ(Str(s), "abcabc");

    EXPECT_EQ(Str(CQGString::Concat("ab", "cd")), "abcd");
    // A null argument counts as empty text, as it does for Append above.
    EXPECT_EQ(Str(CQGString::ConcatText("ab", nullptr)), "ab");
    EXPECT_EQ(Str(CQGString::ConcatTextFirst("x", "yz")), "xyz");
}

TEST(CQGString, Substrings)
{
    struct Case {
        const char* text;
        int start, count;
        const char* expected;
    };
    // Count is clipped to what is left: from 5, a count of 10 gives the 2 characters "fg". A
    // negative start moves to 0 without shortening the count, so (-3, 2) gives "ab". A start at or
    // past the end, or a negative count, gives an empty string.
    const Case cases[] = {
        {"abcdefg", 5, 10, "fg"},
        {"abcdefg", -3, 2, "ab"},
        {"abcdefg", 7, 1, ""},
        {"abcdefg", 99, 1, ""},
        {"abcdefg", 2, -1, ""},
        {"abcdefg", 1, 3, "bcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.count));
        EXPECT_EQ(Str(CQGString(c.text).Substring(c.start, c.count)), c.expected);
    }
    CQGString s("abcdefg");
    EXPECT_EQ(Str(s.SubstringFrom(4)), "efg");
    EXPECT_EQ(Str(s.Prefix(3)), "abc");
    EXPECT_EQ(Str(s.Prefix(-1)), "");
    EXPECT_EQ(Str(s.Prefix(50)), "abcdefg");
    EXPECT_EQ(Str(s.LastChar()), "g");
    // An empty string has no last character, so the result is empty and nothing before the buffer
    // is read.
    EXPECT_EQ(Str(CQGString().LastChar()), "");
}

TEST(CQGString, Tokens)
{
    struct Case {
        const char* text;
        char delimiter;
        std::vector<std::string> tokens;
    };
    // Adjacent and leading delimiters give empty tokens, but a trailing one does not: "a,,b,"
    // gives "a", "" and "b", after which the position is already at length 5. Empty text gives no
    // tokens at all.
    const Case cases[] = {
        {"a,,b,", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {"one two", ' ', {"one", "two"}},
        {"solo", ';', {"solo"}},
        {"", ',', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQGString s(c.text);
        int pos = 0;
        std::vector<std::string> got;
        // The loop ends only because each call moves pos forward, also when the token is empty. An
        // empty result is therefore no sign of the end; the position is.
        while (pos < s.GetLength())
            got.push_back(Str(s.NextToken(c.delimiter, pos)));
        EXPECT_EQ(got, c.tokens);
        EXPECT_EQ(pos, s.GetLength());
        // A call at the end returns empty and leaves pos where it is, so reading once too often
        // does no harm.
        EXPECT_TRUE(s.NextToken(c.delimiter, pos).IsEmpty());
        EXPECT_EQ(pos, s.GetLength());
    }
}

TEST(CQGString, Lines)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // Unlike tokens, a run of breaks counts as one: "x\n\n\ny" gives two lines, and CR and LF may
    // mix in the run. A break at the very start still ends an empty first line, so "\nfirst" gives
    // two lines too.
    const Case cases[] = {
        {"x\n\n\ny", {"x", "y"}},
        {"a\r\n\r\nb", {"a", "b"}},
        {"last\r\n", {"last"}},
        {"\nfirst", {"", "first"}},
        {"one", {"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQGString s(c.text);
        int pos = 0;
        std::vector<std::string> got;
        while (pos < s.GetLength())
            got.push_back(Str(s.NextLine(pos)));
        EXPECT_EQ(got, c.lines);
        EXPECT_TRUE(s.NextLine(pos).IsEmpty());
        EXPECT_EQ(pos, s.GetLength());
    }
}

TEST(CQGString, ToInt)
{
    struct Case {
        const char* text;
        int value;
    };
    // An x in either case, even after other text, switches to hexadecimal: 1A is 1 * 16 + 10 = 26.
    // Decimal reading skips leading spaces and stops at the first non-digit. No digits give 0.
    // Values out of range stop at the int limits, so nine F digits give INT_MAX and do not wrap to
    // -1.
    const Case cases[] = {
        {"0x1A", 26}, {"color x1A", 26}, {"X1a", 26}, {"12ab", 12}, {"  -42", -42},
        {"", 0}, {"0x", 0}, {"0xzz", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"0xFFFFFFFFF", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CQGString(c.text).ToInt(), c.value);
    }
}

TEST(CQGString, Formatting)
{
    CQGString s;
    // Format returns the length of the new text, 3 for "n=7".
    EXPECT_EQ(s.Format("%s=%d", "n", 7), 3);
    EXPECT_EQ(Str(s), "n=7");
    s.Format("[%s]", s.c_str()); // the argument lies in the string being formatted
    EXPECT_EQ(Str(s), "[n=7]");
    EXPECT_EQ(Str(CQGString(300, 'z')), std::string(300, 'z'));
    // The temporary std::string lives until the end of the full expression, so its pointer is
    // valid during the call. The output is longer than anything s held before and must arrive
    // uncut.
    s.Format("%s", std::string(1000, 'q').c_str());
    EXPECT_EQ(s.GetLength(), 1000);
}

TEST(CQGString, MinutesAndSeconds)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // Whole hours are dropped: 3725 leaves 125 after taking off 3600, which is 2:05, and 3600
    // itself gives 0:00. Seconds are padded to two digits, minutes are not. Negative input gives
    // empty text.
    const Case cases[] = {
        {3725, "2:05"}, {9, "0:09"}, {0, "0:00"}, {3599, "59:59"}, {3600, "0:00"}, {-5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Starting from "old" shows that the output is replaced, also in the row that expects
        // nothing.
        CQGString s("old");
        FormatSeconds(c.seconds, s);
        EXPECT_EQ(Str(s), c.text);
    }
    CQGString s;
    // The direct call does not wrap as FormatSeconds does: 60 minutes is out of range and gives
    // empty text.
    s.FormatMinutesSeconds(60, 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CQGString, GroupedNumbers)
{
    struct Case {
        int value;
        const char* text;
    };
    // The sign must not count as a digit, or -100 would come out as "-,100". INT_MIN has no
    // positive int counterpart, so it cannot simply be negated before its digits are taken.
    const Case cases[] = {
        {1234567, "1,234,567"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"},
        {-100, "-100"}, {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CQGString s;
        FormatGroupedNumber(c.value, s);
        EXPECT_EQ(Str(s), c.text);
    }
}

class CQGStringTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each text is n - 1 times 'a' and a final 'Z', n characters in all, so a text cut short
        // shows at once by its missing last letter.
        for (int n : {253, 254, 255, 256, 300, 510, 511, 700})
            m_texts.push_back(std::string(static_cast<size_t>(n - 1), 'a') + 'Z');
        m_entries = {{1, "score %d of %s"}, {2, ""}};
        // The entries point into the strings of m_texts, so that vector is complete before this
        // loop and must not change while the table is installed. Text i gets id 100 + i.
        for (size_t i = 0; i < m_texts.size(); ++i)
            m_entries.push_back({static_cast<unsigned>(100 + i), m_texts[i].c_str()});
        qg::platform::SetStringTable(m_entries.data(), m_entries.size());
    }
    // Runs before the members are destroyed, so the installed table never points at freed memory.
    void TearDown() override { qg::platform::SetStringTable(nullptr, 0); }

    // Owns the characters that m_entries refers to.
    std::vector<std::string> m_texts;
    std::vector<qg::platform::StringTableEntry> m_entries;
};

TEST_F(CQGStringTable, LoadsTextsOfAnyLengthWhole)
{
    for (size_t i = 0; i < m_texts.size(); ++i) {
        SCOPED_TRACE(m_texts[i].size());
        CQGString s("previous");
        EXPECT_TRUE(s.LoadResource(static_cast<unsigned>(100 + i)));
        EXPECT_EQ(Str(s), m_texts[i]);
        EXPECT_EQ(Str(CQGString(CQGStringResource{static_cast<unsigned>(100 + i)})), m_texts[i]);
    }
}

// Id 2 exists with empty text and 9999 does not exist. Both answer false and clear the previous
// text, so a caller cannot tell them apart.
TEST_F(CQGStringTable, MissingOrEmptyEntriesGiveEmpty)
{
    CQGString s("previous");
    EXPECT_FALSE(s.LoadResource(2));
    EXPECT_TRUE(s.IsEmpty());
    s = "previous";
    EXPECT_FALSE(s.LoadResource(9999));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(CQGString(CQGStringResource{9999}).IsEmpty());
}

TEST_F(CQGStringTable, TextConstructorNeverLoads)
{
    // Only the tagged constructor reads the table; text that looks like an id stays text.
    EXPECT_EQ(Str(CQGString("1")), "1");
    EXPECT_EQ(Str(CQGString(CQGStringResource{1})), "score %d of %s");
}

TEST_F(CQGStringTable, FormatResource)
{
    CQGString s;
    // Entry 1 serves as the format string; "score 5 of ten" has 14 characters.
    EXPECT_EQ(s.FormatResource(1, 5, "ten"), 14);
    EXPECT_EQ(Str(s), "score 5 of ten");
}

TEST(CQGString, WideText)
{
    CQGString s;
    // The bytes follow Windows-1252: é is E9 and the euro sign is 80. The Chinese character has no
    // place there and becomes '?'.
    s.AssignWide(u"Caf\u00e9 \u20ac5 \u4e2d");
    // The literal is split after \x80 because a hex escape takes all hex digits that follow and
    // would swallow the 5.
    EXPECT_EQ(Str(s), "Caf\xe9 \x80" "5 ?");
    s.AssignWide(nullptr);
    EXPECT_TRUE(s.IsEmpty());

    struct Case {
        const char16_t* text;
        // An upper limit in code units; a terminator found earlier ends the text, so 10 is fine
        // for "abc". A limit of 2 cuts the emoji's pair in half, and the lone half still gives one
        // '?'.
        int n;
        const char* expected;
    };
    // A character beyond the basic plane is two code units but one '?': the length follows
    // the bytes produced, not the code units consumed.
    const Case cases[] = {
        {u"A\U0001F600B", 4, "A?B"},
        {u"A\U0001F600B", 2, "A?"},
        {u"abc", 10, "abc"},
        {u"abcdef", 3, "abc"},
        {u"abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The old text is longer than the results, so the terminator check below shows that it was
        // cut at the new length.
        CQGString w("some previous text");
        w.AssignWideN(c.text, c.n);
        EXPECT_EQ(Str(w), c.expected);
        EXPECT_EQ(w.c_str()[w.GetLength()], '\0');
    }
}

TEST(CQGString, Trimming)
{
    struct Case {
        const char* text;
        const char* trailing;
        const char* leading;
    };
    // Space, tab, CR, LF, vertical tab and form feed are trimmed at one end only; white space
    // inside the text stays.
    const Case cases[] = {
        {" \t a b \r\n\v\f", " \t a b", "a b \r\n\v\f"},
        {"plain", "plain", "plain"},
        {"   ", "", ""},
        {"", "", ""},
        {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"}, // a no-break space is not white space here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQGString t(c.text), l(c.text);
        t.TrimTrailingSpace();
        l.TrimLeadingSpace();
        EXPECT_EQ(Str(t), c.trailing);
        EXPECT_EQ(Str(l), c.leading);
    }
}

TEST(CQGString, Inserting)
{
    struct Case {
        const char* text;
        int index;
        const char* insert; // one character goes through InsertChar
        const char* expected;
    };
    // The index is clamped: 99 in "abc" appends and -4 inserts at the front.
    const Case cases[] = {
        {"abc", 1, "X", "aXbc"},   {"abc", 99, "X", "abcX"},    {"abc", -4, "X", "Xabc"},
        {"", 0, "X", "X"},         {"abc", 3, "XYZ", "abcXYZ"}, {"abc", 99, "XY", "abcXY"},
        {"abc", -1, "XY", "XYabc"}, {"abc", 1, "", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "+" + c.insert);
        CQGString s(c.text);
        // Both methods return the new length. An empty insert has length 0, so it goes through
        // InsertText and changes nothing.
        int length = std::strlen(c.insert) == 1 ? s.InsertChar(c.index, c.insert[0]) : s.InsertText(c.index, c.insert);
        EXPECT_EQ(Str(s), c.expected);
        EXPECT_EQ(length, s.GetLength());
    }
    CQGString s("abc");
    EXPECT_EQ(s.InsertText(1, nullptr), 3);
    // The source is "bc" inside s itself, so "a" + "bc" + "bc" results.
    s.InsertText(1, s.c_str() + 1); // own text
    EXPECT_EQ(Str(s), "abcbc");
    char* p = s.WritableBuffer(40);
    // p + 3 is the "bc" at the end of "abcbc". Inserting at 0 shifts the whole text right, the
    // source included, so the source cannot be treated as standing still.
    s.InsertText(0, p + 3); // own text, buffer roomy enough to insert in place
    EXPECT_EQ(Str(s), "bcabcbc");
}

TEST(CQGString, Erasing)
{
    struct Case {
        const char* text;
        int index, count;
        const char* expected;
    };
    // A negative index moves to 0 and keeps the count, so (-2, 2) removes "ab". An index at the
    // end or a count of 0 or less removes nothing.
    const Case cases[] = {
        {"abcdef", 1, 2, "adef"},
        {"abcdef", 4, 10, "abcd"}, // clipped at the end
        {"abcdef", 0, 6, ""},
        {"abcdef", -2, 2, "cdef"},
        {"abcdef", 6, 1, "abcdef"},
        {"abcdef", 2, 0, "abcdef"},
        {"abcdef", 2, -3, "abcdef"},
        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "," + std::to_string(c.count));
        CQGString s(c.text);
        // Erase returns the length from before the removal, unlike the insert methods, which
        // return the new one.
        EXPECT_EQ(s.Erase(c.index, c.count), static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(Str(s), c.expected);
        EXPECT_EQ(s.c_str()[s.GetLength()], '\0');
    }
}

TEST(CQGString, ComparesBytewiseAndWorksAsAKey)
{
    EXPECT_TRUE(CQGString("abc") == "abc");
    EXPECT_TRUE("abc" == CQGString("abc"));
    EXPECT_TRUE(CQGString("abc") != CQGString("abd"));
    // Null compares equal to an empty string.
    EXPECT_TRUE(CQGString() == nullptr);
    EXPECT_TRUE(CQGString("a") < CQGString("b"));
    EXPECT_TRUE(CQGString("a") < CQGString("ab"));
    EXPECT_TRUE(CQGString("\xe9") > CQGString("z")); // unsigned bytes
    EXPECT_TRUE(CQGString("b") > "a");
    EXPECT_TRUE("a" < CQGString("b"));

    std::map<CQGString, int> byName{{"beta", 2}, {"alpha", 1}};
    EXPECT_EQ(Str(byName.begin()->first), "alpha");
    EXPECT_EQ(byName.at("beta"), 2);
    // The two "x" keys come from separate literals converted to strings, and must be found equal
    // by content.
    std::unordered_set<CQGString> names{"x", "y", "x"};
    EXPECT_EQ(names.size(), 2u);
    // Equal strings must hash alike even when built by different constructors into different
    // buffers.
    EXPECT_EQ(std::hash<CQGString>{}(CQGString("x")), std::hash<CQGString>{}(CQGString(1, 'x')));
}

TEST(CQGString, CopiesMayLiveOnSeveralThreads)
{
    CQGString shared("spread over threads");
    std::vector<std::thread> threads;
    // Capturing by value gives each thread its own string object on one common buffer. Four
    // threads then make and drop 20000 copies each, so a share count updated without atomic
    // operations could free the buffer early or never.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([shared] {
            for (int i = 0; i < 10000; ++i) {
                CQGString copy(shared);
                CQGString other = copy;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Str(shared), "spread over threads");
}

} // namespace

TEST(CQGStringOrdering, TransparentComparatorComparesCharactersNotPointers)
{
    // std::less<> applies < to the operands as they are, so the order depends on which operator <
    // is found. Comparing addresses would make it depend on where the buffers lie. "beta" goes in
    // first so that insertion order cannot pass for sorting.
    std::map<CQGString, int, std::less<>> byName;
    byName[CQGString("beta")] = 2;
    byName[CQGString("alpha")] = 1;
    EXPECT_EQ(byName.begin()->second, 1);
    EXPECT_EQ(byName.count(CQGString("beta")), 1u);
    EXPECT_TRUE(std::less<>()(CQGString("a"), CQGString("b")));
    EXPECT_FALSE(std::less<>()(CQGString("b"), CQGString("a")));
}
