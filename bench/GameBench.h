#pragma once
// The whole game on the platform's headless backend, for the game's benchmarks: the built
// program folder, the game's process-wide objects and application, its loop on the headless
// clock (so that the splash's and the fades' fixed times pass at once and only the work takes
// wall time), its save and settings folders below a temporary folder of its own, and a display
// device with or without 3D.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/condition/CQGConditionCompiler.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/QGModules.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/screens/app/CBaseApp.h"
#include "game/puzzles/AddonFactory.h"
#include "platform/Headless.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/VideoDevice.h"
#include "tests/game/screens/HeadlessGameLoop.h"

namespace bench {

inline double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// "VmRSS" or "VmHWM" of this process in MiB; 0 when /proc does not say.
inline double ProcessMemoryMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + key.size()) / 1024.0; // kB
    return 0;
}

class HeadlessGame {
public:
    // accelerated: the display device offers 3D (the capability test then passes), else not.
    explicit HeadlessGame(bool accelerated) : m_accelerated(accelerated)
    {
        m_root = std::filesystem::temp_directory_path() / ("qg_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        for (const char* sub : {"data", "config", "runtime"})
            std::filesystem::create_directories(m_root / sub);
        std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
    }
    ~HeadlessGame()
    {
        if (m_objects && g_app && g_engineRunning)
            g_app->Shutdown();
        m_objects.reset();
        if (m_booted) {
            qg::platform::ReleaseInstanceLock();
            qg::platform::Shutdown();
        }
        std::filesystem::remove_all(m_root);
    }

    // The program's own start-up up to its first frame: the platform, the modules, the
    // process-wide objects, a current player named Tess, the application's Init.
    bool Start()
    {
        static const bool modules = [] {
            qg::platform::InstallEmbeddedResources();
            return InstallModules([] {
                InstallGameServices();
                InstallPuzzleAddons();
            });
        }();
        if (!modules || !qg::platform::Init(qg::platform::Backend::Headless))
            return false;
        m_booted = true;
        qg::platform::SetExecutablePathForTest(QG_PROGRAM_DIR "/mossbrook");
        g_appNames = CQGAppNames{};
        g_settings = CQGSettingsValues{};
        SetCommandLine(CQGString("mossbrook"));
        const bool accelerated = m_accelerated;
        SetVideoDeviceFactory([accelerated] {
            qg::platform::HeadlessVideoConfig config;
            config.has3D = accelerated;
            return std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateHeadlessVideoDevice(config));
        });
        Set3DCapabilityTestOverride([](qg::platform::VideoDevice& d) { return d.Has3D(); });
        CQGProcessHooks hooks;
        AddGameProcessObjects(hooks);
        m_objects = std::make_unique<CQGProcessObjects>(std::move(hooks));
        g_app->BuildNamesAndFolders();
        if (!RegisterWindowClasses())
            return false;
        CUserListData& players = *GetUserList();
        players.SetCurrentUser(players.AddUser(CQGString("Tess")));
        if (!players.Save())
            return false;
        return g_app->Init();
    }

    // One pass of the program's loop: the messages, then a frame (whose wait for the frame
    // period advances the headless clock). False once the program has quit.
    bool Step()
    {
        if (!headless_game::LoopTurn(1) || !g_engineRunning)
            return false;
        if (++m_steps % 256 == 0)
            qg::platform::headless::ClearSleeps();
        return true;
    }
    // The loop for ms of the game clock.
    bool Run(int ms)
    {
        const uint32_t end = g_app->m_engine.GetGameTime() + static_cast<uint32_t>(ms);
        while (static_cast<uint32_t>(g_app->m_engine.GetGameTime()) < end)
            if (!Step())
                return false;
        return true;
    }
    // Steps until the top screen is a Screen, for at most ms of the game clock.
    template <class Screen>
    Screen* RunUntil(int ms)
    {
        const int end = g_app->m_engine.GetGameTime() + ms;
        while (g_app->m_engine.GetGameTime() < end) {
            if (auto* screen = dynamic_cast<Screen*>(g_app->m_engine.GetTopScreen()))
                return screen;
            if (!Step())
                return nullptr;
        }
        return dynamic_cast<Screen*>(g_app->m_engine.GetTopScreen());
    }

    void MovePointer(int x, int y) { headless_game::MovePointer(x, y); }
    void Click(int x, int y)
    {
        headless_game::Click(x, y, [this](int ms) { Run(ms); });
    }

    bool Accelerated() const { return g_app && g_app->m_engine.GetDisplay()->m_direct3DActive; }

private:
    bool m_accelerated;
    bool m_booted = false;
    std::filesystem::path m_root;
    std::unique_ptr<CQGProcessObjects> m_objects;
    uint64_t m_steps = 0;
};

} // namespace bench
