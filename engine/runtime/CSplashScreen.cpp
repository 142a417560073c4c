/*
 * Runs one link of the splash chain at a time. The screen picks a picture and hands its layer both
 * the result and the number the next screen should try. The layer draws the picture, counts its
 * time down in the engine's updates, then either switches to a new splash screen or tells the
 * application that the chain is over. Numbers fall from link to link, so the chain ends. A
 * file-level flag outlives the single screens and keeps the music from starting again with each
 * one.
 */
#include "engine/runtime/CSplashScreen.h"

#include <algorithm>

#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/sound/CQGSoundController.h"

namespace {

bool s_musicStarted = false;

void StartSplashMusic()
{
    CQGHost* host = GetEngineHost();
    CQGSoundController* sound = host ? host->GetSound() : nullptr;
    if (!sound)
        return;
    // The user's volume is capped by the limit: a volume of 80 with a limit of 60 plays at 60.
    const int volume = std::min(sound->GetMusicVolume(), sound->GetMusicLimit());
    sound->PlayStream(CQGStreamSlot::Music, kSplashMusicId, true, 1100, 0.0, 0.0, volume, false);
}

} // namespace

void ResetSplashMusic() { s_musicStarted = false; }

CSplashScreen::CSplashScreen(int logoIndex) : m_logoIndex(logoIndex) {}

CSplashScreen::~CSplashScreen()
{
    if (CQGDisplay* display = DisplayOf(nullptr))
        display->RemoveImage(kSplashLogoImageId);
}

void CSplashScreen::Create()
{
    CQGHost* host = GetEngineHost();
    m_gameSplash = true;
    m_shownLogo = -1;
    static const char* const kExtensions[] = {".JPG", ".PNG", ".BMP"};
    // The inner break leaves just the extension loop; clearing m_gameSplash is what ends this one.
    // A negative index skips the loop and leaves the game's own splash.
    for (int n = m_logoIndex; n >= 0 && m_gameSplash; --n) {
        for (int e = 0; e < 3; ++e) {
            CQGString path = CQGString::ConcatText(GetProgramFolder(), "SplashLogo");
            // Number 0 has no digit in its name: 2 tries SplashLogo2.JPG first, 0 tries
            // SplashLogo.JPG.
            if (n >= 1) {
                CQGString number;
                number.Format("%d", n);
                path.Append(number.c_str());
            }
            path.Append(kExtensions[e]);
            // Every format goes through the engine's image-file loader, decoded by its extension.
            if (host && host->LoadImageFile(path.c_str(), kSplashLogoImageId)) {
                m_gameSplash = false;
                m_shownLogo = n;
                break;
            }
        }
    }

    // If logo 2 is missing and logo 1 is found, the layer gets 0 and the next screen starts there.
    // After logo 0 it gets -1, which selects the game's splash.
    AddLayer(std::make_unique<CSplashLayer>(m_gameSplash, m_shownLogo - 1), 0, 0);

    if (!s_musicStarted) {
        // Set before the attempt, so a run without a sound controller does not try again on the
        // next splash.
        s_musicStarted = true;
        StartSplashMusic();
    }
}

CSplashLayer::CSplashLayer(bool gameSplash, int nextLogoIndex)
    : m_gameSplash(gameSplash), m_nextLogoIndex(nextLogoIndex)
{
}

void CSplashLayer::OnCreate()
{
    CQGDisplay* display = DisplayOf(this);
    if (!display)
        return;
    display->LoadResourceImage(kGameSplashImageId);
    if (!m_gameSplash) {
        if (CQGImage* logo = display->FindImage(kSplashLogoImageId)) {
            // Centres the logo across and leaves a third of the spare height above it: a 400 x 300
            // logo lands at 312, 156.
            m_logoX = (1024 - logo->width) / 2;
            m_logoY = (768 - logo->height) / 3;
        }
    }
    m_versionFont = display->GetBuiltinFont();
}

void CSplashLayer::OnActivate() { RegisterForUpdates(); }

void CSplashLayer::Draw()
{
    if (m_gameSplash) {
        DrawImageById(kGameSplashImageId, 0, 0, nullptr, nullptr, 255, nullptr);
        const CQGString& version = g_appNames.versionText;
        if (!version.IsEmpty() && m_versionFont) {
            CQGLayerTextTarget target(this);
            m_versionFont->DrawText(&target, 1005, 749, ALIGN_RIGHT, version.c_str(), -1, 255);
        }
        return;
    }
    // A logo may be smaller than the screen, so what was there before is cleared first.
    if (CQGDisplay* display = DisplayOf(this))
        display->ClearScreen(0, kLogicalScreenRect);
    DrawImageById(kSplashLogoImageId, m_logoX, m_logoY, nullptr, nullptr, 255, nullptr);
}

bool CSplashLayer::OnUpdate()
{
    if (m_remaining <= 0)
        return false;
    // The first update just loads the duration, so time spent before it is not taken off the
    // display time.
    if (m_remaining == kNotStarted) {
        m_remaining = kSplashDuration;
        return false;
    }
    m_remaining -= GetFrameDelta();
    if (m_remaining >= 1)
        return false;
    // Zero marks the hand-over as done; the check at the top then keeps later updates from
    // repeating it.
    m_remaining = 0;
    if (m_gameSplash) {
        if (g_app)
            g_app->OnSplashFinished();
    } else if (GetHost()) {
        GetHost()->SwitchScreen(std::make_unique<CSplashScreen>(m_nextLogoIndex));
    }
    return false;
}
