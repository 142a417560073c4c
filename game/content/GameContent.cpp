#include "game/content/GameContent.h"

#include "game/content/CXMLActiveItems.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLInventory.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/CXMLStateTable.h"

#include <strings.h>

CQGXMLBase* CreateGameXmlContent(const char* rootName)
{
    if (rootName == nullptr)
        return nullptr;
    if (strcasecmp(rootName, "EventTable") == 0)
        return new CXMLEventTable;
    if (strcasecmp(rootName, "StateTable") == 0)
        return new CXMLStateTable;
    if (strcasecmp(rootName, "Goals") == 0)
        return new CXMLGoals;
    if (strcasecmp(rootName, "Adventure") == 0)
        return new CXMLAdventure;
    if (strcasecmp(rootName, "ActiveItems") == 0)
        return new CXMLActiveItems;
    if (strcasecmp(rootName, "Inventory") == 0)
        return new CXMLInventory;
    if (strcasecmp(rootName, "AdventureMap") == 0)
        return new CXMLAdventureMap;
    if (strcasecmp(rootName, "JournalData") == 0)
        return new CXMLJournalData;
    return nullptr;
}

void InstallGameXmlContent() { SetGameXmlContentFactory(CreateGameXmlContent); }
