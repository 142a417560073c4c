#pragma once
// A program folder of the fuzz targets' own, with the initial states a profile falls back on
// and an empty save folder, made once and removed at exit; and a resource manager over it, so
// reads that need content find it as the game does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/GameContent.h"
#include "game/content/ResourceIdTable.h"

// The folder lives as long as the process and is removed with it.
struct FuzzFolder {
    FuzzFolder()
    {
        std::string pattern = ScratchBase() + "/qgfuzzsaveXXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/Data/Scripts");
        std::filesystem::create_directories(root + "/Saves");
        std::ofstream(root + "/Data/Scripts/InitialStates.xml")
            << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
               "<StateTable><Object ID=\"BMB_DOOR\" State=\"VISIBLE\"/>"
               "<Object ID=\"STATE_TABLE_LOADED\" State=\"TRUE\"/></StateTable>";
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

inline const std::string& FuzzProgramFolder()
{
    static const FuzzFolder folder;
    return folder.root;
}

// The game's names, loaders and folders installed; the manager lives for the whole run.
inline void InstallFuzzSaveFolder()
{
    static const bool installed = [] {
        SetProgramFolder((FuzzProgramFolder() + "/").c_str());
        ResetResourceNameRegistry();
        InstallResourceIdTable();
        FillResourceNameRegistry();
        InstallGameXmlContent();
        g_appNames.sharedFolder = (FuzzProgramFolder() + "/Saves/").c_str();
        g_appNames.distributorId = "DEMO";
        // Kept for the whole run; reachable, so never a leak.
        static CQGResourceManager* manager = new CQGResourceManager(nullptr, nullptr);
        (void)manager;
        return true;
    }();
    (void)installed;
}
