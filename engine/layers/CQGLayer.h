#pragma once
// Base of every layer. This first version carries what the engine core calls each frame; the
// tree, drawing, input handlers and timers join it in place.

class CQGEngine;
class CQGScreen;

class CQGLayer {
public:
    CQGLayer() = default;
    CQGLayer(const CQGLayer&) = delete;
    CQGLayer& operator=(const CQGLayer&) = delete;
    virtual ~CQGLayer();

    // The engine's per-frame step of a layer on its update list; true when the picture changed.
    bool Update(int gameTime);
    // The layer and all its parents are visible and enabled.
    bool IsShownAndEnabled() const { return m_visible && m_enabled; }

    // Last step of Update; true when the layer needs a redraw.
    virtual bool OnUpdate() { return false; }
    // The engine's mouse capture moved away from this layer.
    virtual void OnCaptureLost() {}

    CQGEngine* m_engine = nullptr;
    CQGScreen* m_screen = nullptr;
    bool m_visible = true;
    bool m_enabled = true;
    int m_gameTime = 0;
};
