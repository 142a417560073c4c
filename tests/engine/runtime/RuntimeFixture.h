#pragma once
// A fake machine for the runtime's tests: a clock the test advances (sleeping advances it
// too), settings in memory, message boxes recorded, folders under a temporary directory and
// windows that are only tokens.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGSettingsStore.h"
#include "engine/runtime/CQGSystemServices.h"
#include "platform/StringTable.h"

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

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned type;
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
        ResetSystemServices();
        qg::platform::SetStringTable(kTestStrings, std::size(kTestStrings));
        root = std::filesystem::temp_directory_path() /
               ("qg_runtime_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "program" / "Data");

        CQGSystemServices& s = SystemServices();
        s.timeGetTime = [this] { return now; };
        s.getTickCount = [this] { return now; };
        s.sleep = [this](uint32_t ms) {
            sleeps.push_back(ms);
            now += ms;
        };
        s.executablePath = [this] { return CQGString((root / "program" / "mossbrook").string().c_str()); };
        s.specialFolderBase = [this](int id) {
            auto it = folders.find(id);
            return it == folders.end() ? CQGString() : CQGString(it->second.c_str());
        };
        s.arrowCursor = [] { return 7u; };
        s.setCursor = [this](uint32_t cursor) { cursors.push_back(cursor); };
        s.cursorPos = [this](QGWindowHandle, int& x, int& y) {
            x = cursorX;
            y = cursorY;
            return true;
        };
        s.pointerOverWindow = [this](QGWindowHandle) { return pointerOverGame; };
        s.setCapture = [](QGWindowHandle) {};
        s.releaseCapture = [] {};
        s.messageBox = [this](QGWindowHandle, const CQGString& text, const CQGString& caption, unsigned type) {
            boxes.push_back({text.c_str(), caption.c_str(), type});
            return boxAnswer;
        };
        s.desktopFacts = [this] { return facts; };
        s.refreshRate = [this] { return refreshRate; };
        s.showWindow = [this](QGWindowHandle, int command) { shows.push_back(command); };
        s.folderExists = [](const CQGString& path) { return std::filesystem::is_directory(Native(path)); };
        s.createFolder = [](const CQGString& path) {
            std::error_code ignored;
            std::filesystem::create_directory(Native(path), ignored);
        };
        s.registerWindowClasses = [](const CQGString&, const CQGString&) { return true; };
        s.createWindow = [this](const QGWindowRequest& request) {
            windowRequests.push_back(request);
            return ++lastWindow;
        };
        s.destroyWindow = [](QGWindowHandle) {};
        s.isIconic = [](QGWindowHandle) { return false; };
        s.setForegroundWindow = [](QGWindowHandle) {};
        s.setTimer = [](QGWindowHandle, unsigned, unsigned) {};
        s.killTimer = [](QGWindowHandle, unsigned) {};
        s.peekMessage = [this](QGMessageRecord& record) {
            if (messages.empty())
                return false;
            record = messages.front();
            messages.pop_front();
            return true;
        };
        s.getMessage = [this](QGMessageRecord& record) {
            record = messages.empty() ? QGMessageRecord{kNoWindow, WM_QUIT, 0, 0} : messages.front();
            if (!messages.empty())
                messages.pop_front();
        };
        s.postQuitMessage = [this](int code) {
            messages.push_back(QGMessageRecord{kNoWindow, WM_QUIT, static_cast<uintptr_t>(code), 0});
        };
        s.defaultWindowProc = [](const QGMessageRecord&) -> intptr_t { return 0; };
        s.acquireSingleCopy = [](const CQGString&) { return true; };
        s.raiseRunningCopy = [](const CQGString&, const CQGString&) { return false; };
        s.messageBeep = [] {};
        s.fileVersion = [](uint16_t (&parts)[4]) {
            parts[0] = 2;
            parts[1] = 3;
            parts[2] = 4;
            parts[3] = 5;
            return true;
        };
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
        ResetSystemServices();
        g_appNames = CQGAppNames{};
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::string Native(const CQGString& path)
    {
        std::string native(path.c_str());
        for (char& c : native)
            if (c == '\\')
                c = '/';
        return native;
    }

    // A folder that exists under the temporary root.
    std::string MakeFolder(const std::string& name)
    {
        std::filesystem::create_directories(root / name);
        return (root / name).string();
    }

    uint32_t now = 5000;
    QGWindowHandle lastWindow = 100;
    std::vector<QGWindowRequest> windowRequests;
    std::deque<QGMessageRecord> messages;
    std::vector<uint32_t> sleeps;
    std::vector<int> shows;
    std::vector<uint32_t> cursors;
    int cursorX = 500;
    int cursorY = 400;
    bool pointerOverGame = true; // false: another window covers the pointer
    std::map<int, std::string> folders;
    std::vector<RecordedBox> boxes;
    int boxAnswer = 1;
    int refreshRate = 60;
    CQGDesktopFacts facts{1280, 1024, 32, 1280, 994, 3, 3, 22, 17, false};
    MemoryStore store;
    std::filesystem::path root;
};
