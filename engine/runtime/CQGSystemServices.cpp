/*
 * Fills a table of replaceable functions with defaults that forward to the platform layer, and
 * finds compiled-in resources. The table is built on first use and handed out by reference, so a
 * replaced entry takes effect for every caller that goes through it. A reset assigns the defaults
 * again in the same table. Along the way the defaults translate between the two sides: path forms,
 * window requests and the values that stand for failure.
 */
#include "engine/runtime/CQGSystemServices.h"

#include <cstring>
#include <string>

#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMetrics.h"
#include "platform/Window.h"

namespace pf = qg::platform;

namespace {

// The program's version, shown as "v.1.0.0.0".
constexpr uint16_t kVersion[4] = {1, 0, 0, 0};

// An empty path skips the conversion and stays empty, so callers can test the result to learn that
// there is no such folder.
CQGString EngineFolder(const std::string& nativeFolder)
{
    if (nativeFolder.empty())
        return CQGString();
    return CQGString(pf::ToEnginePath(nativeFolder).c_str());
}

std::string Native(const CQGString& enginePath) { return pf::ToNativePath(enginePath.c_str()); }

// Assigns every member of the table, which lets it both build the table and undo replacements. A
// member added to the struct needs its default here, because calling an empty std::function throws
// std::bad_function_call.
void InstallDefaults(CQGSystemServices& s)
{
    s.timeGetTime = [] { return pf::TimeGetTime(); };
    s.getTickCount = [] { return pf::GetTickCount(); };
    s.sleep = [](uint32_t ms) { pf::Sleep(ms); };
    s.executablePath = [] { return EngineFolder(pf::ExecutablePath()); };
    s.specialFolderBase = [](int id) {
        switch (id) {
        // Common and local application data share one base, so data meant for all users is kept
        // per user.
        case kFolderCommonAppData:
        case kFolderLocalAppData:
            return EngineFolder(pf::UserDataFolder());
        case kFolderAppData:
            return EngineFolder(pf::UserConfigFolder());
        default:
            // No common documents; the documents folder falls back to the program folder.
            return CQGString();
        }
    };
    s.folderExists = [](const CQGString& path) { return pf::FolderExists(Native(path)); };
    s.createFolder = [](const CQGString& path) { pf::CreateFolder(Native(path)); };
    s.acquireSingleCopy = [](const CQGString& name) {
        // Every result other than AlreadyRunning counts as success, so only a copy reported as
        // running turns this one away.
        return pf::AcquireInstanceLock(name.c_str()) != pf::InstanceLock::AlreadyRunning;
    };
    s.raiseRunningCopy = [](const CQGString& windowClass, const CQGString& title) {
        return pf::RaiseRunningCopy(windowClass.c_str(), title.c_str());
    };
    s.messageBox = [](QGWindowHandle owner, const CQGString& text, const CQGString& caption, unsigned type) {
        return pf::MessageBox(owner, text.c_str(), caption.c_str(), type);
    };
    s.messageBeep = [] { pf::MessageBeep(0xFFFFFFFF); };
    s.desktopFacts = [] {
        CQGDesktopFacts facts;
        facts.screenWidth = pf::GetSystemMetrics(pf::SM_CXSCREEN);
        facts.screenHeight = pf::GetSystemMetrics(pf::SM_CYSCREEN);
        facts.desktopDepth = pf::GetDesktopDepth();
        pf::Rect area;
        // Only the size of the work area is kept, not its offset: an area from (0, 30) to (1920,
        // 1080) gives 1920 x 1050. When it cannot be read, the virtual screen's size stands in.
        if (pf::GetWorkArea(area)) {
            facts.workAreaWidth = area.right - area.left;
            facts.workAreaHeight = area.bottom - area.top;
        } else {
            facts.workAreaWidth = pf::GetSystemMetrics(pf::SM_CXVIRTUALSCREEN);
            facts.workAreaHeight = pf::GetSystemMetrics(pf::SM_CYVIRTUALSCREEN);
        }
        facts.dialogFrameWidth = pf::GetSystemMetrics(pf::SM_CXDLGFRAME);
        facts.dialogFrameHeight = pf::GetSystemMetrics(pf::SM_CYDLGFRAME);
        facts.captionHeight = pf::GetSystemMetrics(pf::SM_CYCAPTION);
        facts.smallCaptionHeight = pf::GetSystemMetrics(pf::SM_CYSMCAPTION);
        // Bit 0x8000 is set while the key is down; the mask drops the low bit, which can report an
        // earlier press.
        facts.shiftOrControlHeld = (pf::GetAsyncKeyState(pf::VK_SHIFT) & 0x8000) != 0 ||
                                   (pf::GetAsyncKeyState(pf::VK_CONTROL) & 0x8000) != 0;
        return facts;
    };
    s.fileVersion = [](uint16_t (&parts)[4]) {
        for (int i = 0; i < 4; ++i)
            parts[i] = kVersion[i];
        return true;
    };
    s.refreshRate = [] {
        int rate = pf::GetDesktopRefreshRate();
        // Zero and negative rates are folded into -1, so callers have one value to test for: 60
        // stays 60, 0 becomes -1.
        return rate > 0 ? rate : -1;
    };
    s.registerWindowClasses = [](const CQGString& windowClass, const CQGString& hiddenClass) {
        // CS_DBLCLKS is needed for double-click messages to arrive; without it Windows sends a
        // second plain button press. If the first registration fails, the hidden class is not
        // tried.
        return pf::RegisterWindowClass(windowClass.c_str(), pf::CS_VREDRAW | pf::CS_HREDRAW | pf::CS_DBLCLKS,
                                       &CQGWnd::WindowProc, 50) &&
               pf::RegisterWindowClass(hiddenClass.c_str(), 0, &CQGWnd::WindowProc, 0);
    };
    s.createWindow = [](const QGWindowRequest& request) {
        pf::WindowDesc desc;
        desc.className = request.className.c_str();
        desc.title = request.title.c_str();
        desc.x = request.x;
        desc.y = request.y;
        desc.width = request.width;
        desc.height = request.height;
        // hidden is tested first and wins when fullScreen is set too; the request's style is then
        // left at the descriptor's default.
        if (request.hidden) {
            desc.flags = pf::kWindowHidden;
        } else if (request.fullScreen) {
            desc.style = pf::WS_POPUP | pf::WS_VISIBLE | pf::WS_CLIPSIBLINGS | pf::WS_CLIPCHILDREN;
            desc.flags = pf::kWindowFullScreen;
        } else {
            // WS_VISIBLE is absent here but present in the full-screen style, so a framed window
            // has to be shown in a separate step.
            desc.style = pf::WS_POPUP | pf::WS_CLIPCHILDREN | pf::WS_CAPTION | pf::WS_SYSMENU | pf::WS_MINIMIZEBOX |
                         pf::WS_MAXIMIZEBOX;
        }
        return pf::CreateWindow(desc);
    };
    s.destroyWindow = [](QGWindowHandle window) { pf::DestroyWindow(window); };
    s.showWindow = [](QGWindowHandle window, int command) { pf::ShowWindow(window, command); };
    s.isIconic = [](QGWindowHandle window) { return pf::IsIconic(window); };
    s.setForegroundWindow = [](QGWindowHandle window) { pf::SetForegroundWindow(window); };
    s.setTimer = [](QGWindowHandle window, unsigned id, unsigned periodMs) { pf::SetTimer(window, id, periodMs); };
    s.killTimer = [](QGWindowHandle window, unsigned id) { pf::KillTimer(window, id); };
    s.arrowCursor = [] { return pf::LoadSystemCursor(pf::SystemCursor::Arrow); };
    s.setCursor = [](uint32_t cursor) { pf::SetCursor(cursor); };
    s.cursorPos = [](QGWindowHandle window, int& x, int& y) {
        pf::Point p;
        // On failure x and y keep the caller's values; they are written only at the end.
        if (!pf::GetCursorPos(p))
            return false;
        if (window != kNoWindow)
            pf::ScreenToClient(window, p);
        x = p.x;
        y = p.y;
        return true;
    };
    // Without the first test, kNoWindow would count as being under the pointer whenever the
    // platform reports no window there.
    s.pointerOverWindow = [](QGWindowHandle window) { return window != kNoWindow && pf::GetWindowUnderPointer() == window; };
    s.setCapture = [](QGWindowHandle window) { pf::SetCapture(window); };
    s.releaseCapture = [] { pf::ReleaseCapture(); };
    s.peekMessage = [](QGMessageRecord& record) { return pf::PeekMessage(record); };
    s.getMessage = [](QGMessageRecord& record) { pf::GetMessage(record); };
    s.postQuitMessage = [](int exitCode) { pf::PostQuitMessage(exitCode); };
    s.defaultWindowProc = [](const QGMessageRecord& r) {
        return pf::DefWindowProc(r.window, r.message, r.wParam, r.lParam);
    };
}

} // namespace

// type must not be null and is compared exactly, so "PNG" is known and "png" is not. On false,
// data and size are left untouched; on true they refer to the bytes found, without a copy.
bool LookupBuiltInResource(const char* type, int id, const uint8_t** data, size_t* size)
{
    pf::ResourceType kind;
    if (std::strcmp(type, "TXT") == 0)
        kind = pf::ResourceType::Txt;
    else if (std::strcmp(type, "PNG") == 0)
        kind = pf::ResourceType::Png;
    else if (std::strcmp(type, "WAVE") == 0)
        kind = pf::ResourceType::Wave;
    else if (std::strcmp(type, "ICON") == 0)
        kind = pf::ResourceType::Icon;
    else
        return false;
    std::span<const uint8_t> bytes = pf::FindResource(kind, id);
    // An empty span means not found, so a resource of zero length looks the same as a missing one.
    if (bytes.empty())
        return false;
    *data = bytes.data();
    *size = bytes.size();
    return true;
}

CQGSystemServices& SystemServices()
{
    // The lambda runs once, and a concurrent first call waits for it to finish. The table is never
    // deleted, so code running at process exit can still call the services.
    static CQGSystemServices* services = [] {
        auto* s = new CQGSystemServices;
        InstallDefaults(*s);
        return s;
    }();
    return *services;
}

// Refills the table in place, so references obtained earlier stay valid and see the defaults
// again.
void ResetSystemServices() { InstallDefaults(SystemServices()); }
