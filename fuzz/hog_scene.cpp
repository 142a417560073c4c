// Reads arbitrary bytes as a hidden-object scene file and plays what it loaded: deals of both
// visits in two scene slots, the hint coin and the bonus kinds, the decoy thinning, drawing with
// rectangles and hit tests over a grid of points (no pictures exist, so nothing is hit), every
// query, and the scene save of the state it reached, which must read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/CQGStream.h"
#include "engine/base/ProgramFolder.h"
#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/RandomNumbers.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/GameContent.h"
#include "game/content/HogSceneSave.h"

namespace {

void Play(CXMLGameScene& scene, CUserData& profile, int slot, int visit)
{
    CHogFindSlots slots{};
    scene.DealObjects(profile, slot, visit, slots);
    scene.PlaceHintCoin(visit, visit + 4);
    scene.AssignBonusKinds(visit, 1, 1, 1, 1, 1, 1);
    scene.HideUnusedObjects(50, 30, 70);
    CQGLayer layer;
    scene.RenderObjects(layer, nullptr, true, nullptr);
    for (int p = 0; p < scene.GetPopupCount(); ++p)
        scene.RenderObjects(layer, nullptr, true, scene.GetPopupAt(p));
    for (int y = -10; y < 800; y += 97)
        for (int x = -10; x < 1100; x += 101)
            if (scene.HitTest(layer, nullptr, x, y) != nullptr)
                std::abort();
    for (int p = 0; p < scene.GetPopupCount(); ++p) {
        CPopupScene* popup = scene.GetPopupAt(p);
        popup->HasObjectsLeft();
        scene.CountRemainingObjects(popup);
        scene.GetRemainingObject(popup, 0);
    }
    const int remaining = scene.CountRemainingObjects(nullptr);
    if (remaining > 0 && scene.GetRemainingObject(nullptr, remaining - 1) == nullptr)
        std::abort();
    for (int n = 0; n < scene.CountPopupOpeners(); ++n)
        scene.GetPopupOpener(n)->m_haloOn = true;
    scene.ClearPopupHalos();
    scene.AllObjectsFound();
    scene.HasPopupWithObjectsLeft();
    scene.GetPopupWithObjectsLeftCentre();
    scene.HasCoin();
    scene.HasBonusKinds2Or3();
    const QGRect nowhere{-1000, -1000, -999, -999};
    scene.GetBonusPositionOutside(scene.CountBonusesOutside(nowhere) - 1, nowhere);
    scene.RemoveBonusKinds2And3();
    scene.GetVisitReward(visit);
    if (slots[0] != nullptr)
        slots[0]->m_visible = false;

    // A save of any state the play reaches is read back whole.
    const std::vector<uint8_t> bytes = EncodeHogSceneSave(7, scene, slots);
    CHogFindSlots restored{};
    if (!DecodeHogSceneSave(bytes.data(), bytes.size(), 7, scene, restored) || restored != slots)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetProgramFolder(EmptyProgramFolder().c_str());
    ResetResourceNameRegistry();
    InstallGameXmlContent();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(text.c_str()));
    if (auto* scene = dynamic_cast<CXMLGameScene*>(loader.get())) {
        CUserData profile;
        SeedRandomNumbers(static_cast<uint32_t>(size));
        for (int slot : {0, 31})
            for (int visit : {0, 1})
                Play(*scene, profile, slot, visit);
    }
    SetGameXmlContentFactory(nullptr);
    return 0;
}
