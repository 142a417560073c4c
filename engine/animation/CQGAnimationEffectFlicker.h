#pragma once
// A keyframe effect that plays three keyframes of its own and draws new random values into
// them after every pass: alpha between a lower and an upper range (a flame), rotation between
// two ranges (a swaying object), or visibility on and off at random intervals (a blinking
// sign). Keyframe 0 is reached only at the start; every later pass runs keyframes 1 and 2.
#include "engine/animation/CQGAnimationEffect.h"

class CQGAnimationEffectFlicker : public CQGAnimationEffect {
public:
    CQGAnimationEffectFlicker();

    // Each setter stores its values and restarts the effect on its own keyframes.
    void SetAlphaFlicker(int lowerStart, int lowerEnd, int upperStart, int upperEnd, int intervalStart,
                         int intervalEnd);
    // Degrees; the eases go to keyframes 1 and 2.
    void SetRotateFlicker(int intervalStart, int intervalEnd, float lowerStart, float lowerEnd, float upperStart,
                          float upperEnd, int easeIn, int easeOut);
    void SetToggleVisible(int intervalStart, int intervalEnd);

    // A value in [0, x) in steps of 0.01; 0 when x is below one step.
    static float RandomHundredths(float x);

    void OnKeyframe(int index, bool isLast) override;

    // Which of the three the setters turned on.
    bool FlickersAlpha() const { return m_alphaSpan != 0; }
    bool TogglesVisible() const { return m_toggleVisible; }

private:
    int m_alphaLower[2] = {0, 0};
    int m_alphaUpper[2] = {0, 0};
    int m_alphaSpan = 0;
    int m_interval[2] = {0, 0};
    float m_rotateLower[2] = {0, 0};
    float m_rotateUpper[2] = {0, 0};
    float m_rotateSpan = 0;
    bool m_swingUpNext = false;
    bool m_toggleVisible = false;
    CQGKeyframe m_flickerKeys[3];

    void RestartOnOwnKeyframes();
    // The effect's table becomes a copy of the three keyframes as they now stand.
    void PlayFlickerKeys();
    int RandomInterval() const;
};
