#pragma once
// A layer that calls back once, at its first frame on screen. A dialog whose layer file could
// not be read has no buttons and could never be answered or closed, so it puts this layer in
// place of its own and closes itself from the callback (a screen cannot start its fade-out from
// its own fade-in end); stand-ins for screens still to be built use it the same way.
#include <functional>

#include "engine/layers/CQGLayer.h"

class CFirstFrameLayer : public CQGLayer {
public:
    explicit CFirstFrameLayer(std::function<void()> callback);

    void OnActivate() override;
    bool OnUpdate() override;

private:
    std::function<void()> m_callback;
    bool m_done = false;
};
