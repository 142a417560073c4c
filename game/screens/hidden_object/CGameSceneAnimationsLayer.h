#pragma once
// The layer above the scene and popup layers of a hidden-object screen that plays the play's
// animations: the found object growing, spinning and vanishing in place, a bonus coin flying to
// the middle of the screen and on to its button, the miss and hint particles with the pulsing
// hinted object, the rollover, coin and popup glints, and the click-penalty animation that
// stands in for the cursor while clicks are locked. Its timers drive the periodic glints. The
// story builds it as CGameAdventureSceneAnimationsLayer, which sets the six rules of its play.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/layers/CQGLayer.h"

class CGameSceneLayer;
class CQGAnimationEffect;
class CQGParticleEngine;
class CSceneObject;

// Ids of the effects made in code.
constexpr int kFoundEffectId = 647;
constexpr int kCoinEffectId = 649;
// The timers of the periodic glints.
constexpr int kCoinGlintTimer = 616;
constexpr int kPopupGlintTimer = 617;
// The keyframe of a found effect at which the object is gone and the find counts.
constexpr int kFoundVanishKeyframe = 6;
// Where a picked-up coin waits in the middle of the screen (and where coins of kinds 4 and 5
// end), in this layer's coordinates.
constexpr int kCoinHoldX = 512;
constexpr int kCoinHoldY = 334;

class CGameSceneAnimationsLayer : public CQGLayer {
public:
    explicit CGameSceneAnimationsLayer(CGameSceneLayer* sceneLayer);
    ~CGameSceneAnimationsLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;

    // --- The play's rules; the story layer sets each.
    virtual void AddScore(int x, int y, int points);
    virtual bool IsFinished() const;
    // After every miss.
    virtual void OnBadClick();
    // A found object reached its vanishing point at (x, y); the result goes to the tracker.
    virtual bool OnItemFound(int x, int y);
    // Where a coin of the kind flies to, in screen coordinates.
    virtual QGPoint GetBonusButtonPos(int kind);
    // A coin of the kind ended its flight; true counts it in the profile's bonus counters.
    virtual bool OnBonusFound(int kind);

    // --- Called by the scene and popup layers (scene-layer coordinates).
    // Once, when the scene layer attaches it.
    void PrepareEffects();
    void PlayMiss(int x, int y);
    void PlayObjectFound(int32_t imageId, int x, int y);
    void PlayCoinPickup(int kind, int x, int y);
    void ShowHint(int centreX, int centreY, const CSceneObject& object, int x, int y);
    void PlayPenalty(int x, int y);
    void MovePenalty(int x, int y);
    void PausePenalty(bool paused);
    void PlacePopupGlint(int x, int y);
    void PlaceCoinGlint(int x, int y);

    CGameSceneLayer* m_sceneLayer;
    CQGParticleEngine* m_rolloverParticle = nullptr;
    CQGParticleEngine* m_hintParticle = nullptr;
    CQGParticleEngine* m_missParticle = nullptr;
    CQGParticleEngine* m_coinGlint = nullptr;
    CQGParticleEngine* m_popupGlint = nullptr;
    CQGAnimationEffect* m_foundEffect = nullptr;     // in this layer's processors
    CQGAnimationEffect* m_pulseEffects[3] = {};      // in this layer's processors
    CQGAnimationEffect* m_penaltyEffect = nullptr;   // the layer file's, in this layer's processors
    // A running coin flight: its bonus kind and its order among the flights in the air.
    std::map<CQGAnimationEffect*, std::pair<int, int>> m_coinFlights;

private:
    CQGParticleEngine* FindParticles(int id) const;
    void FoundEffectVanished(const CQGAnimationEffect& effect);
    void CoinLanded(CQGAnimationEffect* effect);
};

// A burst copied from the layer file's PARTICLE_AHOG_ITEMFOUND, started at (x, y) on the layer;
// it leaves the layer when it has burnt out. Null when the content has none.
CQGParticleEngine* StartFindBurst(CGameSceneAnimationsLayer& layer, int x, int y);
