#pragma once
// What text drawing asks of the layer it draws on. The layer base implements it with its own
// image drawing (screen position, the alpha rule, clip, drawn rectangle; packed cells for
// sheet ids that are no registered image), so the text renderer stays below the layers.

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"

class CQGImage;

class CQGTextDrawTarget {
public:
    // A glyph atlas page onto the layer (the layer's DrawImage).
    virtual void DrawTextImage(CQGImage* image, const QGRect& source, const CQGMatrix& matrix,
                               int alpha) = 0;
    // A glyph sheet by image id onto the layer (the layer's DrawImageById).
    virtual void DrawTextImageById(int imageId, const QGRect& source, const CQGMatrix& matrix,
                                   int alpha) = 0;
    // A glyph sheet by image id into an image (the layer's DrawImageByIdIntoImageTransformed).
    virtual void DrawTextImageByIdIntoImage(int imageId, CQGImage* target, const QGRect& source,
                                            const CQGMatrix& matrix, int alpha) = 0;

protected:
    ~CQGTextDrawTarget() = default;
};
