// The screen stack: switches behind a fade to black, pushed dialogs with their own fades and
// dimming, closes, replaces and the overlay screen above everything.
#include <algorithm>
#include <typeinfo>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGCursors.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/TimingLog.h"
#include "platform/Cursor.h"

namespace {
constexpr int kScreenFadeMs = 425;
} // namespace

// Counts the effects that need the vertical blank wait. The first one saves the display's setting
// and turns the wait on; later ones only add to the count. With a switch fade and a dimmed list
// both active the count is 2, and the saved setting returns only when both have ended.
void CQGEngine::RaiseVerticalBlankNesting()
{
    if (m_vblankNesting == 0) {
        m_savedVblank = m_display->m_waitForVerticalBlank;
        m_display->m_waitForVerticalBlank = true;
    }
    ++m_vblankNesting;
}

void CQGEngine::LowerVerticalBlankNesting()
{
    if (m_vblankNesting > 0 && --m_vblankNesting == 0)
        m_display->m_waitForVerticalBlank = m_savedVblank;
}

bool CQGEngine::IsFadingOut(const CQGScreen* screen) const
{
    return screen->GetFadeState() == CQGScreen::FADE_OUT && m_fadeList.Contains(screen);
}

// Screens fading out stay on the stack until they are deleted, so they are skipped here; closing
// twice in a row therefore acts on two different screens. Returns null if no other screen is left.
CQGScreen* CQGEngine::GetTopScreen() const
{
    for (auto it = m_screens.rbegin(); it != m_screens.rend(); ++it)
        if (!IsFadingOut(it->get()))
            return it->get();
    return nullptr;
}

// Only moves ownership out of the stack or the pending list. OnClose is not called, and the fade
// and dim lists are not touched.
std::unique_ptr<CQGScreen> CQGEngine::TakeScreen(CQGScreen* screen)
{
    for (auto* list : {&m_screens, &m_pendingShowList}) {
        auto it = std::find_if(list->begin(), list->end(), [screen](const auto& s) { return s.get() == screen; });
        if (it != list->end()) {
            std::unique_ptr<CQGScreen> owner = std::move(*it);
            list->erase(it);
            return owner;
        }
    }
    return nullptr;
}

// Not counted: a second call does nothing, and a single EndBuildingScreen ends the state.
void CQGEngine::BeginBuildingScreen()
{
    if (m_cursorSuppressed)
        return;
    m_cursorSuppressed = true;
    if (IsEngineDrawnCursor() && !m_systemCursorShown) {
        SetWindowCursor(qg::platform::LoadSystemCursor(qg::platform::SystemCursor::Arrow));
        EraseDisplayCursor();
    }
}

void CQGEngine::EndBuildingScreen() { m_cursorSuppressed = false; }

void CQGEngine::CreateScreen(CQGScreen* screen)
{
    screen->SetHost(this);
    screen->Create();
    screen->MarkCreated();
}

// The raw pointers in the fade list, dim list and m_fadingInScreen are cleared before the screen
// is destroyed, as they would dangle otherwise. Setting g_screenChanged stops input walks whose
// copied layer pointers may have died with it.
void CQGEngine::CloseAndDelete(std::unique_ptr<CQGScreen> screen)
{
    m_fadeList.Remove(screen.get());
    if (m_dimList.Remove(screen.get()) && m_dimList.IsEmpty())
        LowerVerticalBlankNesting();
    if (m_fadingInScreen == screen.get())
        m_fadingInScreen = nullptr;
    screen->OnClose();
    screen.reset();
    g_screenChanged = true;
}

// Only starts the switch; the old screens stay until BeginSwitch builds the new one. Capture is
// dropped without OnCaptureLost.
void CQGEngine::SwitchScreen(std::unique_ptr<CQGScreen> screen)
{
    DeactivateTopScreen(false);
    m_captureLayer = nullptr;
    m_hoveredLayer = nullptr;
    m_nextHoveredLayer = nullptr;
    if (IsEngineDrawnCursor()) {
        if (m_engineCursorKind != CURSOR_ARROW) {
            m_engineCursorKind = CURSOR_ARROW;
            m_forcePresent = true;
        }
    } else {
        SetWindowCursor(m_cursors[CursorHandleIndex(CURSOR_ARROW)]);
    }
    // A switch asked for while one runs replaces its screen: the earlier one was never built
    // and goes now, and a fade-in under way is given up; the fade's nesting is already counted.
    bool running = m_switchState != 0;
    // Logged before the move below, which leaves screen null.
    if (const CQGScreen* next = screen.get())
        TimingLog::Note("switch_begin", typeid(*next).name());
    m_nextScreen = std::move(screen);
    m_fadingInScreen = nullptr;
    m_switchState = 1;
    m_switchValue = 255;
    if (!running)
        RaiseVerticalBlankNesting();
}

// Deletes the old stack and the pending screens before creating the new screen, so their OnClose
// runs before its Create. The nesting raised by SwitchScreen stays in force until EndSwitchFade.
void CQGEngine::BeginSwitch()
{
    m_switchState = 0;
    if (!m_nextScreen) {
        // Its screen went away with the stack: the fade's nesting ends here.
        LowerVerticalBlankNesting();
        return;
    }
    BeginBuildingScreen();
    std::unique_ptr<CQGScreen> next = std::move(m_nextScreen);
    CQGScreen* screen = next.get();
    DeleteAllScreens(true);
    // Screens pushed but not yet shown belong to the stack being replaced.
    std::vector<std::unique_ptr<CQGScreen>> pending;
    // The list is emptied first, so a screen pushed from an OnClose lands in the fresh list and
    // does not disturb the loop.
    pending.swap(m_pendingShowList);
    m_pendingShow = false;
    for (std::unique_ptr<CQGScreen>& old : pending)
        CloseAndDelete(std::move(old));
    m_fadingInScreen = screen;
    CreateScreen(screen);
    EndBuildingScreen();
    m_pendingShowList.push_back(std::move(next));
    m_pendingShow = true;
    m_switchValue = 0;
    m_mouseRedispatch = true;
    m_skipFirstFadeStep = true;
    m_switchState = 3;
    screen->OnFadeInStart();
    TimingLog::Note("switch_built", typeid(*screen).name());
}

// Nesting and state are settled before OnFadeInDone, so a switch started from that callback counts
// as a new one and raises its own nesting. If the screen was deleted during its fade,
// m_fadingInScreen is null and no callback is made.
void CQGEngine::EndSwitchFade()
{
    LowerVerticalBlankNesting();
    m_switchState = 0;
    if (CQGScreen* screen = m_fadingInScreen) {
        m_fadingInScreen = nullptr;
        m_shownScreenType = typeid(*screen).name();
        screen->OnFadeInDone();
    }
}

bool CQGEngine::PushScreen(std::unique_ptr<CQGScreen> owned, bool transparent, bool dim, bool fadeIn)
{
    CQGScreen* screen = owned.get();
    if (!transparent) {
        screen->SetOpaque();
        BeginBuildingScreen();
    }
    ReleaseCapture();
    m_hoveredLayer = nullptr;
    m_nextHoveredLayer = nullptr;
    DeactivateTopScreen(dim);
    CreateScreen(screen);
    // The screen waits in the pending list and joins m_screens only in ShowScreen, so until then
    // GetTopScreen does not return it.
    m_pendingShowList.push_back(std::move(owned));
    m_pendingShow = true;
    if (fadeIn)
        screen->StartFadeIn(kScreenFadeMs, 0);
    m_mouseRedispatch = true;
    g_needsRedraw = true;
    EndBuildingScreen();
    return true;
}

void CQGEngine::DeactivateTopScreen(bool dim)
{
    if (CQGScreen* top = GetTopScreen())
        top->SetActive(dim, false);
}

void CQGEngine::AddDimmedScreen(CQGScreen* screen)
{
    if (m_dimList.Contains(screen))
        return;
    // One nesting level for the whole list: the update lowers it once when the list empties.
    if (m_dimList.IsEmpty())
        RaiseVerticalBlankNesting();
    m_dimList.AddHead(screen);
}

// Starts a fade-out and leaves the screen on the stack. IsFadingOut needs both the fade state and
// the list entry, hence the AddHead. With A below B, B starts fading and A is returned.
CQGScreen* CQGEngine::CloseTopScreen()
{
    CQGScreen* top = GetTopScreen();
    if (!top)
        return nullptr;
    top->SetActive(false, false);
    if (!m_fadeList.Contains(top))
        m_fadeList.AddHead(top);
    top->StartFadeOut(kScreenFadeMs, m_gameTime);
    return GetTopScreen();
}

// Unlike CloseTopScreen this deletes at once, without a fade, along with other screens already
// marked as closing.
CQGScreen* CQGEngine::RemoveTopScreen()
{
    if (CQGScreen* top = GetTopScreen())
        top->MarkClosing();
    DeleteMarkedScreens();
    return GetTopScreen();
}

void CQGEngine::DeleteMarkedScreens()
{
    // Walking down from the top means an erase shifts only entries already visited. The test comes
    // before the decrement, so the unsigned index ends the loop at zero without wrapping.
    for (size_t i = m_screens.size(); i-- > 0;) {
        if (!m_screens[i]->IsClosing())
            continue;
        std::unique_ptr<CQGScreen> screen = std::move(m_screens[i]);
        m_screens.erase(m_screens.begin() + static_cast<std::ptrdiff_t>(i));
        CloseAndDelete(std::move(screen));
    }
}

// The old screen fades out on the stack while the new one is built and fades in.
void CQGEngine::ReplaceTopScreen(std::unique_ptr<CQGScreen> owned)
{
    CQGScreen* screen = owned.get();
    m_captureLayer = nullptr;
    m_hoveredLayer = nullptr;
    m_nextHoveredLayer = nullptr;
    BeginBuildingScreen();
    CloseTopScreen();
    CreateScreen(screen);
    m_pendingShowList.push_back(std::move(owned));
    m_pendingShow = true;
    screen->StartFadeIn(kScreenFadeMs, m_gameTime);
    m_mouseRedispatch = true;
    g_needsRedraw = true;
    EndBuildingScreen();
}

void CQGEngine::ShowScreen(std::unique_ptr<CQGScreen> owned)
{
    CQGScreen* screen = owned.get();
    screen->ActivateLayers(m_gameTime);
    screen->OnShow();
    m_screens.push_back(std::move(owned));
    // Read after OnShow, so a fade started there also enters the fade list.
    const int fade = screen->GetFadeState();
    if ((fade == CQGScreen::FADE_OUT || fade == CQGScreen::FADE_IN) && !m_fadeList.Contains(screen))
        m_fadeList.AddHead(screen);
}

// The overlay lives outside m_screens and has no fade here, so OnFadeInDone follows OnShow
// directly. A null screen just removes the current overlay.
void CQGEngine::SetOverlayScreen(std::unique_ptr<CQGScreen> screen)
{
    if (m_overlayScreen) {
        m_overlayScreen->OnClose();
        // One replaced overlay waits for the next draw; an older one still waiting goes now.
        m_oldOverlayScreen = std::move(m_overlayScreen);
    }
    if (screen) {
        CreateScreen(screen.get());
        screen->ActivateLayers(m_gameTime);
        screen->OnShow();
        screen->OnFadeInDone();
        m_overlayScreen = std::move(screen);
    }
    m_mouseRedispatch = true;
    g_needsRedraw = true;
}

void CQGEngine::DeleteAllScreens(bool withOnClose)
{
    std::vector<std::unique_ptr<CQGScreen>> screens;
    // Swapped out first, so OnClose handlers already see an empty stack. Screens go from the top
    // down.
    screens.swap(m_screens);
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        CQGScreen* screen = it->get();
        m_fadeList.Remove(screen);
        if (m_dimList.Remove(screen) && m_dimList.IsEmpty())
            LowerVerticalBlankNesting();
        if (m_fadingInScreen == screen)
            m_fadingInScreen = nullptr;
        if (withOnClose)
            screen->OnClose();
        it->reset();
        g_screenChanged = true;
    }
}

// Starts at the highest opaque screen that is not fading, since it covers what lies below. For
// opaque A, opaque B and transparent C, drawing starts at B. A fading screen lets lower ones show
// through, so the search continues past it, down to the bottom if need be.
void CQGEngine::DrawScreenStack()
{
    size_t start = 0;
    for (size_t i = m_screens.size(); i-- > 0;) {
        const CQGScreen* s = m_screens[i].get();
        if (s->IsOpaque() && s->GetFadeState() == CQGScreen::FADE_NONE) {
            start = i;
            break;
        }
    }
    for (size_t i = start; i < m_screens.size(); ++i)
        m_screens[i]->Render();
}
