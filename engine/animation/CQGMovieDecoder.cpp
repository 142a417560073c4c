/*
 * Adapts libvpx to the engine's decoder interface. Init sets up the codec, Decode feeds it one
 * compressed frame, and GetFrame passes on pointers into the library's own picture without copying
 * it. Decode and GetFrame fail until Init has succeeded, while Destroy may be called at any time
 * and does nothing on a decoder that is not running.
 */
#include "engine/animation/CQGMovieDecoder.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

struct CQGVpxDecoder::Context {
    vpx_codec_ctx_t codec{};
    // The library hands out a decoded picture once; it stays valid until the next decode.
    const vpx_image_t* picture = nullptr;
};

CQGVpxDecoder::CQGVpxDecoder() : m_context(new Context) {}

CQGVpxDecoder::~CQGVpxDecoder()
{
    Destroy();
    delete m_context;
}

bool CQGVpxDecoder::Init()
{
    Destroy();
    // The macro passes the ABI version of the headers the engine was built with, which is the
    // one the installed library checks.
    if (vpx_codec_dec_init(&m_context->codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        return false;
    m_initialised = true;
    return true;
}

bool CQGVpxDecoder::Decode(const uint8_t* data, size_t size, bool skipped)
{
    if (!m_initialised)
        return false;
    // The old picture is forgotten before decoding, so a failed decode leaves no pointer to memory
    // the library may have reused.
    m_context->picture = nullptr;
    return vpx_codec_decode(&m_context->codec, data, static_cast<unsigned int>(size), nullptr, skipped ? 1 : 0) ==
           VPX_CODEC_OK;
}

bool CQGVpxDecoder::GetFrame(CQGYuvFrame& frame)
{
    if (!m_initialised)
        return false;
    // Fetched on the first request only, so a second GetFrame after one decode returns the same
    // picture instead of failing.
    if (m_context->picture == nullptr) {
        vpx_codec_iter_t iter = nullptr;
        m_context->picture = vpx_codec_get_frame(&m_context->codec, &iter);
    }
    const vpx_image_t* image = m_context->picture;
    if (image == nullptr || image->fmt != VPX_IMG_FMT_I420)
        return false;
    for (int i = 0; i < 3; ++i) {
        frame.planes[i] = image->planes[i];
        frame.strides[i] = image->stride[i];
    }
    frame.width = static_cast<int>(image->d_w);
    frame.height = static_cast<int>(image->d_h);
    return true;
}

bool CQGVpxDecoder::Destroy()
{
    if (!m_initialised)
        return true;
    // Cleared before the library call, so a failed destroy is not tried again by the destructor.
    m_initialised = false;
    m_context->picture = nullptr;
    return vpx_codec_destroy(&m_context->codec) == VPX_CODEC_OK;
}

std::string CQGVpxDecoder::ErrorDetail() const
{
    std::string text = vpx_codec_error(&m_context->codec);
    if (const char* detail = vpx_codec_error_detail(&m_context->codec)) {
        text += ": ";
        text += detail;
    }
    return text;
}
