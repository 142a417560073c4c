#pragma once
// The journal button of an adventure scene's button bar. When a journal entry flies into the
// journal the button lights up: for a while it draws its hover look although the pointer is
// elsewhere. Everything else is the push button's.
#include "engine/layers/CQGButtonLayer.h"

class CJournalButton : public CQGButtonLayer {
public:
    CJournalButton(int imageId, int frameCount, int stripDirection);

    void OnActivate() override;
    bool OnUpdate() override;
    void DrawNormal() override;

    // The hover look for ms milliseconds of the layer's clock from now (0 ends it).
    void Highlight(int ms);
    bool IsHighlighted() const { return m_highlightCountdown > 0; }

    int m_highlightCountdown = 0;
};
