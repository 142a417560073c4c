/*
 * The test builds the process-wide objects with logging hooks, lets a pretend run pass, and checks
 * the order in which they are made and destroyed. The hooks and OrderApp write to the shared s_log
 * and s_profileAlive. Objects hooked in before the application must outlive it, while the built-in
 * ones made after it are gone by the time its destructor runs. The closing brace of the inner
 * scope is what starts the destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/CQGParticleStatePool.h"
#include "engine/base/CQGCrashReporter.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "platform/CrashHandler.h"

namespace {

std::vector<std::string> s_log;
bool s_profileAlive = false;

// A probe: its constructor and destructor write down which other process objects exist at that
// moment, so the log shows the order even for objects without a hook of their own.
class OrderApp : public CQGGameApp {
public:
    OrderApp()
    {
        s_log.push_back(std::string("app built, reporter ") + (qg::platform::CrashHandlerInstalled() ? "on" : "off"));
    }
    ~OrderApp() override
    {
        s_log.push_back(std::string("app destroyed, profile ") + (s_profileAlive ? "alive" : "gone") +
                        ", names " + (g_appNames.title.IsEmpty() ? "released" : "held") + ", reporter " +
                        (qg::platform::CrashHandlerInstalled() ? "on" : "off") + ", particle pool " +
                        (g_particleStatePool.BlockCount() == 0 ? "released" : "held"));
        // An emitter the engine still holds gives its particles back: they are not touched.
        g_particleStatePool.GiveBack(particle, particle);
    }
    CQGParticleState* particle = nullptr;
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return nullptr; }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override {}
};

// The lambdas keep their own copies of the name, because they run long after the argument is gone.
CQGProcessObject Logged(const std::string& name)
{
    return {name, [name] { s_log.push_back("build " + name); }, [name] { s_log.push_back("destroy " + name); }};
}

TEST(ProcessObjects, BuiltInOrderAndDestroyedInReverse)
{
    s_log.clear();
    CQGProcessHooks hooks;
    hooks.beforeApplication = {Logged("player list"), Logged("high scores"),
                               {"player profile", [] { s_profileAlive = true; }, [] { s_profileAlive = false; }}};
    // The process objects take over this application and destroy it at the end of the scope.
    hooks.createApplication = [] { return new OrderApp; };
    hooks.afterApplication = {Logged("not-found string")};
    {
        CQGProcessObjects objects(std::move(hooks));
        EXPECT_EQ(objects.Application(), g_app);
        EXPECT_TRUE(qg::platform::CrashHandlerInstalled()) << "the reporter covers the entry point";
        const std::vector<std::string> expected = {"player list",
                                                   "high scores",
                                                   "player profile",
                                                   "application",
                                                   "particle state pool",
                                                   "not-found string",
                                                   "startup strings",
                                                   "names and folders",
                                                   "deferred message queue",
                                                   "resource name registry",
                                                   "crash reporter"};
        EXPECT_EQ(objects.BuiltNames(), expected);
        // Fills the names so that "released" in the destructor's line means they were emptied, not
        // that they were empty from the start. The particle taken next does the same for the pool.
        g_appNames.title = "Filled during the run";
        static_cast<OrderApp*>(objects.Application())->particle = g_particleStatePool.Take();
        s_log.push_back("run");
    }
    // What was built after the application, the crash reporter included, is gone before its
    // destructor runs. The player profile leaves no line of its own and shows up only as "profile
    // alive".
    const std::vector<std::string> expected = {
        "build player list",
        "build high scores",
        "app built, reporter off",
        "build not-found string",
        "run",
        "destroy not-found string",
        "app destroyed, profile alive, names released, reporter off, particle pool released",
        "destroy high scores",
        "destroy player list",
    };
    EXPECT_EQ(s_log, expected);
    EXPECT_FALSE(s_profileAlive);
    EXPECT_EQ(g_app, nullptr);
    EXPECT_FALSE(qg::platform::CrashHandlerInstalled());
}

} // namespace
