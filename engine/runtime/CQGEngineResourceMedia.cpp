/*
 * Carries out the resource manager's media requests by passing them to the display, the sound
 * controller, the font engine or a hook. A missing display or sound controller turns into false or
 * no action instead of a crash. Images and fonts are addressed by id and stay in the display, so
 * an alpha merge needs its image to exist under that id already. The only records held here are
 * the handles for installed font data.
 */
#include "engine/runtime/CQGEngineResourceMedia.h"

#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/FontEngine.h"
#include "platform/Paths.h"


CQGEngineResourceMedia::CQGEngineResourceMedia(CQGDisplay* display, CQGSoundController* sound)
    : m_display(display), m_sound(sound)
{
}

CQGEngineResourceMedia::~CQGEngineResourceMedia() = default;

bool CQGEngineResourceMedia::CreateImage(int32_t id, const uint8_t* data, size_t size, int32_t type,
                                         int32_t transparentColor)
{
    // Content pictures are decoded when first drawn or asked about, not all at start.
    return m_display && m_display->CreateImageOnFirstUse(id, data, size, type, transparentColor);
}

bool CQGEngineResourceMedia::MergeAlphaImage(int32_t id, const uint8_t* data, size_t size, int32_t type)
{
    CQGImage* image = m_display ? m_display->GetImage(id) : nullptr;
    if (!image || !data || size == 0)
        return false;
    // The alpha picture is a temporary. It is decoded in full before the target is touched, so bad
    // data leaves the existing image as it was.
    CQGImage alpha;
    if (!alpha.Decode(data, size, type))
        return false;
    ::MergeAlphaImage(image, &alpha);
    // The pixels changed under any textures or software copy made so far.
    image->ReleaseTextures();
    return true;
}

void CQGEngineResourceMedia::RemoveImage(int32_t id)
{
    if (m_display)
        m_display->RemoveImage(id);
}

int32_t CQGEngineResourceMedia::GetImageFileType(const char* path)
{
    // The leading :: selects the free function; without it the call would find this method and
    // recurse without end.
    return ::GetImageFileType(path);
}

bool CQGEngineResourceMedia::HasFont(int32_t id)
{
    return m_display && m_display->GetFont(id) != nullptr;
}

bool CQGEngineResourceMedia::AddTrueTypeFont(const CQGFontDescription& description, int32_t id)
{
    return m_display && m_display->AddTrueTypeFont(description, id);
}

bool CQGEngineResourceMedia::AddBitmapFont(const char* descriptorPath, int32_t id)
{
    return m_display && m_display->AddBitmapFont(descriptorPath, id);
}

void* CQGEngineResourceMedia::InstallFontData(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    const int faces = qg::platform::FontEngine::Instance().AddFontFromMemory(data, size);
    if (faces <= 0)
        return nullptr;
    // Each record is allocated on its own, so the address handed out as the handle stays valid
    // when the vector grows.
    m_fontFiles.push_back(std::make_unique<InstalledFontFile>(InstalledFontFile{faces}));
    return m_fontFiles.back().get();
}

void CQGEngineResourceMedia::RemoveFontData(void* handle)
{
    // The handle is only compared, never dereferenced, so a null or unknown one removes nothing.
    std::erase_if(m_fontFiles, [handle](const std::unique_ptr<InstalledFontFile>& file) { return file.get() == handle; });
}

bool CQGEngineResourceMedia::LoadStream(int32_t id, const char* path, uint32_t offset, uint32_t size, bool loop)
{
    if (!m_sound || !path)
        return false;
    // Streams read the file themselves: the engine path becomes the host's, as content files do.
    return m_sound->LoadStream(id, qg::platform::ResolvePath(path).c_str(), offset, size, loop);
}

void CQGEngineResourceMedia::LoadGlobalLayerContent(const char* path)
{
    // Calling an empty std::function throws, hence the test before each hook.
    if (loadGlobalLayerContent)
        loadGlobalLayerContent(path);
}

void CQGEngineResourceMedia::LoadGlobalStrings(const char* path)
{
    if (loadGlobalStrings)
        loadGlobalStrings(path);
}

void CQGEngineResourceMedia::FreeGlobalContent()
{
    if (freeGlobalContent)
        freeGlobalContent();
}
