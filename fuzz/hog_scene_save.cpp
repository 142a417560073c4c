// Reads arbitrary bytes as the scene save of a small fixed scene (twins, a coin placeholder, a
// popup, decoration) under profile 7. A save that is accepted must leave a consistent scene: the
// slots hold distinct first instances to find, and saving that state again gives a save that is
// accepted and restores the same slots.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/base/ProgramFolder.h"
#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/GameContent.h"
#include "game/content/HogSceneSave.h"

namespace {

// List order, from index 0: BACK, P2, P1, BOX (the opener), BONUS_COIN, T3, T2, T1, N3, N2, N1, N0.
const char* const kScene = R"(<?xml version="1.0" encoding="windows-1252"?>
<Scene>
  <Object ID="N0" x="0" y="0" Display="N 0"/><Object ID="N1" x="40" y="0" Display="N 1" Difficulty="MEDIUM"/>
  <Object ID="N2" x="80" y="0" Display="N 2" Difficulty="HARD"/><Object ID="N3" x="120" y="0" Display="N 3"/>
  <Object ID="T1" x="0" y="50" Display="Twin"/><Object ID="T2" x="40" y="50" Display="Twin"/>
  <Object ID="T3" x="80" y="50" Display="Twin"/>
  <Object ID="BONUS_COIN" x="0" y="100"/>
  <PopupScene ID="BOX" x="0" y="150" PopupX="100" PopupY="100">
    <Object ID="P1" x="0" y="0" Display="P 1"/><Object ID="P2" x="10" y="10" Display="P 2"/>
  </PopupScene>
  <Object ID="BACK" x="0" y="0"/>
</Scene>)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetProgramFolder(EmptyProgramFolder().c_str());
    ResetResourceNameRegistry();
    InstallGameXmlContent();
    std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(kScene));
    auto* scene = dynamic_cast<CXMLGameScene*>(loader.get());
    if (scene == nullptr)
        std::abort();
    scene->ResetObjects();
    CHogFindSlots slots{};
    if (DecodeHogSceneSave(data, size, 7, *scene, slots)) {
        std::set<CSceneObject*> seen;
        for (CSceneObject* object : slots) {
            if (object == nullptr)
                continue;
            if (!seen.insert(object).second || !object->m_toFind || !object->m_findable || object->m_instance > 1 ||
                scene->IndexOfObject(object) < 0)
                std::abort();
        }
        scene->AllObjectsFound();
        scene->CountRemainingObjects(nullptr);
        scene->HasCoin();
        const std::vector<uint8_t> again = EncodeHogSceneSave(7, *scene, slots);
        CHogFindSlots restored{};
        if (!DecodeHogSceneSave(again.data(), again.size(), 7, *scene, restored) || restored != slots)
            std::abort();
    }
    SetGameXmlContentFactory(nullptr);
    return 0;
}
