#pragma once
// The inventory bar's place on the screen: it slides up from below the bottom edge to where its
// file puts it and back down, in 800 ms. A countdown keeps it up for a while after a flight or
// a return, and a hint zoom pins it up until the next press. Whether it may hide at all is the
// bar's to say (its lock, the pointer, the hand); the slide only moves it.
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"

class CQGLayer;

// The id of the invisible effect whose y drives the slide.
inline constexpr int kInventorySlideId = 310;

class CInventorySlide {
public:
    // The top of the bar hidden below the screen.
    static constexpr int kHiddenTop = 768;

    explicit CInventorySlide(CQGLayer& bar);

    // Where the bar stands when shown: its place in its file.
    void SetShownTop(int top) { m_shownTop = top; }
    // Makes the slide's effect in the bar and puts the bar up (shown) or below the screen.
    void Create(bool shown);

    // Slides up from hidden or from a slide down.
    void Show();
    // Slides down from shown or from a slide up.
    void SlideAway();
    // One frame: the bar follows the slide; true when it moved.
    bool Update();

    // The countdown during which the bar stays, in ms.
    void HoldFor(int ms) { m_autoHideMs = ms; }
    bool IsHolding() const { return m_autoHideMs > 0; }
    // Runs the countdown by the frame's ms; true on the frame it runs out.
    bool CountDown(int elapsedMs);

    void Pin() { m_pinned = true; }
    void Unpin() { m_pinned = false; }
    bool IsPinned() const { return m_pinned; }

    // The bar's top on the screen now, and where it is when shown.
    int GetCurrentTop() const { return m_currentTop; }
    int GetShownTop() const { return m_shownTop; }
    bool IsSlidingIn() const { return m_slidingIn; }
    bool IsSlidingOut() const { return m_slidingOut; }
    bool IsSliding() const { return m_slidingIn || m_slidingOut; }

private:
    void Slide(int from, int to);

    CQGLayer& m_bar;
    CQGAnimationEffect* m_effect = nullptr; // in the bar's processors
    int m_shownTop = 0;
    int m_currentTop = kHiddenTop;
    bool m_slidingIn = false;
    bool m_slidingOut = false;
    int m_autoHideMs = 0;
    bool m_pinned = false;
    // The poses of the slide, filled in before each one; the effect plays a copy.
    std::vector<CQGKeyframe> m_table = std::vector<CQGKeyframe>(2);
};
