#pragma once
// A one-line text entry. This part holds what the screen's focus ring works with: the focus
// flag, the caret and selection, and the text-changed notification.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CQGTextEntryLayer : public CQGLayer {
public:
    // Gets the focus: caret at the end, the whole text selected (nothing when empty), then
    // the text-changed handling.
    void GiveFocus()
    {
        m_hasFocus = true;
        m_caret = m_text.GetLength();
        m_selectionStart = 0;
        m_selectionEnd = m_caret;
        OnTextChanged();
    }
    void TakeFocus() { m_hasFocus = false; }
    // The entry reports its text upward.
    virtual void OnTextChanged() { SendNotify(NOTIFY_TEXT_CHANGED, 0, reinterpret_cast<intptr_t>(m_text.c_str())); }

    CQGString m_text;
    bool m_hasFocus = false;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};
