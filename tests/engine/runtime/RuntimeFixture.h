#pragma once
// The runtime's tests on the headless backend: a clock the test advances (sleeping advances it
// too), settings in memory, message boxes and windows recorded, the program under a temporary
// directory and no shell folders unless a test makes them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGSettingsStore.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/StringTable.h"

namespace headless = qg::platform::headless;

class MemoryStore : public CQGSettingsStore {
public:
    using Id = std::tuple<QGSettingsRoot, std::string, std::string>;

    bool ReadDword(QGSettingsRoot root, const std::string& key, const std::string& name, uint32_t& value) override
    {
        auto it = dwords.find({root, key, name});
        if (it == dwords.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadString(QGSettingsRoot root, const std::string& key, const std::string& name, std::string& value) override
    {
        auto it = strings.find({root, key, name});
        if (it == strings.end())
            return false;
        value = it->second;
        return true;
    }
    bool WriteDword(const std::string& key, const std::string& name, uint32_t value) override
    {
        writes.push_back(name);
        dwords[{QGSettingsRoot::CurrentUser, key, name}] = value;
        return true;
    }
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override
    {
        writes.push_back(name);
        strings[{QGSettingsRoot::CurrentUser, key, name}] = value;
        return true;
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        return dwords.erase({QGSettingsRoot::CurrentUser, key, name}) + strings.erase({QGSettingsRoot::CurrentUser, key, name}) > 0;
    }
    bool DeleteKey(const std::string& key) override
    {
        std::erase_if(dwords, [&](const auto& e) { return std::get<1>(e.first) == key; });
        std::erase_if(strings, [&](const auto& e) { return std::get<1>(e.first) == key; });
        return true;
    }

    std::map<Id, uint32_t> dwords;
    std::map<Id, std::string> strings;
    std::vector<std::string> writes;
};

// The main settings key of the test product.
inline const std::string kMainKey = "Software\\TolvoGrib\\Mossbrook Test";
inline const std::string k3DKey = kMainKey + "\\3DSettings";

inline const qg::platform::StringTableEntry kTestStrings[] = {
    {64, "Mossbrook Test"},
    {65, "MossbrookTestWindow"},
    {70, "DirectX error 0x%X"},
    {71, "Unable to create the main game window."},
    {72, "Unable to initialize the game.\nPlease close any games you already have running and try again."},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        qg::platform::SetStringTable(kTestStrings, std::size(kTestStrings));
        root = std::filesystem::temp_directory_path() /
               ("qg_runtime_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "program" / "Data");

        headless::SetTime(5000);
        SetDesktop(1280, 1024, 1280, 994);
        headless::SetCursorPos(500, 400);
        headless::SetSpecialFolders({});
        headless::SetInstanceLock(qg::platform::InstanceLock::Acquired);
        headless::SetFileVersion(std::array<uint16_t, 4>{2, 3, 4, 5});
        qg::platform::SetExecutablePathForTest((root / "program" / "mossbrook").string());
        // The classes start-up registers under the test product's window class name.
        SetWindowClassNames(CQGString("MossbrookTestWindow"));
        ASSERT_TRUE(RegisterWindowClasses());
        SetSettingsStore(&store);
        g_settings = CQGSettingsValues{};
        g_registryDefaultsForced = false;
        g_appNames = CQGAppNames{};
        g_appNames.makerFolderName = "TolvoGrib";
        g_appNames.productFolderName = "Mossbrook Test";
        g_appNames.title = "Mossbrook Test";
    }

    void TearDown() override
    {
        SetSettingsStore(nullptr);
        qg::platform::SetExecutablePathForTest("");
        qg::platform::Shutdown();
        g_appNames = CQGAppNames{};
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A folder that exists under the temporary root.
    std::string MakeFolder(const std::string& name)
    {
        std::filesystem::create_directories(root / name);
        return (root / name).string();
    }

    // The desktop at 32 bits and the refresh rate, with its work area at the top left.
    void SetDesktop(int width, int height, int workWidth, int workHeight)
    {
        desktopWidth = width;
        desktopHeight = height;
        qg::platform::headless::SetDesktop(width, height, 32, refreshRate);
        qg::platform::headless::SetWorkArea({0, 0, workWidth, workHeight});
    }
    void SetRefreshRate(int rate)
    {
        refreshRate = rate;
        qg::platform::headless::SetDesktop(desktopWidth, desktopHeight, 32, rate);
    }

    static uint32_t Now() { return qg::platform::TimeGetTime(); }
    static void Advance(uint32_t ms) { qg::platform::headless::AdvanceTime(ms); }
    static void SetNow(uint32_t ms) { qg::platform::headless::SetTime(ms); }

    // The pointer at client coordinates of the window (desktop ones without a window).
    static void PointAtClient(int x, int y, QGWindowHandle window)
    {
        qg::platform::Point p{x, y};
        if (window != kNoWindow)
            qg::platform::ClientToScreen(window, p);
        qg::platform::headless::SetCursorPos(p.x, p.y);
    }

    // The system's arrow pointer.
    static uint32_t Arrow() { return qg::platform::LoadSystemCursor(qg::platform::SystemCursor::Arrow); }

    // Every window made so far, as the runtime asked for it.
    static std::vector<QGWindowRequest> WindowRequests()
    {
        std::vector<QGWindowRequest> requests;
        for (const auto& w : qg::platform::headless::CreatedWindows()) {
            QGWindowRequest r;
            r.className = w.className.c_str();
            r.title = w.title.c_str();
            r.x = w.x;
            r.y = w.y;
            r.width = w.width;
            r.height = w.height;
            r.fullScreen = (w.flags & qg::platform::kWindowFullScreen) != 0;
            r.hidden = (w.flags & qg::platform::kWindowHidden) != 0;
            r.for3D = (w.flags & qg::platform::kWindowFor3D) != 0;
            requests.push_back(r);
        }
        return requests;
    }

    // The messages handed to the default window procedure so far.
    static std::vector<uint32_t> DefaultMessages()
    {
        std::vector<uint32_t> messages;
        for (const auto& m : qg::platform::headless::DefaultHandled())
            messages.push_back(m.message);
        return messages;
    }

    // Shell folder id -> native folder, handed to the backend by UseFolders.
    std::map<int, std::string> folders;
    void UseFolders() { qg::platform::headless::SetSpecialFolders(folders); }

    int refreshRate = 60;
    int desktopWidth = 1280;
    int desktopHeight = 1024;
    // What start-up would learn from the desktop above, for the settings' own tests.
    CQGDesktopFacts facts{1280, 1024, 32, 1280, 994, 3, 3, 22, 17, false};
    MemoryStore store;
    std::filesystem::path root;
};
