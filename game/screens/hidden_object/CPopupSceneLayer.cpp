/*
 * Runs a popup through closed, opening, open and closing. Open and Close start zoom effects for
 * the picture and its borders, and the picture's final keyframe event reaches OnNotify, which
 * completes the change of state. Draw paints the still picture only while open; during a zoom the
 * effects show it instead. Clicks are tested against the popup's own objects, and finds are passed
 * to the scene layer before the picture is rendered again.
 */
#include "game/screens/hidden_object/CPopupSceneLayer.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGHost.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CGameSceneAnimationsLayer.h"
#include "game/screens/hidden_object/CGameSceneLayer.h"
#include "game/screens/shared/KeyframeTable.h"

namespace {

// These ids tell OnNotify which zoom has finished. The border effects get no id and send no
// events, so the picture alone drives the state.
constexpr int kOpenEffectId = 654;
constexpr int kCloseEffectId = 655;
constexpr int kZoomMs = 250;

struct Border {
    int32_t imageId;
    int x;
    int y;
};
// Drawn in this order; the top and left ones start 5 pixels outside the picture.
constexpr Border kBorders[] = {
    {IMG_POPUP_SCENE_BORDER_TOP, -5, -5},
    {IMG_POPUP_SCENE_BORDER_LEFT, -5, 0},
    {IMG_POPUP_SCENE_BORDER_BOTTOM, -5, kPopupSceneHeight},
    {IMG_POPUP_SCENE_BORDER_RIGHT, kPopupSceneWidth, -5},
};

} // namespace

CPopupSceneLayer::CPopupSceneLayer(CPopupScene* popup, CGameSceneLayer* sceneLayer)
    : CQGLayer("Data\\PopupScenes\\PopupScene.xml"), m_popup(popup), m_sceneLayer(sceneLayer)
{
}

CPopupSceneLayer::~CPopupSceneLayer() = default;

void CPopupSceneLayer::OnActivate()
{
    if (!GetHost())
        return;
    RegisterForUpdates();
    GetHost()->AddMouseButtonLayer(this);
}

void CPopupSceneLayer::OnCreate()
{
    ShareContentFrom(m_sceneLayer);
    m_image = MakeSceneImage(GetHost(), kPopupSceneWidth, kPopupSceneHeight);
}

// Opening scales from 0 to 1 with alpha 128 to 255; closing scales from 1 to 0 with alpha 255 to
// 0. The first key is visible only when closing, so the popup stays on screen during a delayed
// close, when Draw has already stopped painting it.
CQGAnimationEffect* CPopupSceneLayer::MakeZoomEffect(bool open, int startX, int startY, int endX, int endY)
{
    CQGKeyframe from = Keyframe(0, open ? 0.0f : 1.0f, open ? 128 : 255, !open);
    CQGKeyframe to = Keyframe(kZoomMs, open ? 1.0f : 0.0f, open ? 255 : 0, true);
    from.x = startX;
    from.y = startY;
    to.x = endX;
    to.y = endY;
    auto effect = std::make_unique<CQGAnimationEffect>();
    effect->SetDeleteWhenDone(true);
    effect->SetKeyframes({from, to});
    // Scaled about the top-left corner, which the keyframes move from the opener to the place.
    effect->SetAlignment(5);
    // The layer takes the effect over and it is deleted when done, so callers use the returned
    // pointer for setup and do not keep it.
    CQGAnimationEffect* added = AddFrameProcessor(std::move(effect), true);
    added->ApplyKeyframes(0, 0, false);
    return added;
}

void CPopupSceneLayer::Open(int centreX, int centreY)
{
    if (m_state != POPUP_CLOSED)
        return;
    SetVisible(true);
    m_state = POPUP_OPENING;
    // Converts the opener's centre from scene-layer to popup coordinates. With the scene at 0, 0,
    // the popup at 400, 200 and a centre of 250, 300, the result is -150, 100. The picture then
    // starts at -300, -12, half its size further left and up. Close reuses the stored centre to
    // shrink into the same place.
    m_openCentreX = m_sceneLayer->GetX() + centreX - GetX();
    m_openCentreY = m_sceneLayer->GetY() + centreY - GetY();

    CQGAnimationEffect* picture = MakeZoomEffect(true, m_openCentreX - kPopupSceneWidth / 2,
                                                 m_openCentreY - kPopupSceneHeight / 2, 0, 0);
    picture->SetImagePointer(m_image.get(), false);
    picture->SetId(kOpenEffectId);
    picture->SetNotifyTarget(true, false);
    picture->SetKeyframeEvents(true);
    picture->Start();
    for (const Border& border : kBorders) {
        const CQGImageInfo info = GetImageInfo(border.imageId);
        // Each border starts centred on the opener by its own size and travels to its place in
        // kBorders.
        CQGAnimationEffect* effect = MakeZoomEffect(true, m_openCentreX - info.width / 2,
                                                    m_openCentreY - info.height / 2, border.x, border.y);
        effect->SetImageId(border.imageId, nullptr);
        effect->Start();
    }
    g_needsRedraw = true;
}

void CPopupSceneLayer::Close(int delayMs)
{
    if (m_state != POPUP_OPEN)
        return;
    m_state = POPUP_CLOSING;
    CQGAnimationEffect* picture = MakeZoomEffect(false, 0, 0, m_openCentreX - kPopupSceneWidth / 2,
                                                 m_openCentreY - kPopupSceneHeight / 2);
    picture->SetImagePointer(m_image.get(), false);
    picture->SetId(kCloseEffectId);
    picture->SetNotifyTarget(true, false);
    picture->SetKeyframeEvents(true);
    if (delayMs > 0)
        picture->SetStartDelay(delayMs);
    picture->Start();
    for (const Border& border : kBorders) {
        const CQGImageInfo info = GetImageInfo(border.imageId);
        CQGAnimationEffect* effect = MakeZoomEffect(false, border.x, border.y, m_openCentreX - info.width / 2,
                                                    m_openCentreY - info.height / 2);
        effect->SetImageId(border.imageId, nullptr);
        // The borders wait as long as the picture does, so the frame and its content shrink
        // together.
        if (delayMs > 0)
            effect->SetStartDelay(delayMs);
        effect->Start();
    }
    g_needsRedraw = true;
}

void CPopupSceneLayer::OnNotify(int senderId, int event, intptr_t, intptr_t arg2, intptr_t)
{
    // arg2 must be 1, the mark of the last keyframe; earlier keyframes leave the state alone.
    if (event != NOTIFY_KEYFRAME_REACHED || arg2 != 1)
        return;
    if (senderId == kOpenEffectId && m_state == POPUP_OPENING) {
        m_state = POPUP_OPEN;
        g_needsRedraw = true;
    } else if (senderId == kCloseEffectId && m_state == POPUP_CLOSING) {
        // The layer is hidden only now, since hiding it in Close would hide the shrinking effects
        // as well.
        m_state = POPUP_CLOSED;
        SetVisible(false);
    }
}

void CPopupSceneLayer::Draw()
{
    if (m_state != POPUP_OPEN)
        return;
    DrawImage(m_image.get(), 0, 0, 255, nullptr, nullptr, nullptr);
    for (const Border& border : kBorders)
        DrawImageById(border.imageId, border.x, border.y, nullptr, nullptr, 255, nullptr);
}

bool CPopupSceneLayer::OnLButtonDown(unsigned, int x, int y)
{
    CXMLGameScene* scene = m_sceneLayer->m_scene;
    if (CSceneObject* object = scene ? scene->HitTest(*this, m_popup, x, y) : nullptr) {
        // Shifts the object's corner into scene-layer coordinates: 20, 30 in a popup at 400, 200
        // over a scene at 0, 0 becomes 420, 230. A miss is shifted the same way but uses the
        // clicked point.
        OnObjectClick(object, object->m_rect.left + GetX() - m_sceneLayer->GetX(), object->m_rect.top + GetY() - m_sceneLayer->GetY());
    } else if (m_animLayer) {
        m_animLayer->PlayMiss(GetX() + x - m_sceneLayer->GetX(), GetY() + y - m_sceneLayer->GetY());
    }
    return true;
}

void CPopupSceneLayer::OnObjectClick(CSceneObject* object, int x, int y)
{
    // The find is handled first so that the new rendering reflects it; clearing the image before
    // that removes the old pixels.
    m_sceneLayer->OnObjectFound(object, x, y);
    m_image->Clear(0xFF000000);
    m_sceneLayer->m_scene->RenderObjects(*this, m_image.get(), false, m_popup);
    // After the last find the popup stays for 3000 ms before it shrinks.
    if (!m_popup->HasObjectsLeft())
        Close(3000);
    g_needsRedraw = true;
}
