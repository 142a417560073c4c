#include "IvfWriter.h"

#include <cstring>

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

namespace qg::tools {
namespace {

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

void WriteHeader(std::vector<uint8_t>& out, const IvfOptions& o)
{
    PutTag(out, "DKIF");
    PutLe(out, 0, 2);  // version
    PutLe(out, 32, 2); // header length
    PutTag(out, "VP80");
    PutLe(out, static_cast<uint64_t>(o.width), 2);
    PutLe(out, static_cast<uint64_t>(o.height), 2);
    PutLe(out, static_cast<uint64_t>(o.framesPerSecond), 4);
    PutLe(out, 1, 4);
    PutLe(out, 0, 4); // frame count, set at the end
    PutLe(out, 0, 4);
}

// Appends the frames the encoder has ready; the number appended.
int Drain(vpx_codec_ctx_t& codec, std::vector<uint8_t>& out)
{
    int frames = 0;
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter)) {
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
            continue;
        PutLe(out, packet->data.frame.sz, 4);
        PutLe(out, static_cast<uint64_t>(packet->data.frame.pts), 8);
        const auto* data = static_cast<const uint8_t*>(packet->data.frame.buf);
        out.insert(out.end(), data, data + packet->data.frame.sz);
        ++frames;
    }
    return frames;
}

void CopyPlane(const std::vector<uint8_t>& from, int width, int height, uint8_t* to, int stride)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(to + ptrdiff_t(row) * stride, from.data() + size_t(row) * size_t(width), size_t(width));
}

} // namespace

void SetIvfFrameCount(std::vector<uint8_t>& movie, uint32_t count)
{
    if (movie.size() < 32)
        return;
    for (int i = 0; i < 4; ++i)
        movie[24 + i] = static_cast<uint8_t>(count >> (8 * i));
}

std::vector<uint8_t> EncodeIvf(const IvfOptions& o, const IvfPainter& paint, std::string* error)
{
    auto fail = [&](vpx_codec_ctx_t* codec, const char* what) {
        if (error) {
            *error = what;
            if (codec) {
                *error += ": ";
                *error += vpx_codec_error(codec);
            }
        }
        return std::vector<uint8_t>();
    };
    vpx_codec_iface_t* iface = vpx_codec_vp8_cx();
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(iface, &cfg, 0) != VPX_CODEC_OK)
        return fail(nullptr, "no encoder configuration");
    cfg.g_w = static_cast<unsigned>(o.width);
    cfg.g_h = static_cast<unsigned>(o.height);
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = o.framesPerSecond;
    cfg.rc_target_bitrate = static_cast<unsigned>(o.bitrateKbps);
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = 0;
    if (o.keyframeInterval > 0) {
        cfg.kf_mode = VPX_KF_AUTO;
        cfg.kf_min_dist = 0;
        cfg.kf_max_dist = static_cast<unsigned>(o.keyframeInterval);
    }
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, iface, &cfg, 0) != VPX_CODEC_OK)
        return fail(nullptr, "encoder did not start");

    vpx_image_t image;
    if (!vpx_img_alloc(&image, VPX_IMG_FMT_I420, cfg.g_w, cfg.g_h, 1)) {
        vpx_codec_destroy(&codec);
        return fail(nullptr, "no picture memory");
    }
    std::vector<uint8_t> out;
    WriteHeader(out, o);
    IvfPicture picture;
    picture.width = o.width;
    picture.height = o.height;
    picture.y.assign(size_t(o.width) * size_t(o.height), 16);
    picture.u.assign(size_t(picture.ChromaWidth()) * size_t(picture.ChromaHeight()), 128);
    picture.v.assign(picture.u.size(), 128);
    int written = 0;
    bool ok = true;
    for (int i = 0; i < o.frameCount && ok; ++i) {
        paint(i, picture);
        CopyPlane(picture.y, o.width, o.height, image.planes[VPX_PLANE_Y], image.stride[VPX_PLANE_Y]);
        CopyPlane(picture.u, picture.ChromaWidth(), picture.ChromaHeight(), image.planes[VPX_PLANE_U],
                  image.stride[VPX_PLANE_U]);
        CopyPlane(picture.v, picture.ChromaWidth(), picture.ChromaHeight(), image.planes[VPX_PLANE_V],
                  image.stride[VPX_PLANE_V]);
        ok = vpx_codec_encode(&codec, &image, i, 1, 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK;
        written += ok ? Drain(codec, out) : 0;
    }
    // Flush what the encoder still holds.
    while (ok) {
        if (vpx_codec_encode(&codec, nullptr, 0, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
            ok = false;
            break;
        }
        const int more = Drain(codec, out);
        if (more == 0)
            break;
        written += more;
    }
    vpx_img_free(&image);
    if (!ok) {
        std::vector<uint8_t> none = fail(&codec, "encoding failed");
        vpx_codec_destroy(&codec);
        return none;
    }
    vpx_codec_destroy(&codec);
    SetIvfFrameCount(out, static_cast<uint32_t>(written));
    return out;
}

} // namespace qg::tools
