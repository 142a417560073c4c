#pragma once
// The video decoder behind a movie's frame source: one VP8 frame in, one picture of Y, U and V
// planes out (chroma at half resolution). The VP8 decoder of libvpx is the one the engine
// uses; tests put their own in its place to watch the decoding.
#include <cstddef>
#include <cstdint>
#include <string>

// A decoded picture; the planes belong to the decoder and last until its next call.
struct CQGYuvFrame {
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr}; // Y, U, V
    int strides[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
};

class CQGMovieDecoder {
public:
    virtual ~CQGMovieDecoder() = default;
    // False when the decoder cannot start; ErrorDetail says why.
    virtual bool Init() = 0;
    // A frame not to be shown (skipped) may be decoded faster.
    virtual bool Decode(const uint8_t* data, size_t size, bool skipped) = 0;
    // The picture of the last decode, or false when it gave none.
    virtual bool GetFrame(CQGYuvFrame& frame) = 0;
    virtual bool Destroy() = 0;
    virtual std::string ErrorDetail() const = 0;
};

// libvpx's VP8 decoder, without threads.
class CQGVpxDecoder : public CQGMovieDecoder {
public:
    CQGVpxDecoder();
    ~CQGVpxDecoder() override;
    CQGVpxDecoder(const CQGVpxDecoder&) = delete;
    CQGVpxDecoder& operator=(const CQGVpxDecoder&) = delete;

    bool Init() override;
    bool Decode(const uint8_t* data, size_t size, bool skipped) override;
    bool GetFrame(CQGYuvFrame& frame) override;
    bool Destroy() override;
    std::string ErrorDetail() const override;

private:
    struct Context;
    Context* m_context;
    bool m_initialised = false;
};
