/*
 * Shows a chain of logo pictures from the program folder, then the game's own splash, and at the
 * end tells the application. Each CSplashScreen loads one logo and hands its CSplashLayer the next
 * lower index; when the layer's countdown ends, it switches to a new screen with that index or, on
 * the game splash, calls finished. Outside work goes through the replaceable SplashCalls table,
 * whose defaults are the functions in the anonymous namespace.
 */
#include "engine/layers/CSplashScreen.h"

#include <algorithm>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/LayerDisplayCalls.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGSystemServices.h"
#include "engine/sound/CQGSoundController.h"

namespace {

// Lives outside the screens because each logo gets a new CSplashScreen, while the music must start
// just once for the whole chain.
bool s_musicStarted = false;

CQGDisplay* Display() { return g_engine ? g_engine->m_display : nullptr; }

// Decodes into a new image and registers it. The image is deleted here when decoding fails; after
// RegisterImage it is reached through the display's image map.
bool RegisterDecoded(int id, const uint8_t* data, size_t size, int type)
{
    CQGDisplay* display = Display();
    if (!display || !data || type == 0)
        return false;
    auto* image = new CQGImage;
    if (!DecodeImageData(size, data, image, type)) {
        delete image;
        return false;
    }
    display->RegisterImage(id, image);
    return true;
}

bool LoadPictureFile(const CQGString& path)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (!manager)
        return false;
    uint32_t size = 0;
    uint8_t* bytes = manager->ReadFile(path.c_str(), &size);
    if (!bytes)
        return false;
    const bool loaded = RegisterDecoded(kSplashLogoImageId, bytes, size, GetImageFileType(path.c_str()));
    CQGResourceManager::FreeBuffer(bytes);
    return loaded;
}

void RemoveDisplayImage(int id)
{
    CQGDisplay* display = Display();
    if (!display)
        return;
    auto it = display->m_images.find(id);
    if (it == display->m_images.end())
        return;
    CQGImage* image = it->second;
    // The entry leaves the map before the image is deleted, so no lookup by id can find a dangling
    // pointer.
    display->m_images.erase(it);
    if (image) {
        image->display = nullptr;
        delete image;
    }
}

// The display's resource loader first; while it registers nothing, the executable's own PNG.
void LoadResourcePicture(int id)
{
    CQGDisplay* display = Display();
    if (!display || display->FindImage(id))
        return;
    if (display->LoadResourceImage(id) && display->FindImage(id))
        return;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (LookupBuiltInResource("PNG", id, &data, &size))
        RegisterDecoded(id, data, size, GetImageFileType(".png"));
}

CQGImageText* BuiltinFont()
{
    static CQGImageText* font = nullptr;
    // The font is parsed on the first call only. A failed attempt is remembered too, and later
    // calls return null without retrying.
    static bool tried = false;
    if (!tried) {
        tried = true;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (LookupBuiltInResource("TXT", 54, &data, &size)) {
            auto* made = new CQGImageText;
            if (made->LoadBitmapFontResource(reinterpret_cast<const char*>(data), size))
                font = made;
            else
                delete made;
        }
    }
    // Runs on every call, not just the first, so a display that lacks the sheet gets it;
    // LoadResourcePicture returns early when the image is present.
    if (font)
        LoadResourcePicture(CQGImageText::kBuiltinSheetId);
    return font;
}

void StartSplashMusic()
{
    if (!g_engine || !g_engine->m_sound)
        return;
    CQGSoundController* sound = g_engine->m_sound;
    // The limit caps the music volume: volume 80 with limit 60 plays at 60.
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
    // Bitmaps decode from the same bytes; the engine's image-file loader reads them the same way.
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
    // With index 2 the names tried are SplashLogo2.JPG, .PNG and .BMP, then the same for
    // SplashLogo1, and finally SplashLogo without a number. The break leaves only the inner loop;
    // the cleared m_gameSplash ends the outer one. A negative index skips the loop, which leaves
    // the game splash.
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

    // The logo must be registered by now, because the layer's OnCreate measures it. Logo n passes
    // on n - 1, so after logo 0 the next screen gets -1 and shows the game splash.
    AddLayer(new CSplashLayer(m_gameSplash, m_shownLogo - 1), 0, 0);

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
            // A third of the spare height goes above the logo: a height of 300 leaves 468, so y is
            // 156.
            m_logoY = (768 - logo->height) / 3;
        }
    }
    m_versionFont = calls.builtinFont ? calls.builtinFont() : nullptr;
}

void CSplashLayer::OnActivate()
{
    if (m_inUpdateList || !m_engine)
        return;
    m_engine->AddUpdateLayer(this);
    m_inUpdateList = true;
    m_lastElapsed = GetElapsed();
    m_frameDelta = 0;
}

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
    // 65535 marks a countdown that has not begun: the first update sets the full duration and
    // subtracts nothing, so time spent before it does not shorten the splash.
    if (m_remaining == 65535) {
        m_remaining = kSplashDuration;
        return false;
    }
    m_remaining -= m_frameDelta;
    if (m_remaining >= 1)
        return false;
    // Zero makes the check at the top return from then on, so the chain moves on once per layer.
    m_remaining = 0;
    if (m_gameSplash) {
        if (const auto& finished = GetSplashCalls().finished)
            finished();
    } else if (m_engine) {
        m_engine->SwitchScreen(new CSplashScreen(m_nextLogoIndex));
    }
    return false;
}
