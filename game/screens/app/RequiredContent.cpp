/*
 * Tries to load each piece of content the game cannot start without and returns the names of those
 * that fail. A file that is there but cannot be loaded is listed like an absent one, as the test
 * is the loaded result and not the file's presence. An empty list means the start may go on.
 */
#include "game/screens/app/RequiredContent.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/condition/CQGGrammarTables.h"
#include "engine/layers/CQGGlobalContent.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLInventory.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/GameContent.h"

namespace {

constexpr const char* kRequiredLayerFiles[] = {
    "Data\\MainMenuBack.xml",  "Data\\MainMenuMiddle.xml", "Data\\MainMenuFrontStory.xml",
    "Data\\GameAdventureUI.xml", "Data\\GameButtons.xml",  "Data\\GameMenu.xml",
};

bool GrammarTablesLoad(CQGResourceManager& resources)
{
    const CQGString path = CQGString::ConcatText(GetProgramFolder(), CQGConditionCompiler::kTablePath);
    uint32_t count = 0;
    uint8_t* bytes = resources.ReadFile(path.c_str(), &count);
    // The null test comes first, so Load is not given a buffer that was not read; a null result
    // from Load counts as failure too.
    const bool loaded = bytes != nullptr && CQGGrammarTables::Load(bytes, count) != nullptr;
    // Reached on success and failure alike, so the file buffer is released either way.
    CQGResourceManager::FreeBuffer(bytes);
    return loaded;
}

} // namespace

std::vector<std::string> MissingRequiredContent()
{
    std::vector<std::string> missing;
    CQGResourceManager* resources = CQGResourceManager::GetEngineManager();
    // Nothing can be read without the manager, so this single entry, which is not a path, stands
    // for all the checks.
    if (resources == nullptr)
        return {"the resource manager"};
    // A failure does not stop the later checks, so one start attempt reports all that is missing.
    if (!GrammarTablesLoad(*resources))
        missing.emplace_back(CQGConditionCompiler::kTablePath);
    if (GetGlobalContent() == nullptr)
        missing.emplace_back("Data\\GlobalStory.xml");
    if (GetGameContent<CXMLStateTable>(kInitialStatesPath) == nullptr)
        missing.emplace_back(kInitialStatesPath);
    if (GetGameContent<CXMLEventTable>(kEventTablePath) == nullptr)
        missing.emplace_back(kEventTablePath);
    if (GetGameContent<CXMLInventory>(kInventoryPath) == nullptr)
        missing.emplace_back(kInventoryPath);
    if (GetGameContent<CXMLAdventureMap>(kAdventureMapPath) == nullptr)
        missing.emplace_back(kAdventureMapPath);
    for (const char* file : kRequiredLayerFiles)
        if (resources->GetLayerContent(file) == nullptr)
            missing.emplace_back(file);
    return missing;
}
