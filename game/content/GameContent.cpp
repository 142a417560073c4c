#include "game/content/GameContent.h"

#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/CXMLGoals.h"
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
    if (strcasecmp(rootName, "Scene") == 0)
        return new CXMLGameScene;
    return nullptr;
}

void InstallGameXmlContent() { SetGameXmlContentFactory(CreateGameXmlContent); }
