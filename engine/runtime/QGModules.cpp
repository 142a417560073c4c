/*
 * Fills the hooks for reading content, then checks them by asking each factory getter for null.
 */
#include "engine/runtime/QGModules.h"

#include <cstdio>

#include "engine/base/CQGXMLBase.h"
#include "engine/base/ConditionAttribute.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/layers/CQGLayerContent.h"

void InstallEngineModules()
{
    // Conditions in content compile with the grammar tables of "Data\condition.cgt".
    CQGConditionCompiler::Install();
    InstallLayerContentFactory();
}

std::vector<std::string> MissingModules(bool withGame)
{
    std::vector<std::string> missing;
    if (GetConditionCompilerFactory() == nullptr)
        missing.emplace_back("condition compiler");
    if (GetLayerContentFactory() == nullptr)
        missing.emplace_back("layer content");
    if (withGame && GetGameXmlContentFactory() == nullptr)
        missing.emplace_back("game content");
    return missing;
}

// Game content is required only when a loader installer is passed: with null, the two engine hooks
// are enough for true.
bool InstallModules(void (*installGameLoaders)())
{
    InstallEngineModules();
    if (installGameLoaders != nullptr)
        installGameLoaders();
    // Checked after both install steps, because a hook counts as missing until its installer has
    // run.
    const std::vector<std::string> missing = MissingModules(installGameLoaders != nullptr);
    for (const std::string& name : missing)
        std::fprintf(stderr, "start-up: the %s module was not installed\n", name.c_str());
    return missing.empty();
}
