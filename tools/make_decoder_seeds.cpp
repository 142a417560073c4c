// Writes the seed files of the image decoder fuzz targets: make_decoder_seeds <fuzz/corpus>.
// Every seed is a small valid (or nearly valid) file made here, so the fuzzers start inside
// each format: PNG with stored, fixed and dynamic blocks; BMP; raw and run-length TGA; JPEG.
#include "engine/display/CQGImage.h"
#include "engine/display/Inflate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Creates the folders above the file first, so a new format folder needs no preparation. Opening
// the stream empties an existing file, so a second run replaces the seeds.
void Save(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Appends v high byte first, the order PNG uses for lengths and CRCs and zlib for its Adler-32: 24
// becomes 00 00 00 18.
void PutBe32(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

// Packs bits the way deflate reads them: each byte fills from its lowest bit upward. Plain numbers
// go through Put and Huffman codes through PutCode, because deflate sends the two in opposite bit
// orders.
class BitWriter {
public:
    // Sends the low bit of v first. Put(1, 1) then Put(1, 2) sets bits 0 and 1 and leaves bit 2
    // clear, giving the byte 0x03.
    void Put(uint32_t v, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i) {
            if (bit_ == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>(((v >> i) & 1) << bit_);
            bit_ = (bit_ + 1) & 7;
        }
    }
    // Sends the high bit of the code first, since a decoder walks a Huffman code from its top bit.
    void PutCode(uint32_t code, unsigned n)
    {
        for (unsigned i = n; i-- > 0;)
            Put((code >> i) & 1, 1);
    }
    // The fixed code gives 0..143 eight bits from 0x30 and 144..255 nine bits from 0x190. So 65
    // goes out as 0x71, and 200 as 0x190 + 56 = 0x1C8.
    void Literal(unsigned v) { v < 144 ? PutCode(0x30 + v, 8) : PutCode(0x190 + v - 144, 9); }
    // Symbol 256 is the first of the seven-bit codes, hence code 0.
    void EndOfBlock() { PutCode(0, 7); }
    // Length 3..10 (symbols 257..264, no extra bits) at distance 1..4 (codes 0..3).
    void Match(unsigned length, unsigned distance)
    {
        // Symbol 257 has code 1 and means length 3, so length - 2 is the code: 3 gives 1 and 10
        // gives 8. Other lengths would need extra bits or another symbol range.
        PutCode(length - 2, 7);
        PutCode(distance - 1, 5);
    }
    Bytes bytes;

private:
    // Next free bit in the last byte, 0..7. At 0 that byte is full, or there is none yet, and Put
    // must open a new one.
    unsigned bit_ = 0;
};

enum class Blocks { Stored, Fixed, Dynamic };

// A zlib stream of the given block kind; Fixed and Dynamic use the fixed code lengths, with
// runs of a repeated byte sent as matches at distance 1.
Bytes Zlib(const Bytes& data, Blocks kind)
{
    BitWriter w;
    w.Put(0x78, 8);
    // The two header bytes read as one big-endian number must divide by 31: 0x7801 = 30721 = 31 *
    // 991.
    w.Put(0x01, 8);
    if (kind == Blocks::Stored) {
        w.Put(1, 1);
        w.Put(0, 2);
        // Pads the three header bits to a whole byte, because the length of a stored block starts
        // on a byte boundary.
        w.Put(0, 5);
        w.Put(static_cast<uint32_t>(data.size()), 16);
        // The length is repeated with its bits inverted as a check: 24 is sent as 0x0018, then
        // 0xFFE7. Sixteen bits limit this single block to 65535 bytes.
        w.Put(static_cast<uint32_t>(~data.size()) & 0xFFFF, 16);
        for (uint8_t b : data)
            w.Put(b, 8);
    } else {
        w.Put(1, 1);
        w.Put(kind == Blocks::Fixed ? 1 : 2, 2);
        if (kind == Blocks::Dynamic) {
            // All 288 literal/length and 32 distance codes, so the canonical codes are the fixed
            // ones (286, 287, 30 and 31 exist in the code but are never sent).
            w.Put(31, 5);
            // Both counts are sent less their minimum: 31 + 257 = 288 literal/length codes above,
            // 31 + 1 = 32 distance codes here.
            w.Put(31, 5);
            w.Put(6, 4);  // 10 code-length code lengths: 16 17 18 0 8 7 9 6 10 5
            // Only lengths 8, 7, 9 and 5 get a code, of two bits each. Four two-bit codes fill the
            // code space exactly, so the table is complete.
            const unsigned clen[10] = {0, 0, 0, 0, 2, 2, 2, 0, 0, 2};
            for (unsigned v : clen)
                w.Put(v, 3);
            // Code-length codes: 5 -> 00, 7 -> 01, 8 -> 10, 9 -> 11.
            auto length = [&](unsigned l) { w.PutCode(l == 5 ? 0 : l == 7 ? 1 : l == 8 ? 2 : 3, 2); };
            // The canonical rule numbers the shortest codes first: 24 codes of seven bits from 0,
            // then eight bits from 24 * 2 = 0x30, then, after 152 of those, nine bits from 200 * 2
            // = 0x190. Literal, EndOfBlock and Match rely on exactly these values.
            for (unsigned s = 0; s < 288; ++s)
                length(s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
            for (unsigned s = 0; s < 32; ++s)
                length(5);
        }
        for (size_t i = 0; i < data.size();) {
            size_t run = 0;
            // Counts how many coming bytes equal the one just sent. The first byte has no
            // predecessor, and 10 is the longest length Match can code. Eleven equal bytes become
            // one literal and a match of 10.
            while (i > 0 && i + run < data.size() && run < 10 && data[i + run] == data[i - 1])
                ++run;
            // Deflate has no match shorter than 3, so a run of one or two goes out as literals.
            if (run >= 3) {
                w.Match(static_cast<unsigned>(run), 1);
                i += run;
            } else {
                w.Literal(data[i++]);
            }
        }
        w.EndOfBlock();
    }
    Bytes out = w.bytes;
    // The checksum covers the uncompressed data. It starts on a new byte, so unused bits of the
    // last block byte stay zero.
    PutBe32(out, ZlibAdler32(data.data(), data.size()));
    return out;
}

// The length counts only the data, while the CRC covers type and data, so those two are joined in
// body first. An empty chunk still takes 12 bytes. type must have at least four characters.
Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes out;
    PutBe32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, PngCrc32(body.data(), body.size()));
    return out;
}

// One row of the table in main; depth counts bits per sample, not per pixel.
struct PngSeed {
    const char* name;
    uint32_t width, height;
    uint8_t depth, colourType;
    Blocks blocks;
    size_t idatPiece; // 0: one IDAT
};

Bytes Png(const PngSeed& s)
{
    // Samples per pixel by PNG colour type: 2 is RGB, 4 grey with alpha, 6 RGBA; grey (0) and
    // palette (3) have one.
    const unsigned channels = s.colourType == 2 ? 3 : s.colourType == 4 ? 2 : s.colourType == 6 ? 4 : 1;
    // Rows are padded to whole bytes: 13 pixels of 1 bit take 2 bytes, 9 pixels of 4 bits take 5.
    const size_t rowBytes = (size_t{s.width} * channels * s.depth + 7) / 8;
    // The bytes are made up as already filtered data and no filter is applied to them, so the
    // decoded picture is not this pattern. Any byte values are valid after a filter byte.
    Bytes rows;
    for (uint32_t y = 0; y < s.height; ++y) {
        rows.push_back(static_cast<uint8_t>(y % 5)); // every filter in turn
        // The constant first half gives Zlib runs to match. A row of 28 bytes starts with 14 equal
        // ones, sent as one literal and matches of 10 and 3.
        for (size_t j = 0; j < rowBytes; ++j)
            rows.push_back(static_cast<uint8_t>(j < rowBytes / 2 ? 0x40 : (j * 37 + y * 11)));
    }
    Bytes ihdr;
    PutBe32(ihdr, s.width);
    PutBe32(ihdr, s.height);
    ihdr.insert(ihdr.end(), {s.depth, s.colourType, 0, 0, 0});
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto add = [&](const Bytes& b) { file.insert(file.end(), b.begin(), b.end()); };
    add(Chunk("IHDR", ihdr));
    if (s.colourType == 3) {
        Bytes palette;
        // Sixteen entries cover every 4-bit index, and the largest value, 47 * 5 = 235, fits a
        // byte.
        for (int i = 0; i < 16 * 3; ++i)
            palette.push_back(static_cast<uint8_t>(i * 5));
        add(Chunk("PLTE", palette));
    }
    add(Chunk("tEXt", {'k', 0, 'v'}));
    const Bytes z = Zlib(rows, s.blocks);
    // The stream holds at least its header and checksum, so the step of the loop below is never
    // zero.
    const size_t piece = s.idatPiece ? s.idatPiece : z.size();
    for (size_t at = 0; at < z.size(); at += piece) {
        add(Chunk("IDAT", Bytes(z.begin() + static_cast<ptrdiff_t>(at),
                                z.begin() + static_cast<ptrdiff_t>(std::min(z.size(), at + piece)))));
        // An empty IDAT is legal and does not end the stream, so a reader has to carry on with the
        // next one.
        if (s.idatPiece)
            add(Chunk("IDAT", {}));
    }
    add(Chunk("IEND", {}));
    return file;
}

// Compresses a generated picture in memory. components is 3 for RGB or 1 for grey. The standard
// libjpeg error handler ends the program, so no call here returns an error to test.
Bytes Jpeg(int w, int h, int components, bool progressive)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on the input colour space and overwrite quality and scan settings, so
    // this call stays after the former and before the latter.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 60, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w * components));
    while (c.next_scanline < c.image_height) {
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<uint8_t>(x * 13 + c.next_scanline * 29);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The buffer belongs to the caller and its final size is known only after
    // jpeg_finish_compress. It is copied here, then released with free, since
    // jpeg_destroy_compress leaves it alone.
    Bytes file(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return file;
}

// Gets the bytes from the engine's own writer by way of a scratch file, since that writer takes a
// path. An empty result means saving failed.
Bytes SavedBy(CQGImage& image, bool tga, const fs::path& scratch)
{
    const std::string path = scratch.string();
    if (!(tga ? image.SaveTga(path.c_str()) : image.SaveBmp(path.c_str())))
        return {};
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(scratch);
    return bytes;
}

// x counts bytes, not pixels, so one loop serves 8, 24 and 32 bits. The pixels must be allocated
// first.
void FillPattern(CQGImage& image)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width * image.BytesPerPixel(); ++x)
            image.Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 31);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz/corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];

    // The order matters: pngs[2] is used again below for the image folder.
    const PngSeed pngs[] = {
        {"grey8_stored.png", 5, 4, 8, 0, Blocks::Stored, 0},
        {"rgb8_fixed.png", 6, 5, 8, 2, Blocks::Fixed, 0},
        {"rgba8_dynamic.png", 7, 6, 8, 6, Blocks::Dynamic, 0},
        {"rgba8_split.png", 4, 4, 8, 6, Blocks::Fixed, 9},
        {"palette4_fixed.png", 9, 3, 4, 3, Blocks::Fixed, 0},
        {"grey1_stored.png", 13, 3, 1, 0, Blocks::Stored, 0},
        {"greyalpha16_dynamic.png", 3, 3, 16, 4, Blocks::Dynamic, 0},
        {"rgb16_fixed.png", 2, 2, 16, 2, Blocks::Fixed, 0},
    };
    for (const PngSeed& s : pngs)
        Save(root / "png" / s.name, Png(s));

    const fs::path scratch = fs::temp_directory_path() / "qg_decoder_seed.tmp";
    for (int bits : {24, 32}) {
        CQGImage image;
        image.width = 3;
        image.height = 2;
        image.bitsPerPixel = bits;
        image.AllocatePixels();
        FillPattern(image);
        Save(root / "bmp" / ("bmp" + std::to_string(bits) + "_3x2.bmp"), SavedBy(image, false, scratch));
        if (bits == 32)
            Save(root / "tga" / "raw32_3x2.tga", SavedBy(image, true, scratch));
    }
    {
        CQGImage mask;
        mask.width = 4;
        mask.height = 2;
        mask.bitsPerPixel = 8;
        mask.AllocatePixels();
        FillPattern(mask);
        Save(root / "tga" / "mask_as_raw32.tga", SavedBy(mask, true, scratch));
    }
    // Run-length, 10 x 2 x 24 bits, top row first: raw 8, a run of 5 across the row end, raw 7.
    Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 2, 0, 24, 0x20, 7};
    // The 7 closing the array above is a packet header: a clear high bit means raw pixels, and 7 +
    // 1 = 8 of them follow.
    for (uint8_t i = 0; i < 8; ++i)
        rle.insert(rle.end(), {i, i, i});
    // 0x84 has the high bit set, so one colour repeats 4 + 1 = 5 times, from pixel 8 to 12, past
    // the row end at 10. The closing 6 announces 7 raw pixels, and 8 + 5 + 7 = 20 fills 10 x 2.
    rle.insert(rle.end(), {0x84, 0xA0, 0xB0, 0xC0, 6});
    for (uint8_t i = 0; i < 7; ++i)
        rle.insert(rle.end(), {uint8_t(50 + i), uint8_t(60 + i), uint8_t(70 + i)});
    Save(root / "tga" / "rle24_run_across_rows.tga", rle);
    // Type 11 is run-length grey: a 4 x 1 picture covered by one packet, 0x83, of 3 + 1 pixels.
    Save(root / "tga" / "rle8_one_run.tga", {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 0, 8, 0, 0x83, 9});

    Save(root / "jpeg" / "baseline_16x8.jpg", Jpeg(16, 8, 3, false));
    // Neither 9 nor 7 is a multiple of 8, so the edge blocks reach beyond the picture.
    Save(root / "jpeg" / "progressive_9x7.jpg", Jpeg(9, 7, 3, true));
    Save(root / "jpeg" / "grey_8x8.jpg", Jpeg(8, 8, 1, false));

    // The unknown-extension target gets one of each.
    Save(root / "image" / "rgba8_dynamic.png", Png(pngs[2]));
    Save(root / "image" / "rle24.tga", rle);
    Save(root / "image" / "baseline.jpg", Jpeg(8, 8, 3, false));
    {
        CQGImage image;
        image.width = 2;
        image.height = 2;
        image.bitsPerPixel = 24;
        image.AllocatePixels();
        FillPattern(image);
        Save(root / "image" / "bmp24_2x2.bmp", SavedBy(image, false, scratch));
    }
    // Image effects: a flags byte, then floats.
    auto effects = [&](const char* name, uint8_t flags, std::vector<float> floats) {
        Bytes b = {flags};
        const auto* p = reinterpret_cast<const uint8_t*>(floats.data());
        // The floats are copied in this machine's byte order. An empty list leaves just the flags
        // byte.
        b.insert(b.end(), p, p + floats.size() * sizeof(float));
        Save(root / "image_effects" / name, b);
    };
    effects("square", 0x1F, {20, 10, 20, 20, 10, 20, 10, 10});
    effects("half_pixel_triangle", 0x0E, {2.5f, -3, 40, 7.25f, -6, 12});
    effects("quad_rotated", 0x4F, {0, 0, 8000, 8000, 0.7f, 0.7f, 5, -0.7f, 0.7f, 6});
    effects("mask_scaled", 0x8F, {0, 0, 6000, 4000, 2, 0, 1, 0, 1.5f, 0});
    effects("bevel_glow", 0xD5, {});
    return 0;
}
