/*
 * Turns clicks, hover, hints and timers into changes of a shared scene object, and keeps an
 * offscreen picture of that scene which Draw copies to the screen. A click runs through the hit
 * test to either a popup opening, a miss or a find; a find hides its object and the picture is
 * then rendered again. Popup layers are created first and the animations layer attached
 * afterwards, since attaching passes it on to the popup layers that exist by then. Clicks are
 * refused until play has been marked active, after it has finished and while the click lock is on.
 * Most methods return quietly when the scene, host or animations layer is absent.
 */
#include "game/screens/hidden_object/CGameSceneLayer.h"

#include <algorithm>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/RandomNumbers.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CAchievementTracker.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CGameSceneAnimationsLayer.h"
#include "game/screens/hidden_object/CObjectInfoDlg.h"
#include "game/screens/hidden_object/CPopupSceneLayer.h"

namespace {

// A rectangle that meets nothing of the scene: "no popup open".
constexpr QGRect kNowhere{-1000, -1000, -999, -999};
// A tip dialog's replayed click: its sender and first argument.
constexpr int kTipClick = 632;
// Sender of the notification that opens the scene's first popup; its first argument must still be
// kTipClick.
constexpr int kTipOpenPopupSender = 0x10000000;
// Shift from the position the scene reports to the spot of the glint, shared by coins and popups.
constexpr int kGlintOffsetX = 8;
constexpr int kGlintOffsetY = 7;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Integer halves round down for a rectangle of positive size: left 10 and right 15 give 10 + 5 / 2
// = 12.
QGPoint Centre(const QGRect& r) { return QGPoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

} // namespace

std::unique_ptr<CQGImage> MakeSceneImage(CQGHost* engine, int width, int height)
{
    // If either side is below 1, both become 1, so 0 by 600 yields a 1 by 1 picture rather than a
    // failed or empty one.
    if (width < 1 || height < 1)
        width = height = 1;
    if (engine && engine->GetDisplay())
        return engine->GetDisplay()->CreateOffscreenImage(width, height, 32);
    return CQGImage::NewOffscreen32(width, height);
}

CGameSceneLayer::CGameSceneLayer(const char* layerFile, const char* sceneFile, int visit)
    : CQGLayer(layerFile), m_visit(visit), m_scenePath(sceneFile)
{
}

CGameSceneLayer::~CGameSceneLayer() = default;

void CGameSceneLayer::OnActivate()
{
    if (!GetHost())
        return;
    RegisterForUpdates();
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddMouseMoveLayer(this);
    GetHost()->AddHoverLayer(this);
}

// Needs the layer's constants. The scene is looked up only if none has been set before, and
// content of another type leaves m_scene null, which the other methods check for.
void CGameSceneLayer::OnCreate()
{
    if (!m_scene && GetHost())
        m_scene = dynamic_cast<CXMLGameScene*>(GetHost()->GetResourceManager()->GetLayerContent(m_scenePath.c_str()));
    m_hintRect = GetConstantRect(RECT_SCENE_HINT_VISIBLE);
    const QGPoint size = GetConstantPoint(POINT_SCENE_DIMENSIONS);
    m_sceneImage = MakeSceneImage(GetHost(), size.x, size.y);
    // At most three values are taken; a missing or shorter array leaves the remaining percentages
    // at 0.
    if (GetContent())
        if (auto* percentages = GetContent()->GetConstantCollectionAs<CQGLayerConstantIntArray>(false,
                                                                                             INTARRAY_SCENE_HIDE_PERCENTAGES))
            for (size_t i = 0; i < 3 && i < percentages->values.size(); ++i)
                m_hidePercent[i] = percentages->values[i];
}

// Call this before AttachAnimationsLayer. The screen takes ownership of each layer, and
// m_popupLayers keeps plain pointers paired with the openers. Openers without a popup get no
// entry, so an index here need not match the scene's opener index.
void CGameSceneLayer::CreatePopupLayers()
{
    if (!m_scene || !GetScreen())
        return;
    for (int i = 0; i < m_scene->CountPopupOpeners(); ++i) {
        CSceneObject* opener = m_scene->GetPopupOpener(i);
        if (!opener || !opener->m_popup)
            continue;
        CPopupScene* popup = opener->m_popup;
        auto layer = std::make_unique<CPopupSceneLayer>(popup, this);
        CPopupSceneLayer* added = GetScreen()->AddLayer(std::move(layer), popup->m_popupX, popup->m_popupY);
        added->SetVisible(false);
        m_popupLayers.emplace_back(opener, added);
    }
}

void CGameSceneLayer::AttachAnimationsLayer(CGameSceneAnimationsLayer* layer)
{
    // The pointer is set here and in the popup layers before PrepareEffects runs. Null detaches
    // the animations layer from all of them.
    m_animLayer = layer;
    for (auto& [opener, popup] : m_popupLayers)
        popup->m_animLayer = layer;
    if (layer)
        layer->PrepareEffects();
    // Cleared first so that a repeated attach can't keep an old group. If several groups carry the
    // id, the last one wins.
    m_coverGroup = nullptr;
    if (GetContent())
        for (CQGLayerItemGroup* group = GetContent()->GetGroups(); group; group = group->next)
            if (group->id == GRP_SCENE_COVER)
                m_coverGroup = group;
}

CPopupSceneLayer* CGameSceneLayer::FindPopupLayer(const CSceneObject* opener) const
{
    for (const auto& [key, layer] : m_popupLayers)
        if (key == opener)
            return layer;
    return nullptr;
}

// Counts a popup that is still opening as open, and returns the first such layer in opener order.
CPopupSceneLayer* CGameSceneLayer::GetOpenPopupLayer() const
{
    for (const auto& [opener, layer] : m_popupLayers)
        if (layer->IsOpeningOrOpen())
            return layer;
    return nullptr;
}

CPopupScene* CGameSceneLayer::GetOpenPopupScene() const
{
    CPopupSceneLayer* layer = GetOpenPopupLayer();
    return layer ? layer->m_popup : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CGameSceneLayer::RenderScene(bool setRects)
{
    if (!m_sceneImage || !m_scene)
        return;
    // This changes just the offscreen picture; without the redraw flag the new state would not be
    // requested on screen.
    m_sceneImage->Clear(kOpaqueBlack);
    m_scene->RenderObjects(*this, m_sceneImage.get(), setRects, nullptr);
    g_needsRedraw = true;
}

// Copies the finished picture and never looks at the objects, so a change to an object's
// visibility or halo shows up only after RenderScene.
void CGameSceneLayer::Draw()
{
    if (m_sceneImage)
        DrawImage(m_sceneImage.get(), 0, 0, 255, nullptr, nullptr, nullptr);
}

// Draws the static items of the cover group once more, after the children, so that they lie on top
// of them.
void CGameSceneLayer::DrawAfterChildren()
{
    if (!m_coverGroup || !GetContent())
        return;
    for (CQGLayerItemStock* item = GetContent()->GetStaticItems(); item;
         item = static_cast<CQGLayerItemStock*>(item->next))
        if (item->group == m_coverGroup)
            GetContent()->DrawItem(this, item);
}

// ---------------------------------------------------------------------------------------------
// Dealing and the find list

void CGameSceneLayer::DealItems(bool keep)
{
    if (!keep && m_scene) {
        // The general layer has no deal of its own (no screen of the game plays one); the story
        // layer deals. The decoys are thinned all the same.
        m_scene->HideUnusedObjects(m_hidePercent[0], m_hidePercent[1], m_hidePercent[2]);
    }
    // Applies to a kept deal as well, and comes before the rendering so that removed bonuses are
    // not painted.
    if (m_relaxed && m_scene)
        m_scene->RemoveBonusKinds2And3();
    RedrawItemList(m_findSlots);
    RenderScene(true);
}

void CGameSceneLayer::OnSceneShown() { m_playActive = true; }

void CGameSceneLayer::RestartScene()
{
    // An off-scene position makes the next mouse move count as a change, even if the pointer has
    // not moved since the restart.
    m_mouseX = m_mouseY = -200;
    for (auto& [opener, layer] : m_popupLayers) {
        // The state is set directly rather than through Close, and running effects are dropped, so
        // nothing from the previous play carries on. Clearing m_imageRendered makes OpenPopup
        // paint the popup again with the new deal.
        layer->m_state = POPUP_CLOSED;
        layer->SetVisible(false);
        layer->m_imageRendered = false;
        layer->ResetFrameProcessors(FRAME_PROCESSOR_EFFECT);
    }
    if (m_animLayer)
        m_animLayer->ResetFrameProcessors(FRAME_PROCESSOR_EFFECT);
    // Cleared before dealing, so that the new deal starts from an unfinished play.
    m_finished = false;
    DealItems(false);
    OnSceneShown();
}

void CGameSceneLayer::ResetRoundCounters()
{
    if (CUserData* user = GetUserData())
        user->BonusCounts().fill(0);
}

void CGameSceneLayer::SetRelaxedMode(bool relaxed)
{
    // The flag is remembered for later deals. Switching it off returns right after this and does
    // not bring back bonuses already removed.
    m_relaxed = relaxed;
    if (!relaxed || !m_scene)
        return;
    m_scene->RemoveBonusKinds2And3();
    RenderScene(false);
    if (GetHost() && GetHost()->GetSound())
        GetHost()->GetSound()->StopSound(IDR_OGG_TIME_WARNING);
}

CAchievementTracker* CGameSceneLayer::GetAchievementTracker() { return nullptr; }

void CGameSceneLayer::UpdateItemList(CHogFindSlots&) {}

bool CGameSceneLayer::IsFinished() const { return m_finished; }

void CGameSceneLayer::RedrawItemList(CHogFindSlots&) {}

void CGameSceneLayer::FinishScene() { CompleteScene(); }

void CGameSceneLayer::CompleteScene() {}

void CGameSceneLayer::AddBonus(int index)
{
    // An index outside the counters is ignored, as is a call without a user profile.
    if (CUserData* user = GetUserData())
        if (index >= 0 && index < static_cast<int>(user->BonusCounts().size()))
            ++user->BonusCounts()[index];
}

// One entry per slot, in slot order, so a position in the result is the slot number. A negative
// index, as used when there is no scene, is stored as kNoFindSlotObject.
std::vector<int> CGameSceneLayer::GetFindSlotIndices() const
{
    std::vector<int> indices;
    for (CSceneObject* object : m_findSlots) {
        const int index = m_scene ? m_scene->IndexOfObject(object) : -1;
        indices.push_back(index < 0 ? kNoFindSlotObject : index);
    }
    return indices;
}

// ---------------------------------------------------------------------------------------------
// Clicks

bool CGameSceneLayer::OnLButtonDown(unsigned, int x, int y)
{
    if (m_finished || !m_playActive || m_clickLocked || !m_scene)
        return false;
    bool closedPopup = false;
    // Shown popups close first, and the same click then goes on to the scene beneath, where it can
    // still find an object.
    for (auto& [opener, layer] : m_popupLayers)
        if (layer->IsShown()) {
            layer->Close(0);
            closedPopup = true;
        }
    CSceneObject* object = m_scene->HitTest(*this, nullptr, x, y);
    if (!object) {
        // A click that closed a popup and hit nothing is not a miss, so it can't bring on the miss
        // rule.
        if (!closedPopup && m_animLayer)
            m_animLayer->PlayMiss(x, y);
        return false;
    }
    // Openers are handled before finds, because they must stay in the scene and not be hidden.
    if (object->m_isPopupOpener) {
        OpenPopup(object);
        return true;
    }
    // The find hides the object, so rendering has to follow it; the other way round would leave
    // the object in the picture.
    OnObjectFound(object, object->m_rect.left, object->m_rect.top);
    RenderScene(false);
    if (!object->m_specialInfo.IsEmpty())
        ShowObjectInfo(*object);
    return true;
}

void CGameSceneLayer::OnObjectFound(CSceneObject* object, int x, int y)
{
    if (!object || !m_scene)
        return;
    // Hidden first, so that the list update, the bonus count and the completion check below all
    // run with this object already gone.
    object->m_visible = false;
    UpdateItemList(m_findSlots);
    // A bonus object's m_id doubles as its kind. This branch returns before the completion check,
    // so picking up a bonus never finishes the scene.
    if (object->CarriesBonusKind()) {
        if (m_animLayer)
            m_animLayer->PlayCoinPickup(object->m_id, x + 22, y + 22);
        // kNowhere covers nothing, so bonuses lying under an open popup count here too.
        if (m_scene->CountBonusesOutside(kNowhere) == 0)
            if (CAchievementTracker* tracker = GetAchievementTracker())
                tracker->OnNoBonusLeft(true);
        return;
    }
    if (m_scene->AllObjectsFound()) {
        // Set before CompleteScene, so that clicks are already refused while completion runs. The
        // find animation still starts afterwards.
        m_finished = true;
        CompleteScene();
    }
    if (m_animLayer)
        m_animLayer->PlayObjectFound(object->m_id, x, y);
}

void CGameSceneLayer::OpenPopup(CSceneObject* opener)
{
    // A popup with nothing left to find does not open; the click on its opener is still reported
    // as handled by OnLButtonDown.
    if (!opener || !opener->m_popup || !opener->m_popup->HasObjectsLeft())
        return;
    CPopupSceneLayer* layer = FindPopupLayer(opener);
    if (!layer)
        return;
    if (m_animLayer && m_animLayer->m_rolloverParticle)
        m_animLayer->m_rolloverParticle->StopEmitting();
    // The opener's halo goes out with the popup open over the scene.
    if (m_scene->ClearPopupHalos())
        RenderScene(false);
    if (GetHost())
        GetHost()->ResetCursor();
    SetCursorKind(CURSOR_ARROW);
    // The popup picture is painted on first opening and then reused until RestartScene clears the
    // flag. Rendering with rectangles on also sets the places of the popup's objects.
    if (!layer->m_imageRendered && layer->m_image) {
        layer->m_image->Clear(kOpaqueBlack);
        m_scene->RenderObjects(*layer, layer->m_image.get(), true, opener->m_popup);
        layer->m_imageRendered = true;
    }
    // The opener's centre, in scene coordinates, is handed over as the point the popup opens from.
    const QGPoint centre = Centre(opener->m_rect);
    layer->Open(centre.x, centre.y);
}

// ---------------------------------------------------------------------------------------------
// Hints and glints

void CGameSceneLayer::ShowHint()
{
    if (!m_scene)
        return;
    const CPopupScene* popup = GetOpenPopupScene();
    // A null popup means the whole scene. The pick falls back to 0 when nothing remains, which
    // avoids a remainder by zero.
    const int n = m_scene->CountRemainingObjects(popup);
    const int pick = n > 0 ? RandomNumber() % n : 0;
    CSceneObject* object = m_scene->GetRemainingObject(popup, pick);
    if (!object || !m_animLayer)
        return;
    QGPoint centre, topLeft;
    GetHintPosition(*object, centre, topLeft);
    m_animLayer->ShowHint(centre.x, centre.y, *object, topLeft.x, topLeft.y);
}

// Gives both points in scene-layer coordinates. An object in an open popup is shifted by the
// popup's offset; one in a closed popup is replaced by its opener, so the hint points at what to
// click first.
void CGameSceneLayer::GetHintPosition(const CSceneObject& object, QGPoint& centre, QGPoint& topLeft) const
{
    centre = Centre(object.m_rect);
    topLeft = QGPoint{object.m_rect.left, object.m_rect.top};
    if (object.IsInPopup()) {
        CPopupSceneLayer* layer = FindPopupLayer(object.m_popup->m_opener);
        if (layer && layer->IsOpeningOrOpen()) {
            // With the popup layer at (300, 150) and this layer at (100, 50), the shift is (200,
            // 100), so a centre of (20, 30) becomes (220, 130).
            const int dx = layer->GetX() - GetX();
            const int dy = layer->GetY() - GetY();
            centre.x += dx;
            centre.y += dy;
            topLeft.x += dx;
            topLeft.y += dy;
        } else if (const CSceneObject* opener = object.m_popup->m_opener) {
            centre = Centre(opener->m_rect);
            topLeft = QGPoint{opener->m_rect.left, opener->m_rect.top};
        }
    }
    // Only the centre is clamped; topLeft stays on the object, so the two may drift apart near the
    // edges.
    if (centre.x < m_hintRect.left)
        centre.x = m_hintRect.left;
    if (centre.y < m_hintRect.top)
        centre.y = m_hintRect.top;
    if (centre.x > m_hintRect.right)
        centre.x = m_hintRect.right;
    if (centre.y > m_hintRect.bottom)
        centre.y = m_hintRect.bottom;
}

bool CGameSceneLayer::GlintNextCoin()
{
    // Advancing on every call walks through the coins: with three of them, counts 1, 2 and 3 pick
    // indices 1, 2 and 0.
    ++m_glintCounter;
    QGRect covered = kNowhere;
    if (CPopupSceneLayer* open = GetOpenPopupLayer()) {
        covered = open->GetDrawnRect();
        const QGPoint at = GetScreenPosition();
        // Subtracting this layer's screen position brings the popup's rectangle into the
        // coordinates used for the bonuses.
        covered = QGRect{covered.left - at.x, covered.top - at.y, covered.right - at.x, covered.bottom - at.y};
    }
    if (!m_scene)
        return false;
    const int n = m_scene->CountBonusesOutside(covered);
    // With no coin outside the popup, the timer goes on only while a popup is open, since coins
    // may reappear when it closes.
    if (n == 0)
        return GetOpenPopupLayer() != nullptr;
    const QGPoint at = m_scene->GetBonusPositionOutside(m_glintCounter % n, covered);
    if (m_animLayer)
        m_animLayer->PlaceCoinGlint(at.x + kGlintOffsetX, at.y + kGlintOffsetY);
    return true;
}

bool CGameSceneLayer::GlintPopupWithObjects()
{
    if (!m_scene || !m_scene->HasPopupWithObjectsLeft())
        return false;
    // An open popup suppresses the glint but keeps the timer alive for when it closes.
    if (GetOpenPopupLayer())
        return true;
    const QGPoint at = m_scene->GetPopupWithObjectsLeftCentre();
    if (m_animLayer)
        m_animLayer->PlacePopupGlint(at.x + kGlintOffsetX, at.y + kGlintOffsetY);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Hover and the click lock

void CGameSceneLayer::OnMouseMove(unsigned, int x, int y)
{
    // While locked, moves steer the penalty animation and hover is left alone. The offsets of 5
    // and 1 match those in SetClickLock, so the animation doesn't jump on the first move.
    if (m_clickLocked) {
        if (m_animLayer)
            m_animLayer->MovePenalty(x - 5, y - 1);
        return;
    }
    if (m_finished || !m_playActive || !m_scene)
        return;
    CSceneObject* object = m_scene->HitTest(*this, nullptr, x, y);
    // A repeated position is dropped, which spares needless hover work when the pointer rests.
    if (x == m_mouseX && y == m_mouseY)
        return;
    m_mouseX = x;
    m_mouseY = y;
    UpdateHover(object);
}

void CGameSceneLayer::UpdateHover(CSceneObject* object)
{
    if (!m_scene)
        return;
    CQGParticleEngine* rollover = m_animLayer ? m_animLayer->m_rolloverParticle : nullptr;
    // The halo is already lit, so the particles just follow the mouse; clearing and relighting it
    // would render the scene on each move.
    if (object && object->m_isPopupOpener && object->m_haloOn) {
        if (rollover)
            rollover->SetPosition(CQGVector2(static_cast<float>(m_mouseX), static_cast<float>(m_mouseY)));
        return;
    }
    bool changed = m_scene->ClearPopupHalos();
    CPopupSceneLayer* popupLayer = object && object->m_isPopupOpener ? FindPopupLayer(object) : nullptr;
    // An opener whose popup is already opening or open gets no halo and falls through to the plain
    // arrow.
    if (popupLayer && !popupLayer->IsOpeningOrOpen()) {
        object->m_haloOn = true;
        changed = true;
        if (rollover) {
            rollover->SetPosition(CQGVector2(static_cast<float>(m_mouseX), static_cast<float>(m_mouseY)));
            rollover->SetRunning(true, true);
        }
        SetCursorKind(CURSOR_MAGNIFIER);
        if (GetHost())
            GetHost()->SetCursor(CURSOR_MAGNIFIER);
    } else {
        if (rollover)
            rollover->StopEmitting();
        if (GetHost())
            GetHost()->ResetCursor();
        SetCursorKind(CURSOR_ARROW);
    }
    // Halos are part of the scene picture, so it is rendered again only if one went on or off.
    if (changed)
        RenderScene(false);
}

void CGameSceneLayer::SetHover(bool hovered, unsigned)
{
    if (hovered == m_hover)
        return;
    m_hover = hovered;
    if (!hovered) {
        // Forgetting the position lets hover start afresh when the pointer comes back to the same
        // spot.
        m_mouseX = m_mouseY = -200;
        UpdateHover(nullptr);
    }
    if (m_clickLocked) {
        // Leaving the layer set the arrow through UpdateHover, so on return during a lock the
        // cursor must be hidden again.
        if (hovered && GetCursorKind() != CURSOR_NONE) {
            SetCursorKind(CURSOR_NONE);
            if (GetHost())
                GetHost()->SetCursor(CURSOR_NONE);
        }
        if (m_animLayer)
            m_animLayer->PausePenalty(!hovered);
    }
    g_needsRedraw = true;
}

// Takes the pointer's current place as already seen, so hover does not react until the mouse
// really moves.
void CGameSceneLayer::OnEnabledChanged()
{
    if (!GetHost() || !IsVisibleAndEnabled())
        return;
    QGPoint at{};
    bool outside = false;
    GetHost()->GetCursorPosition(at, outside, false);
    const QGPoint origin = GetScreenPosition();
    m_mouseX = at.x - origin.x;
    m_mouseY = at.y - origin.y;
}

void CGameSceneLayer::SetClickLock(bool locked)
{
    m_clickLocked = locked;
    if (locked) {
        SetCursorKind(CURSOR_NONE);
        // The host's cursor is changed only while this layer is hovered, so that other layers keep
        // theirs.
        if (GetHost() && GetHost()->GetHoveredLayer() == this)
            GetHost()->SetCursor(CURSOR_NONE);
        QGPoint at{};
        bool outside = false;
        if (GetHost())
            GetHost()->GetCursorPosition(at, outside, false);
        const QGPoint origin = GetScreenPosition();
        if (m_animLayer)
            m_animLayer->PlayPenalty(at.x - origin.x - 5, at.y - origin.y - 1);
    } else {
        if (GetHost())
            GetHost()->ResetCursor();
        SetCursorKind(CURSOR_ARROW);
    }
}

// False stops the timer. IsFinished is asked as well because an override may have its own idea of
// the end.
bool CGameSceneLayer::OnTimer(int, int, int) { return !(m_finished || IsFinished()); }

void CGameSceneLayer::OnNotify(int senderId, int, intptr_t arg1, intptr_t arg2, intptr_t)
{
    // Both kinds of notification must carry kTipClick as first argument; the sender then decides
    // between replaying a click and opening the first popup.
    if (arg1 != kTipClick)
        return;
    if (senderId == kTipClick) {
        ReplayTipClick(arg2);
    } else if (senderId == kTipOpenPopupSender && m_scene && m_scene->CountPopupOpeners() > 0) {
        OpenPopup(m_scene->GetPopupOpener(0));
    }
}

void CGameSceneLayer::ReplayTipClick(intptr_t packedPoint)
{
    // Both halves of the point are screen coordinates; the click is this layer's.
    const QGPoint origin = GetScreenPosition();
    // The low 16 bits hold x and the next 16 hold y: 0x00C80064 is (100, 200), and a layer at (10,
    // 20) receives (90, 180).
    const int x = static_cast<int>(packedPoint & 0xFFFF) - origin.x;
    const int y = static_cast<int>((packedPoint >> 16) & 0xFFFF) - origin.y;
    OnLButtonDown(0, x, y);
}

void CGameSceneLayer::ShowObjectInfo(const CSceneObject& object)
{
    if (GetHost())
        GetHost()->PushScreen(std::make_unique<CObjectInfoDlg>(&object), true, false, true);
}
