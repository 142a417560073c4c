#include "engine/runtime/CSplashScreen.h"

#include <algorithm>

#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/LayerDisplayCalls.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/sound/CQGSoundController.h"

namespace {

bool s_musicStarted = false;

CQGDisplay* Display() { return g_engine ? g_engine->GetDisplay() : nullptr; }

// Every logo format goes through the engine's image-file loader: the file read whole through
// the resource manager and decoded by its own extension.
bool LoadPictureFile(const CQGString& path)
{
    return g_engine && g_engine->LoadImageFile(path.c_str(), kSplashLogoImageId);
}

void RemoveDisplayImage(int id)
{
    if (CQGDisplay* display = Display())
        display->RemoveImage(id);
}

void LoadResourcePicture(int id)
{
    if (CQGDisplay* display = Display())
        display->LoadResourceImage(id);
}

CQGImageText* BuiltinFont()
{
    CQGDisplay* display = Display();
    return display ? display->GetBuiltinFont() : nullptr;
}

void StartSplashMusic()
{
    if (!g_engine || !g_engine->GetSound())
        return;
    CQGSoundController* sound = g_engine->GetSound();
    const int volume = std::min(sound->GetMusicVolume(), sound->GetMusicLimit());
    sound->PlayStream(CQGStreamSlot::Music, kSplashMusicId, true, 1100, 0.0, 0.0, volume, false);
}

void FinishChain()
{
    if (g_app)
        g_app->OnSplashFinished();
}

SplashCalls DefaultCalls()
{
    SplashCalls calls;
    calls.loadEncodedPicture = &LoadPictureFile;
    calls.loadImageFile = &LoadPictureFile;
    calls.removeImage = &RemoveDisplayImage;
    calls.loadResourceImage = &LoadResourcePicture;
    calls.builtinFont = &BuiltinFont;
    calls.startMusic = &StartSplashMusic;
    calls.finished = &FinishChain;
    return calls;
}

} // namespace

SplashCalls& GetSplashCalls()
{
    static SplashCalls calls = DefaultCalls();
    return calls;
}

void ResetSplashCalls() { GetSplashCalls() = DefaultCalls(); }

void ResetSplashMusic() { s_musicStarted = false; }

CSplashScreen::CSplashScreen(int logoIndex) : m_logoIndex(logoIndex) {}

CSplashScreen::~CSplashScreen()
{
    if (const auto& remove = GetSplashCalls().removeImage)
        remove(kSplashLogoImageId);
}

void CSplashScreen::Create()
{
    const SplashCalls& calls = GetSplashCalls();
    m_gameSplash = true;
    m_shownLogo = -1;
    static const char* const kExtensions[] = {".JPG", ".PNG", ".BMP"};
    for (int n = m_logoIndex; n >= 0 && m_gameSplash; --n) {
        for (int e = 0; e < 3; ++e) {
            CQGString path = CQGString::ConcatText(GetProgramFolder(), "SplashLogo");
            if (n >= 1) {
                CQGString number;
                number.Format("%d", n);
                path.Append(number.c_str());
            }
            path.Append(kExtensions[e]);
            const auto& load = e < 2 ? calls.loadEncodedPicture : calls.loadImageFile;
            if (load && load(path)) {
                m_gameSplash = false;
                m_shownLogo = n;
                break;
            }
        }
    }

    AddLayer(std::make_unique<CSplashLayer>(m_gameSplash, m_shownLogo - 1), 0, 0);

    if (!s_musicStarted) {
        s_musicStarted = true;
        if (calls.startMusic)
            calls.startMusic();
    }
}

CSplashLayer::CSplashLayer(bool gameSplash, int nextLogoIndex)
    : m_gameSplash(gameSplash), m_nextLogoIndex(nextLogoIndex)
{
}

void CSplashLayer::OnCreate()
{
    const SplashCalls& calls = GetSplashCalls();
    if (calls.loadResourceImage)
        calls.loadResourceImage(kGameSplashImageId);
    if (!m_gameSplash) {
        if (CQGImage* logo = GetLayerDisplayCalls().getImage(kSplashLogoImageId)) {
            m_logoX = (1024 - logo->width) / 2;
            m_logoY = (768 - logo->height) / 3;
        }
    }
    m_versionFont = calls.builtinFont ? calls.builtinFont() : nullptr;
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
    GetLayerDisplayCalls().clearScreen(0, kLogicalScreenRect);
    DrawImageById(kSplashLogoImageId, m_logoX, m_logoY, nullptr, nullptr, 255, nullptr);
}

bool CSplashLayer::OnUpdate()
{
    if (m_remaining <= 0)
        return false;
    if (m_remaining == 65535) {
        m_remaining = kSplashDuration;
        return false;
    }
    m_remaining -= GetFrameDelta();
    if (m_remaining >= 1)
        return false;
    m_remaining = 0;
    if (m_gameSplash) {
        if (const auto& finished = GetSplashCalls().finished)
            finished();
    } else if (GetHost()) {
        GetHost()->SwitchScreen(std::make_unique<CSplashScreen>(m_nextLogoIndex));
    }
    return false;
}
