#pragma once
// A horizontal slider: a knob the player drags along one line, whose place gives a value from
// 0 to 100, reported on the press (phase 0), while dragging (1) and on the release (2). The
// slider's value is written only by its knob; an owner shows a value by placing the knob.
#include "engine/layers/CQGButtonLayer.h"

class CQGSliderLayer;

// The knob: a two-frame button that drags instead of clicking.
class CQGSliderKnobLayer : public CQGButtonLayer {
public:
    CQGSliderKnobLayer(CQGSliderLayer* slider, int imageId, int stripDirection, int largestX);

    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonUp(unsigned, int, int) override { return true; }
    void OnDrag(unsigned flags, int x, int y) override;
    void OnDragEnd(unsigned flags, int x, int y) override;

    // The knob's place as 0..100; 0 when there is no travel.
    int KnobValue() const;
    // Shows value (0..100) by placing the knob on its line; the slider holds it, and no
    // notification is sent.
    void PlaceAt(int value);
    int GetLeastX() const { return m_leastX; }

private:
    int m_leastX = 0;
    int m_largestX = 0;
    CQGSliderLayer* m_slider; // the parent

    void Report(int phase);
    void ShowCursor(int kind);
};

class CQGSliderLayer : public CQGLayer {
public:
    // travel: the largest knob x in the slider's pixels.
    CQGSliderLayer(int knobImageId, int travel, int knobStripDirection);

    // Creates the knob at (0, 0).
    void OnCreate() override;
    // Event NOTIFY_VALUE_CHANGED with the value and the phase.
    virtual void NotifyValueChanged(int value, int phase);
    int GetValue() const { return m_value; }
    // Null before OnCreate.
    CQGSliderKnobLayer* GetKnob() const { return m_knob; }
    // Shows the value through the knob (see CQGSliderKnobLayer::PlaceAt).
    void ShowValue(int value);

private:
    // Only the knob writes the value.
    friend class CQGSliderKnobLayer;
    int m_knobImageId = 0;
    int m_travel = 0;
    int m_value = 0;
    CQGSliderKnobLayer* m_knob = nullptr; // a child
    int m_knobStripDirection = 0;
};
