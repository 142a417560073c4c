// The scene layer's hover, captions and zoom views.
#include "game/screens/adventure/CGameAdventureLayer.h"

#include <algorithm>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CAdventureZoomAniEffect.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/screens/shared/CHintTextAniEffect.h"

namespace {

// States without a case of their own, inactive ones included, keep the plain arrow.
int CursorForState(int32_t state)
{
    switch (state) {
    case ACTIVE:
    case ACTIVE_POSITION:
    case ACTIVE_ROTATE:
        return CURSOR_GRAB;
    case ACTIVE_INFO:
        return CURSOR_INFO;
    case ACTIVE_ZOOM:
        return CURSOR_MAGNIFIER;
    case ACTIVE_PUZZLE:
        return CURSOR_PUZZLE;
    case ACTIVE_TALK:
        return CURSOR_TALK;
    case ACTIVE_CAMERA:
        return CURSOR_CAMERA;
    case ACTIVE_POINT:
        return CURSOR_REACH;
    default:
        return CURSOR_ARROW;
    }
}

// How an exit shows itself under the mouse. The offsets move the caption away from the pointer,
// and without a caption they are not used.
struct ExitLook {
    int cursor;
    int offsetX;
    int offsetY;
    bool caption;
};

// Sideways exits shift the caption back towards the middle of the scene. For NAVIGATE_RIGHT with
// the mouse at (900, 400) the caption goes to (884, 430), before PlaceBubble clamps it.
ExitLook LookOfExit(NavigateDirection direction)
{
    switch (direction) {
    case NAVIGATE_LEFT:
        return {CURSOR_LEFT, 16, 30, true};
    case NAVIGATE_UP:
        return {CURSOR_UP, 0, 50, true};
    case NAVIGATE_RIGHT:
        return {CURSOR_RIGHT, -16, 30, true};
    case NAVIGATE_DOWN:
        return {CURSOR_DOWN, 0, 18, true};
    case NAVIGATE_LEFT_UP:
        return {CURSOR_UP_LEFT, 14, 45, true};
    case NAVIGATE_LEFT_DOWN:
        return {CURSOR_DOWN_LEFT, 14, 23, true};
    case NAVIGATE_RIGHT_UP:
        return {CURSOR_UP_RIGHT, -16, 45, true};
    case NAVIGATE_RIGHT_DOWN:
        return {CURSOR_DOWN_RIGHT, -16, 23, true};
    case NAVIGATE_ZOOM:
        return {CURSOR_MAGNIFIER, 0, 0, false};
    case NAVIGATE_PUZZLE:
        return {CURSOR_PUZZLE, 0, 0, false};
    }
    return {CURSOR_ARROW, 0, 0, false};
}

// Still playing towards its end, not jumped to it.
bool IsPlaying(const CQGAnimationEffect* effect)
{
    // An effect may go on running while it rests on its last keyframe, so IsRunning alone is not
    // enough.
    return effect && effect->IsRunning() && effect->GetCurrentKeyframe() < effect->GetKeyframeCount() - 1;
}

} // namespace

void CGameAdventureLayer::SetLayerCursor(int kind)
{
    SetCursorKind(kind);
    if (GetHost()) {
        GetHost()->SetCursor(kind);
        GetHost()->SetCursorLock(true);
    }
}

void CGameAdventureLayer::ResetLayerCursor()
{
    SetCursorKind(CURSOR_ARROW);
    if (GetHost())
        GetHost()->ResetCursor();
}

// Takes the bubble away at once, for when another target replaces it; FinishBubble instead brings
// it to its end.
void CGameAdventureLayer::StopBubble()
{
    if (m_descBubble)
        m_descBubble->StopAndRewind();
}

// The chained effects are stopped before the jump, so that none of them carries on after the
// bubble has ended.
void CGameAdventureLayer::FinishBubble()
{
    if (!m_descBubble || !m_descBubble->GetLayer())
        return;
    m_descBubble->GetLayer()->ControlChainedEffects(m_descBubble, CHAIN_STOP, 0, nullptr);
    if (m_descBubble->IsRunning())
        m_descBubble->JumpToEnd();
}

// The puzzle sees the move first and can keep it. After it come objects, and exits only where no
// object lies under the mouse.
void CGameAdventureLayer::OnMouseMove(unsigned flags, int x, int y)
{
    if (x == m_lastX && y == m_lastY)
        return;
    // Stored before the puzzle can take the move, because PlaceBubble and CloseZoomView later work
    // from this position.
    m_lastX = x;
    m_lastY = y;
    if (GetPuzzle() && GetPuzzle()->OnMouseMove(flags, x, y))
        return;
    PlaceBubble();
    CAdventureObject* object = FindObjectAt(x, y);
    if (object != m_hoveredObject) {
        if (object) {
            SetLayerCursor(CursorForState(object->m_state));
            StopBubble();
            // Forgetting the exit makes a return to it count as a change, so its caption shows
            // again.
            m_hoveredExit = nullptr;
        } else {
            if (m_hoveredObject)
                StopBubble();
            ResetLayerCursor();
        }
        m_hoveredObject = object;
        // Sent only when the object changes; -1 tells that the mouse has left the last one.
        RaiseEvent(EVENT_ROLLOVER, object ? object->m_id : -1);
    }
    if (!m_hoveredObject)
        UpdateExitHover(x, y);
}

void CGameAdventureLayer::PlaceBubble()
{
    if (!IsPlaying(m_descBubble))
        return;
    // std::clamp needs a lower bound no greater than the upper one. The inner std::max keeps that
    // true for a bubble too large for the screen, which then sits at the lower bound.
    const int x = std::clamp(m_lastX + m_bubbleOffsetX, m_bubbleClamp.left, std::max(m_bubbleClamp.left, m_bubbleClamp.right));
    const int y = std::clamp(m_lastY + m_bubbleOffsetY, m_bubbleClamp.top, std::max(m_bubbleClamp.top, m_bubbleClamp.bottom));
    m_descBubble->SetOffset(x, y);
    g_needsRedraw = true;
}

// Returns true when the hovered exit has changed. Exits do not react while a zoom view is open.
bool CGameAdventureLayer::UpdateExitHover(int x, int y)
{
    if (m_openPopupId != -1 || !m_scene)
        return false;
    // The bottom corners count as having no exit, even where an exit's area reaches into them.
    CAdventureNavigation* exit = IsInBottomCorner(x, y) ? nullptr : m_scene->FindNavigationAt(x, y);
    if (exit == m_hoveredExit)
        return false;
    if (exit) {
        const ExitLook look = LookOfExit(exit->m_direction);
        SetLayerCursor(look.cursor);
        if (!look.caption) {
            StopBubble();
        } else {
            m_bubbleOffsetX = look.offsetX;
            m_bubbleOffsetY = look.offsetY;
            // A destination without an entry in the name table is shown by its code.
            const char* name = LookupStringMap(STRING_MAP_ADVENTURE_NAMES, exit->m_destination.c_str());
            ShowBubble(name ? name : exit->m_destination.c_str(), 1, true);
        }
        m_hoveredObject = nullptr;
    } else {
        ResetLayerCursor();
        FinishBubble();
    }
    m_hoveredExit = exit;
    return true;
}

// The offsets must be set before the call, since PlaceBubble at the end uses them. hold is passed
// on to the notify target and the keyframe events; exit captions set it and object infos do not.
void CGameAdventureLayer::ShowBubble(const char* text, int style, bool hold)
{
    if (!m_descBubble)
        return;
    m_descBubble->SetBubble(text, style);
    m_descBubble->SetNotifyTarget(false, hold);
    m_descBubble->SetKeyframeEvents(hold);
    m_descBubble->Pause(false);
    m_descBubble->Start();
    const int w = m_descBubble->GetBubbleWidth();
    const int h = m_descBubble->GetBubbleHeight();
    // Limits for the bubble's centre, measured after the text is set because the size depends on
    // it. A bubble of 200 by 60 may be centred from 120 to 904 across and from 50 to 718 down.
    m_bubbleClamp = QGRect{w / 2 + 20, h / 2 + 20, 1004 - w / 2, 748 - h / 2};
    PlaceBubble();
}

// Works like the object part of OnMouseMove but raises no rollover event. force runs it even for
// the same object, whose state and so cursor may have changed; noCursorChange updates only the
// hovered object.
bool CGameAdventureLayer::UpdateObjectHover(bool noCursorChange, bool force, int x, int y)
{
    CAdventureObject* object = FindObjectAt(x, y);
    if (object == m_hoveredObject && !force)
        return false;
    if (!noCursorChange) {
        if (object) {
            SetLayerCursor(CursorForState(object->m_state));
            // With force, a bubble already showing over the object stays up.
            if (!force)
                StopBubble();
            m_hoveredExit = nullptr;
        } else {
            if (m_hoveredObject)
                StopBubble();
            ResetLayerCursor();
        }
    }
    m_hoveredObject = object;
    return true;
}

// A click can change what lies under a mouse that has not moved, so the hover is worked out again
// without waiting for the next move.
void CGameAdventureLayer::AfterClick(int x, int y)
{
    UpdateObjectHover(false, true, x, y);
    if (!m_hoveredObject)
        UpdateExitHover(x, y);
}

// Raises the rollover events but leaves cursor and bubble alone.
void CGameAdventureLayer::UpdateCarryRollover(int x, int y)
{
    CAdventureObject* object = FindObjectAt(x, y);
    if (object == m_hoveredObject)
        return;
    m_hoveredObject = object;
    RaiseEvent(EVENT_ROLLOVER, object ? object->m_id : -1);
}

void CGameAdventureLayer::SetHover(bool inside, unsigned flags)
{
    if (inside == m_hoverInside)
        return;
    m_hoverInside = inside;
    if (!inside) {
        // A position off the screen, so that coming back at the very point where the mouse left
        // still counts as a move in OnMouseMove.
        m_lastX = m_lastY = -200;
        FinishBubble();
        m_hoveredExit = nullptr;
        m_hoveredObject = nullptr;
        ResetLayerCursor();
    }
    if (GetPuzzle())
        GetPuzzle()->SetHover(inside, flags);
    g_needsRedraw = true;
}

// The scene draws the popup and the puzzle then draws its part on top. Gives null without a scene
// or when the scene returns no picture; both callers handle that.
std::unique_ptr<CQGImage> CGameAdventureLayer::RenderZoomImage()
{
    if (!m_scene)
        return nullptr;
    std::unique_ptr<CQGImage> image = m_scene->RenderPopup(*this, m_frameRect, m_frameImageId, m_frameWide);
    if (image && GetPuzzle())
        GetPuzzle()->DrawPopup(image.get(), m_frameRect.left, m_frameRect.top, m_openPopupId);
    return image;
}

void CGameAdventureLayer::OpenZoomView()
{
    // An opening still under way is brought to its end before the effects are given the new
    // picture.
    if (IsPlaying(m_zoomOpenEffect)) {
        ControlChainedEffects(m_zoomOpenEffect, CHAIN_STOP, 0, nullptr);
        m_zoomOpenEffect->JumpToEnd();
        if (m_zoomOpenCorner)
            m_zoomOpenCorner->JumpToEnd();
    }
    std::unique_ptr<CQGImage> image = RenderZoomImage();
    if (!image) {
        // Nothing to show: the view stays shut rather than opening on no picture.
        CUserData* user = GetUserData();
        // The popup is hidden both in the scene and in the user's state; with only the first, the
        // refresh below could bring it back from the saved state.
        if (CAdventurePopup* popup = m_scene ? m_scene->GetOpenPopup() : nullptr) {
            popup->m_state = INVISIBLE;
            if (user)
                user->SetState(popup->m_id, INVISIBLE);
        }
        m_openPopupId = -1;
        m_frameImageId = -1;
        if (user && m_scene)
            m_scene->RefreshFromState(*user);
        return;
    }
    const QGRect& f = m_frameRect;
    if (m_closeZoomButton) {
        // The button's place depends on the frame. A wide frame with right 800 and top 100 puts it
        // at (783, 70); a narrow one with left 200 and top 100 puts it at (447, 107).
        m_closeZoomButton->MoveTo(m_frameWide ? f.right - 17 : f.left + 247, m_frameWide ? f.top - 30 : f.top + 7);
    }
    m_zoomOpenEffect->SetImagePointer(image.release(), true);
    m_zoomOpenEffect->SetOffset(f.left, f.top);
    m_zoomOpenEffect->Start();
    if (m_frameWide && m_zoomOpenCorner) {
        m_zoomOpenCorner->SetOffset(f.right - 46, f.top - 17);
        m_zoomOpenCorner->Start();
    }
    g_needsRedraw = true;
}

// The order matters: the closing picture has to be rendered while the popup is still visible and
// m_frameImageId still set, and only then are the states cleared and the scene refreshed.
void CGameAdventureLayer::CloseZoomView()
{
    CUserData* user = GetUserData();
    CAdventurePopup* popup = m_scene ? m_scene->GetOpenPopup() : nullptr;
    RaiseEvent(EVENT_CLOSE_ZOOM, m_openPopupId);
    if (std::unique_ptr<CQGImage> image = RenderZoomImage(); image && m_zoomCloseEffect) {
        m_zoomCloseEffect->SetImagePointer(image.release(), true);
        // The closing picture starts exactly where the opening one rests, so the change between
        // the two effects does not show.
        m_zoomCloseEffect->SetOffset(m_zoomOpenEffect->GetOffsetX(), m_zoomOpenEffect->GetOffsetY());
        m_zoomCloseEffect->Start();
        if (m_frameWide && m_zoomCloseCorner && m_zoomOpenCorner) {
            m_zoomCloseCorner->SetOffset(m_zoomOpenCorner->GetOffsetX(), m_zoomOpenCorner->GetOffsetY());
            m_zoomCloseCorner->Start();
        }
    }
    ControlChainedEffects(m_zoomOpenEffect, CHAIN_STOP, 0, nullptr);
    if (m_zoomOpenEffect->IsRunning())
        m_zoomOpenEffect->JumpToEnd();
    if (m_zoomOpenCorner && m_zoomOpenCorner->IsRunning())
        m_zoomOpenCorner->JumpToEnd();
    // The open effect rests on its last pose (the picture, the dimmed screen) while the view is
    // open; from here the close effect fades the picture out alone.
    m_zoomOpenEffect->Stop();
    if (m_zoomOpenCorner)
        m_zoomOpenCorner->Stop();
    if (m_closeZoomButton)
        m_closeZoomButton->SetVisible(false);
    if (popup) {
        popup->m_state = INVISIBLE;
        if (user)
            user->SetState(popup->m_id, INVISIBLE);
    }
    m_frameImageId = -1;
    m_zoomLocked = false;
    RefreshScene();
    g_needsRedraw = true;
    // The scene has changed under a mouse that may be still, so the hover is found again from the
    // last known position.
    UpdateObjectHover(false, true, m_lastX, m_lastY);
    if (!m_hoveredObject)
        UpdateExitHover(m_lastX, m_lastY);
}

// Records the hovered object's info as seen, then shows the text in a bubble 50 pixels below the
// mouse. The refresh comes first, so the scene already reflects the new mark.
void CGameAdventureLayer::ShowObjectInfo(const char* text)
{
    if (m_hoveredObject)
        if (CUserData* user = GetUserData()) {
            user->SetInfoSeen(m_hoveredObject->m_id);
            RefreshScene();
        }
    m_bubbleOffsetX = 0;
    m_bubbleOffsetY = 50;
    ShowBubble(text, 2, false);
}

// Keeps the close button from working until CloseZoomView clears the lock. It does nothing when no
// view is open.
void CGameAdventureLayer::LockZoomView()
{
    if (m_openPopupId != -1)
        m_zoomLocked = true;
}

// Closes the view even when it is locked. The scene is first brought up to date, so the picture
// that fades out is drawn from the user's current state.
void CGameAdventureLayer::CloseZoomViewForAction()
{
    if (m_openPopupId == -1)
        return;
    if (CUserData* user = GetUserData(); user && m_scene)
        m_scene->RefreshFromState(*user);
    CloseZoomView();
}

// The close command counts as handled even when the lock or a missing popup makes it do nothing.
bool CGameAdventureLayer::OnCommand(int commandId)
{
    if (commandId != BTN_CLOSE_ZOOM)
        return false;
    if (!m_zoomLocked && m_openPopupId != -1)
        CloseZoomView();
    return true;
}
