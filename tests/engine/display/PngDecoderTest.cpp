/*
 * Runs the PNG decoder on files built in memory and compares its rows with the raw samples they
 * were made from and, in several tests, with libpng. The calls go in a fixed order: Open walks the
 * chunks, Decode inflates the image data into rows that still carry their filter bytes, and
 * ConvertRows unfilters and reorders them into the caller's buffer. The decoder's state goes from
 * 0 to 1 to 2 along that path, and its error says which kind of check failed. Later tests pass
 * hand-made chunks and deflate streams to reach the failure cases. Tests that switch the vector
 * code change a setting shared with other tests and put it back at their end.
 */
#include "engine/display/PngDecoder.h"

#include "engine/display/ImagePrimitives.h"

#include "engine/display/Inflate.h"
#include "tests/engine/display/PngFixture.h"

#include <gtest/gtest.h>

using namespace pngfix;

namespace {

// Opens, decodes and copies the unfiltered rows out unchanged (converter 0).
struct Decoded {
    bool opened = false;
    bool decoded = false;
    // Taken after Open or Decode, whichever ran last. A failed ConvertRows shows only as empty
    // rows.
    uint32_t error = 0;
    Bytes rows;
};

// Stops at the first step that fails, so opened and decoded tell how far the file got.
Decoded DecodeOurs(const Bytes& file)
{
    Decoded d;
    PngDecoder png;
    d.opened = png.Open(file.data(), file.size());
    d.error = png.error;
    if (!d.opened)
        return d;
    d.decoded = png.Decode();
    d.error = png.error;
    if (!d.decoded)
        return d;
    const size_t rb = png.RowBytes();
    // The fill makes a byte that ConvertRows leaves unwritten show up as a mismatch in the
    // caller's comparison.
    d.rows.assign(rb * png.height, 0xCD);
    if (!png.ConvertRows(d.rows.data(), kPngCopy, static_cast<ptrdiff_t>(rb)))
        d.rows.clear();
    return d;
}

// Pixels come from a seeded pattern, so a failing case can be repeated exactly. The result is a
// plain description of the picture; callers may still change its filters, palette or IDAT layout
// before encoding it.
Image MakeImage(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, uint32_t seed = 1, bool smooth = false)
{
    Image im;
    im.width = w;
    im.height = h;
    im.depth = depth;
    im.colourType = colourType;
    const size_t rb = RowBytes(w, depth, colourType);
    im.raw = Pattern(rb * h, seed, smooth);
    // libpng clears the unused bits at the end of a sub-byte row, so the fixture has none set.
    const unsigned usedBits = (w * Channels(colourType) * depth) % 8;
    // Keeps the used high bits of each row's last byte. A 13-pixel row at depth 1 uses 13 % 8 = 5
    // bits there, and the low byte of 0xFF00 >> 5 is 0xF8. With 0 the last byte is full, and the
    // same mask would wipe it, hence the test.
    if (usedBits)
        for (uint32_t y = 0; y < h; ++y)
            im.raw[y * rb + rb - 1] &= static_cast<uint8_t>(0xFF00 >> usedBits);
    im.filters = {0, 1, 2, 3, 4};
    return im;
}

struct Format {
    uint8_t colourType;
    uint8_t depth;
};

// Every depth and colour type the decoder accepts, each with rows cycling through all five
// filters, odd sizes so sub-byte rows end mid-byte, and libpng as the referee.
TEST(PngDecoder, EveryFormatMatchesRawRowsAndLibpng)
{
    const Format formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (const Format& f : formats) {
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << "colour type " << int(f.colourType) << " depth " << int(f.depth));
            Image im = MakeImage(13, 11, f.depth, f.colourType, f.depth * 31u + f.colourType, smooth);
            if (f.colourType == 3) {
                // Indexes must stay inside the palette for libpng.
                if (f.depth == 8)
                    for (auto& v : im.raw)
                        v = static_cast<uint8_t>(v % 200);
                // Three bytes per entry: 600 bytes make the 200 entries that the indexes were just
                // reduced to. At lower depths 3 << depth gives one entry for each possible index,
                // such as 48 bytes for the 16 values of depth 4.
                im.palette.assign(f.depth == 8 ? 600 : (3u << f.depth), 0x40);
            }
            const Bytes file = Encode(im);
            const Decoded ours = DecodeOurs(file);
            ASSERT_TRUE(ours.decoded) << std::hex << ours.error;
            const size_t rb = RowBytes(im.width, im.depth, im.colourType);
            EXPECT_EQ(ours.rows, im.raw);
            // The raw rows alone could hide a mistake shared by encoder fixture and decoder;
            // libpng reads the same file independently.
            EXPECT_EQ(ours.rows, LibpngRows(file));
            EXPECT_EQ(ours.rows.size(), rb * im.height);
        }
    }
}

// Paeth rows of 3- and 4-byte pixels have vector code: both paths give the raw rows back, on
// noise (every predictor choice) and on smooth pictures (many ties).
TEST(PngDecoder, PaethVectorCodeMatchesThePlainPath)
{
    const bool initial = imgprim::VectorCodeInUse();
    // RGB and RGBA at depth 8 have 3- and 4-byte pixels, and grey with alpha at depth 16 has 4 as
    // well. RGB at depth 16 has 6, so it covers Paeth outside the vector sizes.
    const Format formats[] = {{2, 8}, {6, 8}, {4, 16}, {2, 16}};
    for (bool vector : {false, true}) {
        // SetVectorCode returns the setting now in effect. Where vector code cannot be switched
        // on, that pass is left out instead of running the plain path twice.
        if (imgprim::SetVectorCode(vector) != vector)
            continue;
        for (const Format& f : formats)
            for (bool smooth : {false, true}) {
                SCOPED_TRACE(testing::Message() << "vector " << vector << ", colour type " << int(f.colourType)
                                                << " depth " << int(f.depth) << ", smooth " << smooth);
                Image im = MakeImage(37, 9, f.depth, f.colourType, 7u + f.colourType, smooth);
                // Row 0 is Paeth with no row above it, row 1 is Paeth below a Paeth row, and row 3
                // is Paeth below an unfiltered one.
                im.filters = {4, 4, 0, 4};
                const Decoded ours = DecodeOurs(Encode(im));
                ASSERT_TRUE(ours.decoded);
                EXPECT_EQ(ours.rows, im.raw);
            }
    }
    // The setting outlives this test, so the value found at the start goes back for those that
    // follow.
    imgprim::SetVectorCode(initial);
}

TEST(PngDecoder, StoredFixedAndDynamicBlocksDecodeTheSame)
{
    const Image base = MakeImage(40, 30, 8, 6, 7, true);
    struct Case {
        Deflate mode;
        int blockType;
    } cases[] = {{Deflate::Stored, 0}, {Deflate::Fixed, 1}, {Deflate::Dynamic, 2}};
    for (const Case& c : cases) {
        Image im = base;
        im.deflate = c.mode;
        // Confirms that the encoder really produced the wanted block type; otherwise the three
        // cases could test the same path.
        ASSERT_EQ(FirstBlockType(ZlibData(im)), c.blockType);
        const Bytes file = Encode(im);
        const Decoded ours = DecodeOurs(file);
        ASSERT_TRUE(ours.decoded) << int(c.blockType);
        EXPECT_EQ(ours.rows, im.raw);
        EXPECT_EQ(ours.rows, LibpngRows(file));
    }
}

TEST(PngDecoder, SplitAndEmptyIdatChunksDecodeAsOne)
{
    const Image base = MakeImage(33, 20, 8, 2, 3);
    // With pieces of one byte even the two-byte zlib header and the four-byte checksum are spread
    // over several chunks, so the decoder cannot expect either to be contiguous.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{100}}) {
        for (bool empties : {false, true}) {
            Image im = base;
            im.idatPiece = piece;
            im.emptyIdats = empties;
            const Bytes file = Encode(im);
            const Decoded ours = DecodeOurs(file);
            ASSERT_TRUE(ours.decoded) << piece << " " << empties;
            EXPECT_EQ(ours.rows, im.raw);
            EXPECT_EQ(ours.rows, LibpngRows(file));
        }
    }
}

// Paeth ties go to a, then b, then c: at x = 1 pa == pc (a wins over c), at x = 3 pb == pc
// (b wins over c).
TEST(PngDecoder, PaethTiesPreferLeftThenUp)
{
    Image im;
    im.width = 4;
    im.height = 2;
    im.depth = 8;
    im.colourType = 0;
    // The lower row is 30, 77, 60, 99. At x = 1, a = 30, b = 60 and c = 50 give p = 40 and
    // distances 10, 20, 10, so a is taken. At x = 3, a = 60, b = 30 and c = 50 give p = 40 and
    // distances 20, 10, 10, so b is taken.
    im.raw = {50, 60, 50, 30, 30, 77, 60, 99};
    im.filters = {0, 4};
    const Bytes file = Encode(im);
    const Decoded ours = DecodeOurs(file);
    ASSERT_TRUE(ours.decoded);
    EXPECT_EQ(ours.rows, im.raw);
    EXPECT_EQ(LibpngRows(file), im.raw);
}

TEST(PngDecoder, ConvertersProduceMemoryOrder)
{
    // PNG stores 16-bit samples high byte first. The 16-bit outputs are therefore byte-swapped as
    // well as reordered: RGB 1 2, 3 4, 5 6 becomes 6 5, 4 3, 2 1. The 8-bit outputs keep just the
    // high byte of each sample, here 5, 3, 1.
    struct Case {
        uint8_t colourType, depth;
        unsigned converter;
        Bytes pixel;    // one pixel as stored
        Bytes expected; // what the converter writes
    } cases[] = {
        {2, 8, kPngRgb8ToBgr8, {1, 2, 3}, {3, 2, 1}},
        {6, 8, kPngRgba8ToBgra8, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {6, 8, kPngRgba8ToBgr8, {1, 2, 3, 4}, {3, 2, 1}},
        {0, 16, kPngSwap16, {0x12, 0x34}, {0x34, 0x12}},
        {2, 16, kPngRgb16ToBgr16, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
        {6, 16, kPngRgba16ToBgr16, {1, 2, 3, 4, 5, 6, 7, 8}, {6, 5, 4, 3, 2, 1}},
        {6, 16, kPngRgba16ToBgra16, {1, 2, 3, 4, 5, 6, 7, 8}, {6, 5, 4, 3, 2, 1, 8, 7}},
        {4, 16, kPngGreyAlpha16ToGrey16, {1, 2, 3, 4}, {2, 1}},
        {0, 16, kPngFirstOfTwo, {0x12, 0x34}, {0x12}},
        {4, 8, kPngFirstOfTwo, {9, 200}, {9}},
        {2, 16, kPngRgb16ToBgr8, {1, 2, 3, 4, 5, 6}, {5, 3, 1}},
        {6, 16, kPngRgba16ToBgr8, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 3, 1}},
        {6, 16, kPngRgba16ToBgra8, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 3, 1, 7}},
        {4, 16, kPngGreyAlpha16ToGrey8, {1, 2, 3, 4}, {1}},
        // Four 2-bit samples 3, 2, 1, 0 become nibbles 3 2 and 1 0.
        {0, 2, kPng2BitTo4Bit, {0xE4}, {0x32, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converter);
        Image im;
        // The 2-bit case needs four pixels to fill its single stored byte; the others are one
        // pixel wide.
        im.width = c.colourType == 0 && c.depth == 2 ? 4 : 1;
        im.height = 1;
        im.depth = c.depth;
        im.colourType = c.colourType;
        im.raw = c.pixel;
        const Bytes file = Encode(im);
        PngDecoder png;
        ASSERT_TRUE(png.Open(file.data(), file.size()));
        ASSERT_TRUE(png.Decode());
        Bytes out(16, 0xEE);
        ASSERT_TRUE(png.ConvertRows(out.data(), c.converter, 16));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.expected.size()), c.expected);
        // The byte after the expected ones must keep the fill, which catches a converter that
        // writes too much.
        EXPECT_EQ(out[c.expected.size()], 0xEE);
    }
}

// The colour-swapping converters unfilter in the picture itself: rows of every filter (Paeth on
// both code paths), written at a stride with padding, give the raw rows swapped and touch no
// padding byte.
TEST(PngDecoder, SwappedRowsUnfilterInThePicture)
{
    const bool initial = imgprim::VectorCodeInUse();
    for (bool vector : {false, true}) {
        if (imgprim::SetVectorCode(vector) != vector)
            continue;
        for (const uint8_t colourType : {uint8_t{2}, uint8_t{6}})
            for (bool smooth : {false, true}) {
                SCOPED_TRACE(testing::Message() << "vector " << vector << ", colour type " << int(colourType)
                                                << ", smooth " << smooth);
                const size_t channels = colourType == 2 ? 3 : 4;
                Image im = MakeImage(23, 10, 8, colourType, 5u + colourType, smooth);
                PngDecoder png;
                const Bytes file = Encode(im);
                ASSERT_TRUE(png.Open(file.data(), file.size()));
                ASSERT_TRUE(png.Decode());
                // Nine bytes of padding follow each row. Since the rows are unfiltered in place, a
                // wide store at the end of a row would show up there.
                const size_t rowBytes = 23 * channels, stride = rowBytes + 9;
                Bytes out(stride * 10, 0xEE);
                ASSERT_TRUE(png.ConvertRows(out.data(), colourType == 2 ? kPngRgb8ToBgr8 : kPngRgba8ToBgra8,
                                            static_cast<ptrdiff_t>(stride)));
                for (size_t y = 0; y < 10; ++y)
                    for (size_t i = 0; i < stride; ++i) {
                        const size_t channel = i % channels;
                        // Finds the raw byte that belongs at output byte i: channels 0 and 2 trade
                        // places while 1 and alpha stay. In an RGB row, byte 3 is channel 0 of the
                        // second pixel and comes from raw byte 3 - 0 + 2 = 5.
                        const size_t from = i - channel + (channel < 3 ? 2 - channel : channel);
                        const uint8_t expected = i < rowBytes ? im.raw[y * rowBytes + from] : 0xEE;
                        // ASSERT ends the test at the first wrong byte, because one unfiltering
                        // error spreads into the bytes and rows after it.
                        ASSERT_EQ(out[y * stride + i], expected) << "row " << y << ", byte " << i;
                    }
            }
    }
    imgprim::SetVectorCode(initial);
}

TEST(PngDecoder, ConvertRowsWritesAtTheStrideAndRepeats)
{
    Image im = MakeImage(5, 4, 8, 6, 9);
    const Bytes file = Encode(im);
    PngDecoder png;
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    ASSERT_TRUE(png.Decode());
    // The second pass must give the same picture, so ConvertRows may not unfilter the decoder's
    // own rows in a way that spoils them for another call.
    for (int pass = 0; pass < 2; ++pass) {
        Bytes out(4 * 32, 0);
        // A row holds 5 * 4 = 20 bytes and the next one starts at 32, so a converter that packs
        // rows would fail from y = 1 on.
        ASSERT_TRUE(png.ConvertRows(out.data(), kPngRowRgba8, 32));
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 5; ++x) {
                const uint8_t* s = &im.raw[(y * 5 + x) * 4];
                const uint8_t* d = &out[y * 32 + x * 4];
                EXPECT_EQ((Bytes{d[0], d[1], d[2], d[3]}), (Bytes{s[2], s[1], s[0], s[3]}));
            }
    }
    // A converter that needs more bytes than the row holds is refused.
    Bytes big(1000);
    Image grey = MakeImage(5, 4, 8, 0);
    const Bytes greyFile = Encode(grey);
    PngDecoder g;
    ASSERT_TRUE(g.Open(greyFile.data(), greyFile.size()));
    ASSERT_TRUE(g.Decode());
    // The grey rows hold 5 bytes each, while an RGBA converter would read 20.
    EXPECT_FALSE(g.ConvertRows(big.data(), kPngRowRgba8, 32));
    EXPECT_FALSE(g.ConvertRows(big.data(), 15, 32));
}

// --- the chunk walk -------------------------------------------------------------------------

Bytes Assemble(const std::vector<Bytes>& parts)
{
    // The parts follow the signature exactly as given. Nothing is checked or added, so a test can
    // leave chunks out, repeat them or put them in the wrong order.
    Bytes out = Signature();
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A valid IDAT for a 2 x 2 grey picture. Tests that only call Open can pair it with an IHDR of
// another size or format, since the data is not inflated until Decode.
Bytes GreyIdat()
{
    Image im = MakeImage(2, 2, 8, 0);
    return Chunk("IDAT", ZlibData(im));
}

// Two error codes split the failures. A bad signature, or an IHDR that is missing, damaged, of the
// wrong length or out of size range, gives kPngErrorFormat. Once the header itself is accepted,
// unsupported header fields and trouble in later chunks give kPngErrorChunk.
TEST(PngDecoder, ChunkWalkOutcomes)
{
    const Bytes ihdr = Chunk("IHDR", Ihdr(2, 2, 8, 0));
    const Bytes idat = GreyIdat();
    const Bytes iend = Chunk("IEND", {});
    Bytes badCrcText = Chunk("tEXt", {'a', 'b'});
    // The CRC is the last four bytes of a chunk, so changing the final byte spoils the checksum
    // and leaves the data intact.
    badCrcText.back() ^= 1;
    Bytes badIhdrCrc = ihdr;
    badIhdrCrc.back() ^= 1;
    Bytes badIdatCrc = idat;
    badIdatCrc.back() ^= 1;
    Bytes truncatedTail = Chunk("tEXt", Bytes(40, 'x'));
    // The full chunk takes 12 + 40 = 52 bytes. Cut to 20, its length field still promises 40 bytes
    // of data that are not there.
    truncatedTail.resize(20);
    Bytes lowerIhdr = ihdr;
    lowerIhdr[4] = 'i';
    lowerIhdr = Chunk("iHDR", Ihdr(2, 2, 8, 0));

    // The walk goes on past IEND: a whole chunk there with a bad CRC fails the file, while a
    // cut-off one just ends the walk. A palette may have up to 768 bytes, 256 entries of three.
    // The second PLTE has 5 bytes, no multiple of three, and is still accepted because only the
    // first one counts.
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        uint32_t error;
    } cases[] = {
        {"plain", Assemble({ihdr, idat, iend}), true, 0},
        {"iHDR is IHDR", Assemble({lowerIhdr, idat, iend}), true, 0},
        {"ancillary skipped", Assemble({ihdr, Chunk("abcd", {1, 2}), idat, iend}), true, 0},
        {"unknown critical", Assemble({ihdr, Chunk("ABCD", {1, 2}), idat, iend}), false, kPngErrorChunk},
        {"bad CRC after IEND", Assemble({ihdr, idat, iend, badCrcText}), false, kPngErrorChunk},
        {"bad IDAT CRC", Assemble({ihdr, badIdatCrc, iend}), false, kPngErrorChunk},
        {"bad IHDR CRC", Assemble({badIhdrCrc, idat, iend}), false, kPngErrorFormat},
        {"truncated last chunk ends the walk", Assemble({ihdr, idat, iend, truncatedTail}), true, 0},
        {"no IDAT", Assemble({ihdr, iend}), false, kPngErrorChunk},
        {"width 0", Assemble({Chunk("IHDR", Ihdr(0, 2, 8, 0)), idat, iend}), false, kPngErrorFormat},
        {"width 1,600,000", Assemble({Chunk("IHDR", Ihdr(1600000, 2, 8, 0)), idat, iend}), true, 0},
        {"width 1,600,001", Assemble({Chunk("IHDR", Ihdr(1600001, 2, 8, 0)), idat, iend}), false, kPngErrorFormat},
        {"height 1,600,001", Assemble({Chunk("IHDR", Ihdr(2, 1600001, 8, 0)), idat, iend}), false, kPngErrorFormat},
        {"IHDR of 14 bytes", Assemble({Chunk("IHDR", [] { Bytes b = Ihdr(2, 2, 8, 0); b.push_back(0); return b; }()), idat, iend}), false, kPngErrorFormat},
        {"IDAT first", Assemble({idat, ihdr, iend}), false, kPngErrorFormat},
        {"RGB depth 4", Assemble({Chunk("IHDR", Ihdr(2, 2, 4, 2)), idat, iend}), false, kPngErrorChunk},
        {"colour type 5", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 5)), idat, iend}), false, kPngErrorChunk},
        {"interlaced", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 0, 1)), idat, iend}), false, kPngErrorChunk},
        {"compression 1", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 0, 0, 1)), idat, iend}), false, kPngErrorChunk},
        {"filter method 1", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 0, 0, 0, 1)), idat, iend}), false, kPngErrorChunk},
        {"palette without PLTE", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 3)), idat, iend}), false, kPngErrorChunk},
        {"PLTE of 768", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 3)), Chunk("PLTE", Bytes(768)), idat, iend}), true, 0},
        {"PLTE of 769", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 3)), Chunk("PLTE", Bytes(769)), idat, iend}), false, kPngErrorChunk},
        {"PLTE of 0", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 3)), Chunk("PLTE", {}), idat, iend}), false, kPngErrorChunk},
        {"second PLTE skipped", Assemble({Chunk("IHDR", Ihdr(2, 2, 8, 3)), Chunk("PLTE", Bytes(6)), Chunk("PLTE", Bytes(5)), idat, iend}), true, 0},
        {"signature only", Signature(), false, kPngErrorFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngDecoder png;
        EXPECT_EQ(png.Open(c.file.data(), c.file.size()), c.ok);
        EXPECT_EQ(png.error, c.error);
        // A failed Open leaves the decoder closed with state and sourceKind at 0; only the error
        // tells what happened.
        EXPECT_EQ(png.state, c.ok ? 1u : 0u);
        EXPECT_EQ(png.sourceKind, c.ok ? 3u : 0u);
    }
    Bytes badSignature = Assemble({ihdr, idat, iend});
    badSignature[1] = 'Q';
    PngDecoder png;
    EXPECT_FALSE(png.Open(badSignature.data(), badSignature.size()));
    EXPECT_EQ(png.error, kPngErrorFormat);
}

TEST(PngDecoder, PaletteIsRecordedNotApplied)
{
    Image im = MakeImage(3, 2, 8, 3);
    // The palette below has four entries, so the indexes are kept to 0..3.
    for (auto& v : im.raw)
        v %= 4;
    im.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const Bytes file = Encode(im);
    PngDecoder png;
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    EXPECT_EQ(png.paletteEntries, 4u);
    ASSERT_NE(png.palette, nullptr);
    // The palette is kept as flat red, green, blue bytes, so byte 3 is the red of entry 1.
    EXPECT_EQ(png.palette[3], 40);
    ASSERT_TRUE(png.Decode());
    Bytes out(6);
    // The output has one byte per pixel and equals the raw indexes; looking up colours is left to
    // the caller.
    ASSERT_TRUE(png.ConvertRows(out.data(), kPngRowPalette8, 3));
    EXPECT_EQ(out, im.raw);
}

TEST(PngDecoder, LifecycleErrors)
{
    const Bytes file = Encode(MakeImage(4, 4, 8, 0));
    PngDecoder png;
    EXPECT_FALSE(png.Decode());
    EXPECT_EQ(png.error, kPngErrorNotOpen);
    Bytes out(16);
    EXPECT_FALSE(png.ConvertRows(out.data(), kPngRowGrey8, 4));
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    // A second Open is refused without disturbing the file already open, which is why Decode still
    // succeeds further down.
    EXPECT_FALSE(png.Open(file.data(), file.size()));
    EXPECT_EQ(png.error, kPngErrorAlreadyOpen);
    // Open alone is not enough: there are no rows to convert before Decode.
    EXPECT_FALSE(png.ConvertRows(out.data(), kPngRowGrey8, 4));
    ASSERT_TRUE(png.Decode());
    EXPECT_EQ(png.state, 2u);
    // Success clears the error left behind by the refused Open.
    EXPECT_EQ(png.error, 0u);
    // Decode needs state 1. After a first success the state is 2, and the call reports the same
    // error as on a decoder that was never opened.
    EXPECT_FALSE(png.Decode());
    EXPECT_EQ(png.error, kPngErrorNotOpen);
    png.Close();
    EXPECT_EQ(png.state, 0u);
    EXPECT_EQ(png.rows, nullptr);
    // Close resets the decoder completely enough for the same object to open a file again.
    EXPECT_TRUE(png.Open(file.data(), file.size()));
}

// --- the image data ---------------------------------------------------------------------------

Bytes WithZlib(uint32_t w, uint32_t h, const Bytes& zlibStream)
{
    // Chunk lengths and CRCs are correct whatever the stream holds, so Open accepts the file and a
    // fault in the stream is left for Decode to find.
    return Assemble({Chunk("IHDR", Ihdr(w, h, 8, 0)), Chunk("IDAT", zlibStream), Chunk("IEND", {})});
}

struct DecodeResult {
    bool ok;
    uint32_t error;
    uint32_t state;
};

// If Open fails, its own error and state are returned, so a caller can tell from state 0 that
// Decode was never reached.
DecodeResult TryDecode(const Bytes& file)
{
    PngDecoder png;
    if (!png.Open(file.data(), file.size()))
        return {false, png.error, png.state};
    const bool ok = png.Decode();
    return {ok, png.error, png.state};
}

TEST(PngDecoder, ImageDataMustInflateToExactlyTheRows)
{
    // 3 x 2 grey: rows of 1 filter byte + 3 pixel bytes, 8 bytes in all.
    const Bytes exact = {0, 1, 2, 3, 0, 4, 5, 6};
    // Seven and nine bytes in place of eight: both streams are valid zlib, and only the comparison
    // with the picture's size rejects them.
    const Bytes shortRows(exact.begin(), exact.end() - 1);
    Bytes longRows = exact;
    longRows.push_back(7);
    Bytes badAdler = Compress(exact, Deflate::Fixed);
    // A zlib stream ends with its Adler-32, so this changes the checksum and not the pixels.
    badAdler.back() ^= 1;
    Bytes truncated = Compress(exact, Deflate::Fixed);
    // Removes three of the four checksum bytes; the deflate data before them is still whole.
    truncated.resize(truncated.size() - 3);
    Bytes dictFlag = Compress(exact, Deflate::Stored);
    // Bit 5 of the second header byte announces a preset dictionary, which a PNG stream has no way
    // to supply.
    dictFlag[1] |= 0x20;
    Bytes bigWindow = Compress(exact, Deflate::Stored);
    // The low nibble 8 is deflate and the high nibble is the window size field, where 7 (32 KB) is
    // the largest value allowed. The method 7 case below changes the low nibble instead.
    bigWindow[0] = 0x88;
    Bytes method7 = Compress(exact, Deflate::Stored);
    method7[0] = 0x77;
    Bytes badCheck = Compress(exact, Deflate::Stored);
    badCheck[1] ^= 1; // the header check value is not tested

    struct Case {
        const char* name;
        Bytes stream;
        bool ok;
    } cases[] = {
        {"exact", Compress(exact, Deflate::Dynamic), true},
        {"short", Compress(shortRows, Deflate::Dynamic), false},
        {"long", Compress(longRows, Deflate::Dynamic), false},
        {"Adler mismatch", badAdler, false},
        {"truncated", truncated, false},
        {"preset dictionary", dictFlag, false},
        {"window field 8", bigWindow, false},
        {"method 7", method7, false},
        {"header check ignored", badCheck, true},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = TryDecode(WithZlib(3, 2, c.stream));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.ok ? 0u : kPngErrorFormat);
        // A failed Decode leaves the file open in state 1 and does not fall back to closed.
        EXPECT_EQ(r.state, c.ok ? 2u : 1u);
    }
}

// Hand-made deflate streams for the errors zlib never writes.
class BitWriter {
public:
    // Adds the low n bits of value, lowest first, as deflate packs its plain fields. Put(1, 1)
    // followed by Put(1, 2) lays down the bits 1, 1, 0 and makes the first byte 0x03.
    void Put(uint32_t value, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i) {
            // Bit position 0 means the last byte is full or none exists yet, so a new one must be
            // added before back() is used.
            if (bit_ == 0)
                bytes_.push_back(0);
            bytes_.back() |= ((value >> i) & 1) << bit_;
            bit_ = (bit_ + 1) & 7;
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(uint32_t code, unsigned n)
    {
        for (unsigned i = n; i-- > 0;)
            Put((code >> i) & 1, 1);
    }
    // Literals 0..143 have 8-bit codes from 0x30 and 144..255 have 9-bit codes from 0x190. Literal
    // 7 is 0x37.
    void FixedLiteral(unsigned v) { v < 144 ? PutCode(0x30 + v, 8) : PutCode(0x190 + v - 144, 9); }
    void FixedSymbol(unsigned s) // 256..287
    {
        // 256..279 have 7-bit codes from 0 and 280..287 have 8-bit codes from 0xC0, so 256, the
        // end of the block, is seven zero bits and 286 is 0xC6.
        s < 280 ? PutCode(s - 256, 7) : PutCode(0xC0 + s - 280, 8);
    }
    // Puts the zlib header before the bits and the Adler-32 of produced after them. The caller
    // passes the bytes a correct decoder would output; the class does not work them out from the
    // codes.
    Bytes Zlib(const Bytes& produced)
    {
        Bytes out(bytes_.size() + 2);
        out[0] = 0x78;
        out[1] = 0x01;
        std::copy(bytes_.begin(), bytes_.end(), out.begin() + 2);
        PutBe32(out, static_cast<uint32_t>(adler32(1, produced.data(), static_cast<uInt>(produced.size()))));
        return out;
    }

private:
    Bytes bytes_;
    // Next free bit in the last byte, 0..7.
    unsigned bit_ = 0;
};

TEST(PngDecoder, MalformedDeflateBlocksFail)
{
    // Two rows of filter byte 0 and three pixels of 7, matching the 3 x 2 picture used below.
    const Bytes rows = {0, 7, 7, 7, 0, 7, 7, 7};
    // Starts a single final block with fixed Huffman codes and lets body add the symbols. The
    // checksum is that of rows in each case, so the valid case passes and the others differ only
    // in their symbols.
    auto fixed = [&](auto body) {
        BitWriter w;
        w.Put(1, 1);
        w.Put(1, 2);
        body(w);
        return w.Zlib(rows);
    };
    struct Case {
        const char* name;
        Bytes stream;
        bool ok;
    } cases[] = {
        {"literals and a copy", fixed([](BitWriter& w) {
             // Four literals give the first row, 0 7 7 7, and the copy repeats those four bytes as
             // the second.
             w.FixedLiteral(0); w.FixedLiteral(7); w.FixedLiteral(7); w.FixedLiteral(7);
             w.FixedSymbol(258); w.PutCode(3, 5); // length 4, distance 4
             w.FixedSymbol(256);
         }), true},
        {"distance before the start", fixed([](BitWriter& w) {
             // Only one byte has been written, so a distance of 2 points in front of the output.
             w.FixedLiteral(0);
             w.FixedSymbol(260); w.PutCode(1, 5); // length 6, distance 2
             w.FixedSymbol(256);
         }), false},
        {"copy past the end", fixed([](BitWriter& w) {
             // Two of the eight bytes are filled, leaving room for six, and the copy asks for ten.
             w.FixedLiteral(0); w.FixedLiteral(7);
             w.FixedSymbol(264); w.PutCode(0, 5); // length 10, distance 1
             w.FixedSymbol(256);
         }), false},
        {"literal past the end", fixed([](BitWriter& w) {
             // The picture needs eight bytes; the ninth literal has no place to go.
             for (int i = 0; i < 9; ++i) w.FixedLiteral(0);
             w.FixedSymbol(256);
         }), false},
        {"length symbol 286", fixed([](BitWriter& w) {
             // The fixed code has bit patterns for 286 and 287, but deflate gives them no length.
             w.FixedLiteral(0); w.FixedSymbol(286);
         }), false},
        {"distance symbol 30", fixed([](BitWriter& w) {
             // Symbol 257 is a copy of length 3. Five-bit distance codes reach 31, yet only 0..29
             // have a meaning.
             w.FixedLiteral(0); w.FixedSymbol(257); w.PutCode(30, 5);
         }), false},
        {"block type 3", [] { BitWriter w; w.Put(1, 1); w.Put(3, 2); return w.Zlib({}); }(), false},
        {"stored NLEN wrong", [] { BitWriter w; w.Put(1, 1); w.Put(0, 2); w.Put(0, 5);
             // The second field must be the ones' complement of the first: for a length of 8 that
             // is 0xFFF7, not 8. The five zero bits put before them fill the byte after the 3-bit
             // block header, as stored lengths start on a byte boundary.
             w.Put(8, 16); w.Put(8, 16); return w.Zlib({}); }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = TryDecode(WithZlib(3, 2, c.stream));
        EXPECT_EQ(r.ok, c.ok);
    }
}

// Dynamic headers: HLIT 257, HDIST 1, HCLEN 4 + 14; code-length code lengths chosen so each
// of 0..18 that is used has a 5-bit code (values kept simple for hand assembly).
Bytes DynamicHeader(const std::vector<std::pair<unsigned, unsigned>>& lengthSymbols)
{
    BitWriter w;
    w.Put(1, 1);
    w.Put(2, 2);
    w.Put(0, 5);  // HLIT 257
    w.Put(0, 5);  // HDIST 1
    w.Put(15, 4); // HCLEN 19
    // Every code-length symbol gets length 5: 19 codes in a 5-bit code (incomplete, allowed).
    for (int i = 0; i < 19; ++i)
        w.Put(5, 3);
    // Canonical codes: symbol s has code s (all lengths equal).
    for (auto [symbol, extra] : lengthSymbols) {
        // Only symbols 16, 17 and 18 carry extra bits: 16 repeats the previous length 3 + extra
        // times, 17 writes 3 + extra zeros and 18 writes 11 + extra. The widths 2, 3 and 7 below
        // are fixed by deflate, and a wrong one would shift every later symbol.
        w.PutCode(symbol, 5);
        if (symbol == 16)
            w.Put(extra, 2);
        else if (symbol == 17)
            w.Put(extra, 3);
        else if (symbol == 18)
            w.Put(extra, 7);
    }
    return w.Zlib({});
}

// The header announces 257 + 1 = 258 code lengths. Symbol 18 with extra 127 stands for 11 + 127 =
// 138 zeros, so its second run already reaches 276. Symbol 16 as the very first symbol has no
// earlier length to repeat.
TEST(PngDecoder, DynamicHeaderErrors)
{
    struct Case {
        const char* name;
        // Each pair is a code-length symbol and the value of its extra bits; the second number is
        // ignored for symbols below 16.
        std::vector<std::pair<unsigned, unsigned>> symbols;
    } cases[] = {
        {"repeat with no previous length", {{16, 0}}},
        {"zero run past the total", {{18, 127}, {18, 127}, {18, 127}}}, // 3 x 138 > 258
        {"over-subscribed code", {{1, 0}, {1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = TryDecode(WithZlib(3, 2, DynamicHeader(c.symbols)));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, kPngErrorFormat);
    }
}

// Sides within the limit whose rows would not fit in 32 bits are refused before allocating.
TEST(PngDecoder, OversizedImageDataIsRefused)
{
    // At 8 bytes per pixel a row takes 12,800,000 bytes plus its filter byte, and 1,600,000 of
    // them come to about 2 * 10^13, far above 2^32. The small IDAT does not matter, because the
    // size is refused first.
    const Bytes file = Assemble({Chunk("IHDR", Ihdr(1600000, 1600000, 16, 6)), GreyIdat(), Chunk("IEND", {})});
    PngDecoder png;
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    // The size has to be computed in 64 bits; a wrapped 32-bit product could look small enough to
    // allocate.
    EXPECT_GT(png.InflatedSize(), uint64_t{UINT32_MAX});
    EXPECT_FALSE(png.Decode());
    EXPECT_EQ(png.error, kPngErrorFormat);
    EXPECT_EQ(png.rows, nullptr);
    EXPECT_EQ(png.state, 1u);
}

TEST(PngDecoder, UnknownFilterByteStopsConversion)
{
    // The second row starts with filter byte 5, while PNG defines 0..4.
    const Bytes rows = {0, 1, 2, 3, 5, 4, 5, 6};
    const Bytes file = WithZlib(3, 2, Compress(rows, Deflate::Dynamic));
    PngDecoder png;
    ASSERT_TRUE(png.Open(file.data(), file.size()));
    // Decode checks the amount of data and its checksum but not the filter bytes, so the bad one
    // comes to light only in ConvertRows.
    ASSERT_TRUE(png.Decode());
    Bytes out(6);
    EXPECT_FALSE(png.ConvertRows(out.data(), kPngRowGrey8, 3));
}

TEST(PngDecoder, ChecksumsMatchZlib)
{
    const Bytes data = Pattern(100000, 5);
    // Length 0 must return the starting values, 0 for the CRC and 1 for Adler-32. The Adler sums
    // fit in 32 bits for at most 5552 bytes between reductions, so 5553 checks that one takes
    // place in time.
    for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{5553}, data.size()}) {
        EXPECT_EQ(PngCrc32(data.data(), n), crc32(0, data.data(), static_cast<uInt>(n)));
        EXPECT_EQ(ZlibAdler32(data.data(), n), adler32(1, data.data(), static_cast<uInt>(n)));
    }
    // Adler-32 of bytes all 0xFF is where the sums are reduced most often.
    const Bytes ones(20000, 0xFF);
    EXPECT_EQ(ZlibAdler32(ones.data(), ones.size()), adler32(1, ones.data(), static_cast<uInt>(ones.size())));
}

} // namespace
