#include "engine/runtime/CQGSystemServices.h"

#include "engine/runtime/CQGAppNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

namespace {

std::deque<QGMessageRecord>& PostedMessages()
{
    static auto* messages = new std::deque<QGMessageRecord>;
    return *messages;
}

uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CQGString EnvFolder(const char* variable, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv(variable); value && *value)
        return CQGString(value);
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return CQGString();
    CQGString folder(home);
    if (fallbackBelowHome)
        folder.Append(fallbackBelowHome);
    return folder;
}

std::string NativePath(const CQGString& path)
{
    std::string native(path.c_str());
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

void InstallDefaults(CQGSystemServices& s)
{
    s.timeGetTime = SteadyMilliseconds;
    s.getTickCount = SteadyMilliseconds;
    s.sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    s.executablePath = [] {
        char buffer[4096];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0)
            return CQGString();
        buffer[n] = '\0';
        return CQGString(buffer);
    };
    s.specialFolderBase = [](int id) {
        switch (id) {
        case kFolderCommonAppData:
        case kFolderLocalAppData:
            return EnvFolder("XDG_DATA_HOME", "/.local/share");
        case kFolderAppData:
            return EnvFolder("XDG_CONFIG_HOME", "/.config");
        case kFolderPersonal:
            return EnvFolder("HOME", nullptr);
        default:
            return CQGString();
        }
    };
    s.folderExists = [](const CQGString& path) {
        struct stat info {};
        return stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    };
    s.createFolder = [](const CQGString& path) { mkdir(NativePath(path).c_str(), 0700); };
    s.acquireSingleCopy = [](const CQGString&) { return true; };
    s.raiseRunningCopy = [](const CQGString&) { return false; };
    s.messageBox = [](const CQGString& text, const CQGString& caption, unsigned) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return 1;
    };
    s.messageBeep = [] {};
    s.desktopFacts = [] { return CQGDesktopFacts{}; };
    s.fileVersion = [](uint16_t (&parts)[4]) {
        parts[0] = 1;
        parts[1] = parts[2] = parts[3] = 0;
        return true;
    };
    s.readFile = [](const CQGString& path, std::string& bytes) {
        FILE* file = std::fopen(NativePath(path).c_str(), "rb");
        if (!file)
            return false;
        bytes.clear();
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
        return true;
    };
    s.refreshRate = [] { return -1; };
    s.createWindow = [](const QGWindowSpec&) -> QGWindowHandle { return new char; };
    s.destroyWindow = [](QGWindowHandle window) { delete static_cast<char*>(window); };
    s.showWindow = [](QGWindowHandle, int) {};
    s.isIconic = [](QGWindowHandle) { return false; };
    s.setForegroundWindow = [](QGWindowHandle) {};
    s.setTimer = [](QGWindowHandle, unsigned, unsigned) {};
    s.killTimer = [](QGWindowHandle, unsigned) {};
    s.presentBlack = [](QGWindowHandle) {};
    s.peekMessage = [](QGMessageRecord& record) {
        if (PostedMessages().empty())
            return false;
        record = PostedMessages().front();
        PostedMessages().pop_front();
        return true;
    };
    s.getMessage = [](QGMessageRecord& record) {
        if (PostedMessages().empty()) {
            record = QGMessageRecord{nullptr, WM_QUIT, 0, 0};
            return;
        }
        record = PostedMessages().front();
        PostedMessages().pop_front();
    };
    s.postQuitMessage = [](int exitCode) {
        PostedMessages().push_back(QGMessageRecord{nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
    };
    s.defaultWindowProc = [](const QGMessageRecord&) -> intptr_t { return 0; };
}

} // namespace

CQGSystemServices& SystemServices()
{
    static CQGSystemServices* services = [] {
        auto* s = new CQGSystemServices;
        InstallDefaults(*s);
        return s;
    }();
    return *services;
}

void ResetSystemServices()
{
    InstallDefaults(SystemServices());
    PostedMessages().clear();
}
