#pragma once
// The skip button of a scene puzzle: hidden until the screen starts it for a scene, then it
// charges for 180 seconds (a ring shrinking around it, a spark on the ring's moving end) before
// it can be pressed. The profile keeps the charge under the scene's name ("<name>_SKIP", whole
// percent), written back when the button goes while it is shown.
#include <cstdint>
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGButtonLayer.h"

class CQGAnimationEffect;
class CQGImage;
class CQGParticleEngine;

inline constexpr int kSkipRechargeMs = 180000;

class CSkipRechargeButton : public CQGButtonLayer {
public:
    CSkipRechargeButton(int imageId, int frameCount, int stripDirection);
    ~CSkipRechargeButton() override;

    void Draw() override;
    void OnActivate() override;
    void OnDestroy() override;
    bool OnUpdate() override;
    void OnClick() override;
    void OnCreated() override;

    // Binds the button to the scene, resumes its saved charge and shows it.
    void StartRecharge(const char* name);
    // The scene's charge becomes 0 and the button hides.
    void HideAndReset();
    bool IsRecharging() const { return m_recharging; }
    // The charge the profile keeps for a percent: whole percent, at least 1, 100 when ready.
    static int32_t StoredCharge(bool recharging, float percent);

    CQGString m_name;
    std::unique_ptr<CQGImage> m_pieMask;
    std::unique_ptr<CQGImage> m_pieImage;
    bool m_recharging = false;
    int m_rechargeStart = 0;
    bool m_rechargeRestart = false;
    float m_percent = 0.0f;
    CQGParticleEngine* m_progressParticles = nullptr; // in this button's processors
    CQGAnimationEffect* m_flare = nullptr;            // in this button's processors
    // The ring's centre in the button's own coordinates.
    int m_centreX = 0;
    int m_centreY = 0;

private:
    void DrawRechargePie();
    void PlaceParticle(float percent);
    void FinishRecharge();
};
