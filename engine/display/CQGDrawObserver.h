#pragma once
// One drawing call of the display as it was asked for, told to the display's draw observer
// before anything is drawn (the call is told even when it then draws nothing). Tests watch the
// layers' drawing through it; the game sets no observer.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGImage;

struct CQGDrawCall {
    enum class Kind { Image, Clear, Fill, Line };
    Kind kind = Kind::Image;
    // Image: the image at (x, y) with its source rect, matrix and clip when given.
    const CQGImage* image = nullptr;
    int x = 0;
    int y = 0;
    std::optional<QGRect> source;
    std::optional<CQGMatrix> matrix;
    std::optional<QGRect> clip;
    // Image, Fill and Line.
    int alpha = 255;
    // Clear and Fill: the rect (the logical screen for a clear without one) and the colour,
    // red | green << 8 | blue << 16; Line: the colour.
    QGRect rect{};
    uint32_t colour = 0;
    // Line.
    CQGVector2 from;
    CQGVector2 to;
    int width = 0;
};

using CQGDrawObserver = std::function<void(const CQGDrawCall& call)>;
