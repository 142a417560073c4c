#pragma once
// The game's content loaders by root element, for the engine's content cache, and the typed
// lookup of a cached content file: the cache hands back whatever loader the file's root made,
// so a file with an unexpected root reads as absent rather than as the wrong kind.
#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGXMLBase.h"

// A new loader for the root element name, compared ignoring case with the game's nine roots in
// turn ("Scene", "Adventure", "Goals", "Inventory", "EventTable", "StateTable", "ActiveItems",
// "AdventureMap", "JournalData"); null for any other name.
CQGXMLBase* CreateGameXmlContent(const char* rootName);


// Makes CreateGameXmlContent the engine's factory for the game's root elements.
void InstallGameXmlContent();

// The cached content of path (read on first use) when it is a T; null otherwise, or without the
// engine's resource manager.
template <class T>
T* GetGameContent(const char* path)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    return manager ? dynamic_cast<T*>(manager->GetLayerContent(path)) : nullptr;
}
