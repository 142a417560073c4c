#pragma once
// The start-up chain of splash screens: one for each distributor logo picture found in the
// program folder ("SplashLogo2", "SplashLogo1", "SplashLogo", each as ".JPG", ".PNG" or ".BMP"),
// then the game's own splash picture with the version text. Each shows for 2500 ms; the last
// one hands over to the application's OnSplashFinished. The first splash of the run starts
// the splash music.
#include <functional>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CQGImageText;

// Image ids of the chain: the logo shown now, and the game's splash picture.
inline constexpr int kSplashLogoImageId = 202;
inline constexpr int kGameSplashImageId = 87;
inline constexpr int kSplashMusicId = 203;
inline constexpr int kSplashDuration = 2500;

// What the chain asks of the engine; tests replace entries. Each loader puts the picture of the
// file into image 202 and reports whether it did.
struct SplashCalls {
    // ".JPG" and ".PNG": the file read whole through the resource manager and decoded.
    std::function<bool(const CQGString& path)> loadEncodedPicture;
    // ".BMP": the engine's image-file loader.
    std::function<bool(const CQGString& path)> loadImageFile;
    std::function<void(int id)> removeImage;
    // Registers an image of the program's resources under its id (no-op once registered).
    std::function<void(int id)> loadResourceImage;
    // The display's built-in bitmap font, or null.
    std::function<CQGImageText*()> builtinFont;
    // Stream 203 on the music channel, restarted, faded in over 1100 ms.
    std::function<void()> startMusic;
    // The chain ended: the application's OnSplashFinished.
    std::function<void()> finished;
};
SplashCalls& GetSplashCalls();
void ResetSplashCalls();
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

    bool m_gameSplash = false;
    int m_logoIndex;
    // The logo number found, -1 for the game's splash.
    int m_shownLogo = -1;
};

class CSplashLayer : public CQGLayer {
public:
    CSplashLayer(bool gameSplash, int nextLogoIndex);

    void Draw() override;
    // Joins the engine's update list once.
    void OnActivate() override;
    void OnCreate() override;
    // Counts the 2500 ms down from the first update; then the next screen or the end of the chain.
    bool OnUpdate() override;

    int m_remaining = 65535; // 65535: not started
    int m_logoX = 0;
    int m_logoY = 0;
    bool m_gameSplash;
    int m_nextLogoIndex;
    CQGImageText* m_versionFont = nullptr; // not owned
};
