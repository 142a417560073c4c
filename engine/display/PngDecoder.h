// PngDecoder: the engine's own PNG reader over a file held in memory. Open checks the chunk
// structure, Decode inflates the image data into one buffer of filtered rows, ConvertRows
// unfilters them into a caller's pixel buffer in a chosen row format. Non-interlaced images
// only; palette, transparency and gamma chunks are not applied.
#pragma once

#include <cstddef>
#include <cstdint>

// Error codes left in PngDecoder::error.
constexpr uint32_t kPngErrorAlreadyOpen = 0x1002;
// Bad signature or IHDR, a size out of range, or image data that did not inflate.
constexpr uint32_t kPngErrorFormat = 0x2000;
// A later chunk's CRC, an unknown critical chunk, a bad PLTE, no IDAT, an unsupported type.
constexpr uint32_t kPngErrorChunk = 0x2001;
constexpr uint32_t kPngErrorNotOpen = 0x2003;

// Row formats for ConvertRows: colour type << 24 | bit depth << 16 | 1 << 8 | converter index.
// Only the low byte (the converter) is acted on.
constexpr uint32_t kPngRowGrey8 = 0x00080100;
constexpr uint32_t kPngRowPalette8 = 0x03080100;
constexpr uint32_t kPngRowRgb8 = 0x0208010C;
constexpr uint32_t kPngRowRgba8 = 0x0608010E;

// Converter indexes (the low byte of a row format). Output bytes are in memory order.
enum PngRowConverter : uint8_t {
    kPngCopy = 0,             // bytes unchanged
    kPngSwap16 = 1,           // 16-bit samples made little-endian
    kPngRgb16ToBgr16 = 2,
    kPngRgba16ToBgr16 = 3,    // alpha dropped
    kPngRgba16ToBgra16 = 4,
    kPngGreyAlpha16ToGrey16 = 5,
    kPngFirstOfTwo = 6,       // 16-bit grey high byte, or the grey of 8-bit grey with alpha
    kPngRgb16ToBgr8 = 7,
    kPngRgba16ToBgr8 = 8,
    kPngRgba16ToBgra8 = 9,
    kPngGreyAlpha16ToGrey8 = 10,
    kPng2BitTo4Bit = 11,      // four 2-bit samples become two bytes of two 4-bit samples (values kept)
    kPngRgb8ToBgr8 = 12,
    kPngRgba8ToBgr8 = 13,
    kPngRgba8ToBgra8 = 14,
};

// A plain record owned by the caller; the file's bytes must outlive it. Integers are unsigned.
struct PngDecoder {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t error = 0;
    uint32_t paletteEntries = 0;
    uint8_t colourType = 0;
    uint8_t bitDepth = 0;
    uint8_t interlace = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    const uint8_t* chunk = nullptr;     // chunk being examined by the header walk
    uint8_t* rows = nullptr;            // height rows of (filter byte + row bytes)
    size_t rowsSize = 0;
    const uint8_t* palette = nullptr;   // data of the first PLTE chunk (not applied)
    uint32_t sourceKind = 0;            // 0 closed, 3 open over the caller's memory
    const uint8_t* header = nullptr;    // IHDR data
    const uint8_t* firstData = nullptr; // the first IDAT chunk (its length field)
    uint32_t state = 0;                 // 0 closed, 1 header read, 2 decoded

    PngDecoder() = default;
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
    ~PngDecoder() { Close(); }

    // Frees what the record owns and zeroes it.
    void Init() { Close(); }
    void Close();

    // Only on a closed record (else kPngErrorAlreadyOpen). Checks the signature, IHDR and every
    // chunk's CRC; false leaves the record closed.
    bool Open(const void* file, size_t size);
    // Inflates the image data (only after a successful Open, else kPngErrorNotOpen). The stream
    // must produce exactly height x (row bytes + 1) bytes; false leaves the header-read state.
    bool Decode();
    // Unfilters every row and writes it through the converter named by the low byte of
    // rowFormat into target + i x targetStride. The caller sizes the target for the converter's
    // output. False for an unknown converter, one that needs more bytes than a row holds, or
    // an unknown filter byte; may be called any number of times after Decode.
    bool ConvertRows(void* target, uint32_t rowFormat, ptrdiff_t targetStride);

    // Derived from IHDR (valid once Open succeeded).
    unsigned Channels() const;
    unsigned BitsPerPixel() const { return Channels() * bitDepth; }
    size_t RowBytes() const { return (static_cast<uint64_t>(width) * BitsPerPixel() + 7) / 8; }
    unsigned FilterDistance() const { return BitsPerPixel() >= 8 ? BitsPerPixel() / 8 : 1; }
    uint64_t InflatedSize() const { return (static_cast<uint64_t>(RowBytes()) + 1) * height; }

private:
    bool ParseHeader();
    void Reset();
};
