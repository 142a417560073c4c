// Reads arbitrary bytes as the event table and runs what it loaded. The input is cut at NUL
// bytes: the first part is the document, part n is what an Include of any file named "<n>.xml"
// reads, served from memory. Every event type is then dispatched on the names the document
// brought in, with a layer that raises each CUSTOM action it gets as a further event, and the
// hint dry run asks the same targets.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "fuzz/driver/DocumentParts.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "fuzz/driver/ConditionTables.h"
#include "fuzz/driver/ScratchFolder.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/ContentInclude.h"
#include "game/content/EventAction.h"
#include "game/content/GameContent.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"

namespace {

class ChainLayer : public CQGLayer {
public:
    ChainLayer(CXMLEventTable& table, CUserData& profile) : m_table(table), m_profile(profile) {}
    void OnNotify(int senderId, int, intptr_t, intptr_t arg2, intptr_t) override
    {
        if (senderId != MSG_RUN_EVENT_ACTION)
            return;
        const EventAction& action = *reinterpret_cast<const EventAction*>(arg2);
        if (action.type == ACTION_CUSTOM)
            m_table.Dispatch(m_profile, EVENT_CUSTOM, action.id, m_profile.GetConditionContext(), false);
    }

private:
    CXMLEventTable& m_table;
    CUserData& m_profile;
};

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
    SplitDocumentParts(data, size);
    Manager();
    ResetResourceNameRegistry();
    SetContentIncludeReader(ServeDocumentPart);
    {
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(DocumentParts()[0].c_str()));
        if (auto* table = dynamic_cast<CXMLEventTable*>(loader.get())) {
            CUserData profile;
            ChainLayer layer(*table, profile);
            profile.RegisterLayer(&layer);
            // The names the document met got the first fresh ids.
            std::vector<int32_t> targets = {-1};
            for (int32_t id = kFirstFreshResourceId; id < kFirstFreshResourceId + 24; ++id)
                targets.push_back(id);
            for (int32_t type = 0; type < kEventTypeCount; ++type)
                for (int32_t target : targets)
                    table->Dispatch(profile, type, target, profile.GetConditionContext(), (type + target) % 3 == 0);
            for (int32_t target : targets) {
                std::set<int32_t> revealed;
                table->Simulate(target, target + 1, profile.GetConditionContext(), &revealed);
                int32_t item = -1;
                table->CanInteract(profile, target, {target + 1, target + 2}, item);
                table->EvaluateCondition(target, profile.GetConditionContext());
            }
            profile.UnregisterLayer(&layer);
        }
    }
    SetContentIncludeReader(nullptr);
    ReleaseDocumentParts();
    return 0;
}
