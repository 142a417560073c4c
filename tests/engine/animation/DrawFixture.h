#pragma once
// EffectFixture with the display calls replaced: image ids resolve to pictures the test
// registers, and every screen draw is recorded.
#include <map>
#include <optional>
#include <vector>

#include "EffectFixture.h"
#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/LayerDisplayCalls.h"

struct DrawnImage {
    CQGImage* image;
    int x;
    int y;
    int alpha;
    std::optional<QGRect> source;
    std::optional<QGRect> clip;
    CQGMatrix matrix;
};

class DrawFixture : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        LayerDisplayCalls& calls = GetLayerDisplayCalls();
        calls.getImage = [this](int id) -> CQGImage* {
            auto it = images.find(id);
            return it == images.end() ? nullptr : it->second;
        };
        calls.drawImage = [this](int x, int y, CQGImage* image, int alpha, const QGRect* clip,
                                 const QGRect* source, const CQGMatrix* matrix) {
            DrawnImage d{image, x, y, alpha, {}, {}, CQGMatrix(matrix)};
            if (source)
                d.source = *source;
            if (clip)
                d.clip = *clip;
            drawn.push_back(d);
            return QGRect{};
        };
    }
    void TearDown() override
    {
        ResetLayerDisplayCalls();
        EffectFixture::TearDown();
        for (auto& [id, image] : images)
            delete image;
    }

    // A 32-bit picture of the given size registered under id.
    CQGImage* AddImage(int id, int width, int height)
    {
        auto* image = new CQGImage;
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        delete images[id];
        images[id] = image;
        return image;
    }

    std::map<int, CQGImage*> images;
    std::vector<DrawnImage> drawn;
};
