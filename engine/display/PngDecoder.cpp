/*
 * Decodes a non-interlaced PNG held in memory in three steps that must run in order: Open checks
 * the chunks and records where the header, palette and first IDAT lie, Decode inflates the
 * filtered rows into one heap block, and ConvertRows undoes the filters and writes the caller's
 * pixel layout. The state field enforces the order, going from 0 to 1 on Open and to 2 on Decode.
 * The chunk pointers refer into the caller's buffer, which must therefore outlive their use, while
 * the inflated rows belong to the decoder until Close. ConvertRows leaves those rows unchanged, so
 * it can be called again with another format.
 */
#include "engine/display/PngDecoder.h"

#include "engine/display/ImagePrimitives.h"
#include "engine/display/Inflate.h"

#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <memory>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Applied to width and height separately; Decode limits the total size of the inflated rows.
constexpr uint32_t kMaxSide = 1600000;

uint32_t ReadBe32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

enum ChunkKind { kAncillary = 0, kIhdr = 1, kPlte = 2, kIdat = 3, kIend = 4, kUnknownCritical = 5 };

// The type is compared with the ancillary bit of its first letter cleared.
ChunkKind KindOf(const uint8_t* type)
{
    // Clearing bit 0x20 turns a lower-case first letter into upper case, so a chunk typed iDAT is
    // taken as IDAT.
    const uint8_t first = type[0] & ~0x20;
    auto is = [&](const char* name) {
        return first == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
    };
    if (is("IHDR"))
        return kIhdr;
    if (is("PLTE"))
        return kPlte;
    if (is("IDAT"))
        return kIdat;
    if (is("IEND"))
        return kIend;
    // Only names not matched above reach this test. tEXt has the bit set in its first letter and
    // can be skipped; an unknown type with a capital first letter makes ParseHeader refuse the
    // file.
    return (type[0] & 0x20) ? kAncillary : kUnknownCritical;
}

// The sum covers the type and the data but not the length field, hence the start at offset 4 and
// the 4 extra bytes. The caller must already know that the whole chunk, with its trailing CRC,
// lies inside the file.
bool CrcMatches(const uint8_t* chunkStart, uint32_t length)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzing builds only: mutated chunks would never get past their CRC.
    PngCrc32(chunkStart + 4, size_t{length} + 4);
    return true;
#else
    return PngCrc32(chunkStart + 4, size_t{length} + 4) == ReadBe32(chunkStart + 8 + length);
#endif
}

// Unknown colour types are refused here, so after a successful Open the default of one channel in
// Channels stands only for grey and palette images.
bool AllowedDepth(uint8_t colourType, uint8_t depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default:
        return false;
    }
}

// Walks the IDAT chunks from the first one, in place. A following chunk counts when its type
// is IDAT with the case bit of the fourth letter cleared and it lies whole inside the file.
class IdatSource : public InflateSource {
public:
    // The first chunk must be a whole IDAT inside the file: NextSegment hands it out without any
    // test. ParseHeader has made those tests before it sets firstData.
    IdatSource(const uint8_t* file, size_t fileSize, const uint8_t* first)
        : file_(file), size_(fileSize), pos_(static_cast<size_t>(first - file))
    {
    }

    // Hands out the chunk at pos_ and moves on only at the following call, so pos_ stays on a
    // chunk known to be whole. An IDAT of length 0 yields an empty segment and true, which does
    // not end the stream. The first chunk of another type does end it, so IDATs after a gap are
    // not read.
    bool NextSegment(const uint8_t*& data, size_t& size) override
    {
        if (done_)
            return false;
        if (!started_) {
            started_ = true;
        } else {
            // The 12 bytes are length, type and CRC around the data. The sum is 64-bit because a
            // length near 4 GiB would wrap a 32-bit size_t.
            const uint64_t next = uint64_t{pos_} + ReadBe32(file_ + pos_) + 12;
            // Testing next against size_ first keeps the subtraction from wrapping; the 12 bytes
            // left over guarantee that the next length and type can be read.
            if (next > size_ || size_ - next < 12) {
                done_ = true;
                return false;
            }
            pos_ = static_cast<size_t>(next);
            const uint8_t* type = file_ + pos_ + 4;
            const uint64_t length = ReadBe32(file_ + pos_);
            if (type[0] != 'I' || type[1] != 'D' || type[2] != 'A' || (type[3] & ~0x20) != 'T' ||
                length + 12 > size_ - pos_) {
                done_ = true;
                return false;
            }
        }
        data = file_ + pos_ + 8;
        size = ReadBe32(file_ + pos_);
        return true;
    }

private:
    const uint8_t* file_;
    size_t size_;
    size_t pos_;
    bool started_ = false;
    bool done_ = false;
};

// Unfiltering. `prev` is the unfiltered previous row (zeros for the first row); bytes left of
// the row start count as 0. D is the filter distance, 0 for "any".
// Four bytes added lane by lane (no carry between them).
inline uint32_t AddBytes(uint32_t a, uint32_t b)
{
    // The low seven bits are added on their own, so a carry reaches at most bit 7 of its own byte,
    // and the XOR then adds the top bits without carry. In one lane, 0xFF + 0x01 gives 0x7F + 0x01
    // = 0x80, and XOR with 0x80 leaves 0x00.
    return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u);
}

// Undoes the filter that stores each byte minus the one a pixel to its left. Out may be the same
// buffer as raw, as ConvertRows passes it for in-place work, because each input is read before its
// place is overwritten.
template <unsigned D>
void UnfilterSub(uint8_t* out, const uint8_t* raw, size_t n, unsigned d)
{
    if constexpr (D == 4) {
        // A pixel at a time: the chain from pixel to pixel is one word add, not four byte adds.
        uint32_t left = 0;
        size_t j = 0;
        for (; j + 4 <= n; j += 4) {
            uint32_t v;
            std::memcpy(&v, raw + j, 4);
            left = AddBytes(v, left);
            std::memcpy(out + j, &left, 4);
        }
        for (; j < n; ++j)
            out[j] = static_cast<uint8_t>(raw[j] + (j >= 4 ? out[j - 4] : 0));
        return;
    }
    // A nonzero D replaces the run-time distance with a constant, which lets the compiler
    // specialise the loops.
    if constexpr (D)
        d = D;
    for (size_t j = 0; j < d && j < n; ++j)
        out[j] = raw[j];
    for (size_t j = d; j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + out[j - d]);
}

void UnfilterUp(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t n)
{
    for (size_t j = 0; j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + prev[j]);
}

template <unsigned D>
void UnfilterAverage(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t n, unsigned d)
{
    if constexpr (D)
        d = D;
    // The first pixel has no left neighbour, so the average is half of the byte above.
    for (size_t j = 0; j < d && j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + (prev[j] >> 1));
    for (size_t j = d; j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + ((unsigned{out[j - d]} + prev[j]) >> 1));
}

// Picks whichever of left (a), up (b) and up-left (c) is nearest to a + b - c. The distances are
// written with that sum already cancelled out. For a = 10, b = 20, c = 12 they are 8, 2 and 6, so
// b is chosen. Ties go to a, then b; another order would decode wrong bytes.
inline uint8_t Paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

template <unsigned D>
void UnfilterPaeth(uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t n, unsigned d)
{
    if constexpr (D)
        d = D;
    // With left and up-left both 0, the predictor always comes out as the byte above, so the first
    // pixel needs no call to Paeth.
    for (size_t j = 0; j < d && j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + prev[j]);
    for (size_t j = d; j < n; ++j)
        out[j] = static_cast<uint8_t>(raw[j] + Paeth(out[j - d], prev[j], prev[j - d]));
}

// Paeth over whole pixels of D (3 or 4) bytes, the channels side by side in 16-bit lanes: the
// same predictor, one pixel per step instead of one byte. Trailing bytes go the plain way.
template <unsigned D>
__attribute__((target("avx2"))) void UnfilterPaethPixels(uint8_t* out, const uint8_t* raw, const uint8_t* prev,
                                                         size_t n)
{
    // a holds the pixel just decoded and c the one above it; both start at zero for the missing
    // pixel left of the row.
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    size_t j = 0;
    for (; j + D <= n; j += D) {
        uint32_t upWord = 0, rawWord = 0;
        // Copying exactly D bytes keeps a 3-byte pixel from reading past the row, and loading raw
        // before the store below lets out and raw be the same row.
        std::memcpy(&upWord, prev + j, D);
        std::memcpy(&rawWord, raw + j, D);
        const __m128i b = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(upWord)));
        const __m128i x = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(rawWord)));
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = _mm_abs_epi16(bc), pb = _mm_abs_epi16(ac), pc = _mm_abs_epi16(_mm_add_epi16(bc, ac));
        // Strict comparisons keep the scalar tie order: a is given up only when pa is larger than
        // pb or pc, and b only when pb is larger than pc.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i predictor = _mm_blendv_epi8(a, _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc)), notA);
        // The mask reduces each sum modulo 256. Without it the pack below would saturate 300 to
        // 255 instead of giving 44.
        const __m128i value = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        const uint32_t word = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(value, value)));
        std::memcpy(out + j, &word, D);
        a = value;
        c = b;
    }
    for (; j < n; ++j) {
        const int left = j >= D ? out[j - D] : 0, upLeft = j >= D ? prev[j - D] : 0;
        out[j] = static_cast<uint8_t>(raw[j] + Paeth(left, prev[j], upLeft));
    }
}

// Filter type 0 returns false here like any unknown type, so callers must handle unfiltered rows
// themselves before calling.
template <unsigned D>
bool Unfilter(unsigned filter, uint8_t* out, const uint8_t* raw, const uint8_t* prev, size_t n, unsigned d)
{
    switch (filter) {
    case 1:
        UnfilterSub<D>(out, raw, n, d);
        return true;
    case 2:
        UnfilterUp(out, raw, prev, n);
        return true;
    case 3:
        UnfilterAverage<D>(out, raw, prev, n, d);
        return true;
    case 4:
        if constexpr (D == 3 || D == 4) {
            // UnfilterPaethPixels is compiled for AVX2 whatever the rest of the build targets, so
            // it must be reached only behind this check; the scalar version gives the same bytes.
            if (imgprim::VectorCodeInUse()) {
                UnfilterPaethPixels<D>(out, raw, prev, n);
                return true;
            }
        }
        UnfilterPaeth<D>(out, raw, prev, n, d);
        return true;
    default:
        return false;
    }
}

// Input bytes per pixel of each converter (0: works on the row's bytes as they are).
constexpr unsigned kConverterInput[15] = {0, 0, 6, 8, 8, 4, 2, 6, 8, 8, 4, 0, 3, 4, 4};

// Rewrites one row and takes for granted that in holds enough bytes for width pixels, which
// ConvertRows checks against kConverterInput. The input and output rows must not overlap.
void ConvertRow(unsigned converter, uint8_t* out, const uint8_t* in, uint32_t width, size_t rowBytes)
{
    switch (converter) {
    case kPngCopy:
        std::memcpy(out, in, rowBytes);
        break;
    case kPngSwap16:
        for (size_t i = 0; i + 1 < rowBytes; i += 2) {
            out[i] = in[i + 1];
            out[i + 1] = in[i];
        }
        break;
    case kPngRgb16ToBgr16:
    case kPngRgba16ToBgr16:
    case kPngRgba16ToBgra16: {
        const unsigned step = converter == kPngRgb16ToBgr16 ? 6 : 8;
        const bool alpha = converter == kPngRgba16ToBgra16;
        for (uint32_t x = 0; x < width; ++x, in += step) {
            // PNG stores 16-bit samples high byte first. Reading each pixel backwards swaps the
            // bytes of every sample and turns RGB into BGR in one pass; alpha stays last and only
            // has its bytes swapped.
            out[0] = in[5];
            out[1] = in[4];
            out[2] = in[3];
            out[3] = in[2];
            out[4] = in[1];
            out[5] = in[0];
            if (alpha) {
                out[6] = in[7];
                out[7] = in[6];
                out += 8;
            } else {
                out += 6;
            }
        }
        break;
    }
    case kPngGreyAlpha16ToGrey16:
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 2) {
            out[0] = in[1];
            out[1] = in[0];
        }
        break;
    case kPngFirstOfTwo:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = in[2 * x];
        break;
    case kPngRgb16ToBgr8:
    case kPngRgba16ToBgr8:
    case kPngRgba16ToBgra8: {
        const unsigned step = converter == kPngRgb16ToBgr8 ? 6 : 8;
        const bool alpha = converter == kPngRgba16ToBgra8;
        for (uint32_t x = 0; x < width; ++x, in += step) {
            // The even offsets are the high bytes of the 16-bit samples, so narrowing to 8 bits
            // drops the low byte without rounding.
            out[0] = in[4];
            out[1] = in[2];
            out[2] = in[0];
            if (alpha) {
                out[3] = in[6];
                out += 4;
            } else {
                out += 3;
            }
        }
        break;
    }
    case kPngGreyAlpha16ToGrey8:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = in[4 * x];
        break;
    case kPng2BitTo4Bit:
        for (size_t i = 0; i < rowBytes; ++i) {
            const unsigned v = in[i];
            // Each input byte holds four samples and becomes two bytes, so the target row needs 2
            // * rowBytes. The values are not rescaled, which keeps palette indices valid: 0xE4 (3,
            // 2, 1, 0) becomes 0x32 and 0x10.
            out[2 * i] = static_cast<uint8_t>((v >> 6) << 4 | ((v >> 4) & 3));
            out[2 * i + 1] = static_cast<uint8_t>(((v >> 2) & 3) << 4 | (v & 3));
        }
        break;
    case kPngRgb8ToBgr8:
        for (uint32_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        break;
    case kPngRgba8ToBgr8:
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        break;
    case kPngRgba8ToBgra8:
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            uint32_t v;
            std::memcpy(&v, in, 4);
            // Bytes R G B A become B G R A.
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(out, &v, 4);
        }
        break;
    default:
        break;
    }
}

} // namespace

unsigned PngDecoder::Channels() const
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

void PngDecoder::Close()
{
    // Only state 2 owns a row block, because a failed Decode frees its own and stays in state 1.
    if (state == 2)
        std::free(rows);
    Reset();
}

// Clears every field without freeing anything, so in state 2 the rows must be released first, as
// Close does.
void PngDecoder::Reset()
{
    width = height = error = paletteEntries = 0;
    colourType = bitDepth = interlace = 0;
    data = chunk = palette = header = firstData = nullptr;
    dataSize = rowsSize = 0;
    rows = nullptr;
    sourceKind = state = 0;
}

bool PngDecoder::Open(const void* file, size_t size)
{
    // A second Open without Close is refused; the picture already open stays usable and only error
    // changes.
    if (state != 0 || sourceKind != 0) {
        error = kPngErrorAlreadyOpen;
        return false;
    }
    error = 0;
    data = static_cast<const uint8_t*>(file);
    dataSize = size;
    chunk = data;
    sourceKind = 3;
    if (!ParseHeader()) {
        // Reset also clears error, so the code is carried across it. The decoder is then closed
        // again and can take another file.
        const uint32_t code = error;
        Reset();
        error = code;
        return false;
    }
    state = 1;
    return true;
}

bool PngDecoder::ParseHeader()
{
    // Signature, then IHDR of 13 bytes with its CRC: 33 bytes at least.
    if (!data || dataSize <= 15 || std::memcmp(data, kSignature, 8) != 0 || dataSize < 33) {
        error = kPngErrorFormat;
        return false;
    }
    chunk = data + 8;
    if (ReadBe32(chunk) != 13 || KindOf(chunk + 4) != kIhdr) {
        error = kPngErrorFormat;
        return false;
    }
    const uint8_t* ihdr = chunk + 8;
    const uint32_t w = ReadBe32(ihdr);
    const uint32_t h = ReadBe32(ihdr + 4);
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide || !CrcMatches(chunk, 13)) {
        error = kPngErrorFormat;
        return false;
    }
    header = ihdr;
    width = w;
    height = h;

    size_t pos = 8;
    // Starts by stepping over the IHDR at offset 8. A chunk that does not fit in the file ends the
    // walk without an error, so trailing bytes or a cut-off tail are tolerated here; whether
    // enough was found is decided after the loop. IEND does not stop the walk either.
    for (;;) {
        const uint64_t next = uint64_t{pos} + ReadBe32(data + pos) + 12;
        if (next > dataSize || dataSize - next < 12)
            break;
        pos = static_cast<size_t>(next);
        const uint32_t length = ReadBe32(data + pos);
        if (uint64_t{length} + 12 > dataSize - pos)
            break;
        chunk = data + pos;
        if (!CrcMatches(chunk, length)) {
            error = kPngErrorChunk;
            return false;
        }
        switch (KindOf(chunk + 4)) {
        case kUnknownCritical:
            error = kPngErrorChunk;
            return false;
        case kPlte:
            // The first PLTE wins and later ones are ignored. Three bytes per entry and at most
            // 768 bytes give 1 to 256 entries.
            if (!palette) {
                if (length < 3 || length > 768 || length % 3 != 0) {
                    error = kPngErrorChunk;
                    return false;
                }
                palette = chunk + 8;
                paletteEntries = length / 3;
            }
            break;
        case kIdat:
            if (!firstData)
                firstData = chunk;
            break;
        default:
            break;
        }
    }

    colourType = header[9];
    bitDepth = header[8];
    interlace = header[12];
    // Refusing interlaced files here lets ConvertRows treat the inflated data as a single run of
    // full-width rows.
    if (!firstData || !AllowedDepth(colourType, bitDepth) || header[10] != 0 || header[11] != 0 || interlace != 0 ||
        (colourType == 3 && !palette)) {
        error = kPngErrorChunk;
        return false;
    }
    return true;
}

bool PngDecoder::Decode()
{
    if (state != 1) {
        error = kPngErrorNotOpen;
        return false;
    }
    // The size is taken as 64 bits and refused above 4 GiB, so the casts to size_t below cannot
    // cut it short.
    const uint64_t size = InflatedSize();
    if (size > UINT32_MAX) {
        error = kPngErrorFormat;
        return false;
    }
    rows = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!rows) {
        error = kPngErrorFormat;
        return false;
    }
    rowsSize = static_cast<size_t>(size);
    IdatSource source(data, dataSize, firstData);
    // Success means that exactly rowsSize bytes were produced, so ConvertRows can index every row
    // without further length checks. On failure the state stays 1, and the block is freed here
    // because Close would not do it.
    if (!InflateZlib(source, rows, rowsSize)) {
        std::free(rows);
        rows = nullptr;
        rowsSize = 0;
        error = kPngErrorFormat;
        return false;
    }
    error = 0;
    state = 2;
    return true;
}

// Writes height rows, each targetStride bytes after the one before; the step is signed, so a
// negative one stores the picture bottom-up. A bad filter type stops it with false after earlier
// rows have already been written, and only a call in the wrong state sets error.
bool PngDecoder::ConvertRows(void* target, uint32_t rowFormat, ptrdiff_t targetStride)
{
    if (state != 2) {
        error = kPngErrorNotOpen;
        return false;
    }
    const unsigned converter = rowFormat & 0xFF;
    const size_t rowBytes = RowBytes();
    // The range test comes first so that the table is never indexed out of bounds. The second test
    // refuses a converter that would read more bytes per pixel than the image has, such as an RGBA
    // one on a grey row.
    if (converter > kPngRgba8ToBgra8 || uint64_t{kConverterInput[converter]} * width > rowBytes)
        return false;
    const unsigned distance = FilterDistance();
    auto* out = static_cast<uint8_t*>(target);
    // A converter that only moves bytes within each pixel (or none) keeps every byte's
    // neighbours a pixel left and a row up, which is all the filters look at: the filtered
    // bytes go straight into the picture and are unfiltered there, against its previous row.
    const bool inPlace = converter == kPngCopy ||
                         (bitDepth == 8 && ((converter == kPngRgb8ToBgr8 && Channels() == 3) ||
                                            (converter == kPngRgba8ToBgra8 && Channels() == 4)));
    if (inPlace) {
        std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[rowBytes]());
        if (!zeros)
            return false;
        // The first row is unfiltered against zeros; after that prevRow points into the target
        // itself, so finished rows must stay readable and unchanged until the next one is done.
        const uint8_t* prevRow = zeros.get();
        for (uint32_t i = 0; i < height; ++i) {
            // Each stored row is one filter byte followed by rowBytes of data, hence the step of
            // rowBytes + 1.
            const uint8_t* raw = rows + size_t{i} * (rowBytes + 1);
            const unsigned filter = *raw++;
            uint8_t* row = out + static_cast<ptrdiff_t>(i) * targetStride;
            ConvertRow(converter, row, raw, width, rowBytes);
            bool ok = true;
            if (filter != 0) {
                switch (distance) {
                case 3:
                    ok = Unfilter<3>(filter, row, row, prevRow, rowBytes, distance);
                    break;
                case 4:
                    ok = Unfilter<4>(filter, row, row, prevRow, rowBytes, distance);
                    break;
                default:
                    ok = Unfilter<0>(filter, row, row, prevRow, rowBytes, distance);
                    break;
                }
            }
            if (!ok)
                return false;
            prevRow = row;
        }
        return true;
    }
    // Two scratch rows that take turns holding the previous row, and a zero row above the first.
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[rowBytes * 3]());
    if (!scratch)
        return false;
    uint8_t* const buffers[2] = {scratch.get(), scratch.get() + rowBytes};
    const uint8_t* prev = scratch.get() + 2 * rowBytes;
    for (uint32_t i = 0; i < height; ++i) {
        const uint8_t* raw = rows + size_t{i} * (rowBytes + 1);
        const unsigned filter = *raw++;
        const uint8_t* row = raw;
        if (filter != 0) {
            // Picks the buffer that does not hold the previous row. When prev is the zero row, or
            // an unfiltered row still lying in the inflated data, either is free and the first is
            // used. The zero row is never chosen.
            uint8_t* cur = prev == buffers[0] ? buffers[1] : buffers[0];
            bool ok;
            switch (distance) {
            case 3:
                ok = Unfilter<3>(filter, cur, raw, prev, rowBytes, distance);
                break;
            case 4:
                ok = Unfilter<4>(filter, cur, raw, prev, rowBytes, distance);
                break;
            default:
                ok = Unfilter<0>(filter, cur, raw, prev, rowBytes, distance);
                break;
            }
            if (!ok)
                return false;
            row = cur;
        }
        ConvertRow(converter, out + static_cast<ptrdiff_t>(i) * targetStride, row, width, rowBytes);
        // An unfiltered row serves as the next row's predecessor straight from the inflated data,
        // without a copy.
        prev = row;
    }
    return true;
}
