/*
 * Shows a tip and reports how it was closed. OpenTip checks the profile's flag, builds a CHintDlg
 * from the matching kTips row, pushes it and starts the pulse. Closing comes either from BTN_OK
 * through OnCommand or from a click on the spot, which CHintClickLayer hands to CloseAndPassClick.
 * Both end in Close, where m_closed makes sure the screen below and the owner are told once.
 */
#include "game/screens/hidden_object/CHintDlg.h"

#include <memory>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEmitter.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CRelaxedModeDlg.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

constexpr int kGlintInterval = 750;

// GetTipInfo indexes this table with the TipKind value, so the rows must stay in the order of that
// enum. The bits must differ, or showing one tip would mark another as seen.
const TipInfo kTips[] = {
    {"Data\\HintSFirstScene.xml", 0x1, true, false, MSG_TIP_CLOSED},
    {"Data\\HintSFirstCoin.xml", 0x2, true, true, MSG_TIP_CLOSED},
    {"Data\\HintSFirstHintCoin.xml", 0x20, false, false, MSG_TIP_CLOSED},
    {"Data\\HintSFirstPopupScene.xml", 0x10000000, true, true, 0x10000000},
    {"Data\\HintSIncorrectClicks.xml", 0x40, false, false, MSG_TIP_CLOSED},
};

CQGKeyframe Pulse(float scale, int duration)
{
    CQGKeyframe k;
    k.scaleX = k.scaleY = scale;
    k.duration = duration;
    return k;
}

const CQGKeyframeTable& PulseTable()
{
    // The last key returns to the first one's scale of 0.5, so the loop repeats without a jump.
    static const CQGKeyframeTable table =
        MakeKeyframeTable({Pulse(0.5f, 0), Pulse(0.75f, 200), Pulse(0.45f, 300), Pulse(0.5f, 100)});
    return table;
}

} // namespace

const TipInfo& GetTipInfo(TipKind kind) { return kTips[static_cast<int>(kind)]; }

CHintDlg::CHintDlg(const char* layerFile, CQGLayer* owner, bool clickThrough, int32_t tag)
    : m_layerFile(layerFile), m_owner(owner), m_tag(tag), m_clickThrough(clickThrough)
{
}

void CHintDlg::Create()
{
    std::unique_ptr<CQGLayer> layer;
    if (m_clickThrough)
        layer = std::make_unique<CHintClickLayer>(m_layerFile.c_str());
    else
        layer = std::make_unique<CQGLayer>(m_layerFile.c_str());
    // Attached at its content's origin.
    m_tipLayer = AddLayer(std::move(layer));
    // Running sounds are stopped before the popup sound starts; the other way round, it would be
    // cut off too.
    if (CQGSoundController* sound = GetHost() ? GetHost()->GetSound() : nullptr)
        sound->StopAllSounds();
    PlaySoundEffect(IDR_OGG_HINT_POPUP);
}

void CHintDlg::StartHintAnimation()
{
    auto* pulse = m_tipLayer ? dynamic_cast<CQGAnimationEffect*>(m_tipLayer->FindFrameProcessor(ANI_HINT)) : nullptr;
    if (!pulse)
        return;
    pulse->SetKeyframes(PulseTable());
    pulse->SetLoop(true);
    pulse->Start();
}

bool CHintDlg::OnCommand(int commandId)
{
    if (commandId != BTN_OK)
        return false;
    const CUserData* user = GetUserData();
    // When the offer is on and relaxed mode is off, the tip is replaced by the relaxed-mode
    // dialog. This path skips Close, so neither the screen below nor the owner is told; setting
    // m_closed makes a later Close do nothing.
    if (m_offerRelaxed && user && !user->GetRelaxedMode() && !m_closed && GetHost()) {
        m_closed = true;
        GetHost()->ReplaceTopScreen(std::make_unique<CRelaxedModeDlg>());
        return true;
    }
    Close(BTN_OK, 0);
    return true;
}

void CHintDlg::CloseAndPassClick(int x, int y)
{
    // Puts y in the upper 16 bits and x in the lower 16: x 300, y 200 gives 200 * 65536 + 300 =
    // 13107500. Masking x keeps the sign bits of a negative value out of the y half.
    const intptr_t packed = static_cast<intptr_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
    Close(MSG_TIP_CLOSED, packed);
}

void CHintDlg::Close(int32_t how, intptr_t ownerArgument)
{
    if (m_closed)
        return;
    m_closed = true;
    // Owner and tag are copied first because closing may destroy this dialog; no member is read
    // after CloseDialog.
    CQGLayer* owner = m_owner;
    const int32_t tag = m_tag;
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(tag, 0, how, 0, 0);
    if (owner)
        owner->OnNotify(tag, 0, how, how == MSG_TIP_CLOSED ? ownerArgument : 0, 0);
}

void CHintClickLayer::OnCreate()
{
    if (!GetContent())
        return;
    m_clickRect = GetContent()->GetConstantRect(RECT_HINT_CLICK, true);
    // Without the constant, m_ignoreRect keeps its default of one pixel at -200, -200, away from
    // the screen.
    if (GetContent()->HasConstant(RECT_HINT_CLICK_IGNORE))
        m_ignoreRect = GetContent()->GetConstantRect(RECT_HINT_CLICK_IGNORE, true);
    m_coinGlint = dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(PARTICLE_COIN_GLINT));
    if (m_coinGlint) {
        m_coinGlint->SetPosition(CQGVector2{static_cast<float>(m_clickRect.left + 8), static_cast<float>(m_clickRect.top + 7)});
        if (!m_coinGlint->Emitters().empty())
            m_coinGlint->Emitters().front()->SetInterval(kGlintInterval);
        m_coinGlint->SetRunning(true, true);
    }
}

void CHintClickLayer::OnActivate()
{
    if (GetHost())
        GetHost()->AddMouseButtonLayer(this);
}

void CHintClickLayer::DrawAfterChildren()
{
    if (TracksDrawnRect())
        SetOwnDrawnRect(QGRect{0, 0, 1024, 768});
}

// Where the two rectangles overlap, the ignore rectangle wins.
bool CHintClickLayer::TakesPoint(int x, int y) const
{
    return RectContains(m_clickRect, x, y) && !RectContains(m_ignoreRect, x, y);
}

bool CHintClickLayer::OnLButtonDown(unsigned, int x, int y)
{
    if (!TakesPoint(x, y))
        return false;
    // The click arrives in layer coordinates; adding the layer's position turns it into the screen
    // point the owner expects.
    if (auto* tip = dynamic_cast<CHintDlg*>(GetScreen()))
        tip->CloseAndPassClick(x + GetX(), y + GetY());
    return true;
}

bool OpenTip(CQGHost* engine, TipKind kind, CQGLayer* sceneLayer)
{
    CUserData* user = GetUserData();
    const TipInfo& tip = GetTipInfo(kind);
    if (!engine || !user || (user->GetTipFlags() & tip.bit) != 0)
        return false;
    // The bit is set before the tip is shown, so a second call for the same kind returns false
    // even while the tip is still open.
    user->SetTipFlags(user->GetTipFlags() | tip.bit);
    auto dialog = std::make_unique<CHintDlg>(tip.layerFile, tip.ownedByScene ? sceneLayer : nullptr, tip.clickThrough, tip.tag);
    CHintDlg* shown = dialog.get();
    engine->PushScreen(std::move(dialog), true, false, false);
    // The pulse needs m_tipLayer, which Create fills in, so it is started after the push.
    shown->StartHintAnimation();
    return true;
}
