/*
 * Maps a content file's root element name to a newly allocated loader, and registers that mapping
 * with the engine. The rows pair a name with a function pointer, so a new root kind needs only its
 * header and one more row.
 */
#include "game/content/GameContent.h"

#include "game/content/CXMLActiveItems.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLInventory.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/CXMLStateTable.h"
#include "platform/Codepage1252.h"

namespace {

// Gives every loader class a creation function of one shared signature, which the table can store.
// The caller receives the new object and its ownership.
template <class T>
CQGXMLBase* Make()
{
    return new T;
}

struct RootLoader {
    const char* root;
    CQGXMLBase* (*make)();
};

// Compared in this order; the first match makes the loader.
constexpr RootLoader kRootLoaders[] = {
    {"scene", Make<CXMLGameScene>},
    {"adventure", Make<CXMLAdventure>},
    {"goals", Make<CXMLGoals>},
    {"inventory", Make<CXMLInventory>},
    {"EventTable", Make<CXMLEventTable>},
    {"StateTable", Make<CXMLStateTable>},
    {"ActiveItems", Make<CXMLActiveItems>},
    {"AdventureMap", Make<CXMLAdventureMap>},
    {"JournalData", Make<CXMLJournalData>},
};

} // namespace

CQGXMLBase* CreateGameXmlContent(const char* rootName)
{
    if (rootName == nullptr)
        return nullptr;
    // Case is ignored, so "Scene" and "scene" both make a CXMLGameScene.
    for (const RootLoader& loader : kRootLoaders)
        if (qg::platform::SameIgnoringCase1252(rootName, loader.root))
            return loader.make();
    return nullptr;
}

void InstallGameXmlContent() { SetGameXmlContentFactory(CreateGameXmlContent); }
