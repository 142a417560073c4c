/*
 * Makes the band of the panel a way out with a tooltip. OnCreate settles the scene to return to
 * and its name, mouse moves show, place and hide the bubble, and a press switches the screen. The
 * handlers share m_mouseX and m_mouseY, which return to -200, outside the band, when the pointer
 * leaves it. A press also depends on the screen's m_finished and m_leaving flags.
 */
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"

#include <algorithm>
#include <memory>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/CHintTextAniEffect.h"

namespace {

// The tooltip hangs below the pointer.
constexpr int kTooltipOffsetY = 18;
// Its bubble style: the information text.
constexpr int kTooltipStyle = 2;

} // namespace

CGameAdventureUIBottomLayer::CGameAdventureUIBottomLayer(CGameSceneLayer* sceneLayer)
    : CGameUIBottomLayer("Data\\GameAdventureUIBottom.xml", sceneLayer)
{
}

CGameAdventureUIBottomLayer::~CGameAdventureUIBottomLayer() = default;

void CGameAdventureUIBottomLayer::OnCreate()
{
    auto* tooltipTemplate = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_POPUP_DESC));
    // The tooltip is built as a copy of the content's animation and takes over its id; if the
    // content has no such animation, a default one is used.
    auto tooltip = std::make_unique<CHintTextAniEffect>(tooltipTemplate ? *tooltipTemplate : CQGAnimationEffect());
    tooltip->SetId(ANI_POPUP_DESC);
    tooltip->SetNotifyTarget(false, false);
    m_tooltip = AddFrameProcessor(std::move(tooltip), true);
    m_tooltip->StopAndRewind();
    if (CUserData* user = GetUserData())
        m_returnScene = user->GetCurrentScene();
    const char* name = LookupStringMap(STRING_MAP_ADVENTURE_NAMES, m_returnScene.c_str());
    // A scene without an entry in the name map is shown by its code.
    m_tooltipText = name ? name : m_returnScene.c_str();
    CGameUIBottomLayer::OnCreate();
}

void CGameAdventureUIBottomLayer::HideTooltip()
{
    if (m_tooltip)
        m_tooltip->StopAndRewind();
    m_tooltipShown = false;
}

void CGameAdventureUIBottomLayer::PlaceTooltip()
{
    if (!m_tooltip)
        return;
    const QGRect& b = m_tooltipBounds;
    // std::clamp needs an upper bound that is not below the lower one. A bubble 1000 wide gives
    // 520 to 504, and std::max raises the 504 to 520, so the bubble stays at 520.
    m_tooltip->SetOffset(std::clamp(m_mouseX, b.left, std::max(b.left, b.right)),
                         std::clamp(m_mouseY + kTooltipOffsetY, b.top, std::max(b.top, b.bottom)));
    g_needsRedraw = true;
}

void CGameAdventureUIBottomLayer::OnMouseMove(unsigned, int x, int y)
{
    if (x == m_mouseX && y == m_mouseY)
        return;
    m_mouseX = x;
    m_mouseY = y;
    const bool inside = InBackArea(x, y);
    if (m_tooltipShown && !inside) {
        // With -200 stored, a press before the next move falls outside the band, and a move back
        // to the old position is not dropped as a repeat.
        m_mouseX = m_mouseY = -200;
        HideTooltip();
        if (GetHost())
            GetHost()->ResetCursor();
        SetCursorKind(CURSOR_ARROW);
        g_needsRedraw = true;
        return;
    }
    if (!m_tooltipShown && inside && m_tooltip) {
        SetCursorKind(CURSOR_DOWN);
        if (GetHost())
            GetHost()->SetCursor(CURSOR_DOWN);
        m_tooltip->SetBubble(m_tooltipText.c_str(), kTooltipStyle);
        m_tooltip->Pause(false);
        m_tooltip->Start();
        m_tooltipShown = true;
        // The size is read after SetBubble because it depends on the text. A bubble of 200 by 60
        // may be placed at x 120 to 904 and y 50 to 718, half its size and 20 pixels in from the
        // left and top.
        const int w = m_tooltip->GetBubbleWidth();
        const int h = m_tooltip->GetBubbleHeight();
        m_tooltipBounds = QGRect{w / 2 + 20, h / 2 + 20, 1004 - w / 2, 748 - h / 2};
    }
    if (m_tooltipShown)
        PlaceTooltip();
}

void CGameAdventureUIBottomLayer::SetHover(bool hovered, unsigned)
{
    if (hovered == m_hover)
        return;
    m_hover = hovered;
    // The pointer can leave the whole panel without a last move outside the band, so the tooltip
    // and the cursor are put back here as well.
    if (!hovered) {
        m_mouseX = m_mouseY = -200;
        HideTooltip();
        if (GetHost())
            GetHost()->ResetCursor();
        SetCursorKind(CURSOR_ARROW);
    }
    g_needsRedraw = true;
}

bool CGameAdventureUIBottomLayer::OnLButtonDown(unsigned, int, int)
{
    // The position of the last mouse move decides, not the press's own coordinates.
    if (!InBackArea(m_mouseX, m_mouseY))
        return false;
    // After the last find the screen returns by itself; the band must not switch a second time.
    auto* screen = dynamic_cast<CGameAdventureHOGScreen*>(GetScreen());
    if (screen && (screen->m_finished || screen->m_leaving))
        return false;
    // Raised before the switch, so a second press or a call of ReturnToAdventure finds the screen
    // already leaving.
    if (screen)
        screen->m_leaving = true;
    if (GetHost())
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(m_returnScene.c_str()));
    return true;
}
