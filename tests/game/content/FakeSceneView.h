/*
 * Stands in for the real scene view in tests that need no window or image files. A test first adds
 * pictures and, where needed, frame processors, then lets the model call the overridden methods,
 * and last reads the recorded draws, glint calls and mask count. Nothing is painted: a draw call
 * only appends to a list. Lookups of an unregistered id return an empty size, false or null, so a
 * test can also play the case of an absent picture.
 */
#pragma once
// A scene view over small synthetic pictures: each picture is a rectangle of alpha values (0
// transparent, 255 opaque) registered under an image id. It answers sizes, hit tests and masks
// from them and records what the model asks it to draw and which glints it makes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGFrameProcessor.h"
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGImage.h"
#include "game/content/CAdventureObject.h"
#include "game/content/CAdventureSceneView.h"

class FakeSceneView : public CAdventureSceneView {
public:
    // One recorded draw. intoImage tells a draw into an offscreen picture from a draw to the
    // scene, since both kinds share one list and so keep their relative order.
    struct Drawn {
        int32_t imageId;
        CQGMatrix matrix;
        bool intoImage;
    };
    // The glint pointer is kept for comparing identity; the effect itself is owned by the glints
    // list.
    struct GlintCall {
        std::string what; // "show" or "hide"
        CQGAnimationEffect* glint;
        QGRect rect;
    };

    // An opaque picture of the size.
    void AddPicture(int32_t id, int width, int height, uint8_t alpha = 255)
    {
        auto image = std::unique_ptr<CQGImage>(CQGImage::NewOffscreen32(width, height));
        // Only the fourth byte of each four-byte pixel is written, because the hit tests here
        // depend on alpha and not on colour.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->Row(y)[x * 4 + 3] = alpha;
        pictures[id] = std::move(image);
    }
    // Forgets the pictures and what was drawn.
    void Clear()
    {
        // Glints, glint calls, processors and the mask count stay, so a test that clears the view
        // midway still sees their earlier values.
        pictures.clear();
        drawn.clear();
    }
    // Makes a part of a picture transparent.
    void ClearPicture(int32_t id, const QGRect& part)
    {
        // The picture must have been added before, as at() throws for an unknown id. The part is
        // not clipped, so it must lie inside the picture; its right and bottom edges are
        // exclusive.
        CQGImage& image = *pictures.at(id);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                image.Row(y)[x * 4 + 3] = 0;
    }

    CAdventureImageSize GetImageSize(int32_t imageId) override
    {
        auto it = pictures.find(imageId);
        return it == pictures.end() ? CAdventureImageSize{} : CAdventureImageSize{it->second->width, it->second->height};
    }
    bool HitTestImage(int32_t imageId, int x, int y, int radius) override
    {
        auto it = pictures.find(imageId);
        return it != pictures.end() && it->second->HitTest(x, y, 10, radius, nullptr);
    }
    std::unique_ptr<CQGBitMask> CreateHitMask(int32_t imageId) override
    {
        // Counted before the lookup, so requests for unknown pictures count too.
        ++masksMade;
        auto it = pictures.find(imageId);
        return it == pictures.end() ? nullptr : std::unique_ptr<CQGBitMask>(it->second->BuildHitMask(nullptr, 100));
    }
    std::unique_ptr<CQGImage> CreateImageCopy(int32_t imageId) override
    {
        auto it = pictures.find(imageId);
        if (it == pictures.end())
            return nullptr;
        // The result has the size of the picture but none of its pixels are copied.
        return std::unique_ptr<CQGImage>(CQGImage::NewOffscreen32(it->second->width, it->second->height));
    }
    void DrawImageIntoImage(CQGImage&, int32_t imageId, const CQGMatrix& matrix, int) override
    {
        drawn.push_back({imageId, matrix, true});
    }
    void DrawSceneObject(const CAdventureObject& object, int x, int y) override
    {
        CQGMatrix matrix;
        // The position is stored as a translation, so that object draws and matrix draws can be
        // checked in the same way.
        matrix.Translate(static_cast<float>(x), static_cast<float>(y));
        drawn.push_back({object.m_imageId, matrix, false});
    }
    void DrawImage(int32_t imageId, const CQGMatrix& matrix, int) override
    {
        drawn.push_back({imageId, matrix, false});
    }
    CQGFrameProcessor* FindFrameProcessor(int32_t id) override
    {
        auto it = processors.find(id);
        return it == processors.end() ? nullptr : it->second;
    }
    CQGAnimationEffect* CreateGlint(const QGRect&, int32_t) override
    {
        glints.push_back(std::make_unique<CQGAnimationEffect>());
        return glints.back().get();
    }
    void ShowGlint(CQGAnimationEffect& glint, const QGRect& rect, int32_t) override
    {
        glintCalls.push_back({"show", &glint, rect});
    }
    void HideGlint(CQGAnimationEffect& glint) override { glintCalls.push_back({"hide", &glint, {}}); }

    // The image ids drawn, in order.
    std::vector<int32_t> DrawnIds() const
    {
        std::vector<int32_t> ids;
        for (const Drawn& d : drawn)
            ids.push_back(d.imageId);
        return ids;
    }

    std::map<int32_t, std::unique_ptr<CQGImage>> pictures;
    // Not owned: the test must keep each processor alive while the view may hand it out.
    std::map<int32_t, CQGFrameProcessor*> processors;
    std::vector<Drawn> drawn;
    // Held by pointer, so the addresses given to the model stay valid when the list grows.
    std::vector<std::unique_ptr<CQGAnimationEffect>> glints;
    std::vector<GlintCall> glintCalls;
    int masksMade = 0;
};
