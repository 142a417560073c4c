// Test-only PNG writer (filters and zlib as peers) and a libpng reference reader.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pngfix {

using Bytes = std::vector<uint8_t>;

// Writes the high byte first, the order PNG uses for its integers: 0x00000102 is appended as 00 00
// 01 02.
inline void PutBe32(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// One chunk with its CRC computed by zlib.
inline Bytes Chunk(const char* type, const Bytes& data)
{
    // The length field counts the data alone, without type or CRC, so an empty chunk has length 0
    // but takes 12 bytes.
    Bytes out;
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // Type and data are joined first because the CRC runs over both. Exactly four characters of
    // the type are copied, leaving out the string's terminator.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    return out;
}

inline Bytes Signature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

// Interlace is the first optional argument but the last byte written, since the header's order is
// compression, filter, interlace. The values go in unchecked, so a test can build a header that a
// reader has to refuse.
inline Bytes Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, uint8_t interlace = 0,
                  uint8_t compression = 0, uint8_t filter = 0)
{
    Bytes d;
    PutBe32(d, w);
    PutBe32(d, h);
    d.push_back(depth);
    d.push_back(colourType);
    d.push_back(compression);
    d.push_back(filter);
    d.push_back(interlace);
    return d;
}

// Samples per pixel. Types 0 and 3 have one, and an unknown type also counts as one, so a size can
// still be worked out for it.
inline unsigned Channels(uint8_t colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Rounds up to whole bytes, as PNG rows start on a byte boundary: 5 grey pixels of 1 bit give (5 +
// 7) / 8 = 1, and 3 pixels of type 4 at 16 bits give 12.
inline size_t RowBytes(uint32_t w, uint8_t depth, uint8_t colourType)
{
    return (size_t{w} * Channels(colourType) * depth + 7) / 8;
}

// Ties go to a, then b, then c, and the decoder must break them the same way. With a=8, b=11,
// c=10, p is 9, the distances are 1, 2 and 1, and the result is 8, not 10.
inline uint8_t PaethPredict(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filters raw rows (rowBytes each) with the given filter per row (cycled) into the
// IDAT payload before compression.
inline Bytes FilterRows(const Bytes& raw, size_t rowBytes, uint32_t h, unsigned distance,
                        const std::vector<uint8_t>& filters)
{
    // The result holds h * (rowBytes + 1) bytes, one filter byte ahead of each row. raw must hold
    // h full rows, and filters must not be empty because its size is a divisor below.
    Bytes out;
    Bytes zero(rowBytes, 0);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* cur = raw.data() + y * rowBytes;
        // The first row has no row above it and is predicted from zeros.
        const uint8_t* up = y ? raw.data() + (y - 1) * rowBytes : zero.data();
        const uint8_t f = filters[y % filters.size()];
        out.push_back(f);
        for (size_t j = 0; j < rowBytes; ++j) {
            // Neighbours come from the raw rows, not from filtered output, because a decoder has
            // already restored those bytes when it needs them. Left of the first pixel they count
            // as 0.
            const int a = j >= distance ? cur[j - distance] : 0;
            const int b = up[j];
            const int c = j >= distance ? up[j - distance] : 0;
            int pred = 0;
            switch (f) {
            case 1: pred = a; break;
            case 2: pred = b; break;
            // The sum is an int, so 255 + 255 is halved to 255 and does not wrap first.
            case 3: pred = (a + b) / 2; break;
            case 4: pred = PaethPredict(a, b, c); break;
            // An unknown filter number is still written ahead of its row, with the bytes
            // unchanged, which gives a file with an invalid filter type.
            default: pred = 0; break;
            }
            // The difference wraps modulo 256: 3 - 5 is stored as 254, and adding 5 back gives 3.
            out.push_back(static_cast<uint8_t>(cur[j] - pred));
        }
    }
    return out;
}

enum class Deflate { Stored, Fixed, Dynamic, Default };

// Stored uses level 0, Fixed forces the fixed Huffman codes, and Dynamic is level 9 with the
// default strategy. There zlib still picks the block type itself, so short input may not give a
// dynamic block; FirstBlockType tells which one came out.
inline Bytes Compress(const Bytes& in, Deflate mode)
{
    z_stream z{};
    const int level = mode == Deflate::Stored ? 0 : 9;
    const int strategy = mode == Deflate::Fixed ? Z_FIXED : Z_DEFAULT_STRATEGY;
    deflateInit2(&z, mode == Deflate::Default ? 6 : level, Z_DEFLATED, 15, 9, strategy);
    // The bound covers the whole stream, so a single deflate call with Z_FINISH has room to end
    // it. The buffer is trimmed to the real length afterwards.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Block type of the first deflate block of a zlib stream.
inline int FirstBlockType(const Bytes& zlibStream) { return (zlibStream[2] >> 1) & 3; }

// raw must hold height rows of RowBytes bytes each, packed as PNG stores them, with 16-bit samples
// high byte first.
struct Image {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t depth = 8;
    uint8_t colourType = 0;
    Bytes raw; // unfiltered rows
    std::vector<uint8_t> filters{0};
    Deflate deflate = Deflate::Default;
    size_t idatPiece = 0;  // split the stream into IDAT chunks of this size (0: one chunk)
    bool emptyIdats = false; // put an empty IDAT between the pieces
    Bytes palette;         // PLTE data; made up for palette images when empty
};

// How far back the filters look: the bytes of a whole pixel, but at least 1. Type 6 at 16 bits
// gives 8, and 1-bit grey gives 1.
inline unsigned Distance(const Image& im)
{
    const unsigned bits = Channels(im.colourType) * im.depth;
    return bits >= 8 ? bits / 8 : 1;
}

inline Bytes ZlibData(const Image& im)
{
    const size_t rb = RowBytes(im.width, im.depth, im.colourType);
    return Compress(FilterRows(im.raw, rb, im.height, Distance(im), im.filters), im.deflate);
}

inline Bytes Encode(const Image& im)
{
    Bytes png = Signature();
    auto add = [&](const Bytes& b) { png.insert(png.end(), b.begin(), b.end()); };
    add(Chunk("IHDR", Ihdr(im.width, im.height, im.depth, im.colourType)));
    // PLTE has to come before the first IDAT. The made-up palette has 256 entries, so an 8-bit
    // index stays inside it; entry 1 is 21, 28, 35.
    if (im.colourType == 3) {
        Bytes pal = im.palette;
        if (pal.empty())
            for (int i = 0; i < 256 * 3; ++i)
                pal.push_back(static_cast<uint8_t>(i * 7));
        add(Chunk("PLTE", pal));
    }
    const Bytes z = ZlibData(im);
    if (!im.idatPiece) {
        add(Chunk("IDAT", z));
    } else {
        // The pieces cut one zlib stream at arbitrary bytes: 10 bytes with idatPiece 4 become
        // chunks of 4, 4 and 2. A reader has to carry its inflate state from chunk to chunk.
        for (size_t at = 0; at < z.size(); at += im.idatPiece) {
            add(Chunk("IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + im.idatPiece))));
            if (im.emptyIdats)
                add(Chunk("IDAT", {}));
        }
    }
    add(Chunk("IEND", {}));
    return png;
}

// Deterministic pseudo-random bytes; `smooth` makes neighbouring values close, like a photo.
inline Bytes Pattern(size_t n, uint32_t seed, bool smooth = false)
{
    Bytes out(n);
    uint32_t s = seed * 2654435761u + 1;
    uint8_t last = 0;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        const uint8_t r = static_cast<uint8_t>(s >> 16);
        // r % 7 - 3 lies between -3 and 3, so a smooth value moves by at most 3 and wraps at 0 and
        // 255.
        last = smooth ? static_cast<uint8_t>(last + (r % 7) - 3) : r;
        out[i] = last;
    }
    return out;
}

// file is borrowed and must outlive the read. pointers holds addresses inside rows, so rows must
// not be resized once they are taken.
struct LibpngResult {
    Bytes rows;
    std::vector<png_bytep> pointers;
    const Bytes* file = nullptr;
    size_t at = 0;
};

// libpng leaves through longjmp, so everything it touches lives in *r, outside this frame.
inline bool LibpngRead(LibpngResult* r)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error at a later step lands here. png and info do not change after setjmp, so they
    // are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, r, [](png_structp p, png_bytep data, png_size_t n) {
        auto* res = static_cast<LibpngResult*>(png_get_io_ptr(p));
        // Asking for more than is left raises a libpng error, so a truncated file ends as a failed
        // read.
        if (res->at + n > res->file->size())
            png_error(p, "short");
        std::memcpy(data, res->file->data() + res->at, n);
        res->at += n;
    });
    png_read_info(png, info);
    const size_t rb = png_get_rowbytes(png, info);
    const uint32_t h = png_get_image_height(png, info);
    r->rows.resize(rb * h);
    for (uint32_t y = 0; y < h; ++y)
        r->pointers.push_back(r->rows.data() + y * rb);
    png_read_image(png, r->pointers.data());
    // Reads on past the image data to the end of the file, so an error in the closing chunks fails
    // the read too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The image's rows as libpng reads them with no transformation (PNG byte order); empty when
// libpng refuses the file.
inline Bytes LibpngRows(const Bytes& file)
{
    // r sits in this frame, so the jump inside LibpngRead does not skip its destructors. After a
    // failure its rows may be half filled, so they are dropped.
    LibpngResult r;
    r.file = &file;
    if (!LibpngRead(&r))
        return {};
    return r.rows;
}

} // namespace pngfix
