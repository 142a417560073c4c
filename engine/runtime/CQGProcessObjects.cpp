/*
 * Runs the build steps in the constructor and keeps each object in m_built, which the destructor
 * empties from the back like a stack. The position of a Build call therefore fixes both when an
 * object appears and when it goes.
 */
#include "engine/runtime/CQGProcessObjects.h"

#include "engine/animation/CQGParticleStatePool.h"
#include "engine/base/CQGCrashReporter.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGWnd.h"

namespace {

// Serves as both build and destroy step, so text put into these strings before the constructor
// runs is lost.
void ReleaseStartupStrings()
{
    g_settings.initWarning3D = CQGString();
    g_appNames.versionText = CQGString();
    g_appNames.distributorId = CQGString();
    g_settings.lastTestVersion = CQGString();
    g_settings.initError3D = CQGString();
    g_settings.directXVersion = CQGString();
}

// Emptying makerFolderName also cuts off the settings store, so fill the names after construction
// and save settings before destruction.
void ReleaseNamesAndFolders()
{
    CQGAppNames& n = g_appNames;
    for (CQGString* s : {&n.title, &n.productFolderName, &n.programFolder, &n.makerFolderName,
                         &n.executableBaseName, &n.executablePath, &n.perUserFolder, &n.sharedFolder,
                         &n.documentsFolder})
        *s = CQGString();
}

} // namespace

CQGProcessObjects::CQGProcessObjects(CQGProcessHooks hooks)
{
    for (const CQGProcessObject& object : hooks.beforeApplication)
        Build(object);
    if (hooks.createApplication) {
        m_application = hooks.createApplication();
        CQGGameApp* app = m_application;
        // Recorded directly because the object already exists; deleting a null result would be
        // harmless.
        m_built.push_back({"application", nullptr, [app] { delete app; }});
    }
    Build({"particle state pool", nullptr, [] { g_particleStatePool.Release(); }});
    for (const CQGProcessObject& object : hooks.afterApplication)
        Build(object);
    Build({"startup strings", &ReleaseStartupStrings, &ReleaseStartupStrings});
    Build({"names and folders", &ReleaseNamesAndFolders, &ReleaseNamesAndFolders});
    Build({"deferred message queue", &ClearDeferredMessages, &ClearDeferredMessages});
    Build({"resource name registry", &ResetResourceNameRegistry, &ResetResourceNameRegistry});
    CQGProcessObject reporter = hooks.crashReporter;
    // The default reporter is used just when both steps are empty; a hook that sets one step gets
    // no default for the other.
    if (!reporter.build && !reporter.destroy) {
        reporter.build = [] { InstallCrashReporter(); };
        reporter.destroy = &UninstallCrashReporter;
    }
    Build(reporter);
}

CQGProcessObjects::~CQGProcessObjects()
{
    while (!m_built.empty()) {
        // Taken off the list before its destroy step runs, so BuiltNames no longer reports it.
        CQGProcessObject object = std::move(m_built.back());
        m_built.pop_back();
        if (object.destroy)
            object.destroy();
    }
}

std::vector<std::string> CQGProcessObjects::BuiltNames() const
{
    std::vector<std::string> names;
    for (const CQGProcessObject& object : m_built)
        names.push_back(object.name);
    return names;
}

void CQGProcessObjects::Build(const CQGProcessObject& object)
{
    if (object.build)
        object.build();
    // Recorded even without a build step, so that its destroy step still runs.
    m_built.push_back(object);
}
