#include "LayerFixture.h"

#include <memory>
#include <string>

#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "platform/Clipboard.h"
#include "platform/Headless.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "tests/engine/display/TextFixtures.h"

namespace pf = qg::platform;

namespace {

constexpr unsigned kCtrlC = 3, kReturn = 13, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;

class EnterScreen : public BareScreen {
public:
    void OnEnterKey() override { ++enters; }
    int enters = 0;
};

class NotifyRoot : public CQGLayer {
public:
    void OnNotify(int, int event, intptr_t, intptr_t text, intptr_t) override
    {
        if (event == NOTIFY_TEXT_CHANGED)
            texts.emplace_back(reinterpret_cast<const char*>(text));
    }
    std::vector<std::string> texts;
};

} // namespace

// Every printable ASCII character 5 pixels wide, the blank too; the headless platform holds the
// keys and the clipboard.
class TextEntry : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        ASSERT_TRUE(pf::Init(pf::Backend::Headless));
        font = UniformFont(5, 10, 5);
        root = AddTop(screen, new NotifyRoot);
    }
    void TearDown() override
    {
        screen.DestroyLayers();
        pf::Shutdown();
        LayerFixture::TearDown();
    }

    // An entry of width pixels holding text with the caret at caret, nothing selected; it gets
    // the focus unless asked not to.
    CQGTextEntryLayer* Make(const char* text, int caret, int width = 100, int maxChars = 20, bool focus = true)
    {
        auto* e = new CQGTextEntryLayer(width, 12, maxChars, false);
        e->SetText(text);
        e->SetTextLook(font.get(), 0, 255);
        e->SetNotifyTarget(false, true, 0);
        root->AddTextEntryChild(std::unique_ptr<CQGTextEntryLayer>(e), 0, 0);
        if (focus)
            screen.SetFocus(e);
        EXPECT_EQ(e->HasFocus(), focus);
        e->Select(caret, caret);
        return e;
    }
    void Type(CQGTextEntryLayer* e, const char* text)
    {
        for (const char* p = text; *p; ++p)
            e->OnChar(static_cast<unsigned char>(*p), 1, 0);
    }
    void Key(CQGTextEntryLayer* e, int vk, bool shift = false, bool ctrl = false)
    {
        pf::headless::SetKeyDown(pf::VK_SHIFT, shift);
        pf::headless::SetKeyDown(pf::VK_CONTROL, ctrl);
        EXPECT_FALSE(e->OnKeyDown(static_cast<unsigned>(vk), 1, 0));
        pf::headless::SetKeyDown(pf::VK_SHIFT, false);
        pf::headless::SetKeyDown(pf::VK_CONTROL, false);
    }
    static std::string Text(CQGTextEntryLayer* e) { return e->GetText().c_str(); }
    static void ExpectSelection(CQGTextEntryLayer* e, const char* text, int lo, int hi, const char* what)
    {
        EXPECT_EQ(Text(e), text) << what;
        EXPECT_EQ(e->SelectionLow(), lo) << what;
        EXPECT_EQ(e->SelectionHigh(), hi) << what;
        EXPECT_EQ(e->GetSelectionStart(), lo) << what;
        EXPECT_EQ(e->GetSelectionEnd(), hi) << what;
    }
    // The fills one frame draws: the selection's and the caret's (the entries have no underline
    // and no frame).
    std::vector<QGRect> Fills(CQGTextEntryLayer* e)
    {
        draws.clear();
        e->Render();
        std::vector<QGRect> fills;
        for (const DrawCall& d : draws)
            if (d.what == "clear" || d.what == "fill") // opaque fills clear the rect
                fills.push_back(d.rect);
        return fills;
    }
    // Lets the caret blink once: every change shows it, so its first flip hides it.
    static void WaitForTheCaretToHide(CQGTextEntryLayer* e)
    {
        for (int frame = 0; frame < 100 && !e->OnUpdate(); ++frame) {
        }
    }

    EnterScreen screen;
    NotifyRoot* root = nullptr;
    std::unique_ptr<CQGImageText> font;
};

TEST_F(TextEntry, UndoTakesBackTypingAndASecondUndoRedoesItSelected)
{
    auto* e = Make("", 0);
    Type(e, "abc");
    ExpectSelection(e, "abc", 3, 3, "typed");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "", 0, 0, "undone");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "abc", 0, 3, "redone, the typed letters selected");
    EXPECT_EQ(e->GetCaret(), 3);
    EXPECT_EQ(root->texts.back(), "abc");
}

TEST_F(TextEntry, UndoRestoresDeletedCharactersSelected)
{
    auto* e = Make("hello", 5);
    for (int i = 0; i < 3; ++i)
        Key(e, pf::VK_BACK);
    ExpectSelection(e, "he", 2, 2, "three backspaces, one step");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "hello", 2, 5, "restored and selected");

    // Forward deletes after a caret move open a step of their own.
    auto* f = Make("abcdef", 1);
    Key(f, pf::VK_DELETE);
    Key(f, pf::VK_DELETE);
    Key(f, pf::VK_END);
    Key(f, pf::VK_BACK);
    ExpectSelection(f, "ade", 3, 3, "deleted");
    f->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(f, "adef", 3, 4, "only the last step comes back");
}

TEST_F(TextEntry, TypingReplacesTheSelectionAndUndoBringsItBack)
{
    auto* e = Make("one two", 7);
    e->Select(4, 7);
    Type(e, "xy");
    ExpectSelection(e, "one xy", 6, 6, "typed over");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "one two", 4, 7, "the replaced word is back");
}

TEST_F(TextEntry, ShiftArrowsSelectAndCtrlJumpsByWords)
{
    struct Step {
        int vk;
        bool shift, ctrl;
        int lo, hi, caret;
    };
    auto* e = Make("hello big world", 1);
    const Step steps[] = {
        {pf::VK_RIGHT, true, false, 1, 2, 2},   {pf::VK_RIGHT, true, false, 1, 3, 3},
        {pf::VK_RIGHT, false, false, 4, 4, 4},  // the selection goes and the caret moves one
        {pf::VK_END, false, false, 15, 15, 15}, {pf::VK_LEFT, false, true, 10, 10, 10},
        {pf::VK_LEFT, false, true, 6, 6, 6},    {pf::VK_RIGHT, false, false, 7, 7, 7},
        {pf::VK_LEFT, false, true, 6, 6, 6},    // from inside a word to its start
        {pf::VK_LEFT, false, true, 0, 0, 0},    {pf::VK_LEFT, false, true, 0, 0, 0},
        {pf::VK_RIGHT, false, true, 6, 6, 6},   {pf::VK_RIGHT, true, true, 6, 10, 10},
        {pf::VK_HOME, true, false, 0, 6, 0},
    };
    int n = 0;
    for (const Step& s : steps) {
        Key(e, s.vk, s.shift, s.ctrl);
        std::string what = "step " + std::to_string(n++);
        ExpectSelection(e, "hello big world", s.lo, s.hi, what.c_str());
        EXPECT_EQ(e->GetCaret(), s.caret) << what;
    }
    // The moves close the undo step: an edit after them is a step of its own.
    Key(e, pf::VK_END);
    Type(e, "!");
    Key(e, pf::VK_LEFT);
    Key(e, pf::VK_RIGHT);
    Type(e, "?");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "hello big world!", 16, 16, "only the typing after the moves is undone");
}

TEST_F(TextEntry, DoubleClickSelectsTheWordAndTheBlankAfterIt)
{
    auto* e = Make("one two three", 0);
    // Every character is 5 wide: x 27 lies past the middle of 'w', so the position is 6.
    EXPECT_EQ(e->CharIndexAt(27), 6);
    EXPECT_EQ(e->CharIndexAt(-3), 0);
    EXPECT_EQ(e->CharIndexAt(500), 13);
    EXPECT_TRUE(e->OnLButtonDblClk(0, 27, 5));
    ExpectSelection(e, "one two three", 4, 8, "the second word and its blank");
    EXPECT_EQ(e->GetCaret(), 8);

    // With Shift the selection grows from its anchor to the clicked word.
    e->Select(1, 1);
    EXPECT_TRUE(e->OnLButtonDblClk(4, 47, 5)); // in "three"
    ExpectSelection(e, "one two three", 1, 13, "extended to the end of the last word");
}

TEST_F(TextEntry, CharactersMustFitTheCountTheWidthAndTheFont)
{
    struct Case {
        const char* what;
        const char* text;
        int width, maxChars;
        unsigned ch;
        const char* expected;
    } cases[] = {
        {"room left", "abc", 100, 5, 'd', "abcd"},
        {"the count is full", "abcde", 100, 5, 'f', "abcde"},
        {"as wide as the field", "abc", 20, 10, 'd', "abc"}, // 4 x 5 = 20 is not below 20
        {"a code the font has no glyph for", "abc", 100, 10, 0xE9, "abc"},
        {"the highest code", "abc", 100, 10, 0xFF, "abc"},
        {"a control code", "abc", 100, 10, 8, "abc"},
        {"no character of the code page", "abc", 100, 10, 0x141, "abc"},
    };
    for (const Case& c : cases) {
        auto* e = Make(c.text, 3, c.width, c.maxChars);
        e->OnChar(c.ch, 1, 0);
        EXPECT_EQ(Text(e), c.expected) << c.what;
    }
    // A selection makes room: its characters are replaced.
    auto* full = Make("abcde", 5, 100, 5);
    full->Select(3, 5);
    EXPECT_TRUE(full->CanInsert("xy"));
    EXPECT_FALSE(full->CanInsert("xyz"));
}

TEST_F(TextEntry, PasteKeepsTheFontsGlyphsAndPastesNothingThatDoesNotFit)
{
    auto* e = Make("ab", 1, 100, 8);
    // On the clipboard as UTF-8: the platform hands it over in Windows-1252.
    ASSERT_TRUE(pf::SetClipboardText("x\xE9y\tz\n"));
    e->OnChar(kCtrlV, 1, 0);
    ExpectSelection(e, "axyzb", 4, 4, "the glyphs the font lacks are left out");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "ab", 1, 1, "the paste is one step");

    ASSERT_TRUE(pf::SetClipboardText("1234567"));
    e->OnChar(kCtrlV, 1, 0);
    ExpectSelection(e, "ab", 1, 1, "seven more do not fit eight");

    // Shift+Insert pastes over the selection.
    e->Select(0, 2);
    ASSERT_TRUE(pf::SetClipboardText("QRS"));
    Key(e, pf::VK_INSERT, true);
    ExpectSelection(e, "QRS", 3, 3, "pasted over");
}

TEST_F(TextEntry, CopyAndCutGoThroughTheClipboardInWindows1252)
{
    auto* e = Make("caf\xE9 au lait", 0);
    e->Select(0, 4);
    e->OnChar(kCtrlC, 1, 0);
    EXPECT_EQ(pf::headless::ClipboardText(), "caf\xC3\xA9");
    CQGString back;
    ASSERT_TRUE(engine->GetClipboardText(back));
    EXPECT_EQ(std::string(back.c_str()), "caf\xE9");

    e->Select(4, 8);
    e->OnChar(kCtrlX, 1, 0);
    ExpectSelection(e, "caf\xE9lait", 4, 4, "cut");
    EXPECT_EQ(pf::headless::ClipboardText(), " au ");
    e->OnChar(kCtrlZ, 1, 0);
    ExpectSelection(e, "caf\xE9 au lait", 4, 8, "the cut comes back");

    // Without a selection nothing is copied or cut.
    e->Select(8, 8);
    EXPECT_FALSE(e->Copy());
    e->OnChar(kCtrlX, 1, 0);
    EXPECT_EQ(pf::headless::ClipboardText(), " au ");

    // Shift+Delete cuts a selection; without one it deletes the character before the caret.
    e->Select(0, 3);
    Key(e, pf::VK_DELETE, true);
    ExpectSelection(e, "\xE9 au lait", 0, 0, "Shift+Delete cut");
    EXPECT_EQ(pf::headless::ClipboardText(), "caf");
    e->Select(2, 2);
    Key(e, pf::VK_DELETE, true);
    ExpectSelection(e, "\xE9\x61u lait", 1, 1, "Shift+Delete without a selection");
}

TEST_F(TextEntry, ReturnReachesTheScreenAndUnfocusedEntriesIgnoreKeys)
{
    auto* e = Make("name", 4);
    e->OnChar(kReturn, 1, 0);
    EXPECT_EQ(screen.enters, 1);
    EXPECT_EQ(Text(e), "name");

    auto* other = Make("x", 1, 100, 20, false);
    EXPECT_TRUE(e->HasFocus());
    Type(other, "yz");
    Key(other, pf::VK_BACK);
    EXPECT_EQ(Text(other), "x");

    // A press on the unfocused entry gives it the focus.
    other->OnLButtonDown(0, 3, 3);
    EXPECT_TRUE(other->HasFocus());
    EXPECT_FALSE(e->HasFocus());
}

TEST_F(TextEntry, TheCaretBlinksOnlyWhileFocused)
{
    // The engine's frame period of 60 ms: the caret changes every 500 / 60 = 8 frames.
    ASSERT_EQ(engine->GetFramePeriod(), 60);
    auto* e = Make("a", 1);
    bool shown = Fills(e).size() == 1;
    EXPECT_TRUE(shown) << "the focus shows the caret";
    for (int frame = 1; frame <= 16; ++frame) {
        bool flipped = e->OnUpdate();
        EXPECT_EQ(flipped, frame % 8 == 0) << frame;
        if (flipped)
            shown = !shown;
        EXPECT_EQ(Fills(e).size(), shown ? 1u : 0u) << frame;
    }
    e->TakeFocus();
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_FALSE(e->OnUpdate());
}

TEST_F(TextEntry, TheSelectionIsFilledOnlyWhereItsCharactersAreDrawn)
{
    // Four characters fit a 20-pixel field.
    auto* e = Make("abcdefghijkl", 3, 20);
    e->Select(0, 3);
    WaitForTheCaretToHide(e);
    std::vector<QGRect> fills = Fills(e);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (QGRect{-1, 0, 15, 12})) << "x1 - 1 to x2";

    // Moving right past the view scrolls it five characters beyond the caret, so the view
    // starts after the caret and the selection lies wholly to its left.
    Key(e, pf::VK_RIGHT, true);
    Key(e, pf::VK_RIGHT, true);
    WaitForTheCaretToHide(e);
    EXPECT_TRUE(Fills(e).empty()) << "nothing of the selection is in view";
    EXPECT_EQ(e->CharIndexAt(0), 6) << "the view starts at the sixth character";

    // A selection reaching into the view is filled from the view's left edge.
    e->Select(2, 8);
    fills = Fills(e);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (QGRect{-1, 0, 10, 12}));
    EXPECT_EQ(e->CharIndexAt(0), 6) << "the view has not moved";
}
