/*
 * Edits one line of text by mouse, keys and characters, with a selection, the clipboard and a
 * one-step undo. The handlers all work on m_text, m_caret and m_anchor, where an anchor of -1
 * means no selection. An insertion is tested with CanInsert, recorded with RecordUndo while the
 * old text and selection still stand, then applied and announced through NotifyTextChanged. Draw
 * brings the caret into view before it paints, so the handlers don't scroll.
 */
#include "engine/layers/CQGTextEntryLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "platform/Codepage1252.h"
#include "platform/Input.h"
#include "platform/Messages.h"

namespace {

namespace pf = qg::platform;

constexpr unsigned kMouseShift = 4;
// How many characters beyond the caret the view tries to show when it scrolls, so that it doesn't
// scroll again at the next step.
constexpr int kScrollStep = 5;

// GetKeyState sets the high bit while the key is down, which makes the result negative.
bool KeyHeld(int vk) { return pf::GetKeyState(vk) < 0; }

// The cast keeps characters above 127 from turning into negative codes.
bool IsWordChar(char c) { return pf::IsAlphaNumeric1252(static_cast<unsigned char>(c)); }

} // namespace

CQGTextEntryLayer::CQGTextEntryLayer(int width, int height, int maxChars, bool underline)
    : m_frameRect{-4, -2, width + 4, height + 4}, m_width(width), m_height(height), m_maxChars(maxChars),
      m_underline(underline)
{
}

void CQGTextEntryLayer::GiveFocus()
{
    m_hasFocus = true;
    m_caret = m_text.GetLength();
    // Taking the focus selects the whole text; an empty text has nothing to select and gets no
    // anchor.
    m_anchor = m_caret > 0 ? 0 : -1;
    SyncSelection();
    NotifyTextChanged();
}

void CQGTextEntryLayer::MarkDirty() { g_needsRedraw = true; }

void CQGTextEntryLayer::SyncSelection()
{
    int length = m_text.GetLength();
    m_caret = std::clamp(m_caret, 0, length);
    // The limits come before the comparison: with the caret at 12 and the anchor at 8, a text cut
    // to 5 characters puts both at 5, which then counts as no selection.
    if (m_anchor > length)
        m_anchor = length;
    if (m_anchor == m_caret)
        m_anchor = -1;
    m_selectionStart = SelectionLow();
    m_selectionEnd = SelectionHigh();
}

// Also called for changes of the caret or selection alone, so a receiver can't take it as proof
// that the text differs. The pointer in the event is m_text's own and has to be copied to be kept.
void CQGTextEntryLayer::NotifyTextChanged()
{
    SyncSelection();
    m_caretShown = true;
    MarkDirty();
    OnTextChanged(m_text.c_str());
    SendNotify(NOTIFY_TEXT_CHANGED, 0, reinterpret_cast<intptr_t>(m_text.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Life

void CQGTextEntryLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddCharLayer(this);
    GetHost()->AddKeyDownLayer(this);
    RegisterForUpdates();
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddHoverLayer(this);
}

void CQGTextEntryLayer::OnCreate()
{
    // The fallback of 1 avoids a division by zero. A period of 40 gives 500 / 40 = 12 frames
    // between blinks.
    int period = GetHost() && GetHost()->GetFramePeriod() > 0 ? GetHost()->GetFramePeriod() : 1;
    // A frame period above half a second still blinks, once per frame.
    m_blinkFrames = m_blinkCounter = std::max(1, 500 / period);
    SetCursorKind(CURSOR_TEXT);
    if (GetHost()) {
        if (GetHost()->GetHoveredLayer() == this)
            GetHost()->SetCursor(CURSOR_TEXT);
        GetHost()->SetCursorLock(false);
    }
    SetAcceptsDoubleClicks(true);
}

// Returns true only on a frame where the caret turns on or off; without the focus the counter
// stands still.
bool CQGTextEntryLayer::OnUpdate()
{
    if (!m_hasFocus || !IsVisibleAndEnabled())
        return false;
    if (--m_blinkCounter > 0)
        return false;
    m_blinkCounter = m_blinkFrames;
    m_caretShown = !m_caretShown;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Positions and words

int CQGTextEntryLayer::CharIndexAt(int x)
{
    int length = m_text.GetLength();
    int first = std::clamp(m_firstVisible, 0, length);
    // Left of the field, the character before the first visible one is returned, so a drag past
    // the edge moves the caret out of view and the next Draw scrolls to it.
    if (x < 0)
        return std::max(0, first - 1);
    if (!m_font)
        return length;
    int count = 0;
    const int* advances = m_font->GetCharAdvances(m_text.c_str() + first, count);
    if (!advances)
        return length;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        // The middle of a character decides the side: with advances of 8 and 6, x = 3 gives index
        // 0, while x = 4 fails 4 > 4 and gives index 1.
        if (left + advances[i] / 2 > x)
            return first + i;
        left += advances[i];
    }
    return length;
}

// Skips the rest of the current word, then the separators after it: in "ab, cd", 1 leads to 4.
// With no further word the result is the end of the text.
int CQGTextEntryLayer::NextWordStart(int p) const
{
    int length = m_text.GetLength();
    if (p >= length)
        return p;
    p = std::max(p, 0);
    while (p < length && IsWordChar(m_text[p]))
        ++p;
    while (p < length && !IsWordChar(m_text[p]))
        ++p;
    return p;
}

// Skips separators to the left first, then the word before them: in "ab, cd", 5 leads to 4, and 4
// leads to 0.
int CQGTextEntryLayer::PrevWordStart(int p) const
{
    int i = std::min(p, m_text.GetLength()) - 1;
    while (i >= 0 && !IsWordChar(m_text[i]))
        --i;
    while (i >= 0 && IsWordChar(m_text[i]))
        --i;
    return i + 1;
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool CQGTextEntryLayer::OnLButtonDown(unsigned flags, int x, int /*y*/)
{
    if ((flags & kMouseShift) == 0)
        m_anchor = -1;
    else if (!HasSelection())
        m_anchor = m_caret;
    m_caret = CharIndexAt(x);
    SyncSelection();
    if (!m_hasFocus && GetScreen())
        GetScreen()->SetFocus(this);
    StartDrag(2, 0, 0, 0, 0);
    return true;
}

void CQGTextEntryLayer::OnDrag(unsigned /*flags*/, int x, int /*y*/)
{
    // Dragging back to the starting point makes SyncSelection drop the anchor, so each move
    // without a selection sets it again before the caret changes.
    if (!HasSelection())
        m_anchor = m_caret;
    int caret = CharIndexAt(x);
    if (caret != m_caret) {
        m_caret = caret;
        MarkDirty();
    }
    SyncSelection();
}

void CQGTextEntryLayer::OnDragEnd(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    m_caretShown = true;
    MarkDirty();
}

bool CQGTextEntryLayer::OnLButtonDblClk(unsigned flags, int x, int /*y*/)
{
    int p = CharIndexAt(x);
    int start = PrevWordStart(p);
    int end = NextWordStart(p);
    if ((flags & kMouseShift) == 0) {
        // The selection runs to the start of the next word, so a double click at 1 in "ab, cd"
        // selects "ab, " with its separators.
        m_anchor = start;
        m_caret = end;
    } else {
        if (!HasSelection())
            m_anchor = m_caret;
        // Extends away from the anchor: a word that starts left of it puts the caret at the word's
        // start, any other at its end.
        m_caret = start < m_anchor ? start : end;
    }
    NotifyTextChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Keys and characters

bool CQGTextEntryLayer::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned /*keyFlags*/)
{
    if (!m_hasFocus)
        return false;
    const bool shift = KeyHeld(pf::VK_SHIFT);
    const bool ctrl = KeyHeld(pf::VK_CONTROL);
    const int length = m_text.GetLength();
    bool changed = false;

    if (key == pf::VK_LEFT || key == pf::VK_RIGHT || key == pf::VK_HOME || key == pf::VK_END) {
        // Shift starts a selection at the caret before it moves. Without Shift the selection is
        // dropped, which counts as a change even if the caret can't move.
        if (shift && !HasSelection()) {
            m_anchor = m_caret;
        } else if (!shift && HasSelection()) {
            m_anchor = -1;
            changed = true;
        }
    }

    switch (key) {
    case pf::VK_HOME:
        m_caret = 0;
        // Moving the caret closes the undo step, so the next edit takes a new snapshot instead of
        // joining the last one.
        m_undoType = UNDO_CLOSED;
        changed = true;
        break;
    case pf::VK_END:
        m_caret = length;
        m_undoType = UNDO_CLOSED;
        changed = true;
        break;
    case pf::VK_LEFT:
        if (m_caret > 0) {
            m_caret = ctrl ? PrevWordStart(m_caret) : m_caret - 1;
            m_undoType = UNDO_CLOSED;
            changed = true;
        }
        break;
    case pf::VK_RIGHT:
        if (m_caret < length) {
            m_caret = ctrl ? NextWordStart(m_caret) : m_caret + 1;
            m_undoType = UNDO_CLOSED;
            changed = true;
        }
        break;
    case pf::VK_DELETE:
        if (shift) {
            // Shift+Delete cuts a selection, else it deletes as Backspace does.
            if (HasSelection()) {
                Cut();
                // Cut and Paste send their own notification, so leaving here avoids a second one.
                return false;
            }
            changed = DeleteBack();
        } else if (HasSelection()) {
            DeleteSelectionStep();
            changed = true;
        } else if (m_caret < length) {
            RecordUndo(UNDO_DELETING, DELETE_FORWARD);
            m_text.Erase(m_caret, 1);
            changed = true;
        }
        break;
    case pf::VK_BACK:
        if (HasSelection()) {
            DeleteSelectionStep();
            changed = true;
        } else {
            changed = DeleteBack();
        }
        break;
    case pf::VK_INSERT:
        if (ctrl) {
            Copy();
        } else if (shift) {
            Paste();
            return false;
        }
        break;
    default:
        break;
    }

    if (m_anchor == m_caret)
        m_anchor = -1;
    if (changed)
        NotifyTextChanged();
    else
        SyncSelection();
    // False on every path, whether or not the key was used.
    return false;
}

void CQGTextEntryLayer::OnChar(unsigned ch, unsigned /*repeat*/, unsigned /*keyFlags*/)
{
    if (!m_hasFocus)
        return;
    // Ctrl with a letter arrives as the letter's place in the alphabet: 3 is C, 22 is V, 24 is X
    // and 26 is Z. 13 is Enter.
    switch (ch) {
    case 3:
        Copy();
        return;
    case 13:
        if (GetScreen())
            GetScreen()->OnEnterKey();
        return;
    case 22:
        Paste();
        return;
    case 24:
        Cut();
        return;
    case 26:
        Undo();
        NotifyTextChanged();
        return;
    default:
        break;
    }
    // Character messages carry bytes; anything wider is no character of the code page.
    if (ch > 255 || !m_font || !m_font->HasGlyph(static_cast<int>(ch)))
        return;
    const char one[2] = {static_cast<char>(ch), 0};
    if (!CanInsert(one))
        return;
    // Has to come before DeleteSelection, as it copies the text and measures the selection that is
    // about to go.
    RecordUndo(UNDO_TYPING, 1);
    DeleteSelection();
    m_text.InsertChar(m_caret, one[0]);
    ++m_caret;
    NotifyTextChanged();
}

// ---------------------------------------------------------------------------------------------
// Editing

bool CQGTextEntryLayer::CanInsert(const char* s)
{
    if (!s)
        return false;
    const int added = static_cast<int>(std::strlen(s));
    const int lo = SelectionLow();
    const int hi = SelectionHigh();
    // The selection is replaced, so its length is given back: with a limit of 10, a full text and
    // 3 characters selected, 3 more fit and 4 don't.
    if (m_text.GetLength() + added - (hi - lo) > m_maxChars)
        return false;
    if (!m_font)
        return true;
    std::string joined(m_text.c_str(), static_cast<size_t>(lo));
    joined += s;
    joined += m_text.c_str() + hi;
    // The joined text has to be narrower than the field; an equal width is refused.
    return m_font->MeasureWidth(joined.c_str()) < m_width;
}

// Neither records an undo step nor notifies; the callers do both around it.
bool CQGTextEntryLayer::DeleteSelection()
{
    if (!HasSelection())
        return false;
    const int lo = SelectionLow();
    m_text.Erase(lo, SelectionHigh() - lo);
    m_caret = lo;
    m_anchor = -1;
    SyncSelection();
    return true;
}

bool CQGTextEntryLayer::DeleteBack()
{
    if (m_caret <= 0)
        return false;
    RecordUndo(UNDO_DELETING, DELETE_BACK);
    m_text.Erase(m_caret - 1, 1);
    --m_caret;
    return true;
}

void CQGTextEntryLayer::DeleteSelectionStep()
{
    RecordUndo(UNDO_DELETING, DELETE_SELECTION);
    DeleteSelection();
}

bool CQGTextEntryLayer::Copy()
{
    if (!HasSelection() || !GetHost())
        return false;
    const int lo = SelectionLow();
    CQGString selected = m_text.Substring(lo, SelectionHigh() - lo);
    return GetHost()->SetClipboardText(selected.c_str());
}

void CQGTextEntryLayer::Cut()
{
    // Nothing is deleted unless the clipboard took the text.
    if (!Copy())
        return;
    DeleteSelectionStep();
    NotifyTextChanged();
}

void CQGTextEntryLayer::Paste()
{
    CQGString pasted;
    if (!GetHost() || !m_font || !GetHost()->GetClipboardText(pasted))
        return;
    // Filtered before the test, so characters without a glyph count towards neither the length nor
    // the width.
    m_font->FilterToGlyphs(pasted);
    if (!CanInsert(pasted.c_str()))
        return;
    RecordUndo(UNDO_PASTING, pasted.GetLength());
    DeleteSelection();
    m_text.InsertText(m_caret, pasted.c_str());
    m_caret += pasted.GetLength();
    NotifyTextChanged();
}

void CQGTextEntryLayer::RecordUndo(int type, int detail)
{
    const int selected = SelectionHigh() - SelectionLow();
    // Edits of one type in a row share the snapshot taken before the first. Two Backspaces at the
    // end of "hello" keep "hello", move m_undoPosition from 5 to 3 and count 2 deleted.
    if (m_undoType != type) {
        m_undoText = m_text;
        m_undoType = type;
        // This is the lower end of a selection, whichever way it was made, or the caret when there
        // is none.
        m_undoPosition = HasSelection() && m_anchor < m_caret ? m_anchor : m_caret;
        m_inserted = 0;
        m_deleted = 0;
    }
    switch (type) {
    case UNDO_DELETING:
        if (detail == DELETE_BACK) {
            --m_undoPosition;
            ++m_deleted;
        } else if (detail == DELETE_FORWARD) {
            ++m_deleted;
        } else {
            m_deleted += selected;
        }
        break;
    case UNDO_TYPING:
    case UNDO_PASTING:
        m_deleted += selected;
        m_inserted += detail;
        break;
    default:
        break;
    }
}

void CQGTextEntryLayer::Undo()
{
    // The swap keeps the current text, and swapping the counts below turns the step round, so a
    // second Undo restores what the first took away.
    std::swap(m_text, m_undoText);
    const int length = m_text.GetLength();
    // Text that comes back is selected: after two Backspaces on "hello", the position 3 and count
    // 2 put the anchor at 3 and the caret at 5.
    if (m_deleted > 0) {
        m_caret = m_undoPosition + m_deleted;
        m_anchor = m_undoPosition;
    } else {
        m_caret = m_undoPosition;
        m_anchor = -1;
    }
    // A step older than the text it is applied to still leaves the positions inside it.
    m_caret = std::clamp(m_caret, 0, length);
    if (m_anchor >= 0)
        m_anchor = std::clamp(m_anchor, 0, length);
    std::swap(m_inserted, m_deleted);
    // Makes the next edit take a new snapshot, even if it is of the same type as the undone one.
    m_undoType = UNDO_NONE;
    SyncSelection();
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CQGTextEntryLayer::WidthBetween(int from, int to)
{
    if (!m_font || to <= from)
        return 0;
    std::string part(m_text.c_str() + from, static_cast<size_t>(to - from));
    return m_font->MeasureWidth(part.c_str());
}

void CQGTextEntryLayer::ScrollToCaret()
{
    const int length = m_text.GetLength();
    m_firstVisible = std::clamp(m_firstVisible, 0, length);
    if (m_caret < m_firstVisible)
        m_firstVisible = std::max(0, m_caret - kScrollStep);
    // Uses m_font without a test, so the caller has to make sure there is one, as Draw does.
    const int last = m_firstVisible + m_font->CountFittingChars(m_text.c_str() + m_firstVisible, m_width);
    if (m_caret > last) {
        const int end = std::min(m_caret + kScrollStep, length);
        // Reversing the text lets CountFittingChars count backwards from the end. With 40
        // characters, the caret at 30 and 10 that fit, end is 35 and the view starts at 25.
        std::string reversed(m_text.c_str(), static_cast<size_t>(end));
        std::reverse(reversed.begin(), reversed.end());
        const int back = m_font->CountFittingChars(reversed.c_str(), m_width);
        m_firstVisible = end - back;
    }
}

void CQGTextEntryLayer::Draw()
{
    if (m_underline)
        FillRect(QGRect{0, m_height - 1, m_width, m_height}, 0xFFFFFF);
    if (m_frame) {
        QGRect r = m_frameRect;
        for (uint32_t colour : m_frameColours) {
            DrawRectOutline(r, colour);
            // Each outline keeps the size of the last and is shifted one pixel up and left.
            r = QGRect{r.left - 1, r.top - 1, r.right - 1, r.bottom - 1};
        }
    }
    if (!m_font)
        return;
    // The positions have to be inside the text before ScrollToCaret and the clamps below use them
    // as indexes.
    SyncSelection();
    ScrollToCaret();
    const int first = m_firstVisible;
    const int last = first + m_font->CountFittingChars(m_text.c_str() + first, m_width);
    const bool enabled = IsEnabled() && IsParentEnabled();

    if (m_hasFocus && enabled) {
        if (HasSelection()) {
            // Only the part of the selection among the drawn characters is filled.
            const int lo = std::clamp(SelectionLow(), first, last);
            const int hi = std::clamp(SelectionHigh(), first, last);
            const int x1 = WidthBetween(first, lo);
            const int x2 = WidthBetween(first, hi);
            if (x1 != x2)
                FillRect(QGRect{x1 - 1, 0, x2, m_height}, m_selectionColour);
        }
        if (m_caretShown) {
            // Measured from the first visible character, as are the selection's edges, because the
            // text is drawn from there at x = 0.
            const int x = WidthBetween(first, m_caret);
            FillRect(QGRect{x - 1, 0, x, m_height}, m_caretColour);
        }
    }

    CQGLayerTextTarget target(this);
    m_font->DrawText(&target, 0, m_textY, ALIGN_LEFT, m_text.c_str() + first, m_width,
                     enabled ? 255 : m_disabledAlpha);
}

// Leaves the undo snapshot alone and neither notifies nor asks for a redraw; the same goes for
// SetText.
void CQGTextEntryLayer::Clear()
{
    m_text = CQGString();
    m_caret = 0;
    m_anchor = -1;
    m_firstVisible = 0;
    SyncSelection();
}

void CQGTextEntryLayer::SetText(const char* text)
{
    Clear();
    m_text = CQGString(text ? text : "");
    // CanInsert is not asked here, so the text may be wider than the field; the caret goes to its
    // end, and Draw scrolls there.
    m_caret = m_text.GetLength();
    SyncSelection();
}

void CQGTextEntryLayer::Select(int from, int to)
{
    const int length = m_text.GetLength();
    // The caret goes to the second position, so from may be the larger one; equal positions leave
    // no selection.
    m_anchor = std::clamp(from, 0, length);
    m_caret = std::clamp(to, 0, length);
    SyncSelection();
}

void CQGTextEntryLayer::SetTextLook(CQGImageText* font, int textY, int disabledAlpha)
{
    // Without a font, typing and pasting do nothing and Draw stops after the underline and frame.
    m_font = font;
    m_textY = textY;
    m_disabledAlpha = disabledAlpha;
}

void CQGTextEntryLayer::SetSelectionColours(uint32_t selection, uint32_t caret)
{
    m_selectionColour = selection;
    m_caretColour = caret;
}

void CQGTextEntryLayer::SetFrameColours(uint32_t outer, uint32_t middle, uint32_t inner)
{
    // Setting the colours is also what turns the frame on.
    m_frame = true;
    m_frameColours[0] = outer;
    m_frameColours[1] = middle;
    m_frameColours[2] = inner;
}
