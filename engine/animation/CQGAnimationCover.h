#pragma once
// A still picture a layer file lays over its layer; it never changes by itself.
#include "engine/animation/CQGFrameProcessor.h"

class CQGAnimationCover : public CQGFrameProcessor {
public:
    CQGAnimationCover(int imageId, int x, int y);

    bool Process(int now) override;
    void Draw() override;

    int GetImageId() const { return m_imageId; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

private:
    int m_x = 0; // layer-local
    int m_y = 0;
    int m_imageId = 0; // 0: none
    bool m_visible = true;
};
