#pragma once
// The start-up chain of splash screens: one for each distributor logo picture found in the
// program folder ("SplashLogo2", "SplashLogo1", "SplashLogo", each as ".JPG", ".PNG" or ".BMP"),
// then the game's own splash picture with the version text. Each shows for 2500 ms; the last
// one hands over to the application's OnSplashFinished. The first splash of the run starts
// the splash music. Pictures, display and music are the running engine's (its host).
#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CQGImageText;

// Image ids of the chain: the logo shown now, and the game's splash picture.
inline constexpr int kSplashLogoImageId = 202;
inline constexpr int kGameSplashImageId = 87;
inline constexpr int kSplashMusicId = 203;
inline constexpr int kSplashDuration = 2500;

// Forgets that the music was started, so the next splash screen starts it again (tests).
void ResetSplashMusic();

class CSplashScreen : public CQGScreen {
public:
    // logoIndex: the first logo number to try; below 0 for the game's own splash.
    explicit CSplashScreen(int logoIndex);
    // Removes image 202 first.
    ~CSplashScreen() override;
    // Picks the picture, builds the layer, starts the music once per run.
    void Create() override;

    // No logo was found (or none was looked for): the game's own splash.
    bool IsGameSplash() const { return m_gameSplash; }
    // The logo number found, -1 for the game's splash.
    int GetShownLogo() const { return m_shownLogo; }

private:
    bool m_gameSplash = false;
    int m_logoIndex;
    int m_shownLogo = -1;
};

class CSplashLayer : public CQGLayer {
public:
    // 65535 in the countdown: not started.
    static constexpr int kNotStarted = 65535;

    CSplashLayer(bool gameSplash, int nextLogoIndex);

    void Draw() override;
    // Joins the engine's update list once.
    void OnActivate() override;
    void OnCreate() override;
    // Counts the 2500 ms down from the first update; then the next screen or the end of the chain.
    bool OnUpdate() override;

    // Milliseconds left to show, kNotStarted before the first update.
    int GetRemaining() const { return m_remaining; }
    // The logo number the next splash screen tries first (below 0: the game's splash).
    int GetNextLogoIndex() const { return m_nextLogoIndex; }
    // Where the logo's top-left corner is drawn.
    QGPoint GetLogoPosition() const { return QGPoint{m_logoX, m_logoY}; }

private:
    int m_remaining = kNotStarted;
    int m_logoX = 0;
    int m_logoY = 0;
    bool m_gameSplash;
    int m_nextLogoIndex;
    CQGImageText* m_versionFont = nullptr; // not owned
};
