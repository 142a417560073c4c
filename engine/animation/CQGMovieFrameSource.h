#pragma once
// Reads an IVF movie (a 32-byte header, then frames of a 12-byte header and the frame's VP8
// data; little-endian) and decodes it forward only: a later frame is reached by decoding the
// frames in between without showing them. Reads name their offset, so a movie can be read in
// place from an archive whose file other readers share.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/CQGMovieDecoder.h"

class CQGImage;

class CQGMovieFrameSource {
public:
    // The frames a movie may declare at most, and the picture size VP8 can code.
    static constexpr uint32_t kMaxFrameSize = 8u << 20;
    static constexpr int kMaxDimension = 16383;
    static constexpr size_t kInitialBufferSize = 256u << 10;

    // Decodes with libvpx's VP8 decoder unless given another.
    explicit CQGMovieFrameSource(std::unique_ptr<CQGMovieDecoder> decoder = nullptr);
    ~CQGMovieFrameSource();
    CQGMovieFrameSource(const CQGMovieFrameSource&) = delete;
    CQGMovieFrameSource& operator=(const CQGMovieFrameSource&) = delete;

    // Opens a file by its engine path; the source owns the open file.
    bool OpenFile(const char* name, int framePeriod);
    // Opens the movie that starts at offset of a borrowed file (an archive's). An open source
    // is closed first. False for a short header, a width or height of 0 or above what VP8
    // codes, or a decoder that does not start.
    bool Open(int file, uint64_t offset, int framePeriod);
    void Close();
    bool IsOpen() const { return m_open; }
    // Back before frame 0 of an open movie, with a fresh decoder.
    bool Rewind();

    // Decodes forward to frame index; false when it lies outside the movie or behind the
    // current frame, or a frame in between cannot be read or decoded.
    bool SeekTo(int index);
    bool DecodeNextFrame();
    // The last decoded picture into a 32-bit image, cut to both sizes; alpha bytes are kept.
    bool CopyFrameToImage(CQGImage* image);

    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetFramePeriod() const { return m_framePeriod; }
    // The last diagnostic; never shown to the player.
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool OpenAt(uint64_t offset, int framePeriod);
    // The next frame's data into the buffer; the current frame moves on once its header is read.
    bool ReadFrame(uint32_t& size);
    // Room for a frame of size bytes, grown only for a frame that lies within the file.
    bool EnsureFrameBuffer(uint32_t size);
    void SetFrameBuffer(size_t capacity);
    void CloseOwnedFile();
    void Report(const char* what);

    std::unique_ptr<CQGMovieDecoder> m_decoder;
    int m_currentFrame = -1;
    uint8_t m_header[32] = {};
    uint8_t m_frameHeader[12] = {};
    // Uncleared: a frame's bytes are read into it before they are used.
    std::unique_ptr<uint8_t[]> m_frameBuffer;
    size_t m_frameCapacity = 0;
    int m_file = -1;
    bool m_ownsFile = false;
    bool m_open = false;
    int m_width = 0;
    int m_height = 0;
    int m_framePeriod = 0;
    int m_frameCount = 0;
    uint64_t m_firstFrameOffset = 0;
    uint64_t m_position = 0;
    std::string m_lastError;
};
