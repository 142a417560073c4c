#include "game/screens/adventure/CGameAdventureLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/app/CBaseApp.h"
#include "game/screens/adventure/CAdventureGlint.h"
#include "game/screens/adventure/CAdventureZoomAniEffect.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/shared/CHintTextAniEffect.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "engine/runtime/QGTime.h"

namespace {

// A press released sooner than this after the pick-up is a click: the object is carried.
constexpr int kCarryClickMs = 300;
// The play area a dragged object stays in.
constexpr int kDragLeft = 5;
constexpr int kDragTop = 5;
constexpr int kDragRight = 1019;
constexpr int kDragBottom = 718;
constexpr float kPi = 3.14159265358979323846f;
// How long a new-goal popup takes to fade out when a subtitle replaces it.
constexpr int kGoalFadeMs = 300;

CQGString Formatted(const char* pattern, const char* code)
{
    CQGString text;
    text.Format(pattern, code);
    return text;
}

// Into [0, 360).
float NormalizeAngle(float degrees)
{
    while (degrees < 0.0f)
        degrees += 360.0f;
    degrees = std::fmod(degrees, 360.0f);
    // A tiny negative input can round up to exactly 360.
    return degrees >= 360.0f ? 0.0f : degrees;
}

} // namespace

bool IsInBottomCorner(int x, int y) { return y >= 648 && (x <= 131 || x >= 893); }

QGPoint RectCentre(const QGRect& r) { return QGPoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

CGameAdventureLayer::CGameAdventureLayer(const char* sceneCode, CGameTopLayer* topLayer,
                                         CGameAdventureButtonLayer* buttonLayer, CHintZoomLayer* hintZoomLayer)
    : CQGLayer(Formatted("Data\\Adventures\\%s_Layer.xml", sceneCode).c_str()), m_topLayer(topLayer),
      m_buttonLayer(buttonLayer), m_hintZoomLayer(hintZoomLayer), m_sceneName(sceneCode),
      m_scenePath(GetAdventureScenePath(sceneCode))
{
}

CGameAdventureLayer::~CGameAdventureLayer() = default;

CGameAdventureScreen* CGameAdventureLayer::GetAdventureScreen() const
{
    return dynamic_cast<CGameAdventureScreen*>(GetScreen());
}

int32_t CGameAdventureLayer::GetHeldItem() const { return m_inventoryBar ? m_inventoryBar->GetHeldItem() : -1; }

bool CGameAdventureLayer::RaiseEvent(int32_t type, int32_t target)
{
    CUserData* user = GetUserData();
    if (!user || !user->FireEvent(type, target, GetHeldItem(), m_closing))
        return false;
    RefreshScene();
    g_needsRedraw = true;
    return true;
}

bool CGameAdventureLayer::HitTest(int, int) { return true; }

void CGameAdventureLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddMouseMoveLayer(this);
    GetHost()->AddHoverLayer(this);
    RegisterForUpdates();
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
}

void CGameAdventureLayer::OnCreate()
{
    m_creating = true;
    CUserData* user = GetUserData();
    if (!m_scene && GetHost())
        m_scene = dynamic_cast<CXMLAdventure*>(GetHost()->GetResourceManager()->GetLayerContent(m_scenePath.c_str()));
    if (!m_scene) {
        // A missing or broken scene file plays as an empty scene.
        m_ownedScene = std::make_unique<CXMLAdventure>();
        m_scene = m_ownedScene.get();
    }
    m_scene->ComputeObjectRects(*this);

    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
    {
        auto* bubbleTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_POPUP_DESC));
        auto bubble = std::make_unique<CHintTextAniEffect>(bubbleTemplate ? *bubbleTemplate : CQGAnimationEffect());
        bubble->m_id = ANI_POPUP_DESC;
        m_descBubble = top->AddFrameProcessor(std::move(bubble), true);
    }
    // The goal's lines over a dark box of their own: the notice lies over whatever the scene shows.
    const std::pair<CQGAnimationEffect**, int> notices[] = {{&m_goalPopup, ANI_NEW_GOAL_POPUP},
                                                            {&m_goalPopupTitle, ANI_NEW_GOAL_POPUP_TITLE}};
    for (const auto& [field, id] : notices) {
        auto* goalTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(id));
        auto notice = std::make_unique<CHintTextAniEffect>(goalTemplate ? *goalTemplate : CQGAnimationEffect());
        notice->m_id = id;
        notice->m_style = 0;
        *field = top->AddFrameProcessor(std::move(notice), true);
    }

    m_closeZoomButton = FindChild(BTN_CLOSE_ZOOM);
    if (m_closeZoomButton)
        m_closeZoomButton->SetVisible(false);
    auto* openTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_OPEN_ZOOM));
    auto zoomOpen = std::make_unique<CAdventureZoomAniEffect>(openTemplate ? *openTemplate : CQGAnimationEffect());
    zoomOpen->m_id = ANI_OPEN_ZOOM;
    zoomOpen->m_notifyLayer = true;
    zoomOpen->m_notifyScreen = false;
    zoomOpen->m_keyframeEvents = true;
    m_zoomOpenEffect = InsertFrameProcessorBefore(std::move(zoomOpen), openTemplate);
    m_zoomOpenCorner = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_OPEN_ZOOM_CORNER));
    m_zoomCloseEffect = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_CLOSE_ZOOM));
    m_zoomCloseCorner = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_CLOSE_ZOOM_CORNER));
    if (m_zoomOpenCorner)
        m_zoomOpenCorner->Stop();
    if (m_zoomCloseCorner)
        m_zoomCloseCorner->Stop();

    if (user)
        user->RegisterLayer(this);
    RefreshScene();

    m_puzzle = CreateAdventureAddon(m_scene->GetAddonType().c_str());
    if (m_puzzle) {
        m_puzzle->m_host = this;
        m_puzzle->m_inventoryBar = m_inventoryBar;
        m_puzzle->OnAttach();
    }
    m_creating = false;
}

void CGameAdventureLayer::OnDestroy()
{
    m_closing = true;
    if (m_puzzle) {
        m_puzzle->OnClose();
        m_puzzle.reset();
    }
    if (m_openPopupId != -1)
        CloseZoomView();
    RaisePendingEnds();
    // A subtitle still showing outlives this layer in the top layer: it must not report to it.
    if (m_topLayer)
        if (auto* subtitle = dynamic_cast<CCharacterTextLayer*>(m_topLayer->FindChild(SUBTITLE_LAYER));
            subtitle && subtitle->m_listener == this)
            subtitle->m_listener = nullptr;
    if (m_scene)
        m_scene->ForgetGlints();

    CUserData* user = GetUserData();
    if (user && m_scene) {
        std::set<int32_t> reachable;
        m_scene->CollectZoomTargets(*user, reachable);
        user->SetReachablePopups(GetSceneIndex(m_sceneName.c_str()), reachable);
    }
    if (user) {
        user->SetGlobal(GetResourceId("SCENE"), -1);
        user->FireEvent(EVENT_EXIT_SCREEN, GetResourceId(m_sceneName.c_str()), -1, false);
        user->UnregisterLayer(this);
    }
    if (m_inventoryBar)
        m_inventoryBar->SaveToProfile();
    SaveAfterScene();
}

void CGameAdventureLayer::RefreshScene()
{
    CUserData* user = GetUserData();
    if (!user || !m_scene)
        return;
    m_scene->UpdateConditions(*this, user->GetConditionContext());
    m_scene->FireNavigationEvents(*user, m_closing);
    m_scene->RefreshFromState(*user);

    const int32_t previous = m_openPopupId;
    CAdventurePopup* popup = m_scene->GetOpenPopup();
    m_openPopupId = popup ? popup->m_id : -1;
    if (m_openPopupId != -1) {
        if (m_openPopupId == previous) {
            if (std::unique_ptr<CQGImage> image = RenderZoomImage())
                m_zoomOpenEffect->SetImagePointer(image.release(), true);
        } else {
            OpenZoomView();
        }
    }

    UpdateExitMarker(m_puzzleMarker, PE_PUZZLE, m_lastPuzzleExit, m_scene->FindPuzzleNavigation());
    UpdateExitMarker(m_hogMarker, PE_HOG, m_lastHogExit, m_scene->FindHogNavigation());
    m_scene->UpdateGlints(*this, *user);

    AnnounceNextGoal();
}

void CGameAdventureLayer::AnnounceNextGoal()
{
    // Asking for the next goal marks it announced, so it is asked only when it can be shown: not
    // while a hint zoom darkens the screen around its ring (the screen asks again when it ends).
    CUserData* user = GetUserData();
    if (!user || m_creating || m_closing || (m_hintZoomLayer && m_hintZoomLayer->HoldsTheView()))
        return;
    CQGString goal;
    if (m_heldGoal.IsEmpty() && !user->GetNextGoal(goal))
        return;
    if (!m_heldGoal.IsEmpty())
        goal = m_heldGoal;
    m_heldGoal = CQGString();
    if (m_goalPopup) {
        m_goalPopup->SetText(goal.c_str());
        m_goalPopup->Start();
    }
    if (m_goalPopupTitle)
        m_goalPopupTitle->Start();
    PlaySoundDelayed(OGG_NEW_GOAL, 1000);
}

void CGameAdventureLayer::UpdateExitMarker(CQGParticleEngine*& marker, int markerId, CAdventureNavigation*& marked,
                                           CAdventureNavigation* navigation)
{
    if (navigation == marked)
        return;
    if (!marker)
        marker = dynamic_cast<CQGParticleEngine*>(CQGLayer::FindFrameProcessor(markerId));
    marked = navigation;
    if (!marker)
        return;
    if (navigation) {
        const QGPoint centre = RectCentre(navigation->m_rect);
        marker->m_position = CQGVector2(static_cast<float>(centre.x), static_cast<float>(centre.y));
        if (!(marker->IsRunning() && marker->m_emitting)) {
            marker->SetRunning(true, false);
            marker->m_emitting = true;
            marker->m_alpha = 255;
        }
    } else {
        marker->m_emitting = false;
    }
}

void CGameAdventureLayer::HoldNewGoal()
{
    if (!m_goalPopup || !m_goalPopup->IsRunning())
        return;
    m_heldGoal = m_goalPopup->m_text;
    for (CQGAnimationEffect* effect : {m_goalPopup, m_goalPopupTitle})
        if (effect)
            effect->StopAndRewind();
}

void CGameAdventureLayer::FadeOutNewGoal()
{
    if (m_creating || m_closing || !m_goalPopup || !m_goalPopup->IsRunning() ||
        m_goalPopup->GetCurrentKeyframe() >= m_goalPopup->GetKeyframeCount() - 1)
        return;
    CQGLayer* top = m_goalPopup->m_layer;
    for (CQGAnimationEffect* effect : {m_goalPopup, m_goalPopupTitle}) {
        if (!effect || !top)
            continue;
        // A copy fades from where the effect is now; the effect itself goes back to its start.
        auto fade = std::make_unique<CQGAnimationEffect>(*effect);
        std::vector<CQGKeyframe> keys(2);
        if (effect->GetKeyframeCount() > 0)
            keys[0] = effect->GetKeyframe(std::min(effect->GetCurrentKeyframe(), effect->GetKeyframeCount() - 1));
        keys[0].alpha = effect->m_alpha;
        keys[0].duration = 0;
        keys[1] = keys[0];
        keys[1].alpha = 0;
        keys[1].duration = kGoalFadeMs;
        fade->SetKeyframes(std::move(keys));
        fade->m_deleteWhenDone = true;
        fade->m_notifyLayer = fade->m_notifyScreen = false;
        top->AddFrameProcessor(std::move(fade), true)->Start();
        effect->StopAndRewind();
    }
}

void CGameAdventureLayer::Draw()
{
    if (!m_scene)
        return;
    m_scene->Draw(*this);
    if (m_dragObject && IsPositionState(m_dragObject->m_state)) {
        const int x = m_dragObject->m_rect.left + m_dragObject->m_position.first + m_dragDX;
        const int y = m_dragObject->m_rect.top + m_dragObject->m_position.second + m_dragDY;
        if (!m_puzzle || !m_puzzle->DrawObject(x, y, m_dragObject->m_id, true))
            DrawImageById(m_dragObject->m_imageId, x, y, nullptr, nullptr, 255, nullptr);
    }
    if (m_puzzle)
        m_puzzle->Draw();
}

void CGameAdventureLayer::DrawSceneObject(const CAdventureObject& object, int x, int y)
{
    if (&object == m_dragObject && IsPositionState(object.m_state))
        return;
    if (m_puzzle && m_puzzle->DrawObject(x, y, object.m_id, &object == m_dragObject))
        return;
    DrawImageById(object.m_imageId, x, y, nullptr, nullptr, 255, nullptr);
}

CAdventureObject* CGameAdventureLayer::FindObjectAt(int x, int y)
{
    if (IsInBottomCorner(x, y) || !m_scene)
        return nullptr;
    if (m_puzzle)
        if (CAdventureObject* object = m_puzzle->HitTest(x, y))
            return object;
    if (CAdventureObject* object = m_scene->HitTestObject(*this, x, y))
        return object;
    const int32_t handImage = GetHeldItem() != -1 && m_inventoryBar ? m_inventoryBar->GetHeldImageId() : -1;
    if (handImage == -1)
        return nullptr;
    std::unique_ptr<CQGBitMask> hand(CreateHitMaskById(handImage));
    if (!hand)
        return nullptr;
    const CQGImageInfo info = GetImageInfo(handImage);
    return m_scene->FindObjectUnderMask(*hand, *this, x - info.width / 2, y - info.height / 2);
}

bool CGameAdventureLayer::OnLButtonDown(unsigned flags, int x, int y)
{
    if (m_hintZoomLayer)
        m_hintZoomLayer->StopZoom();
    if (m_inventoryBar)
        m_inventoryBar->m_pinned = false;
    DismissPuzzleHelp();
    if (GetHeldItem() != -1)
        return false;
    if (m_puzzle && m_puzzle->OnLButtonDown(flags, x, y))
        return true;
    if (m_dragObject) {
        // The carried object is put down wherever the press is.
        EndDrag(x, y);
        EndDrag();
        if (GetHost() && GetHost()->GetCaptureLayer() == this)
            GetHost()->ReleaseCapture();
        return true;
    }
    if (IsInBottomCorner(x, y))
        return false;

    m_clickedObject = FindObjectAt(x, y);
    CAdventureObject* object = m_clickedObject;
    if (object && IsDraggableState(object->m_state)) {
        m_dragStartX = x;
        m_dragStartY = y;
        m_dragStartTime = GetElapsed();
        m_dragDX = m_dragDY = 0;
        m_dragAngle = 0.0f;
        m_dragObject = object;
        const QGRect& r = object->m_rect;
        if (IsRotationState(object->m_state)) {
            const float px = static_cast<float>(r.left) + object->m_pivot.x;
            const float py = static_cast<float>(r.top) + object->m_pivot.y;
            m_dragStartAngle = NormalizeAngle(std::atan2(static_cast<float>(y) - py, static_cast<float>(x) - px) * 180.0f / kPi);
            m_dragClamp = QGRect{kDragLeft, kDragTop, kDragRight, kDragBottom};
        } else {
            const int ox = object->m_position.first;
            const int oy = object->m_position.second;
            m_dragClamp = QGRect{x - ox - r.left + kDragLeft, y - oy - r.top + kDragTop,
                                 x - ox - r.right + kDragRight, y - oy - r.bottom + kDragBottom};
            // An object larger than the play area cannot move along that axis at all.
            if (m_dragClamp.left > m_dragClamp.right)
                m_dragClamp.left = m_dragClamp.right = x;
            if (m_dragClamp.top > m_dragClamp.bottom)
                m_dragClamp.top = m_dragClamp.bottom = y;
        }
        StartDrag(4, m_dragClamp.left, m_dragClamp.top, m_dragClamp.right, m_dragClamp.bottom);
        if (m_puzzle)
            m_puzzle->OnDragStart(object->m_id);
        return true;
    }

    if (m_openPopupId == -1 && !object) {
        if (CAdventureNavigation* exit = m_scene ? m_scene->FindNavigationAt(x, y) : nullptr) {
            TakeExit(*exit);
            return true;
        }
    }
    if (m_openPopupId != -1 && !m_zoomLocked && ClickClosesZoom(x, y)) {
        CloseZoomView();
        return true;
    }
    const int32_t objectId = object ? object->m_id : -1;
    if (m_puzzle && m_puzzle->OnObjectClick(objectId, x, y)) {
        AfterClick(x, y);
        return true;
    }
    const int32_t held = GetHeldItem();
    if (RaiseEvent(held != -1 ? EVENT_DROP : EVENT_CLICK, objectId))
        AfterClick(x, y);
    return true;
}

bool CGameAdventureLayer::ClickClosesZoom(int x, int y) const
{
    const QGRect& f = m_frameRect;
    if (x < f.left || x >= f.right || y < f.top || y >= f.bottom)
        return true;
    // The round frame is drawn in a square picture: its transparent corners are outside.
    return !m_frameWide &&
           !const_cast<CGameAdventureLayer*>(this)->CQGLayer::HitTestImage(m_frameImageId, x - f.left, y - f.top, 0);
}

void CGameAdventureLayer::TakeExit(const CAdventureNavigation& exit)
{
    const QGPoint centre = RectCentre(exit.m_rect);
    std::unique_ptr<CQGScreen> next;
    if (!exit.m_isAdventure) {
        if (CUserData* user = GetUserData())
            user->SetRewardStart(centre.x, centre.y);
        if (m_hintZoomLayer)
            m_hintZoomLayer->ShowZoom(false, "", -1, 1.6f, 1.6f, true, centre.x, centre.y);
        next = std::make_unique<CGameAdventureHOGScreen>(exit.m_destination.c_str());
    } else {
        if (m_hintZoomLayer && (exit.m_direction == NAVIGATE_ZOOM || exit.m_direction == NAVIGATE_PUZZLE))
            m_hintZoomLayer->ShowZoom(false, "", -1, 1.6f, 1.6f, true, centre.x, centre.y);
        next = std::make_unique<CGameAdventureScreen>(exit.m_destination.c_str());
    }
    if (GetHost())
        GetHost()->SwitchScreen(std::move(next));
}

float CGameAdventureLayer::GetDragAngle(int x, int y) const
{
    if (!m_dragObject)
        return 0.0f;
    const float px = static_cast<float>(m_dragObject->m_rect.left) + m_dragObject->m_pivot.x;
    const float py = static_cast<float>(m_dragObject->m_rect.top) + m_dragObject->m_pivot.y;
    const float angle = std::atan2(static_cast<float>(y) - py, static_cast<float>(x) - px) * 180.0f / kPi;
    return NormalizeAngle(angle - m_dragStartAngle);
}

void CGameAdventureLayer::OnDrag(unsigned flags, int x, int y)
{
    if (m_puzzle && m_puzzle->OnDrag(flags, x, y))
        return;
    if (!m_dragObject)
        return;
    if (IsPositionState(m_dragObject->m_state)) {
        const int dx = x - m_dragStartX;
        const int dy = y - m_dragStartY;
        if (dx == m_dragDX && dy == m_dragDY)
            return;
        m_dragDX = dx;
        m_dragDY = dy;
    } else if (IsRotationState(m_dragObject->m_state)) {
        const float angle = GetDragAngle(x, y);
        if (angle == m_dragAngle)
            return;
        m_dragAngle = angle;
        m_dragObject->UpdateRotationMatrix(m_dragAngle);
    } else {
        return;
    }
    if (m_openPopupId != -1)
        if (std::unique_ptr<CQGImage> image = RenderZoomImage())
            m_zoomOpenEffect->SetImagePointer(image.release(), true);
    g_needsRedraw = true;
}

void CGameAdventureLayer::OnDragEnd(unsigned flags, int x, int y)
{
    if (m_puzzle && m_puzzle->OnDragEnd(flags, x, y))
        return;
    if (!m_dragObject)
        return;
    if (GetElapsed() - m_dragStartTime >= kCarryClickMs) {
        EndDrag(x, y);
        return;
    }
    // A click picks the object up: it follows the pointer until the next press.
    if (GetHost())
        GetHost()->BeginDrag(this, 4, m_dragClamp.left, m_dragClamp.top, m_dragClamp.right, m_dragClamp.bottom);
}

void CGameAdventureLayer::EndDrag(int x, int y)
{
    CAdventureObject* object = m_dragObject;
    CUserData* user = GetUserData();
    if (!object || !user)
        return;
    CQGConditionPosition stored = user->GetPosition(object->m_id);
    if (IsRotationState(object->m_state)) {
        float previous = 0.0f;
        std::memcpy(&previous, &stored.first, sizeof previous);
        float angle = NormalizeAngle(previous + GetDragAngle(x, y));
        if (m_puzzle)
            m_puzzle->OnObjectRotated(object->m_id, angle);
        std::memcpy(&stored.first, &angle, sizeof angle);
    } else if (IsPositionState(object->m_state)) {
        int32_t px = stored.first + m_dragDX;
        int32_t py = stored.second + m_dragDY;
        if (m_puzzle)
            m_puzzle->OnObjectMoved(object->m_id, px, py);
        stored = CQGConditionPosition{px, py};
    }
    user->SetPosition(object->m_id, stored);
    m_dragObject = nullptr;
    m_dragDX = m_dragDY = 0;
    m_dragAngle = 0.0f;
    RaiseEvent(EVENT_POSITION, object->m_id);
    RefreshScene();
    g_needsRedraw = true;
}

bool CGameAdventureLayer::DropHeldItem(int x, int y, int)
{
    if (IsInBottomCorner(x, y))
        return false;
    const bool zoomWasOpen = m_openPopupId != -1;
    CAdventureObject* object = FindObjectAt(x, y);
    const int32_t objectId = object ? object->m_id : -1;
    if (m_puzzle && m_puzzle->OnItemDrop(GetHeldItem(), objectId, x, y)) {
        AfterClick(x, y);
        return true;
    }
    if (RaiseEvent(GetHeldItem() != -1 ? EVENT_DROP : EVENT_CLICK, objectId) && !zoomWasOpen && m_openPopupId != -1)
        return false; // the drop opened a zoom view: the item stays in the hand for it
    if (!m_keepItemInHand) {
        AfterClick(x, y);
        return true;
    }
    m_keepItemInHand = false;
    return false;
}

void CGameAdventureLayer::GiveItemToHand(int32_t itemId)
{
    if (GetHeldItem() != -1)
        m_keepItemInHand = true;
    if (m_inventoryBar)
        m_inventoryBar->AddHoldItem(itemId);
}

void CGameAdventureLayer::KeepItemInHand()
{
    if (GetHeldItem() != -1)
        m_keepItemInHand = true;
}

void CGameAdventureLayer::Skip()
{
    const bool puzzleSkipped = m_puzzle && m_puzzle->Skip();
    if (!puzzleSkipped && !RaiseEvent(EVENT_SKIP, GetResourceId(m_sceneName.c_str())))
        return;
    AfterClick(m_lastX, m_lastY);
    if (CUserData* user = GetUserData())
        user->AddPlaySeconds(1800);
}

bool CGameAdventureLayer::OnUpdate() { return m_puzzle && m_puzzle->OnUpdate(); }

void CGameAdventureLayer::SaveAfterScene() { SaveAfterPlay(); }

void CGameAdventureLayer::SaveAfterStory()
{
    SaveAfterScene();
    MarkGameCompleted();
}

// --- The puzzle's host.

CAdventureObject* CGameAdventureLayer::FindObject(int32_t id) { return m_scene ? m_scene->FindObject(id) : nullptr; }

int32_t CGameAdventureLayer::GetState(int32_t id) const
{
    const CUserData* user = GetUserData();
    return user ? user->GetState(id) : 0;
}

void CGameAdventureLayer::SetState(int32_t id, int32_t value)
{
    if (CUserData* user = GetUserData())
        user->SetState(id, value);
}

bool CGameAdventureLayer::FireEvent(int32_t type, int32_t target, int32_t held)
{
    CUserData* user = GetUserData();
    return user && user->FireEvent(type, target, held, m_closing);
}

int32_t CGameAdventureLayer::GetProfileNumber() const
{
    const CUserData* user = GetUserData();
    return user ? user->GetProfileNumber() : -1;
}

CQGString CGameAdventureLayer::GetProfileName() const
{
    const CUserData* user = GetUserData();
    return user ? user->GetName() : CQGString();
}

CQGConditionPosition CGameAdventureLayer::GetPosition(int32_t id) const
{
    const CUserData* user = GetUserData();
    return user ? user->GetPosition(id) : CQGConditionPosition{0, 0};
}

void CGameAdventureLayer::SetPosition(int32_t id, CQGConditionPosition position)
{
    if (CUserData* user = GetUserData())
        user->SetPosition(id, position);
}

CQGString CGameAdventureLayer::GetSaveFilePath(int sceneIndex) const
{
    const CUserData* user = GetUserData();
    return user ? user->GetSaveFilePath(sceneIndex) : CQGString();
}

void CGameAdventureLayer::PlaySound(int32_t soundId)
{
    if (GetHost() && GetHost()->GetSound())
        GetHost()->GetSound()->PlaySound(soundId, false);
}

void CGameAdventureLayer::PlaySoundDelayed(int32_t soundId, int delayMs) { CQGLayer::PlaySoundDelayed(soundId, delayMs); }

uint32_t CGameAdventureLayer::GetTickCount() const { return QGTimeGetTime(); }

void CGameAdventureLayer::BeginDrag(const QGRect& clamp)
{
    StartDrag(4, clamp.left, clamp.top, clamp.right, clamp.bottom);
}

void CGameAdventureLayer::EndDrag()
{
    if (GetHost() && GetHost()->GetDragLayer() == this)
        GetHost()->EndDrag();
}

bool CGameAdventureLayer::GetImageSize(int32_t imageId, int& width, int& height)
{
    const CQGImageInfo info = GetImageInfo(imageId);
    width = info.width;
    height = info.height;
    return info.width > 0 && info.height > 0;
}

std::vector<CQGString> CGameAdventureLayer::GetConstantTexts(int32_t id) const
{
    const auto* texts = GetContent() ? GetContent()->GetConstantCollectionAs<CQGLayerConstantStringArray>(true, id) : nullptr;
    return texts ? texts->values : std::vector<CQGString>{};
}

CQGImageText* CGameAdventureLayer::GetFont(int32_t fontId)
{
    return GetHost() && GetHost()->GetDisplay() ? GetHost()->GetDisplay()->GetFont(fontId) : nullptr;
}

// --- The scene model's view over this layer.

CAdventureImageSize CGameAdventureLayer::GetImageSize(int32_t imageId)
{
    const CQGImageInfo info = GetImageInfo(imageId);
    return CAdventureImageSize{info.width, info.height};
}

bool CGameAdventureLayer::HitTestImage(int32_t imageId, int x, int y, int radius)
{
    return CQGLayer::HitTestImage(imageId, x, y, radius);
}

std::unique_ptr<CQGBitMask> CGameAdventureLayer::CreateHitMask(int32_t imageId)
{
    return std::unique_ptr<CQGBitMask>(CreateHitMaskById(imageId));
}

std::unique_ptr<CQGImage> CGameAdventureLayer::CreateImageCopy(int32_t imageId)
{
    return std::unique_ptr<CQGImage>(CreateImageCopyById(imageId));
}

void CGameAdventureLayer::DrawImageIntoImage(CQGImage& target, int32_t imageId, const CQGMatrix& matrix, int alpha)
{
    DrawImageByIdIntoImageTransformed(imageId, &target, matrix, nullptr, alpha);
}

void CGameAdventureLayer::DrawImage(int32_t imageId, const CQGMatrix& matrix, int alpha)
{
    DrawImageById(imageId, 0, 0, nullptr, &matrix, alpha, nullptr);
}

CQGFrameProcessor* CGameAdventureLayer::FindFrameProcessor(int32_t id) { return CQGLayer::FindFrameProcessor(id); }

CQGAnimationEffect* CGameAdventureLayer::CreateGlint(const QGRect& rect, int32_t imageId)
{
    auto* glintTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_ADV_GLINT));
    if (!glintTemplate)
        return nullptr;
    auto made = std::make_unique<CAdventureGlint>(*glintTemplate);
    made->m_objectRect = rect;
    made->m_maskImage = imageId;
    CAdventureGlint* glint = AddFrameProcessor(std::move(made), true);
    glint->PickPosition();
    glint->Start();
    return glint;
}

void CGameAdventureLayer::ShowGlint(CQGAnimationEffect& effect, const QGRect& rect, int32_t imageId)
{
    auto* glint = dynamic_cast<CAdventureGlint*>(&effect);
    if (!glint)
        return;
    if (!(glint->m_objectRect == rect)) {
        glint->m_objectRect = rect;
        glint->m_maskImage = imageId;
        glint->PickPosition();
    }
    if (!glint->IsRunning() || glint->GetCurrentKeyframe() >= glint->GetKeyframeCount() - 1)
        glint->Start();
}

void CGameAdventureLayer::HideGlint(CQGAnimationEffect& glint)
{
    ControlChainedEffects(&glint, CHAIN_STOP, 0, nullptr);
    if (glint.IsRunning())
        glint.JumpToEnd();
}
