#pragma once
// EffectFixture with pictures the test registers with the engine's display under their ids, and
// every image the display is asked to draw recorded.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "EffectFixture.h"
#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGImage.h"
#include "tests/engine/display/DrawRecorder.h"

struct DrawnImage {
    const CQGImage* image;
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
        recorder = std::make_unique<DrawRecorder>(*engine->GetDisplay());
        recorder->onDraw = [this](const CQGDrawCall& call) {
            if (call.kind == CQGDrawCall::Kind::Image)
                drawn.push_back({call.image, call.x, call.y, call.alpha, call.source, call.clip,
                                 CQGMatrix(call.matrix ? &*call.matrix : nullptr)});
        };
    }
    void TearDown() override
    {
        recorder.reset();
        EffectFixture::TearDown();
    }

    // A 32-bit picture of the given size registered under id with the engine's display.
    CQGImage* AddImage(int id, int width, int height)
    {
        auto image = std::make_unique<CQGImage>();
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        images[id] = engine->GetDisplay()->RegisterImage(id, std::move(image));
        return images[id];
    }

    // Owned by the display.
    std::map<int, CQGImage*> images;
    std::unique_ptr<DrawRecorder> recorder;
    std::vector<DrawnImage> drawn;
};
