// Reads arbitrary bytes as one of the adventure's list files, chosen by its root element (active
// items, inventory, travel map, journal data), and asks what the screens ask of it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "fuzz/driver/ConditionTables.h"
#include "fuzz/driver/ScratchFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLActiveItems.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLInventory.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"
#include "game/content/SceneCodes.h"

namespace {

// The manager, and so the condition compiler it owns with the grammar tables built, for the
// whole process rather than for each input.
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
        CUserData profile;
        const CQGConditionContext context = profile.GetConditionContext();
        // The names the document met got the first fresh ids.
        const auto eachName = [](auto&& ask) {
            for (int32_t id = kFirstFreshResourceId - 1; id < kFirstFreshResourceId + 16; ++id)
                ask(id);
        };
        if (auto* items = dynamic_cast<CXMLActiveItems*>(loader.get())) {
            for (int scene = -1; scene <= kSceneCount; ++scene) {
                for (const CContentCondition& condition : items->GetConditions(scene))
                    condition.Holds(context);
                items->GetItems(scene);
            }
            eachName([&](int32_t id) { items->GetItemPopup(id); });
        } else if (auto* inventory = dynamic_cast<CXMLInventory*>(loader.get())) {
            eachName([&](int32_t id) { inventory->Find(id); });
        } else if (auto* map = dynamic_cast<CXMLAdventureMap*>(loader.get())) {
            for (int32_t prefix = -1; prefix <= kHubCount; ++prefix) {
                map->FindHub(prefix);
                map->GetFirstSceneOfHub(prefix);
            }
            for (int scene = -1; scene <= kSceneCount; ++scene)
                map->GetHubOfScene(scene);
        } else if (auto* journal = dynamic_cast<CXMLJournalData*>(loader.get())) {
            eachName([&](int32_t id) {
                journal->GetPostcard(id);
                journal->GetBrochure(id);
                journal->IsConditionMet(id, context);
            });
            journal->GetCompletionPercent(context);
        }
    }
    return 0;
}
