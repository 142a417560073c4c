#pragma once
// A vertical scroll bar over a list: an up and a down arrow button, a track and a thumb whose
// length shows the share in view (16 items of the count). The position is the first item in
// view, always within [0, max(0, count - 16)], and is reported every time it is applied, also
// when it did not change.
#include <cstdint>

#include "engine/layers/CQGButtonLayer.h"

class CQGScrollBarLayer;

// The thumb: a button without a strip, drawn as a bevelled box, dragged along the track.
class CQGScrollBarThumb : public CQGButtonLayer {
public:
    CQGScrollBarThumb(CQGScrollBarLayer* bar, uint32_t thumbColour, uint32_t darkColour, uint32_t lightColour);

    void Draw() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonUp(unsigned, int, int) override { return true; }
    void OnDrag(unsigned, int, int) override { Dragged(); }
    void OnDragEnd(unsigned, int, int) override { Dragged(); }
    int GetThumbLength() const { return m_thumbLength; }

private:
    // The bar lays the thumb on its track.
    friend class CQGScrollBarLayer;
    void Dragged();

    uint32_t m_thumbColour;
    uint32_t m_darkColour;
    uint32_t m_lightColour;
    int m_trackLeft = 0;
    int m_trackTop = 0;
    int m_trackBottom = 0;
    int m_trackWidth = 0;
    int m_thumbLength = 0;
    CQGScrollBarLayer* m_bar; // the parent
};

class CQGScrollBarLayer : public CQGLayer {
public:
    static constexpr int kPage = 16;

    // The arrows' image ids are also their layer ids, which their commands carry.
    CQGScrollBarLayer(const QGRect& barRect, int upImageId, int downImageId, int arrowStripDirection, int arrowOffset);

    void Draw() override;
    void OnActivate() override;
    // The arrows (disabled) and the thumb (hidden) until a range of a page or more.
    void OnCreate() override;
    bool OnCommand(int commandId) override;
    // A click in the track above or below the thumb pages up or down.
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    // Event NOTIFY_VALUE_CHANGED with the low 16 bits of the position.
    virtual void NotifyValueChanged();

    void SetRange(int count);
    void SetPosition(int position);
    // The highest position the count and page allow.
    int MaxPosition() const;
    // The thumb's top within the track for the current position.
    int ThumbOffset() const;
    // The colours of the thumb's box and of the track's border; set before OnCreate.
    void SetColours(uint32_t thumb, uint32_t dark, uint32_t light, uint32_t border);
    int GetPosition() const { return m_position; }
    int GetCount() const { return m_count; }
    int GetThumbLength() const { return m_thumbLength; }
    const QGRect& GetBarRect() const { return m_barRect; }
    const QGRect& GetTrackRect() const { return m_trackRect; }
    // The children; null before OnCreate.
    CQGScrollBarThumb* GetThumb() const { return m_thumb; }
    CQGButtonLayer* GetUpArrow() const { return m_upArrow; }
    CQGButtonLayer* GetDownArrow() const { return m_downArrow; }

private:
    // A dragged thumb sets the position.
    friend class CQGScrollBarThumb;
    int m_upImageId = 0;
    int m_downImageId = 0;
    CQGButtonLayer* m_upArrow = nullptr;   // a child
    CQGButtonLayer* m_downArrow = nullptr; // a child
    CQGScrollBarThumb* m_thumb = nullptr;  // a child
    int m_arrowStripDirection = 0;
    int m_arrowOffset = 0;
    QGRect m_barRect{};
    QGRect m_trackRect{};
    int m_thumbLength = 0;
    uint32_t m_thumbColour = 0;
    uint32_t m_darkColour = 0;
    uint32_t m_lightColour = 0;
    uint32_t m_borderColour = 0;
    int m_minimum = 0;
    int m_count = 100;
    int m_page = 100;
    int m_position = 0;
};
