#pragma once
// A one-line text entry: a blinking caret, a selection made with the mouse, Shift and the
// arrows or a double click, Ctrl word jumps, the clipboard, one undo step that a second undo
// takes back, and limits on the number of characters and on the width of the text.
// Positions are character indexes into the text (0 = before the first character); the text is
// Windows-1252. The screen's focus ring decides which entry has the focus.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"

class CQGImageText;

class CQGTextEntryLayer : public CQGLayer {
public:
    // What the open undo step records; a caret move closes it, so the next edit opens a new one.
    enum UndoType : int32_t {
        UNDO_NONE = -1, // after an undo
        UNDO_CLOSED = 0,
        UNDO_DELETING = 1,
        UNDO_TYPING = 2,
        UNDO_PASTING = 3,
    };
    // What a deleting step removes.
    enum DeleteKind : int32_t { DELETE_BACK = -1, DELETE_SELECTION = 0, DELETE_FORWARD = 1 };

    // An entry without size or font: it takes no typing. The screen's ring works with it.
    CQGTextEntryLayer() = default;
    CQGTextEntryLayer(int width, int height, int maxChars, bool underline);

    // Gets the focus: caret at the end, the whole text selected (nothing when empty), then
    // the text-changed handling.
    void GiveFocus();
    void TakeFocus() { m_hasFocus = false; }
    // For subclasses: the text after every change, caret move and selection change.
    virtual void OnTextChanged(const char* /*text*/) {}
    // Shows the caret, redraws, tells the subclass and sends NOTIFY_TEXT_CHANGED (arguments 0
    // and the text's characters) upward.
    void NotifyTextChanged();
    CQGString GetText() const { return m_text; }

    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnDragEnd(unsigned flags, int x, int y) override;
    void OnDrag(unsigned flags, int x, int y) override;
    // Always false: other layers see the key too.
    bool OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnChar(unsigned ch, unsigned repeat, unsigned keyFlags) override;
    // The caret's blink; true when it changed phase.
    bool OnUpdate() override;

    // The position under layer x.
    int CharIndexAt(int x);
    // Word characters are the code page's letters and digits.
    int PrevWordStart(int p) const;
    int NextWordStart(int p) const;
    // Whether s may replace the selection: the character limit, then the width.
    bool CanInsert(const char* s);
    // The selected characters to the clipboard; false without a selection.
    bool Copy();
    void Cut();
    // The clipboard's text, reduced to the font's glyphs, replaces the selection when it fits.
    void Paste();
    bool DeleteSelection();
    // Opens a new step when the type differs from the open one, then counts what the edit
    // removes and inserts. detail: a DeleteKind for deleting, the inserted length otherwise.
    void RecordUndo(int type, int detail);
    // Swaps the text with the undo text; a second undo takes the first back.
    void Undo();

    bool HasSelection() const { return m_anchor >= 0 && m_anchor != m_caret; }
    int SelectionLow() const { return HasSelection() && m_anchor < m_caret ? m_anchor : m_caret; }
    int SelectionHigh() const { return HasSelection() && m_anchor > m_caret ? m_anchor : m_caret; }

    bool HasFocus() const { return m_hasFocus; }
    int GetCaret() const { return m_caret; }
    // The selection's ends as readers see them (both the caret without a selection).
    int GetSelectionStart() const { return m_selectionStart; }
    int GetSelectionEnd() const { return m_selectionEnd; }
    // No text, caret at the start, no selection, scrolled to the start; nothing is sent.
    void Clear();
    // The text replaced, caret at its end, no selection; nothing is sent.
    void SetText(const char* text);
    // Selects from..to (clamped to the text) with the caret at to; nothing is sent.
    void Select(int from, int to);
    // How the text is written: font (not owned), baseline offset, alpha while disabled.
    void SetTextLook(CQGImageText* font, int textY, int disabledAlpha);
    void SetSelectionColours(uint32_t selection, uint32_t caret);
    // A bevelled frame of three outlines (outer, middle, inner) around the entry.
    void SetFrameColours(uint32_t outer, uint32_t middle, uint32_t inner);

private:
    void SyncSelection();
    void DeleteSelectionStep();
    // Backspace without a selection; false at the start.
    bool DeleteBack();
    // The width of the characters from..to (from <= to) as the font measures them.
    int WidthBetween(int from, int to);
    void ScrollToCaret();
    void MarkDirty();

    CQGString m_text;
    bool m_hasFocus = false;
    int m_caret = 0;
    // The selection's ends as readers see them (both the caret without a selection); they
    // follow the anchor and the caret after every operation.
    int m_selectionStart = 0;
    int m_selectionEnd = 0;

    int m_textY = 0;
    int m_disabledAlpha = 255;
    bool m_frame = false;
    QGRect m_frameRect{};
    uint32_t m_selectionColour = 0xFF0033;
    uint32_t m_caretColour = 0xFFFFFF;
    uint32_t m_frameColours[3] = {}; // outer, middle, inner
    int m_width = 0;
    int m_height = 0;
    int m_maxChars = 0;
    CQGImageText* m_font = nullptr; // not owned
    bool m_underline = false;
    int m_blinkFrames = 1;
    int m_blinkCounter = 1;
    bool m_caretShown = false;
    CQGString m_undoText;
    // The other end of the selection; -1 for none.
    int m_anchor = -1;
    int m_firstVisible = 0;
    int m_undoType = UNDO_NONE;
    int m_undoPosition = 0;
    int m_inserted = 0;
    int m_deleted = 0;
};
