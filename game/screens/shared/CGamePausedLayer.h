#pragma once
// The darkening of a scene while the in-game menu, a dialog or the pause screen covers it: black
// over the whole screen whose alpha grows linearly from 0 to a target over a duration, and then
// stays until the scene hides the layer. Its clock runs on while the scene is disabled under a
// dialog, so the darkening goes on there.
#include <cstdint>

#include "engine/layers/CQGLayer.h"

class CGamePausedLayer : public CQGLayer {
public:
    // Shows the layer, darkening from alpha 0 to the target over the duration; a duration of 0
    // (or less) is the target at once.
    void StartDim(int targetAlpha, int durationMs);
    void Hide() { SetVisible(false); }

    // The black's alpha at the layer's clock time now.
    int GetAlpha() const { return m_targetAlpha - m_remaining; }
    // What remains of the darkening at an elapsed time since its start: the target at 0, falling
    // linearly to 0 at the duration; never below 0 nor above the target.
    static int Remaining(int targetAlpha, int durationMs, int elapsedMs);

    // Joins the per-frame updates once and keeps its clock while disabled.
    void OnActivate() override;
    bool OnUpdate() override;
    void Draw() override;

    int m_targetAlpha = 0;
    int m_durationMs = 0;
    int m_start = 0;
    int m_remaining = 0;
};
