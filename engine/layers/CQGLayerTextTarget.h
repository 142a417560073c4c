#pragma once
// Text drawing onto a layer (or, through the font's target image, into an image) with the
// layer's own image helpers, so glyphs take the layer's position, alpha rule, clip and drawn
// rectangle like every other picture of it.
#include "engine/display/CQGTextDrawTarget.h"
#include "engine/layers/CQGLayer.h"

class CQGLayerTextTarget final : public CQGTextDrawTarget {
public:
    explicit CQGLayerTextTarget(CQGLayer* layer) : m_layer(layer) {}
    void DrawTextImage(CQGImage* image, const QGRect& source, const CQGMatrix& matrix, int alpha) override
    {
        m_layer->DrawImage(image, 0, 0, alpha, &source, &matrix, nullptr);
    }
    void DrawTextImageById(int imageId, const QGRect& source, const CQGMatrix& matrix, int alpha) override
    {
        m_layer->DrawImageById(imageId, 0, 0, &source, &matrix, alpha, nullptr);
    }
    void DrawTextImageByIdIntoImage(int imageId, CQGImage* target, const QGRect& source, const CQGMatrix& matrix,
                                    int alpha) override
    {
        m_layer->DrawImageByIdIntoImageTransformed(imageId, target, matrix, &source, alpha);
    }

private:
    CQGLayer* m_layer;
};
