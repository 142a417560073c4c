/*
 * Turns an IVF stream into pictures, one frame at a time. Opening checks the header, starts the
 * decoder and places m_position at the first frame; each ReadFrame then moves that position past
 * one frame header and its data. SeekTo and DecodeNextFrame pass the bytes to the decoder, and
 * CopyFrameToImage converts the decoder's current picture to 32-bit pixels through lookup tables.
 * The file handle is either owned or borrowed, and only an owned one is closed here.
 */
#include "engine/animation/CQGMovieFrameSource.h"

#include <algorithm>
#include <array>

#include "engine/base/ContentFile.h"
#include "engine/display/CQGImage.h"

namespace {

uint32_t Le32(const uint8_t* p)
{
    // The top byte is made unsigned before the shift, because as an int a byte of 128 or more
    // would run into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// BT.601 studio range in 16.16 fixed point, the chroma terms divided by 1.164.
struct YuvTables {
    // The lowest index the conversion reaches is bu[0] = -222 and the highest is 255 + bu[255] =
    // 475, so the range -227 to 481 needs no bounds check per pixel.
    static constexpr int kLumaLow = -227;
    int rv[256], bu[256], gu[256], gv[256];
    std::array<uint8_t, 481 - kLumaLow + 1> luma;

    YuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            rv[i] = (89858 * (i - 128) + 32768) >> 16;
            bu[i] = (113618 * (i - 128) + 32768) >> 16;
            // The two green terms stay in fixed point so that their sum is shifted only once; gu
            // alone carries the rounding half.
            gu[i] = 22014 * (128 - i) + 32768;
            gv[i] = 45773 * (128 - i);
        }
        // Luma 16 gives 0 and 235 gives 255; sums beyond these are clamped here instead of in the
        // pixel loop.
        for (int j = kLumaLow; j <= 481; ++j)
            luma[j - kLumaLow] = static_cast<uint8_t>(std::clamp((76283 * (j - 16) + 32768) >> 16, 0, 255));
    }
    uint8_t L(int j) const { return luma[j - kLumaLow]; }
};

const YuvTables& Tables()
{
    static const YuvTables tables;
    return tables;
}

} // namespace

CQGMovieFrameSource::CQGMovieFrameSource(std::unique_ptr<CQGMovieDecoder> decoder)
    : m_decoder(decoder ? std::move(decoder) : std::make_unique<CQGVpxDecoder>())
{
}

CQGMovieFrameSource::~CQGMovieFrameSource()
{
    Close();
}

void CQGMovieFrameSource::Report(const char* what)
{
    m_lastError = what;
    m_lastError += ": ";
    m_lastError += m_decoder->ErrorDetail();
}

void CQGMovieFrameSource::CloseOwnedFile()
{
    if (m_ownsFile && m_file != kInvalidContentFile)
        CloseContentFile(m_file);
    m_file = kInvalidContentFile;
    m_ownsFile = false;
}

void CQGMovieFrameSource::Close()
{
    if (m_open) {
        if (!m_decoder->Destroy())
            Report("Failed to destroy codec");
        SetFrameBuffer(0);
        m_open = false;
    }
    CloseOwnedFile();
}

bool CQGMovieFrameSource::OpenFile(const char* name, int framePeriod)
{
    Close();
    const int file = OpenContentFile(name);
    if (file == kInvalidContentFile)
        return false;
    m_file = file;
    // Set before OpenAt, whose early exits rely on it to close the file again.
    m_ownsFile = true;
    return OpenAt(0, framePeriod);
}

bool CQGMovieFrameSource::Open(int file, uint64_t offset, int framePeriod)
{
    // Opening an open source must not leave its decoder or its own file behind.
    Close();
    m_file = file;
    m_ownsFile = false;
    return OpenAt(offset, framePeriod);
}

// Shared by both ways of opening, which set m_file and m_ownsFile first. m_open becomes true only
// at the very end, so a failure on the way leaves the source closed to SeekTo and the copy.
bool CQGMovieFrameSource::OpenAt(uint64_t offset, int framePeriod)
{
    m_currentFrame = -1;
    m_open = false;
    if (!ReadContentFileAt(m_file, offset, m_header, sizeof m_header)) {
        CloseOwnedFile();
        return false;
    }
    m_width = Le16(m_header + 12);
    m_height = Le16(m_header + 14);
    m_frameCount = static_cast<int>(std::min<uint32_t>(Le32(m_header + 24), INT32_MAX));
    m_framePeriod = framePeriod;
    // A picture of no pixels cannot be shown, and VP8 codes no larger one.
    if (m_width == 0 || m_height == 0 || m_width > kMaxDimension || m_height > kMaxDimension) {
        m_lastError = "Bad movie size";
        CloseOwnedFile();
        return false;
    }
    if (!m_decoder->Init()) {
        Report("Error initializing decoder");
        return false;
    }
    m_firstFrameOffset = offset + sizeof m_header;
    m_position = m_firstFrameOffset;
    SetFrameBuffer(kInitialBufferSize);
    m_open = true;
    return true;
}

bool CQGMovieFrameSource::Rewind()
{
    if (!m_open)
        return false;
    // VP8 frames are predicted from earlier ones, so going back to the start needs a decoder
    // without the state of the frames already played.
    m_decoder->Destroy();
    if (!m_decoder->Init()) {
        Report("Error initializing decoder");
        SetFrameBuffer(0);
        m_open = false;
        return false;
    }
    m_position = m_firstFrameOffset;
    m_currentFrame = -1;
    return true;
}

void CQGMovieFrameSource::SetFrameBuffer(size_t capacity)
{
    // The old contents are dropped, not carried over; this is fine because ReadFrame fills the
    // buffer only after it has been sized.
    m_frameBuffer = capacity > 0 ? std::make_unique_for_overwrite<uint8_t[]>(capacity) : nullptr;
    m_frameCapacity = capacity;
}

bool CQGMovieFrameSource::EnsureFrameBuffer(uint32_t size)
{
    if (size > kMaxFrameSize)
        return false;
    if (m_frameCapacity >= size)
        return true;
    // A frame size read from a damaged file must not cost megabytes the file does not hold.
    const int64_t fileSize = GetContentFileSize(m_file);
    // The position is compared first, so the unsigned subtraction after it cannot wrap.
    if (fileSize < 0 || m_position > static_cast<uint64_t>(fileSize) || size > static_cast<uint64_t>(fileSize) - m_position)
        return false;
    // Half as much again is reserved so that slightly larger frames later need no new buffer: a
    // frame of 300000 bytes gets 450000.
    SetFrameBuffer(size_t(size) + size / 2);
    return true;
}

bool CQGMovieFrameSource::ReadFrame(uint32_t& size)
{
    if (!ReadContentFileAt(m_file, m_position, m_frameHeader, sizeof m_frameHeader))
        return false;
    m_position += sizeof m_frameHeader;
    ++m_currentFrame;
    size = Le32(m_frameHeader);
    if (!EnsureFrameBuffer(size))
        return false;
    if (size > 0 && !ReadContentFileAt(m_file, m_position, m_frameBuffer.get(), size))
        return false;
    m_position += size;
    return true;
}

bool CQGMovieFrameSource::DecodeNextFrame()
{
    uint32_t size = 0;
    if (!m_open || !ReadFrame(size))
        return false;
    if (!m_decoder->Decode(m_frameBuffer.get(), size, false)) {
        Report("Failed to decode frame");
        return false;
    }
    return true;
}

bool CQGMovieFrameSource::SeekTo(int index)
{
    if (!m_open || index < 0 || index >= m_frameCount || index < m_currentFrame)
        return false;
    if (index == m_currentFrame)
        return true;
    // From frame 2 to frame 5 this runs twice, for frames 3 and 4, and DecodeNextFrame takes frame
    // 5. From -1 to 0 it does not run at all.
    for (int skip = index - m_currentFrame - 1; skip > 0; --skip) {
        uint32_t size = 0;
        if (!ReadFrame(size))
            return false;
        if (!m_decoder->Decode(m_frameBuffer.get(), size, true)) {
            Report("Failed to decode skipped frame");
            return false;
        }
    }
    return DecodeNextFrame();
}

bool CQGMovieFrameSource::CopyFrameToImage(CQGImage* image)
{
    CQGYuvFrame frame;
    if (!m_open || image == nullptr || image->bitsPerPixel != 32 || image->pixels == nullptr ||
        !m_decoder->GetFrame(frame))
        return false;
    image->ReleaseTextures();
    const YuvTables& t = Tables();
    // A picture larger than the header said is cut to the image.
    const int width = std::min(frame.width, image->width);
    const int height = std::min(frame.height, image->height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* rowY = frame.planes[0] + ptrdiff_t(y) * frame.strides[0];
        // One chroma sample serves a block of two by two pixels, so rows 0 and 1 both read chroma
        // row 0.
        const uint8_t* rowU = frame.planes[1] + ptrdiff_t(y / 2) * frame.strides[1];
        const uint8_t* rowV = frame.planes[2] + ptrdiff_t(y / 2) * frame.strides[2];
        uint8_t* out = image->Row(y);
        for (int x = 0; x < width; ++x, out += 4) {
            const int luma = rowY[x];
            const int u = rowU[x / 2];
            const int v = rowV[x / 2];
            // Bytes are stored blue, green, red. With both chroma values at 128 the three offsets
            // are 0 and the pixel is grey.
            out[0] = t.L(luma + t.bu[u]);
            out[1] = t.L(luma + ((t.gu[u] + t.gv[v]) >> 16));
            out[2] = t.L(luma + t.rv[v]);
        }
    }
    return true;
}
