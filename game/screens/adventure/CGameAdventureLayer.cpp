/*
 * Plays one adventure scene: it draws the scene model, turns presses, drags and dropped items into
 * profile events, and brings the scene up to date from the profile. With an empty hand a press is
 * offered to the puzzle first, then tried as a drag, an exit, the closing of a zoom view and at
 * last an event. An event that had an effect leads through RaiseEvent to RefreshScene, the one
 * place where conditions, zoom view, exit markers, glints and the goal notice are renewed.
 * OnCreate and OnDestroy frame this with flags that hold the goal notice back.
 */
#include "game/screens/adventure/CGameAdventureLayer.h"

#include <algorithm>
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
#include "game/screens/adventure/CAdventureActionRunner.h"
#include "game/screens/adventure/CAdventureGlint.h"
#include "game/screens/adventure/CAdventurePuzzleHost.h"
#include "game/screens/adventure/CAdventureZoomAniEffect.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/shared/CHintTextAniEffect.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/content/EventAction.h"
#include "game/content/GameMessage.h"

namespace {

// How long a new-goal popup takes to fade out when a subtitle replaces it.
constexpr int kGoalFadeMs = 300;

CQGString Formatted(const char* pattern, const char* code)
{
    CQGString text;
    text.Format(pattern, code);
    return text;
}

} // namespace

// The scene takes no object hits, presses or drops here. The limits are inclusive: (131, 648) and
// (893, 648) are in a corner, (132, 700) and (892, 700) are not.
bool IsInBottomCorner(int x, int y) { return y >= 648 && (x <= 131 || x >= 893); }

QGPoint RectCentre(const QGRect& r) { return QGPoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

// The layers handed in are borrowed. The scene may be null, in which case OnCreate looks it up by
// m_scenePath.
CGameAdventureLayer::CGameAdventureLayer(const char* sceneCode, const CAdventureSceneLayers& layers, CXMLAdventure* scene)
    : CQGLayer(Formatted("Data\\Adventures\\%s_Layer.xml", sceneCode).c_str()), m_topLayer(layers.top),
      m_buttonLayer(layers.buttons), m_hintZoomLayer(layers.hintZoom), m_journalElementLayer(layers.journal),
      m_sceneName(sceneCode), m_scenePath(GetAdventureScenePath(sceneCode)), m_scene(scene),
      m_puzzleHost(std::make_unique<CAdventurePuzzleHost>(*this)),
      m_actions(std::make_unique<CAdventureActionRunner>(*this, layers.top, layers.hintZoom, layers.journal))
{
}

CGameAdventureLayer::~CGameAdventureLayer() = default;

// Has to be called before OnCreate for the puzzle to get the bar, since OnCreate passes it to the
// puzzle host once.
void CGameAdventureLayer::ConnectInventoryBar(CGameAdventureUILayer* bar) { m_inventoryBar = bar; }

CGameAdventureAddon* CGameAdventureLayer::GetPuzzle() const { return m_puzzleHost->GetPuzzle(); }

void CGameAdventureLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (senderId == MSG_RUN_EVENT_ACTION && event == 0) {
        // The record is only lent for the call; the argument is pointer-wide.
        if (arg2)
            m_actions->Run(*reinterpret_cast<const EventAction*>(arg2));
        return;
    }
    if (senderId == ANI_POPUP_DESC) {
        // A held caption stops at its keyframe 2 and stays until it is stopped.
        if (event == NOTIFY_KEYFRAME_REACHED && arg1 == 2 && m_descBubble)
            m_descBubble->Pause(true);
        return;
    }
    if (senderId == ANI_OPEN_ZOOM) {
        // The close button appears at the last keyframe of the opening, unless the view has been
        // closed in the meantime.
        if (event == NOTIFY_KEYFRAME_REACHED && arg2 != 0 && m_closeZoomButton && m_openPopupId != -1)
            m_closeZoomButton->SetVisible(true);
        return;
    }
    // What is left goes to the action runner, for example a subtitle's end report, which carries
    // its end code in arg2.
    m_actions->HandleEndReport(senderId, event, arg2);
}

bool CGameAdventureLayer::OnTimer(int timerId, int, int parameter)
{
    if (timerId == kActionTimerId)
        m_actions->OnTimerFired(parameter);
    return true;
}

CGameAdventureScreen* CGameAdventureLayer::GetAdventureScreen() const
{
    return dynamic_cast<CGameAdventureScreen*>(GetScreen());
}

// The answer is -1 for an empty hand and also when no bar is connected.
int32_t CGameAdventureLayer::GetHeldItem() const { return m_inventoryBar ? m_inventoryBar->GetHeldItem() : -1; }

// Sends the event to the profile along with the held item. The result is false without a profile
// or when FireEvent reports false, and then the scene is not refreshed; callers that changed
// something themselves must refresh on their own.
bool CGameAdventureLayer::RaiseEvent(int32_t type, int32_t target)
{
    CUserData* user = GetUserData();
    if (!user || !user->FireEvent(type, target, GetHeldItem(), m_closing))
        return false;
    RefreshScene();
    g_needsRedraw = true;
    return true;
}

// Claims the whole area; the handlers decide by themselves which points they leave alone.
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

// Sets the scene up in a fixed order: model, notices, zoom effects, profile, first refresh,
// puzzle. The flag keeps AnnounceNextGoal quiet during that first refresh, so a waiting goal is
// neither shown nor marked announced yet.
void CGameAdventureLayer::OnCreate()
{
    m_creating = true;
    CUserData* user = GetUserData();
    // The cast gives null for content of another type, so such a file ends up as the empty scene
    // below too.
    if (!m_scene && GetHost())
        m_scene = dynamic_cast<CXMLAdventure*>(GetHost()->GetResourceManager()->GetLayerContent(m_scenePath.c_str()));
    if (!m_scene) {
        // A missing or broken scene file plays as an empty scene.
        m_ownedScene = std::make_unique<CXMLAdventure>();
        m_scene = m_ownedScene.get();
    }
    m_scene->ComputeObjectRects(*this);

    // The bubble and the notices belong in the top layer, above the scene; without one they go
    // into this layer.
    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
    {
        auto* bubbleTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_POPUP_DESC));
        // A layer file without the template gets a default effect, so the bubble exists either
        // way.
        auto bubble = std::make_unique<CHintTextAniEffect>(bubbleTemplate ? *bubbleTemplate : CQGAnimationEffect());
        bubble->SetId(ANI_POPUP_DESC);
        m_descBubble = top->AddFrameProcessor(std::move(bubble), true);
    }
    // The goal's lines over a dark box of their own: the notice lies over whatever the scene shows.
    const std::pair<CQGAnimationEffect**, int> notices[] = {{&m_goalPopup, ANI_NEW_GOAL_POPUP},
                                                            {&m_goalPopupTitle, ANI_NEW_GOAL_POPUP_TITLE}};
    for (const auto& [field, id] : notices) {
        auto* goalTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(id));
        auto notice = std::make_unique<CHintTextAniEffect>(goalTemplate ? *goalTemplate : CQGAnimationEffect());
        notice->SetId(id);
        notice->m_style = 0;
        *field = top->AddFrameProcessor(std::move(notice), true);
    }

    m_closeZoomButton = FindChild(BTN_CLOSE_ZOOM);
    if (m_closeZoomButton)
        m_closeZoomButton->SetVisible(false);
    // The opening effect is a dimming copy of the template, placed before it in the processor
    // order. Its keyframe events are switched on because OnNotify waits for the last one to show
    // the close button.
    auto* openTemplate = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_OPEN_ZOOM));
    auto zoomOpen = std::make_unique<CAdventureZoomAniEffect>(openTemplate ? *openTemplate : CQGAnimationEffect());
    zoomOpen->SetId(ANI_OPEN_ZOOM);
    zoomOpen->SetNotifyTarget(true, false);
    zoomOpen->SetKeyframeEvents(true);
    m_zoomOpenEffect = InsertFrameProcessorBefore(std::move(zoomOpen), openTemplate);
    m_zoomOpenCorner = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_OPEN_ZOOM_CORNER));
    m_zoomCloseEffect = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_CLOSE_ZOOM));
    m_zoomCloseCorner = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_CLOSE_ZOOM_CORNER));
    // The corner effects must not play before a zoom view opens or closes.
    if (m_zoomOpenCorner)
        m_zoomOpenCorner->Stop();
    if (m_zoomCloseCorner)
        m_zoomCloseCorner->Stop();

    if (user)
        user->RegisterLayer(this);
    RefreshScene();

    // Attached after the refresh, so the puzzle meets objects that already match the profile, and
    // no puzzle is asked for anything during the refresh.
    m_puzzleHost->Attach(m_scene->GetAddonType().c_str(), m_inventoryBar);
    m_creating = false;
}

// The order matters. The closing flag comes first, as the events raised below pass it on; the
// puzzle, the zoom view and the pending actions then finish while the profile still knows this
// layer, and the save comes last to take in all they changed.
void CGameAdventureLayer::OnDestroy()
{
    m_closing = true;
    m_puzzleHost->Close();
    if (m_openPopupId != -1)
        CloseZoomView();
    m_actions->RaisePendingEnds();
    // A subtitle still showing outlives this layer in the top layer: it must not report to it.
    if (m_topLayer)
        if (auto* subtitle = dynamic_cast<CCharacterTextLayer*>(m_topLayer->FindChild(SUBTITLE_LAYER));
            subtitle && subtitle->m_listener == this)
            subtitle->m_listener = nullptr;
    // The scene model can belong to the resource manager and outlive this layer, whose processors
    // the glints are; it must not keep pointers to them.
    if (m_scene)
        m_scene->ForgetGlints();

    CUserData* user = GetUserData();
    if (user && m_scene) {
        // Collected after the pending ends, so the reachable views reflect the state the scene is
        // left in.
        std::set<int32_t> reachable;
        m_scene->CollectZoomTargets(*user, reachable);
        user->SetReachablePopups(GetSceneIndex(m_sceneName.c_str()), reachable);
    }
    if (user) {
        user->SetGlobal(GetResourceId("SCENE"), -1);
        // Fired at the profile directly and not through RaiseEvent, which would refresh a scene
        // that is going away. SCENE is already -1 by then.
        user->FireEvent(EVENT_EXIT_SCREEN, GetResourceId(m_sceneName.c_str()), -1, false);
        user->UnregisterLayer(this);
    }
    // The bar has to write its items into the profile before the profile is saved.
    if (m_inventoryBar)
        m_inventoryBar->SaveToProfile();
    SaveAfterScene();
}

// Conditions are evaluated first, then navigation events are fired, and only then do the objects
// take their state from the profile. The open popup is read after that, so it is the one that the
// new state asks for.
void CGameAdventureLayer::RefreshScene()
{
    CUserData* user = GetUserData();
    if (!user || !m_scene)
        return;
    m_scene->UpdateConditions(*this, user->GetConditionContext());
    m_scene->FireNavigationEvents(*user, m_closing);
    m_scene->RefreshFromState(*user);

    // An unchanged popup only gets a fresh picture: 12 before and 12 now swaps the image, while 15
    // now plays the opening. When no picture can be made the old one stays.
    const int32_t previous = m_openPopupId;
    CAdventurePopup* popup = m_scene->GetOpenPopup();
    m_openPopupId = popup ? popup->m_id : -1;
    if (m_openPopupId != -1) {
        if (m_openPopupId == previous) {
            // The picture is released to the effect, which owns it from here on.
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
    // A held goal was already marked announced when it was first fetched, so it is shown again
    // without asking the profile; asking would bring the next goal and lose this one.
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

// The marker and the marked exit are the caller's members, changed through the references. An
// unchanged exit returns at once, so that the many refreshes do not restart the particles. The
// marker is looked up at the first change and then kept.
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
        marker->SetPosition(CQGVector2(static_cast<float>(centre.x), static_cast<float>(centre.y)));
        marker->StartEmitting();
    } else {
        marker->StopEmitting();
    }
}

// Puts a goal notice aside while it runs, to be shown again from its start by the next
// AnnounceNextGoal that can show it. The text is copied before the effects are rewound.
void CGameAdventureLayer::HoldNewGoal()
{
    if (!m_goalPopup || !m_goalPopup->IsRunning())
        return;
    m_heldGoal = m_goalPopup->GetText();
    for (CQGAnimationEffect* effect : {m_goalPopup, m_goalPopupTitle})
        if (effect)
            effect->StopAndRewind();
}

// Unlike HoldNewGoal, this does not keep the text for later. A notice that has reached its last
// keyframe is left to finish by itself: with 4 keyframes that is index 3.
void CGameAdventureLayer::FadeOutNewGoal()
{
    if (m_creating || m_closing || !m_goalPopup || !m_goalPopup->IsRunning() ||
        m_goalPopup->GetCurrentKeyframe() >= m_goalPopup->GetKeyframeCount() - 1)
        return;
    CQGLayer* top = m_goalPopup->GetLayer();
    for (CQGAnimationEffect* effect : {m_goalPopup, m_goalPopupTitle}) {
        if (!effect || !top)
            continue;
        // A copy fades from where the effect is now; the effect itself goes back to its start.
        auto fade = std::make_unique<CQGAnimationEffect>(*effect);
        std::vector<CQGKeyframe> keys(2);
        // The keyframe supplies the place and look, with its index held within the list. The alpha
        // comes from the effect itself, which may be between two keyframes, so the fade begins
        // without a jump.
        if (effect->GetKeyframeCount() > 0)
            keys[0] = effect->GetKeyframe(std::min(effect->GetCurrentKeyframe(), effect->GetKeyframeCount() - 1));
        keys[0].alpha = effect->GetAlpha();
        keys[0].duration = 0;
        keys[1] = keys[0];
        keys[1].alpha = 0;
        keys[1].duration = kGoalFadeMs;
        fade->SetKeyframes(std::move(keys));
        // The copy removes itself when it is done. Its notifications are turned off, as it would
        // otherwise report under the same id as the notice it was copied from.
        fade->SetDeleteWhenDone(true);
        fade->SetNotifyTarget(false, false);
        top->AddFrameProcessor(std::move(fade), true)->Start();
        effect->StopAndRewind();
    }
}

// The dragged object is drawn after the scene, so it lies over the other objects, and the puzzle's
// own drawing comes on top of both. Its place is the sum of three parts: left 100, saved position
// 20 and shift 5 give x 125.
void CGameAdventureLayer::Draw()
{
    if (!m_scene)
        return;
    m_scene->Draw(*this);
    if (const CAdventureObject* dragged = m_drag.GetObject(); dragged && IsPositionState(dragged->m_state)) {
        const QGPoint shift = m_drag.GetShift();
        const int x = dragged->m_rect.left + dragged->m_position.first + shift.x;
        const int y = dragged->m_rect.top + dragged->m_position.second + shift.y;
        if (!GetPuzzle() || !GetPuzzle()->DrawObject(x, y, dragged->m_id, true))
            DrawImageById(dragged->m_imageId, x, y, nullptr, nullptr, 255, nullptr);
    }
    if (GetPuzzle())
        GetPuzzle()->Draw();
}

// A dragged object with a position state is left out here because Draw paints it later; without
// this it would show twice. The puzzle may draw an object in its own way, otherwise its plain
// image is used.
void CGameAdventureLayer::DrawSceneObject(const CAdventureObject& object, int x, int y)
{
    if (&object == m_drag.GetObject() && IsPositionState(object.m_state))
        return;
    if (GetPuzzle() && GetPuzzle()->DrawObject(x, y, object.m_id, &object == m_drag.GetObject()))
        return;
    DrawImageById(object.m_imageId, x, y, nullptr, nullptr, 255, nullptr);
}

// Tries the puzzle's own hit test, then the scene's objects at the point, and last the shape of
// the held item. That last step lets an item hit an object it merely overlaps. Its picture is
// centred on the pointer: 60 by 40 at (300, 200) starts at (270, 180).
CAdventureObject* CGameAdventureLayer::FindObjectAt(int x, int y)
{
    if (IsInBottomCorner(x, y) || !m_scene)
        return nullptr;
    if (GetPuzzle())
        if (CAdventureObject* object = GetPuzzle()->HitTest(x, y))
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

void CGameAdventureLayer::StopHintZoom()
{
    if (m_hintZoomLayer)
        m_hintZoomLayer->StopZoom();
}

bool CGameAdventureLayer::OnLButtonDown(unsigned flags, int x, int y)
{
    // The hint zoom, the pinned bar and the puzzle help give way to a press whatever it hits, so
    // this comes before the early returns.
    StopHintZoom();
    if (m_inventoryBar)
        m_inventoryBar->Unpin();
    DismissPuzzleHelp();
    // A press with an item in the hand is not taken here; what the item does is decided in
    // DropHeldItem.
    if (GetHeldItem() != -1)
        return false;
    if (GetPuzzle() && GetPuzzle()->OnLButtonDown(flags, x, y))
        return true;
    // An object is still carried at a new press when a short click picked it up, as OnDragEnd
    // arranges.
    if (m_drag.GetObject()) {
        // The carried object is put down wherever the press is.
        EndDrag(x, y);
        EndPointerDrag();
        if (GetHost() && GetHost()->GetCaptureLayer() == this)
            GetHost()->ReleaseCapture();
        return true;
    }
    if (IsInBottomCorner(x, y))
        return false;

    m_clickedObject = FindObjectAt(x, y);
    CAdventureObject* object = m_clickedObject;
    // Draggable objects come before exits and the zoom frame, so an object lying over an exit can
    // be taken without leaving the scene.
    if (object && IsDraggableState(object->m_state)) {
        const QGRect& clamp = m_drag.Begin(*object, x, y, GetElapsed());
        StartDrag(4, clamp.left, clamp.top, clamp.right, clamp.bottom);
        if (GetPuzzle())
            GetPuzzle()->OnDragStart(object->m_id);
        return true;
    }

    // Exits count only when no zoom view is open and no object is under the pointer.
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
    // A press on bare background still goes on as an event, with -1 for the object.
    const int32_t objectId = object ? object->m_id : -1;
    if (GetPuzzle() && GetPuzzle()->OnObjectClick(objectId, x, y)) {
        AfterClick(x, y);
        return true;
    }
    const int32_t held = GetHeldItem();
    if (RaiseEvent(held != -1 ? EVENT_DROP : EVENT_CLICK, objectId))
        AfterClick(x, y);
    return true;
}

// The right and bottom edges are outside: in a frame from 200 to 800, x 799 is still in and x 800
// closes the view.
bool CGameAdventureLayer::ClickClosesZoom(int x, int y) const
{
    const QGRect& f = m_frameRect;
    if (x < f.left || x >= f.right || y < f.top || y >= f.bottom)
        return true;
    // The round frame is drawn in a square picture: its transparent corners are outside.
    return !m_frameWide &&
           !const_cast<CGameAdventureLayer*>(this)->CQGLayer::HitTestImage(m_frameImageId, x - f.left, y - f.top, 0);
}

// An exit that does not lead to an adventure scene stores its centre as the reward's start and
// zooms towards it. Exits to adventure scenes zoom just for the zoom and puzzle directions. Both
// steps come before LeaveBy, which hands over to the screen.
void CGameAdventureLayer::TakeExit(const CAdventureNavigation& exit)
{
    const QGPoint centre = RectCentre(exit.m_rect);
    if (!exit.m_isAdventure) {
        if (CUserData* user = GetUserData())
            user->SetRewardStart(centre.x, centre.y);
        if (m_hintZoomLayer)
            m_hintZoomLayer->ShowZoom(false, "", -1, 1.6f, 1.6f, true, centre.x, centre.y);
    } else if (m_hintZoomLayer && (exit.m_direction == NAVIGATE_ZOOM || exit.m_direction == NAVIGATE_PUZZLE)) {
        m_hintZoomLayer->ShowZoom(false, "", -1, 1.6f, 1.6f, true, centre.x, centre.y);
    }
    LeaveBy(exit);
}

void CGameAdventureLayer::LeaveBy(const CAdventureNavigation& exit)
{
    if (CGameAdventureScreen* screen = GetAdventureScreen())
        screen->LeaveBy(exit);
}

void CGameAdventureLayer::OnDrag(unsigned flags, int x, int y)
{
    if (GetPuzzle() && GetPuzzle()->OnDrag(flags, x, y))
        return;
    if (!m_drag.Follow(x, y))
        return;
    // With a zoom view open the scene is seen through the view's picture, so each move has to
    // render that picture again.
    if (m_openPopupId != -1)
        if (std::unique_ptr<CQGImage> image = RenderZoomImage())
            m_zoomOpenEffect->SetImagePointer(image.release(), true);
    g_needsRedraw = true;
}

void CGameAdventureLayer::OnDragEnd(unsigned flags, int x, int y)
{
    if (GetPuzzle() && GetPuzzle()->OnDragEnd(flags, x, y))
        return;
    if (!m_drag.GetObject())
        return;
    // A real drag ends where the button is released. The time since the press, which Begin was
    // given, takes part in telling the two apart.
    if (!m_drag.IsClick(GetElapsed())) {
        EndDrag(x, y);
        return;
    }
    // A click picks the object up: it follows the pointer until the next press.
    const QGRect& clamp = m_drag.GetClamp();
    if (GetHost())
        GetHost()->BeginDrag(this, 4, clamp.left, clamp.top, clamp.right, clamp.bottom);
}

// Stores the new position before raising the event, so that the event's conditions already see it.
// The refresh is repeated here because RaiseEvent skips it when the event had no effect, and the
// object must still show at its new place.
void CGameAdventureLayer::EndDrag(int x, int y)
{
    CAdventureObject* object = m_drag.GetObject();
    CUserData* user = GetUserData();
    if (!object || !user)
        return;
    user->SetPosition(object->m_id, m_drag.Drop(x, y, user->GetPosition(object->m_id), GetPuzzle()));
    RaiseEvent(EVENT_POSITION, object->m_id);
    RefreshScene();
    g_needsRedraw = true;
}

// The result tells whether the item is done with: true lets it go, false leaves it in the hand.
// The puzzle is asked before the event is raised.
bool CGameAdventureLayer::DropHeldItem(int x, int y, int)
{
    if (IsInBottomCorner(x, y))
        return false;
    // Noted before the event, because the refresh it causes can change m_openPopupId.
    const bool zoomWasOpen = m_openPopupId != -1;
    CAdventureObject* object = FindObjectAt(x, y);
    const int32_t objectId = object ? object->m_id : -1;
    if (GetPuzzle() && GetPuzzle()->OnItemDrop(GetHeldItem(), objectId, x, y)) {
        AfterClick(x, y);
        return true;
    }
    if (RaiseEvent(GetHeldItem() != -1 ? EVENT_DROP : EVENT_CLICK, objectId) && !zoomWasOpen && m_openPopupId != -1)
        return false; // the drop opened a zoom view: the item stays in the hand for it
    // The flag is set by what the event sets off, through GiveItemToHand or KeepItemInHand. It
    // counts for this one drop and is cleared below.
    if (!m_keepItemInHand) {
        AfterClick(x, y);
        return true;
    }
    m_keepItemInHand = false;
    return false;
}

// The hand is checked before the new item goes in. With an empty hand there is no drop going on,
// and a flag set then would wrongly hold back a later one.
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

// The puzzle may skip itself; if it does not, the scene's skip event is raised. When neither has
// an effect nothing is charged, otherwise 1800 seconds, half an hour, are added to the play time.
void CGameAdventureLayer::Skip()
{
    const bool puzzleSkipped = GetPuzzle() && GetPuzzle()->Skip();
    if (!puzzleSkipped && !RaiseEvent(EVENT_SKIP, GetResourceId(m_sceneName.c_str())))
        return;
    AfterClick(m_lastX, m_lastY);
    if (CUserData* user = GetUserData())
        user->AddPlaySeconds(1800);
}

bool CGameAdventureLayer::OnUpdate() { return GetPuzzle() && GetPuzzle()->OnUpdate(); }

void CGameAdventureLayer::SaveAfterScene() { SaveAfterPlay(); }

void CGameAdventureLayer::SaveAfterStory()
{
    SaveAfterScene();
    MarkGameCompleted();
}

// --- What the parts ask of the scene.

void CGameAdventureLayer::PlaySound(int32_t soundId)
{
    if (GetHost() && GetHost()->GetSound())
        GetHost()->GetSound()->PlaySound(soundId, false);
}

// Ends the host's drag only if it is this layer's, so another layer's drag goes on.
void CGameAdventureLayer::EndPointerDrag()
{
    if (GetHost() && GetHost()->GetDragLayer() == this)
        GetHost()->EndDrag();
}

// Hands out a copy of the texts, or an empty list when there is no content or no such collection.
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

// The base class must be named here: an unqualified call would come back to this function without
// end. FindFrameProcessor below does the same.
bool CGameAdventureLayer::HitTestImage(int32_t imageId, int x, int y, int radius)
{
    return CQGLayer::HitTestImage(imageId, x, y, radius);
}

// The base call hands over a raw pointer that the caller must free, so it is wrapped at once.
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

// The matrix carries the whole placement, hence the 0, 0.
void CGameAdventureLayer::DrawImage(int32_t imageId, const CQGMatrix& matrix, int alpha)
{
    DrawImageById(imageId, 0, 0, nullptr, &matrix, alpha, nullptr);
}

CQGFrameProcessor* CGameAdventureLayer::FindFrameProcessor(int32_t id) { return CQGLayer::FindFrameProcessor(id); }

// The layer owns the glint and the caller only borrows it; without a template there is none and
// the result is null. The rect and mask are set before PickPosition, which chooses the place from
// them.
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
    // A new place is picked when the object's rect has changed; otherwise the glint stays where it
    // is.
    if (!(glint->m_objectRect == rect)) {
        glint->m_objectRect = rect;
        glint->m_maskImage = imageId;
        glint->PickPosition();
    }
    // Called on refreshes, this must not cut a running glint short, so it starts again only when
    // stopped or in its last keyframe.
    if (!glint->IsRunning() || glint->GetCurrentKeyframe() >= glint->GetKeyframeCount() - 1)
        glint->Start();
}

// The effects chained to the glint are stopped first, then the glint itself is sent to its end if
// it is running.
void CGameAdventureLayer::HideGlint(CQGAnimationEffect& glint)
{
    ControlChainedEffects(&glint, CHAIN_STOP, 0, nullptr);
    if (glint.IsRunning())
        glint.JumpToEnd();
}
