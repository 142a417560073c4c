#pragma once
// The name of the item under the pointer: a popup above the pointer, in the top layer, that
// opens a moment after the pointer comes onto an icon, waits at its keyframe 2 while the pointer
// stays on that icon, and plays out its remaining keyframes once the pointer leaves it.
#include "engine/base/QGGeometry.h"

class CHintTextAniEffect;
class CQGLayer;

class CInventoryDescription {
public:
    // The bar holds the popup's template and the clock; the top layer shows the popup.
    CInventoryDescription(CQGLayer& bar, CQGLayer& top);

    // Makes the popup from the bar's template.
    void Create();
    // The slot under the pointer (-1: none) from now on.
    void Hover(int slot);
    int GetHoveredSlot() const { return m_hoveredSlot; }
    // The popup may open now: a slot is hovered long enough and it is not up yet.
    bool IsDue() const;
    // Opens the popup with the text at the pointer's screen point.
    void Show(QGPoint pointer, const char* text);
    // Lets the popup play out and go.
    void Hide();
    // The popup goes at once and nothing is hovered: an item is taken.
    void Stop();
    // The popup, when up, follows the pointer at its screen point.
    void Follow(int x, int screenY);
    // The popup has reached its waiting keyframe for the slot.
    void Wait(int slot);

    bool IsShown() const { return m_shown; }
    CHintTextAniEffect* GetPopup() const { return m_popup; }

private:
    CQGLayer& m_bar;
    CQGLayer& m_top;
    CHintTextAniEffect* m_popup = nullptr; // in the top layer's processors
    int m_hoveredSlot = -1;
    int m_hoverStart = 0; // the bar's time when the hovered slot last changed to a slot
    bool m_shown = false;
};
