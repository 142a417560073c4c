/*
 * Carries out the device calls by writing them into public lists and counters instead of drawing.
 * Open starts a session that the locking, presenting and texture calls depend on, and Close ends
 * it. State set between draws is copied into each recorded draw, so a test can check what was in
 * force at that moment. Several calls are recorded before the open check, so a list can hold calls
 * that returned false.
 */
#include "platform/headless/RecordingVideoDevice.h"

namespace qg::platform {

bool RecordingVideoDevice::Open(const VideoOpenParams& params)
{
    // Reopening logs "close" before "open". If the open then fails, the device stays closed but
    // the attempt is still in opens.
    Close();
    opens.push_back(params);
    events.push_back("open");
    if (failOpen || (failOpenIf && failOpenIf(params)))
        return false;
    m_open = true;
    waitVerticalBlank = params.waitVerticalBlank;
    // Only a device without 3D gets pixels to lock: at 32 bits, 1024 * 768 * 4 = 3145728 zeroed
    // bytes. Lock fails on a 3D one because the surface is empty.
    if (!params.device3D)
        m_surface.assign(size_t(1024) * 768 * size_t(screenFormat.bitCount / 8), 0);
    return true;
}

void RecordingVideoDevice::Close()
{
    // A second Close does nothing, so closes counts real ones.
    if (!m_open)
        return;
    m_open = false;
    ++closes;
    events.push_back("close");
    m_surface.clear();
    saveSurface = {};
}

bool RecordingVideoDevice::Lock(uint8_t*& bits, int& pitch)
{
    events.push_back("lock");
    if (!m_open || failLock || m_surface.empty())
        return false;
    bits = m_surface.data();
    pitch = 1024 * (screenFormat.bitCount / 8);
    return true;
}

bool RecordingVideoDevice::PresentBlack()
{
    events.push_back("present black");
    return m_open;
}

bool RecordingVideoDevice::Present(const VideoRect* source, const VideoRect& destination)
{
    events.push_back("present");
    // A failed present is in events but not in presents.
    if (!m_open || failPresent)
        return false;
    ++presents;
    lastPresentHadSource = source != nullptr;
    if (source)
        lastPresentSource = *source;
    lastPresentDestination = destination;
    return true;
}

VideoTexture* RecordingVideoDevice::CreateTexture(VideoTexelFormat format, int width, int height)
{
    if (!m_open)
        return nullptr;
    auto* texture = new VideoTexture;
    texture->format = format;
    texture->width = width;
    texture->height = height;
    ++liveTextures;
    ++texturesCreated;
    return texture;
}

bool RecordingVideoDevice::UpdateTexture(VideoTexture* texture, const uint8_t* texels, int pitch)
{
    if (!texture)
        return false;
    // Reads pitch * height bytes, so the last row must be a full pitch long too.
    lastUpload.assign(texels, texels + size_t(pitch) * size_t(texture->height));
    lastUploadPitch = pitch;
    return true;
}

void RecordingVideoDevice::DestroyTexture(VideoTexture* texture)
{
    if (!texture)
        return;
    // Unbinds it so later draws don't record a deleted texture. Draws already recorded keep the
    // old pointer, which may be compared but not dereferenced.
    if (m_texture == texture)
        m_texture = nullptr;
    --liveTextures;
    delete texture;
}

bool RecordingVideoDevice::BeginScene()
{
    events.push_back("begin");
    return m_open;
}

bool RecordingVideoDevice::Clear(uint32_t argb, const VideoRect* rect)
{
    ClearCall call;
    call.argb = argb;
    call.whole = rect == nullptr;
    if (rect)
        call.rect = *rect;
    clears.push_back(call);
    return m_open;
}

void RecordingVideoDevice::SetFilter(VideoFilter filter)
{
    m_filter = filter;
    filterChanges.push_back(filter);
}

bool RecordingVideoDevice::DrawPrimitive(VideoPrimitive primitive, uint32_t vertexFormat,
                                         const VideoVertex* vertices, int count)
{
    Draw draw;
    draw.primitive = primitive;
    draw.vertexFormat = vertexFormat;
    // Copied, so the caller can reuse its vertex buffer at once.
    draw.vertices.assign(vertices, vertices + count);
    draw.texture = m_texture;
    draw.filter = m_filter;
    draw.alphaBlend = m_blend;
    draw.destinationBlend = destinationBlend;
    draw.viewport = viewport;
    draws.push_back(std::move(draw));
    return m_open;
}

bool RecordingVideoDevice::CreateSaveSurface(int width, int height)
{
    if (!m_open)
        return false;
    saveSurface = {0, 0, width, height};
    return true;
}

bool RecordingVideoDevice::SaveRect(const VideoRect& source, int x)
{
    saves.emplace_back(source, x);
    return m_open;
}

bool RecordingVideoDevice::RestoreRect(int x, const VideoRect& destination)
{
    restores.emplace_back(x, destination);
    return m_open;
}

} // namespace qg::platform
