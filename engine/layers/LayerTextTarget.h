#pragma once
// Text drawn by a font onto a layer goes through the layer's own image drawing (its screen
// position, alpha rule, clip and drawn rectangle).
#include "engine/display/CQGTextDrawTarget.h"
#include "engine/layers/CQGLayer.h"

class LayerTextTarget final : public CQGTextDrawTarget {
public:
    explicit LayerTextTarget(CQGLayer* layer) : m_layer(layer) {}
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
