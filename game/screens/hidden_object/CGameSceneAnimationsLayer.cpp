/*
 * Plays the effects over a hidden-object scene and turns their progress into results.
 * PrepareEffects takes over the scene layer's content and sets up the effects that the Play and
 * Show methods start. Those effects report their keyframes to this layer, where OnNotify makes
 * them into a find, a landed coin or the end of a click lock. What a miss, find or coin counts for
 * is left to virtual hooks. Timers place glints on coins and popups until the play is finished.
 */
#include "game/screens/hidden_object/CGameSceneAnimationsLayer.h"

#include <algorithm>
#include <memory>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CAchievementTracker.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CGameSceneLayer.h"
#include "game/screens/shared/KeyframeTable.h"

namespace {

// The found object grows, settles, spins and vanishes in place.
CQGKeyframe FoundKey(int duration, float scale, float rotation, int alpha, bool visible)
{
    CQGKeyframe key = Keyframe(duration, scale, alpha, visible);
    key.rotation = rotation;
    return key;
}
// The durations add up to 2100 ms: 1300 to grow and settle, 500 to shrink while turning to 540,
// and 300 to fade out at 720. The first and last keys are invisible, so the effect shows nothing
// at rest. OnNotify picks out one key by kFoundVanishKeyframe, so a key added or removed here has
// to be matched there.
const CQGKeyframeTable kFoundKeys = MakeKeyframeTable({
    FoundKey(0, 1.0f, 0, 255, false),     FoundKey(500, 2.0f, 0, 255, true),  FoundKey(200, 1.6f, 0, 255, true),
    FoundKey(200, 1.8f, 0, 255, true),    FoundKey(200, 1.7f, 0, 255, true),  FoundKey(200, 1.75f, 0, 255, true),
    FoundKey(500, 0.625f, 540, 255, true), FoundKey(300, 0.05f, 720, 0, true), FoundKey(0, 1.0f, 0, 255, false),
});

// The hinted object pulses three times and fades out.
const CQGKeyframeTable kPulseKeys = MakeKeyframeTable({
    Keyframe(0, 1.0f, 0, false),    Keyframe(300, 1.1f, 255, true), Keyframe(300, 1.0f, 255, true),
    Keyframe(300, 1.1f, 255, true), Keyframe(300, 1.0f, 255, true), Keyframe(300, 1.1f, 255, true),
    Keyframe(300, 1.0f, 0, true),   Keyframe(0, 1.0f, 255, false),
});

// How far each later coin in the air waits to the right of the one before.
constexpr int kCoinStackDx = 20;
constexpr int kLargeCoinCell = 135;
// Without a penalty animation in the content, clicks unlock after this long.
constexpr int kPenaltyTimer = 618;
constexpr int kPenaltyFallbackMs = 2000;

CQGKeyframe CoinKey(int duration, int x, int y, float scale, float rotation, bool visible)
{
    CQGKeyframe key = Keyframe(duration, scale, 255, visible);
    key.x = x;
    key.y = y;
    key.rotation = rotation;
    return key;
}

// A find's burst of particles; it leaves its layer when it has burnt out.
class CFindBurst : public CQGParticleEngine {
public:
    explicit CFindBurst(const CQGParticleEngine& burstTemplate) : CQGParticleEngine(burstTemplate) {}
    void OnFinished() override { MarkFinished(); }
};
// An endless template still burns out this long after a find.
constexpr int kBurstLifeMs = 1500;

// Serves the single hint and miss emitters, which are moved and started afresh at each use, so a
// new miss takes the emitter away from the one before. Content without the emitter just shows
// nothing.
void Restart(CQGParticleEngine* particles, int x, int y)
{
    if (!particles)
        return;
    particles->SetPosition(CQGVector2(static_cast<float>(x), static_cast<float>(y)));
    particles->SetRunning(true, true);
    particles->SetAlpha(255);
}

} // namespace

CGameSceneAnimationsLayer::CGameSceneAnimationsLayer(CGameSceneLayer* sceneLayer)
    : CQGLayer("Data\\Scenes\\Animations.xml"), m_sceneLayer(sceneLayer)
{
}

CGameSceneAnimationsLayer::~CGameSceneAnimationsLayer() = default;

CQGParticleEngine* CGameSceneAnimationsLayer::FindParticles(int id) const
{
    // The cast also gives null when the id belongs to a processor of another type, so users of the
    // result test it.
    return dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(id));
}

void CGameSceneAnimationsLayer::OnActivate() { RegisterForUpdates(); }

void CGameSceneAnimationsLayer::OnCreate() { m_rolloverParticle = FindParticles(PARTICLE_POPUP_ROLLOVER); }

void CGameSceneAnimationsLayer::PrepareEffects()
{
    ShareContentFrom(m_sceneLayer);
    m_hintParticle = FindParticles(PARTICLE_HINT);
    m_missParticle = FindParticles(PARTICLE_MISSED_CLICK);
    // The loop variable is a reference to the array's pointer, so the assignment below fills
    // m_pulseEffects itself.
    for (CQGAnimationEffect*& pulse : m_pulseEffects) {
        auto effect = std::make_unique<CQGAnimationEffect>();
        effect->SetKeyframes(kPulseKeys);
        pulse = AddFrameProcessor(std::move(effect), true);
        pulse->ApplyKeyframes(0, 0, false);
    }
    m_coinGlint = FindParticles(PARTICLE_COIN_GLINT);
    AddTimer(kCoinGlintTimer, 15000, 1000, 0);
    m_popupGlint = FindParticles(PARTICLE_POPUP_GLINT);
    AddTimer(kPopupGlintTimer, 30000, 1000, 0);

    auto found = std::make_unique<CQGAnimationEffect>();
    found->SetId(kFoundEffectId);
    found->SetKeyframes(kFoundKeys);
    m_foundEffect = AddFrameProcessor(std::move(found), true);
    m_foundEffect->ApplyKeyframes(0, 0, false);
}

bool CGameSceneAnimationsLayer::OnTimer(int timerId, int, int)
{
    // Handled before the finished test, so that a click lock is lifted even if the play has ended
    // in the meantime.
    if (timerId == kPenaltyTimer) {
        if (m_sceneLayer->m_clickLocked)
            m_sceneLayer->SetClickLock(false);
        return false;
    }
    // Both are asked because the story play keeps its finished flag in the screen and answers
    // through the hook.
    if (m_sceneLayer->m_finished || IsFinished())
        return false;
    if (timerId == kCoinGlintTimer)
        return m_sceneLayer->GlintNextCoin();
    if (timerId == kPopupGlintTimer)
        return m_sceneLayer->GlintPopupWithObjects();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The play's rules of a general play: nothing is counted.

void CGameSceneAnimationsLayer::AddScore(int, int, int) {}

bool CGameSceneAnimationsLayer::IsFinished() const { return false; }

void CGameSceneAnimationsLayer::OnBadClick() {}

bool CGameSceneAnimationsLayer::OnItemFound(int, int) { return false; }

QGPoint CGameSceneAnimationsLayer::GetBonusButtonPos(int) { return QGPoint{kCoinHoldX, kCoinHoldY}; }

bool CGameSceneAnimationsLayer::OnBonusFound(int) { return true; }

// ---------------------------------------------------------------------------------------------
// What the scene and popup layers start

void CGameSceneAnimationsLayer::PlayMiss(int x, int y)
{
    Restart(m_missParticle, x, y);
    PlaySoundEffect(OGG_STORY_HOG_BAD_CLICK);
    // In the story play this hook is where a quick run of misses becomes a click lock.
    OnBadClick();
}

void CGameSceneAnimationsLayer::PlayObjectFound(int32_t imageId, int x, int y)
{
    if (!m_foundEffect)
        return;
    // There is one found effect with one image and place, so a find within the 2100 ms of the last
    // would cut that flight short, and its report with it.
    if (m_foundEffect->IsRunning()) {
        // The earlier flight finishes in a copy, drawn under the new one.
        auto copy = std::make_unique<CQGAnimationEffect>(*m_foundEffect);
        copy->SetKeyframes(kFoundKeys);
        copy->SetDeleteWhenDone(true);
        CQGAnimationEffect* added = InsertFrameProcessorBefore(std::move(copy), m_foundEffect);
        // The copy reports its own address, which lets OnNotify read the place from the copy. The
        // main effect reports 0, which stands for m_foundEffect; by the time the copy vanishes,
        // that one already shows the next object.
        added->SetNotifyParameter(reinterpret_cast<intptr_t>(added));
    }
    m_foundEffect->SetOffset(x, y);
    m_foundEffect->SetImageId(imageId, nullptr);
    m_foundEffect->SetNotifyTarget(true, false, 0);
    m_foundEffect->SetKeyframeEvents(true);
    m_foundEffect->Start();
    PlaySoundEffect(OGG_STORY_HOG_FIND_OBJECT);
}

void CGameSceneAnimationsLayer::PlayCoinPickup(int kind, int x, int y)
{
    // The new coin waits behind the highest order still in the air. If coin 1 has landed and coin
    // 2 is left, the new one waits 40 to the right and gets order 3; counting the coins instead
    // would give 20, the place of coin 2.
    int order = 0;
    for (const auto& [effect, flight] : m_coinFlights)
        order = std::max(order, flight.second);
    QGPoint target{kCoinHoldX, kCoinHoldY};
    // Kinds 0 to 3 fly on to a button, whose screen height is turned into this layer's by taking
    // off GetY(). Other kinds keep the waiting place as their target and shrink there.
    if (kind >= 0 && kind <= 3) {
        const QGPoint button = GetBonusButtonPos(kind);
        target = QGPoint{button.x + 22, button.y + 22 - GetY()};
    }
    const int holdX = kCoinHoldX + kCoinStackDx * order;
    auto effect = std::make_unique<CQGAnimationEffect>();
    effect->SetId(kCoinEffectId);
    effect->SetDeleteWhenDone(true);
    effect->SetNotifyTarget(true, false);
    effect->SetKeyframeEvents(true);
    // The keyframes place the coin's centre.
    effect->SetPivotAtPosition(true);
    // The coin takes 500 ms to its waiting place, stays 1200 and needs 300 more to the target,
    // 2000 ms in all. It turns once on the way out and once more on the way in.
    effect->SetKeyframes({CoinKey(0, x, y, 0.333f, 0, false), CoinKey(500, holdX, kCoinHoldY, 1.0f, 360, true),
                            CoinKey(1200, holdX, kCoinHoldY, 1.0f, 360, true),
                            CoinKey(300, target.x, target.y, 0.333f, 720, true), CoinKey(0, 0, 0, 1.0f, 0, false)});
    // The coin pictures lie side by side, one cell per kind: kind 2 is cut from x 270 to 405.
    const QGRect cell{kLargeCoinCell * kind, 0, kLargeCoinCell * kind + kLargeCoinCell, kLargeCoinCell};
    effect->SetImageId(BONUS_COINS_LARGE, &cell);
    CQGAnimationEffect* added = AddFrameProcessor(std::move(effect), true);
    // All coins share kCoinEffectId, so the effect's address tells them apart: it is both the
    // report's parameter and the key in m_coinFlights. The entry is made before Start, so it is
    // there when the reports come.
    added->SetNotifyParameter(reinterpret_cast<intptr_t>(added));
    m_coinFlights[added] = {kind, order + 1};
    added->Start();
    // The glint marks a coin still lying in the scene, so it stops when one is picked up;
    // GlintNextCoin gets its turn again with the timer.
    if (m_coinGlint)
        m_coinGlint->SetRunning(false, false);
    PlaySoundEffect(OGG_STORY_HOG_COIN_FOUND);
}

void CGameSceneAnimationsLayer::ShowHint(int centreX, int centreY, const CSceneObject& object, int x, int y)
{
    // The particles take the object's centre and the pulse takes the offset of its image, hence
    // the two pairs of coordinates. A hint given while the pulse still runs takes the same effect
    // over.
    Restart(m_hintParticle, centreX, centreY);
    if (CQGAnimationEffect* pulse = m_pulseEffects[0]) {
        pulse->SetImageId(object.m_id, nullptr);
        pulse->SetOffset(x, y);
        pulse->Start();
    }
    PlaySoundEffect(IDR_OGG_SHOW_OBJECT);
}

void CGameSceneAnimationsLayer::PlayPenalty(int x, int y)
{
    // Looked up at each penalty and kept for MovePenalty and PausePenalty, which do nothing while
    // it is null. In that case the timer below lifts the lock instead of a keyframe report.
    m_penaltyEffect = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_MISSED_CLICK_PENALTY));
    if (m_penaltyEffect) {
        m_penaltyEffect->SetOffset(x, y);
        m_penaltyEffect->SetNotifyTarget(true, false);
        m_penaltyEffect->SetKeyframeEvents(true);
        m_penaltyEffect->Start();
    } else {
        AddTimer(kPenaltyTimer, kPenaltyFallbackMs, 1, 0);
    }
    PlaySoundEffect(OGG_STORY_HOG_CLICK_PENALTY);
}

void CGameSceneAnimationsLayer::MovePenalty(int x, int y)
{
    if (!m_penaltyEffect)
        return;
    m_penaltyEffect->SetOffset(x, y);
    g_needsRedraw = true;
}

void CGameSceneAnimationsLayer::PausePenalty(bool paused)
{
    if (!m_penaltyEffect)
        return;
    // The penalty is hidden by moving it far off the screen. Resuming does not bring it back, so a
    // call of MovePenalty with the pointer's place is needed as well.
    if (paused)
        MovePenalty(-10000, -10000);
    m_penaltyEffect->Pause(paused);
}

void CGameSceneAnimationsLayer::PlacePopupGlint(int x, int y)
{
    if (!m_popupGlint)
        return;
    m_popupGlint->SetPosition(CQGVector2(static_cast<float>(x), static_cast<float>(y)));
    // A glint that is already running is only moved, unlike the emitters in Restart, which begin
    // again.
    if (!m_popupGlint->IsRunning())
        m_popupGlint->SetRunning(true, false);
}

void CGameSceneAnimationsLayer::PlaceCoinGlint(int x, int y)
{
    if (!m_coinGlint)
        return;
    m_coinGlint->SetPosition(CQGVector2(static_cast<float>(x), static_cast<float>(y)));
    if (!m_coinGlint->IsRunning())
        m_coinGlint->SetRunning(true, false);
}

// ---------------------------------------------------------------------------------------------
// Keyframe reports

void CGameSceneAnimationsLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    if (event == NOTIFY_KEYFRAME_REACHED) {
        if (senderId == kFoundEffectId && arg1 == kFoundVanishKeyframe) {
            const auto* effect = parameter ? reinterpret_cast<const CQGAnimationEffect*>(parameter) : m_foundEffect;
            FoundEffectVanished(*effect);
            return;
        }
        if (senderId == kCoinEffectId && arg2 == 1) {
            CoinLanded(reinterpret_cast<CQGAnimationEffect*>(parameter));
            return;
        }
        // Of the reports that the penalty animation sends, the one with arg2 of 1 gives the clicks
        // back.
        if (senderId == ANI_MISSED_CLICK_PENALTY && arg2 == 1) {
            m_sceneLayer->SetClickLock(false);
            return;
        }
    }
    CQGLayer::OnNotify(senderId, event, arg1, arg2, parameter);
}

void CGameSceneAnimationsLayer::FoundEffectVanished(const CQGAnimationEffect& effect)
{
    // Half the content size is added to the offset to get the middle: offset 300 and width 80 give
    // x 340.
    const int x = effect.GetOffsetX() + effect.GetContentWidth() / 2;
    const int y = effect.GetOffsetY() + effect.GetContentHeight() / 2 + GetY();
    // The hook runs first because its answer tells the tracker whether the find was counted; a
    // scene layer without a tracker is allowed.
    const bool counted = OnItemFound(x, y);
    if (CAchievementTracker* tracker = m_sceneLayer->GetAchievementTracker())
        tracker->OnObjectFound(counted);
}

void CGameSceneAnimationsLayer::CoinLanded(CQGAnimationEffect* effect)
{
    // The entry is removed at landing, so a second report for the same effect finds nothing and
    // pays nothing. It also gives up the coin's place in the row for later pickups.
    auto it = m_coinFlights.find(effect);
    if (it == m_coinFlights.end())
        return;
    const int kind = it->second.first;
    m_coinFlights.erase(it);
    // Kind 4 is worth 1000 points and kind 5 is worth 2000. Kinds 0 to 3 raise a bonus count only
    // if the hook agrees, and the range test keeps the index into BonusCounts within 0 to 3. Any
    // other kind ends here without effect.
    if (kind == 4 || kind == 5) {
        AddScore(kCoinHoldX, GetY() + kCoinHoldY, kind == 4 ? 1000 : 2000);
    } else if (kind >= 0 && kind <= 3 && OnBonusFound(kind)) {
        if (CUserData* user = GetUserData())
            ++user->BonusCounts()[kind];
    }
}

// The find burst of the story play, started here so the copy belongs to this layer.
CQGParticleEngine* StartFindBurst(CGameSceneAnimationsLayer& layer, int x, int y)
{
    // The content's particles serve as a pattern only: each find runs its own copy, so the bursts
    // of two quick finds can overlap. Without the pattern the find goes on with no burst, and the
    // result is null.
    auto* burstTemplate = dynamic_cast<CQGParticleEngine*>(layer.FindFrameProcessor(PARTICLE_AHOG_ITEMFOUND));
    if (!burstTemplate)
        return nullptr;
    auto burst = std::make_unique<CFindBurst>(*burstTemplate);
    if (burst->IsEndless())
        burst->SetLife(kBurstLifeMs);
    CQGParticleEngine* added = layer.AddFrameProcessor(std::move(burst), true);
    added->SetPosition(CQGVector2(static_cast<float>(x), static_cast<float>(y)));
    if (!added->IsRunning())
        added->SetRunning(true, false);
    return added;
}
