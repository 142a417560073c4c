#pragma once
// A button whose checked flag flips on every click. Its strip holds 2 frames (unchecked,
// checked), 4 (each with its hover frame) or 6 (each with its hover and disabled frame); its
// label is plain text, left-aligned at the label point.
#include "engine/layers/CQGButtonLayer.h"

class CQGCheckBoxLayer : public CQGButtonLayer {
public:
    CQGCheckBoxLayer(int imageId, int frameCount, int stripDirection);

    void OnClick() override;
    void DrawNormal() override;
    void DrawHover() override;
    void DrawPressed() override;
    void DrawDisabled() override;

    // The frame a state shows: 0 normal, 1 hover or pressed, 2 disabled. Always a frame of the
    // strip, also for strips of 1, 3 or 5 frames.
    int StateFrame(int state) const;
    bool IsChecked() const { return m_checked; }
    // Shows the state without a click (no command).
    void SetChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};
