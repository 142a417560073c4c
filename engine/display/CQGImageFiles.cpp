#include "engine/display/CQGImageFiles.h"

#include "engine/display/CQGImage.h"
#include "engine/display/ImagePrimitives.h"
#include "engine/display/PixelConversion.h"
#include "engine/display/PngDecoder.h"
#include "platform/File.h"
#include "platform/Resources.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace {

uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width * height <= kMaxImagePixels;
}

// Sets the size and depth and allocates, uncleared: every decoder here writes every pixel or
// fails (and a failed decode releases them). False when the pixels could not be had.
bool Allocate(CQGImage* image, int width, int height, int bits)
{
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bits;
    image->AllocatePixels(false);
    return image->pixels != nullptr;
}

bool HasPngSignature(size_t size, const uint8_t* data)
{
    return size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

// --- JPEG ---------------------------------------------------------------------------------

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX]; // formatted and dropped: nothing is shown or kept
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// True when the data ran out with rows still to come that are not in the last two rows of
// blocks (the decoder reads one row of blocks ahead for smooth upsampling): the rest of the
// picture would be invented. Running out later is a file without its end-of-image marker.
bool RowsMissing(j_decompress_ptr cinfo)
{
    const JDIMENSION blockRows = JDIMENSION(cinfo->max_v_samp_factor) * DCTSIZE;
    return cinfo->output_height == 0 || cinfo->output_scanline + 2 * blockRows < cinfo->output_height;
}

// Warnings are not shown. The one that says the coded data stopped at a marker before the
// blocks were all read makes a picture with missing rows damaged.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER &&
        RowsMissing(reinterpret_cast<j_decompress_ptr>(cinfo)))
        (*cinfo->err->error_exit)(cinfo);
}

struct JpegMemorySource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    size_t size;
    bool delivered;
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void JpegInitSource(j_decompress_ptr) {}
void JpegTermSource(j_decompress_ptr) {}

// The whole file at the first call. Asked again, the data has run out: with rows missing the
// picture is refused, else it is finished as if an end-of-image marker followed.
boolean JpegFillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    if (!src->delivered) {
        src->delivered = true;
        src->pub.next_input_byte = src->data;
        src->pub.bytes_in_buffer = src->size;
        return TRUE;
    }
    if (RowsMissing(cinfo))
        ERREXIT(cinfo, JERR_INPUT_EOF);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kFakeEndOfImage;
    src->pub.bytes_in_buffer = sizeof kFakeEndOfImage;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    auto n = static_cast<unsigned long>(count);
    while (n > src->bytes_in_buffer) {
        n -= static_cast<unsigned long>(src->bytes_in_buffer);
        JpegFillInputBuffer(cinfo);
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
}

void InstallMemorySource(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size)
{
    auto* src = static_cast<JpegMemorySource*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    src->pub.init_source = JpegInitSource;
    src->pub.fill_input_buffer = JpegFillInputBuffer;
    src->pub.skip_input_data = JpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = JpegTermSource;
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->data = data;
    src->size = size;
    src->delivered = false;
    cinfo->src = &src->pub;
}

// Huffman coding spends at least one bit on every 8 x 8 block of every component (its DC code),
// so a file with fewer bits than its frame has blocks cannot hold the picture it declares. Such
// a file is refused before the decoder sets aside whole-picture buffers (a multi-scan file) or
// invents the missing rows. Arithmetic coding has no such floor.
bool BlocksFitData(j_decompress_ptr cinfo, size_t size)
{
    if (cinfo->arith_code)
        return true;
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += uint64_t{cinfo->comp_info[c].width_in_blocks} * cinfo->comp_info[c].height_in_blocks;
    return blocks <= uint64_t{size} * 8;
}

// The part between the library's setjmp and its longjmp: only plain data lives here.
bool JpegReadInto(jpeg_decompress_struct* cinfo, size_t size, CQGImage* image)
{
    jpeg_read_header(cinfo, TRUE);
    if (!SizeAllowed(cinfo->image_width, cinfo->image_height) || !BlocksFitData(cinfo, size))
        return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3)
        return false;
    if (!Allocate(image, static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), 24))
        return false;
    const JDIMENSION rowBytes = cinfo->output_width * 3;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, rowBytes, 1);
    int idle = 0;
    while (cinfo->output_scanline < cinfo->output_height) {
        if (jpeg_read_scanlines(cinfo, row, 1) == 0) {
            // The memory source never suspends; a library that keeps giving nothing is stuck.
            if (++idle > 64)
                return false;
            continue;
        }
        idle = 0;
        uint8_t* out = image->Row(static_cast<int>(cinfo->output_scanline - 1));
        const uint8_t* in = row[0];
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// --- TGA run-length rows ------------------------------------------------------------------

struct TgaRunState {
    const uint8_t* cursor;
    size_t bytesLeft;
    int pending; // packet header carried over from the previous row, -1 for none
};

bool DecodeTgaRunRow(uint8_t* row, int width, unsigned p, TgaRunState& s)
{
    for (int x = 0; x < width;) {
        unsigned header;
        if (s.pending >= 0) {
            header = static_cast<unsigned>(s.pending);
            s.pending = -1;
        } else {
            if (s.bytesLeft < 1)
                return false;
            header = *s.cursor++;
            --s.bytesLeft;
        }
        unsigned n = (header & 0x7F) + 1;
        const unsigned room = static_cast<unsigned>(width - x);
        const bool cut = n > room;
        if (cut) {
            s.pending = static_cast<int>((header & 0x80) | (n - room - 1));
            n = room;
        }
        uint8_t* out = row + size_t{static_cast<unsigned>(x)} * p;
        if (header & 0x80) {
            if (s.bytesLeft < p)
                return false;
            for (unsigned i = 0; i < n; ++i)
                std::memcpy(out + size_t{i} * p, s.cursor, p);
            // A run cut at the row end keeps its value for the next row.
            if (!cut) {
                s.cursor += p;
                s.bytesLeft -= p;
            }
        } else {
            const size_t bytes = size_t{n} * p;
            if (s.bytesLeft < bytes)
                return false;
            std::memcpy(out, s.cursor, bytes);
            s.cursor += bytes;
            s.bytesLeft -= bytes;
        }
        x += static_cast<int>(n);
    }
    return true;
}

// --- writing ------------------------------------------------------------------------------

void PutLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

} // namespace

int GetImageFileType(const char* name)
{
    if (!name)
        return kImageFileUnknown;
    const size_t n = std::strlen(name);
    if (n < 4)
        return kImageFileUnknown;
    char ext[5];
    for (int i = 0; i < 4; ++i) {
        const char c = name[n - 4 + i];
        ext[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    ext[4] = '\0';
    if (std::strcmp(ext, ".BMP") == 0)
        return kImageFileBmp;
    if (std::strcmp(ext, ".JPG") == 0)
        return kImageFileJpeg;
    if (std::strcmp(ext, ".PNG") == 0)
        return kImageFilePng;
    if (std::strcmp(ext, ".TGA") == 0)
        return kImageFileTga;
    return kImageFileUnknown;
}

bool CQGImage::Decode(const void* data, size_t size, int type)
{
    Release();
    decoded = 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes)
        return false;
    if (type == kImageFileUnknown) {
        // A file with the PNG signature is never read as signature-less TGA.
        const int tgaOrPng = HasPngSignature(size, bytes) ? kImageFilePng : kImageFileTga;
        for (int t : {int{kImageFileBmp}, int{kImageFileJpeg}, tgaOrPng})
            if (Decode(data, size, t))
                return true;
        return false;
    }
    bool ok = false;
    if (type == kImageFileBmp) {
        ok = size >= 14 && bytes[0] == 'B' && bytes[1] == 'M' && DecodeImageData(size - 14, bytes + 14, this, type);
    } else {
        ok = DecodeImageData(size, bytes, this, type);
    }
    if (ok)
        decoded = 1;
    else
        Release(); // pixels a failed decode left are not a picture
    return ok;
}

bool CQGImage::LoadFromResource(const void*, int resourceId)
{
    Release();
    decoded = 0;
    using qg::platform::ResourceType;
    struct Kind {
        ResourceType type;
        int fileType;
    };
    // Bitmap resources carry no file header, so they go straight to the BMP decoder.
    const Kind kinds[] = {{ResourceType::Bitmap, kImageFileBmp},
                          {ResourceType::Jpg, kImageFileJpeg},
                          {ResourceType::Tga, kImageFileTga},
                          {ResourceType::Png, kImageFilePng}};
    for (const Kind& k : kinds) {
        const std::span<const uint8_t> bytes = qg::platform::FindResource(k.type, resourceId);
        if (bytes.empty())
            continue;
        if (!DecodeImageData(bytes.size(), bytes.data(), this, k.fileType))
            return false;
        decoded = 1;
        return true;
    }
    return false;
}

bool DecodeImageData(size_t size, const uint8_t* data, CQGImage* image, int type)
{
    if (!data || !image)
        return false;
    switch (type) {
    case kImageFileBmp:
        return DecodeBmp(size, data, image);
    case kImageFileJpeg:
        return size >= 2 && data[0] == 0xFF && data[1] == 0xD8 && DecodeJpeg(size, data, image);
    case kImageFileTga:
        return DecodeTga(size, data, image);
    case kImageFilePng:
        return HasPngSignature(size, data) && DecodePng(size, data, image);
    default:
        return false;
    }
}

bool DecodeBmp(size_t size, const uint8_t* data, CQGImage* image)
{
    // Size, width, height, planes, bit count and compression: the first 20 bytes.
    if (size < 20)
        return false;
    const uint32_t headerSize = ReadLe32(data);
    const auto width = static_cast<int32_t>(ReadLe32(data + 4));
    const auto height = static_cast<int32_t>(ReadLe32(data + 8));
    const unsigned bits = ReadLe16(data + 14);
    const uint32_t compression = ReadLe32(data + 16);
    if ((bits != 24 && bits != 32) || compression != 0)
        return false;
    // Top-down files (negative height) are not read.
    if (headerSize < 20 || headerSize > size || !SizeAllowed(width, height))
        return false;
    const size_t bytesPerPixel = bits / 8;
    const size_t pixelBytes = static_cast<size_t>(width) * bytesPerPixel;
    const size_t fileRow = (pixelBytes + 3) & ~size_t{3};
    // The rows must all be there (the last may lack its padding).
    if ((size - headerSize) < fileRow * static_cast<size_t>(height - 1) + pixelBytes)
        return false;
    if (!Allocate(image, width, height, static_cast<int>(bits)))
        return false;
    const uint8_t* row = data + headerSize;
    for (int y = height - 1; y >= 0; --y, row += fileRow)
        std::memcpy(image->Row(y), row, pixelBytes);
    return true;
}

bool DecodeJpeg(size_t size, const uint8_t* data, CQGImage* image)
{
    image->bitsPerPixel = 24;
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    // Zeroed, so that destroying after an error in the create call itself frees nothing.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = JpegEmitMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    InstallMemorySource(&cinfo, data, size);
    const bool ok = JpegReadInto(&cinfo, size, image);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

bool DecodeTga(size_t size, const uint8_t* data, CQGImage* image)
{
    if (size < 18)
        return false;
    const size_t start = 18 + size_t{data[0]};
    const unsigned imageType = data[2];
    const int width = ReadLe16(data + 12);
    const int height = ReadLe16(data + 14);
    const unsigned depth = data[16];
    const bool topFirst = (data[17] & 0x20) != 0;
    if ((depth != 8 && depth != 24 && depth != 32) || start > size || !SizeAllowed(width, height))
        return false;
    const unsigned p = depth / 8;
    const size_t rowBytes = static_cast<size_t>(width) * p;
    const size_t bytesLeft = size - start;
    // Stored rows go from the top down when the descriptor says so, else from the bottom up.
    auto imageRow = [&](int k) { return image->Row(topFirst ? k : height - 1 - k); };

    if (imageType == 2) {
        if (bytesLeft < rowBytes * static_cast<size_t>(height))
            return false;
        if (!Allocate(image, width, height, static_cast<int>(depth)))
            return false;
        for (int k = 0; k < height; ++k)
            std::memcpy(imageRow(k), data + start + size_t{static_cast<unsigned>(k)} * rowBytes, rowBytes);
        return true;
    }

    // Every packet covers at most 128 pixels and takes at least 1 + p bytes; data too short
    // for that fails without allocating.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (bytesLeft < (pixels + 127) / 128 * (1 + p))
        return false;
    if (!Allocate(image, width, height, static_cast<int>(depth)))
        return false;
    TgaRunState state{data + start, bytesLeft, -1};
    for (int k = 0; k < height; ++k)
        if (!DecodeTgaRunRow(imageRow(k), width, p, state))
            return false;
    // Trailing data, such as a footer, fails the decode.
    return state.bytesLeft == 0;
}

bool DecodePng(size_t size, const uint8_t* data, CQGImage* image)
{
    PngDecoder png;
    // Depth and size are known from the header: refuse before inflating anything.
    if (!png.Open(data, size) || png.bitDepth != 8 || !SizeAllowed(png.width, png.height) || !png.Decode())
        return false;
    int bits = 0;
    uint32_t format = 0;
    switch (png.colourType) {
    case 0:
        bits = 8, format = kPngRowGrey8;
        break;
    case 3:
        bits = 8, format = kPngRowPalette8;
        break;
    case 2:
        bits = 24, format = kPngRowRgb8;
        break;
    case 6:
        bits = 32, format = kPngRowRgba8;
        break;
    default:
        return false;
    }
    if (!Allocate(image, static_cast<int>(png.width), static_cast<int>(png.height), bits))
        return false;
    return png.ConvertRows(image->pixels, format, image->stride);
}

void MergeAlphaImage(CQGImage* image, const CQGImage* alpha)
{
    if (!image || !alpha || image->bitsPerPixel != 24 || alpha->bitsPerPixel != 8 || !image->pixels ||
        !alpha->pixels || image->width != alpha->width || image->height != alpha->height)
        return;
    image->ReleaseTextures();
    uint8_t* const old = image->pixels;
    const int oldStride = image->stride;
    const uint8_t oldOwned = image->ownsPixels;
    // AllocatePixels would free the buffer we are about to read.
    image->pixels = nullptr;
    image->ownsPixels = 0;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    if (!image->pixels) {
        image->pixels = old;
        image->stride = oldStride;
        image->ownsPixels = oldOwned;
        image->bitsPerPixel = 24;
        return;
    }
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* s = old + ptrdiff_t(y) * oldStride;
        const uint8_t* a = alpha->Row(y);
        uint8_t* d = image->Row(y);
        for (int x = 0; x < image->width; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = a[x];
        }
    }
    if (oldOwned)
        imgprim::FreeAligned(old);
}

bool CQGImage::SaveBmp(const char* fileName)
{
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !pixels || width <= 0 || height <= 0)
        return false;
    const uint64_t rowSize = (uint64_t(width) * 3 + 3) & ~uint64_t{3};
    const uint64_t imageSize = rowSize * uint64_t(height);
    if (54 + imageSize > UINT32_MAX)
        return false;
    // A failed or interrupted save leaves any earlier file whole.
    qg::platform::AtomicFileWriter file;
    if (fileName == nullptr || *fileName == '\0' || !file.Open(fileName))
        return false;
    // Padding bytes are written as 0. The file's rows run bottom-up: image row 0 is the last.
    std::vector<uint8_t> rows(static_cast<size_t>(imageSize), 0);
    const int fileStride = static_cast<int>(rowSize);
    if (bitsPerPixel == 24) {
        CopyRowsFlipped(width, pixels, height, rows.data(), stride, fileStride);
    } else {
        CopyRowsBgr(height, stride, -fileStride, pixels, rows.data() + (size_t(height) - 1) * rowSize, width);
    }
    uint8_t header[54] = {'B', 'M'};
    PutLe32(header + 2, static_cast<uint32_t>(54 + imageSize));
    PutLe32(header + 10, 54);
    PutLe32(header + 14, 40);
    PutLe32(header + 18, static_cast<uint32_t>(width));
    PutLe32(header + 22, static_cast<uint32_t>(height));
    PutLe16(header + 26, 1);
    PutLe16(header + 28, 24);
    PutLe32(header + 34, static_cast<uint32_t>(imageSize));
    return file.Write(header, 14) && file.Write(header + 14, 40) && file.Write(rows.data(), rows.size()) &&
           file.Commit();
}

bool CQGImage::SaveTga(const char* fileName)
{
    // 24-bit images are not written (the format written is 32-bit with alpha).
    if ((bitsPerPixel != 8 && bitsPerPixel != 32) || !pixels || width <= 0 || height <= 0 || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    // A failed or interrupted save leaves any earlier file whole.
    qg::platform::AtomicFileWriter file;
    if (fileName == nullptr || *fileName == '\0' || !file.Open(fileName))
        return false;
    uint8_t header[18] = {0, 0, 2};
    PutLe16(header + 12, static_cast<uint32_t>(width));
    PutLe16(header + 14, static_cast<uint32_t>(height));
    header[16] = 32;
    if (!file.Write(header, sizeof header))
        return false;
    std::vector<uint8_t> line(size_t(width) * 4);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = Row(y);
        if (bitsPerPixel == 32) {
            std::memcpy(line.data(), row, line.size());
        } else {
            // An 8-bit mask becomes white with the mask as alpha.
            for (int x = 0; x < width; ++x) {
                line[size_t(x) * 4] = line[size_t(x) * 4 + 1] = line[size_t(x) * 4 + 2] = 0xFF;
                line[size_t(x) * 4 + 3] = row[x];
            }
        }
        if (!file.Write(line.data(), line.size()))
            return false;
    }
    return file.Commit();
}
