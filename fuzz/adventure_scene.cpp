// Reads arbitrary bytes as an adventure scene and runs the scene queries on what it loaded: the
// profile gives every record a state, an offset or angle taken from the input, the view serves
// synthetic pictures (a few of the zoom frames' sizes, the rest small and half transparent), and
// every query runs over a grid of points. What does not depend on the input is made once per
// process: the resource manager with its condition compiler (the grammar tables are read and
// built once), and the synthetic pictures and their hit masks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "fuzz/driver/ConditionTables.h"
#include "fuzz/driver/ScratchFolder.h"
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGImage.h"
#include "game/content/CAdventureSceneView.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"

namespace {

class SyntheticView : public CAdventureSceneView {
public:
    CAdventureImageSize GetImageSize(int32_t imageId) override
    {
        const CQGImage* image = Picture(imageId);
        return image ? CAdventureImageSize{image->width, image->height} : CAdventureImageSize{};
    }
    bool HitTestImage(int32_t imageId, int x, int y, int radius) override
    {
        CQGImage* image = Picture(imageId);
        return image != nullptr && image->HitTest(x, y, 10, radius, nullptr);
    }
    std::unique_ptr<CQGBitMask> CreateHitMask(int32_t imageId) override
    {
        CQGImage* image = Picture(imageId);
        if (image == nullptr)
            return nullptr;
        std::unique_ptr<CQGBitMask>& mask = Masks()[imageId];
        if (!mask)
            mask.reset(image->BuildHitMask(nullptr, 100));
        if (!mask)
            return nullptr;
        auto copy = std::make_unique<CQGBitMask>();
        if (CQGBitMask::Allocate(mask->height, copy.get(), mask->width))
            std::copy(mask->words, mask->words + mask->Strips() * mask->height, copy->words);
        return copy;
    }
    std::unique_ptr<CQGImage> CreateImageCopy(int32_t imageId) override
    {
        const CQGImage* image = Picture(imageId);
        return image ? std::unique_ptr<CQGImage>(CQGImage::NewOffscreen32(image->width, image->height)) : nullptr;
    }
    void DrawImageIntoImage(CQGImage&, int32_t, const CQGMatrix&, int) override {}
    void DrawSceneObject(const CAdventureObject&, int, int) override {}
    void DrawImage(int32_t, const CQGMatrix&, int) override {}
    CQGFrameProcessor* FindFrameProcessor(int32_t) override { return nullptr; }
    CQGAnimationEffect* CreateGlint(const QGRect&, int32_t) override { return nullptr; }
    void ShowGlint(CQGAnimationEffect&, const QGRect&, int32_t) override {}
    void HideGlint(CQGAnimationEffect&) override {}

private:
    // The pictures depend on their id alone, so they are kept for every input of the process.
    static std::map<int32_t, std::unique_ptr<CQGImage>>& Pictures()
    {
        static std::map<int32_t, std::unique_ptr<CQGImage>> pictures;
        return pictures;
    }
    static std::map<int32_t, std::unique_ptr<CQGBitMask>>& Masks()
    {
        static std::map<int32_t, std::unique_ptr<CQGBitMask>> masks;
        return masks;
    }
    // No picture for ids divisible by 7; the zoom frames' sizes for some; else small ones with a
    // transparent left half.
    static CQGImage* Picture(int32_t id)
    {
        if (id < 0 || id % 7 == 0)
            return nullptr;
        auto it = Pictures().find(id);
        if (it != Pictures().end())
            return it->second.get();
        static const int kSizes[][2] = {{300, 300}, {266, 500}, {640, 480}, {500, 480}, {300, 301}};
        int width = 8 + id % 40, height = 8 + (id / 3) % 40;
        if (id % 5 == 0) {
            width = kSizes[(id / 5) % 5][0];
            height = kSizes[(id / 5) % 5][1];
        }
        auto image = std::unique_ptr<CQGImage>(CQGImage::NewOffscreen32(width, height));
        if (image == nullptr)
            return nullptr;
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                image->Row(y)[x * 4 + 3] = 255;
        return (Pictures()[id] = std::move(image)).get();
    }
};

// The manager, and so the condition compiler it owns, for the whole process.
CQGResourceManager& Manager()
{
    static CQGResourceManager* manager = [] {
        SetProgramFolder(EmptyProgramFolder().c_str());
        InstallConditionTablesCompiler();
        InstallGameXmlContent();
        auto* made = new CQGResourceManager(nullptr, nullptr);
        InstallConditionNames();
        return made;
    }();
    return *manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string document(reinterpret_cast<const char*>(data), size);
    Manager();
    ResetResourceNameRegistry();
    {
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(document.c_str()));
        if (auto* scene = dynamic_cast<CXMLAdventure*>(loader.get())) {
            SyntheticView view;
            CUserData profile;
            // States, offsets and angles from the input's bytes.
            size_t cursor = 0;
            const auto next = [&] { return size == 0 ? 0 : static_cast<int32_t>(data[cursor++ % size]); };
            for (const auto& object : scene->GetObjects()) {
                profile.SetState(object->m_id, next() % 29 - 1);
                const int32_t angle = next() * 3 - 200;
                profile.SetPosition(object->m_id, {next() % 3 == 0 ? CQGConditionContext::AngleWord(static_cast<float>(angle)) : angle, next() - 128});
            }
            for (const auto& popup : scene->GetPopups())
                profile.SetState(popup->m_id, next() % 2 == 0 ? VISIBLE : INVISIBLE);
            profile.SetState(GetResourceId("ID_AUTOHINTS"), STATE_TRUE);
            scene->ComputeObjectRects(view);
            for (int round = 0; round < 2; ++round) {
                scene->RefreshFromState(profile);
                scene->UpdateConditions(view, profile.GetConditionContext());
                scene->FireNavigationEvents(profile, round == 1);
                scene->Draw(view);
                QGRect frame{};
                int32_t frameImage = -1;
                bool wide = false;
                scene->RenderPopup(view, frame, frameImage, wide);
                // The second round differs in the navigation events alone: the grid of point
                // queries runs once.
                CQGBitMask hand;
                CQGBitMask::Allocate(24, &hand, 24);
                for (int y = 11; round == 0 && y < 768; y += 53)
                    for (int x = 7; x < 1024; x += 59) {
                        scene->HitTestObject(view, x, y);
                        scene->FindNavigationAt(x, y);
                        if ((x + y) % 5 == 0)
                            scene->FindObjectUnderMask(hand, view, x, y);
                    }
                scene->FindHogNavigation();
                scene->FindPuzzleNavigation();
                bool chargeable = false;
                int32_t item = -1;
                HintKind kind = HINT_NONE;
                scene->FindHintTarget(profile, {next(), next()}, chargeable, item, kind);
                std::set<int32_t> popups;
                scene->CollectZoomTargets(profile, popups);
                scene->UpdateGlints(view, profile);
            }
        }
    }
    return 0;
}
