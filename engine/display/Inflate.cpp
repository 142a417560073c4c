/*
 * Decodes a zlib stream that arrives in segments into a buffer whose full size is known
 * beforehand, and computes the Adler-32 and CRC-32 checksums. InflateZlib runs one Inflater, which
 * reads the header, then block after block, then the checksum. Compressed blocks are decoded
 * through lookup tables from BuildTable, with bits supplied by BitReader and bytes written at
 * dst_. Matches copy from output already written, so the output buffer doubles as the history
 * window. A source that runs out yields zero bits rather than an error, which leaves the later
 * format, size and checksum tests to reject a cut-off stream.
 */
#include "engine/display/Inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace {

// Table entries: bits 0-4 bits consumed, 5-7 kind, 8-11 extra bits (sub-table index bits for
// a link), 16-31 value (literal, length or distance base, sub-table offset).
enum Kind : uint32_t { kLiteral = 0, kLength = 1, kEnd = 2, kLink = 3, kInvalid = 4, kDistance = 5 };

// No field is masked, so an oversized one would spill into its neighbour. Length symbol 265 with a
// 7-bit code gives 7 | 1 << 5 | 1 << 8 | 11 << 16 = 0xB0127.
constexpr uint32_t MakeEntry(uint32_t bits, uint32_t kind, uint32_t extra, uint32_t value)
{
    return bits | kind << 5 | extra << 8 | value << 16;
}
constexpr uint32_t EntryBits(uint32_t e) { return e & 31; }
constexpr uint32_t EntryKind(uint32_t e) { return (e >> 5) & 7; }
constexpr uint32_t EntryExtra(uint32_t e) { return (e >> 8) & 15; }
constexpr uint32_t EntryValue(uint32_t e) { return e >> 16; }

// Codes up to this many bits resolve in one lookup, longer ones need a second through a link
// entry.
constexpr int kLitBits = 10;
constexpr int kDistBits = 8;
constexpr int kLenBits = 7;
constexpr int kMaxCodeBits = 15;
// Main table plus one sub-table (at most 2^(15 - bits) entries) per code longer than the main
// table's index.
constexpr size_t kLitTableSize = (1u << kLitBits) + 288 * (1u << (kMaxCodeBits - kLitBits));
// That makes 1024 + 288 x 32 = 10240 literal entries and 256 + 32 x 128 = 4352 distance entries,
// so a sub-table offset fits the 16-bit value field.
constexpr size_t kDistTableSize = (1u << kDistBits) + 32 * (1u << (kMaxCodeBits - kDistBits));
// Lengths in this alphabet are read as 3 bits, so no code exceeds 7 bits and no sub-tables are
// needed.
constexpr size_t kLenTableSize = 1u << kLenBits;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Extra bits are added to the base: symbol 266 is index 9, base 13 with one extra bit, hence
// length 13 or 14.
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The largest distance is 24577 + 8191 = 32768.
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of the code length code. Symbols past the
// number sent keep length 0.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class Alphabet { LiteralLength, Distance, CodeLength };

// What a decoded symbol means; the code length is filled in by the table builder.
uint32_t SymbolEntry(Alphabet alphabet, unsigned symbol, unsigned bits)
{
    switch (alphabet) {
    case Alphabet::LiteralLength:
        if (symbol < 256)
            return MakeEntry(bits, kLiteral, 0, symbol);
        if (symbol == 256)
            return MakeEntry(bits, kEnd, 0, 0);
        if (symbol <= 285)
            return MakeEntry(bits, kLength, kLengthExtra[symbol - 257], kLengthBase[symbol - 257]);
        // Symbols 286 and 287 can own a code, as they do in the fixed table, but reading one makes
        // the block fail.
        return MakeEntry(bits, kInvalid, 0, 0);
    case Alphabet::Distance:
        if (symbol < 30)
            return MakeEntry(bits, kDistance, kDistExtra[symbol], kDistBase[symbol]);
        // Likewise for distance symbols 30 and 31.
        return MakeEntry(bits, kInvalid, 0, 0);
    case Alphabet::CodeLength:
        return MakeEntry(bits, kLiteral, 0, symbol);
    }
    return MakeEntry(bits, kInvalid, 0, 0);
}

struct ByteReversal {
    uint8_t r[256];
    constexpr ByteReversal() : r{}
    {
        for (unsigned i = 0; i < 256; ++i)
            for (unsigned b = 0; b < 8; ++b)
                if (i & (1u << b))
                    r[i] |= static_cast<uint8_t>(0x80u >> b);
    }
};
constexpr ByteReversal kByteReversal;

// The low `length` (at most 16) bits of code in reverse order.
unsigned ReverseBits(unsigned code, unsigned length)
{
    // Swapping the two bytes and reversing each one reverses all 16 bits, and the shift drops the
    // unused low end. Code 110 of length 3: r[6] = 0x60, r16 = 0x6000, and 0x6000 >> 13 = 3, which
    // is 011.
    const unsigned r16 = unsigned{kByteReversal.r[code & 0xFF]} << 8 | kByteReversal.r[(code >> 8) & 0xFF];
    return r16 >> (16 - length);
}

// Builds a two-level lookup table for the canonical code with the given lengths. Bit patterns
// that no code matches get invalid entries, so an incomplete code fails exactly when such a
// pattern is read. An over-subscribed code gives false.
bool BuildTable(const uint8_t* lengths, unsigned count, Alphabet alphabet, int tableBits, uint32_t* table,
                size_t capacity)
{
    // Lengths index this array unchecked, so callers must pass none above 15.
    unsigned lengthCount[kMaxCodeBits + 1] = {};
    for (unsigned i = 0; i < count; ++i)
        ++lengthCount[lengths[i]];
    // Length 0 means the symbol has no code, and counting those symbols would shift every first
    // code computed below.
    lengthCount[0] = 0;
    // Counts the bit patterns still free at each length. Three codes of length 1 give 2 - 3 = -1
    // and are refused, while a remainder above zero is an incomplete code and passes.
    int left = 1;
    unsigned maxLength = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left <<= 1;
        left -= static_cast<int>(lengthCount[len]);
        if (left < 0)
            return false;
        if (lengthCount[len])
            maxLength = len;
    }
    // First canonical code of each length. With one code of length 1, one of length 2 and two of
    // length 3 these are 0, 10 and 110 in binary.
    unsigned nextCode[kMaxCodeBits + 2] = {};
    unsigned code = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + lengthCount[len - 1]) << 1;
        nextCode[len] = code;
    }

    const uint32_t invalid = MakeEntry(static_cast<uint32_t>(tableBits), kInvalid, 0, 0);
    const size_t mainSize = size_t{1} << tableBits;
    for (size_t i = 0; i < mainSize; ++i)
        table[i] = invalid;
    size_t used = mainSize;
    // All sub-tables share one size, set by the longest code, so a link's extra field tells how
    // many further bits to index with.
    const unsigned subBits = maxLength > static_cast<unsigned>(tableBits) ? maxLength - tableBits : 0;
    const size_t subSize = size_t{1} << subBits;

    // Canonical order: by length, then by symbol (a counting sort).
    uint16_t sorted[288 + 32];
    // offset[len] is where the symbols of length len start in sorted, and it moves on as they are
    // placed.
    unsigned offset[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len)
        offset[len + 1] = offset[len] + lengthCount[len];
    const unsigned coded = offset[kMaxCodeBits + 1];
    for (unsigned symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol])
            sorted[offset[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    for (unsigned i = 0; i < coded; ++i) {
        const unsigned symbol = sorted[i];
        const unsigned len = lengths[symbol];
        // Code bits arrive most significant first while the reader hands out its lowest bit first,
        // so the reversed code can index the table directly.
        const unsigned reversed = ReverseBits(nextCode[len]++, len);
        if (len <= static_cast<unsigned>(tableBits)) {
            const uint32_t entry = SymbolEntry(alphabet, symbol, len);
            // Bits above the code may be anything, so each index ending in the code gets the
            // entry. A 3-bit code in a 7-bit table fills 16 slots, 8 apart.
            for (size_t k = reversed; k < mainSize; k += size_t{1} << len)
                table[k] = entry;
            continue;
        }
        // The first tableBits bits of a long code choose the main slot. No shorter code can hold
        // that slot, since over-subscribed sets were refused above, so it is either invalid or
        // already a link.
        const unsigned prefix = reversed & (mainSize - 1);
        if (EntryKind(table[prefix]) != kLink) {
            if (used + subSize > capacity)
                return false;
            for (size_t k = 0; k < subSize; ++k)
                table[used + k] = invalid;
            table[prefix] = MakeEntry(static_cast<uint32_t>(tableBits), kLink, subBits, static_cast<uint32_t>(used));
            used += subSize;
        }
        uint32_t* sub = table + EntryValue(table[prefix]);
        const uint32_t entry = SymbolEntry(alphabet, symbol, len);
        // The rest of the code indexes the sub-table: 12 bits over a 10-bit main table with 5
        // sub-bits fill 8 of 32 slots. The entry carries the full length of 12, so one Consume
        // drops both parts.
        for (size_t k = reversed >> tableBits; k < subSize; k += size_t{1} << (len - tableBits))
            sub[k] = entry;
    }
    return true;
}

// Tables of the fixed code that block type 1 uses. All 288 and 32 symbols get lengths, the
// unusable ones too, because the canonical codes depend on every length.
struct FixedTables {
    std::array<uint32_t, kLitTableSize> lit;
    std::array<uint32_t, kDistTableSize> dist;
    FixedTables()
    {
        uint8_t lengths[288];
        for (int i = 0; i < 144; ++i)
            lengths[i] = 8;
        for (int i = 144; i < 256; ++i)
            lengths[i] = 9;
        for (int i = 256; i < 280; ++i)
            lengths[i] = 7;
        for (int i = 280; i < 288; ++i)
            lengths[i] = 8;
        BuildTable(lengths, 288, Alphabet::LiteralLength, kLitBits, lit.data(), lit.size());
        uint8_t distLengths[32];
        std::memset(distLengths, 5, sizeof distLengths);
        BuildTable(distLengths, 32, Alphabet::Distance, kDistBits, dist.data(), dist.size());
    }
};

const FixedTables& Fixed()
{
    // Built on the first call and only read afterwards. Initialization of a local static is
    // thread-safe.
    static const FixedTables tables;
    return tables;
}

// Least-significant-bit-first reader over the source's segments. Bits above `count` may hold
// bytes already loaded ahead from the current segment; they are loaded again at the same place.
class BitReader {
public:
    // Segments are read in place, so the source must outlive the reader and a segment's bytes must
    // stay valid until the next one is requested.
    explicit BitReader(InflateSource& source) : source_(&source) {}

    // At least 56 valid bits afterwards (zeros once the source is dry).
    void Refill()
    {
        if (count_ > 56)
            return;
        if constexpr (std::endian::native == std::endian::little) {
            if (end_ - p_ >= 8) {
                uint64_t word;
                std::memcpy(&word, p_, 8);
                bits_ |= word << count_;
                // Advances only by the whole bytes that fit. With 13 bits held, (63 - 13) >> 3 = 6
                // bytes go in and 13 | 56 = 61 bits are valid. The three bits above them belong to
                // the next byte, and a later OR sets them to the same values.
                p_ += (63 - count_) >> 3;
                count_ |= 56;
                return;
            }
        }
        while (count_ <= 56) {
            if (p_ == end_ && !NextSegment()) {
                // Zero bytes from here on; whole bytes, so byte alignment is kept.
                count_ += ((63 - count_) >> 3) << 3;
                return;
            }
            bits_ |= static_cast<uint64_t>(*p_++) << count_;
            count_ += 8;
        }
    }

    // Includes the bits above count_, so callers mask off what they need.
    uint64_t Peek() const { return bits_; }
    // n must not exceed count_, which is unsigned and would wrap. Callers refill often enough to
    // keep to this.
    void Consume(unsigned n)
    {
        bits_ >>= n;
        count_ -= n;
    }
    // n may be 0, which gives 0 and consumes nothing; symbols without extra bits rely on that.
    unsigned Take(unsigned n)
    {
        const unsigned v = static_cast<unsigned>(bits_ & ((uint64_t{1} << n) - 1));
        Consume(n);
        return v;
    }
    // Bits are loaded in whole bytes, so count_ modulo 8 is what remains of the byte in progress.
    void AlignToByte() { Consume(count_ & 7); }

    // Copies n bytes of the (byte-aligned) stream; zeros once the source is dry.
    void CopyBytes(uint8_t* out, size_t n)
    {
        while (n && count_ >= 8) {
            *out++ = static_cast<uint8_t>(bits_);
            Consume(8);
            --n;
        }
        if (!n)
            return;
        // The buffer is drained; anything loaded ahead is read again from p_.
        bits_ = 0;
        // The copy below moves p_ past the bytes loaded ahead. Refill ORs new data in, so leftover
        // bits would corrupt it.
        count_ = 0;
        while (n) {
            if (p_ == end_ && !NextSegment()) {
                std::memset(out, 0, n);
                dry_ = true;
                return;
            }
            const size_t chunk = std::min(n, static_cast<size_t>(end_ - p_));
            std::memcpy(out, p_, chunk);
            out += chunk;
            p_ += chunk;
            n -= chunk;
        }
    }

private:
    // Steps over empty segments, and once the source has reported its end it is not asked again.
    bool NextSegment()
    {
        while (!dry_) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (!source_->NextSegment(data, size)) {
                dry_ = true;
                break;
            }
            if (size) {
                p_ = data;
                end_ = data + size;
                return true;
            }
        }
        // Equal pointers also keep Refill off its 8-byte path.
        p_ = end_ = nullptr;
        return false;
    }

    InflateSource* source_;
    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
    bool dry_ = false;
};

class Inflater {
public:
    Inflater(InflateSource& source, uint8_t* out, size_t outSize)
        : in_(source), out_(out), dst_(out), end_(out + outSize)
    {
    }

    bool Run()
    {
        in_.Refill();
        const unsigned cmf = in_.Take(8);
        const unsigned flg = in_.Take(8);
        // Accepts method 8 with a window of at most 32 KB, and refuses streams that need a preset
        // dictionary.
        if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (flg & 0x20))
            return false;
        for (;;) {
            in_.Refill();
            const unsigned last = in_.Take(1);
            const unsigned type = in_.Take(2);
            // Block type 3 matches no branch and so fails.
            bool ok = false;
            if (type == 0)
                ok = Stored();
            else if (type == 1)
                ok = Codes(Fixed().lit.data(), Fixed().dist.data());
            else if (type == 2)
                ok = Dynamic();
            if (!ok)
                return false;
            if (last)
                break;
        }
        in_.AlignToByte();
        uint8_t trailer[4];
        in_.CopyBytes(trailer, 4);
        // The checksum is stored most significant byte first, unlike the rest of the stream.
        const uint32_t stored = uint32_t{trailer[0]} << 24 | uint32_t{trailer[1]} << 16 | uint32_t{trailer[2]} << 8 | trailer[3];
        const uint32_t adler = ZlibAdler32(out_, static_cast<size_t>(dst_ - out_));
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // (Fuzzing builds skip the comparison: mutated data would never match.)
        if (adler != stored)
            return false;
#else
        (void)adler;
        (void)stored;
#endif
        // Too much output is refused while decoding; this refuses too little.
        return dst_ == end_;
    }

private:
    bool Stored()
    {
        in_.AlignToByte();
        in_.Refill();
        const unsigned len = in_.Take(16);
        const unsigned nlen = in_.Take(16);
        // nlen is the complement of len. On a dry source both read as 0, and the test fails.
        if ((len ^ 0xFFFF) != nlen)
            return false;
        if (len > static_cast<size_t>(end_ - dst_))
            return false;
        in_.CopyBytes(dst_, len);
        dst_ += len;
        return true;
    }

    bool Dynamic()
    {
        // The three counts range over 257 to 288, 1 to 32 and 4 to 19, so total is at most 320,
        // the size of lengths.
        in_.Refill();
        const unsigned nlit = in_.Take(5) + 257;
        const unsigned ndist = in_.Take(5) + 1;
        const unsigned nclen = in_.Take(4) + 4;
        uint8_t clen[19] = {};
        for (unsigned i = 0; i < nclen; ++i) {
            in_.Refill();
            clen[kCodeLengthOrder[i]] = static_cast<uint8_t>(in_.Take(3));
        }
        uint32_t lenTable[kLenTableSize];
        if (!BuildTable(clen, 19, Alphabet::CodeLength, kLenBits, lenTable, kLenTableSize))
            return false;

        uint8_t lengths[288 + 32];
        // Literal and distance lengths form one list, and a repeat may run from the first part
        // into the second.
        const unsigned total = nlit + ndist;
        unsigned n = 0;
        while (n < total) {
            in_.Refill();
            const uint32_t e = lenTable[in_.Peek() & (kLenTableSize - 1)];
            // Every symbol of this alphabet is stored as a literal, so another kind means the bits
            // match no code.
            if (EntryKind(e) != kLiteral)
                return false;
            in_.Consume(EntryBits(e));
            const unsigned symbol = EntryValue(e);
            if (symbol < 16) {
                lengths[n++] = static_cast<uint8_t>(symbol);
                continue;
            }
            unsigned value = 0;
            unsigned repeat = 0;
            if (symbol == 16) {
                // Symbol 16 repeats the previous length, so it cannot come first.
                if (n == 0)
                    return false;
                value = lengths[n - 1];
                repeat = 3 + in_.Take(2);
            } else if (symbol == 17) {
                repeat = 3 + in_.Take(3);
            } else {
                repeat = 11 + in_.Take(7);
            }
            // Keeps the memset inside the array and makes the list end exactly at total.
            if (repeat > total - n)
                return false;
            std::memset(lengths + n, static_cast<int>(value), repeat);
            n += repeat;
        }
        if (!BuildTable(lengths, nlit, Alphabet::LiteralLength, kLitBits, litTable_.data(), litTable_.size()))
            return false;
        if (!BuildTable(lengths + nlit, ndist, Alphabet::Distance, kDistBits, distTable_.data(), distTable_.size()))
            return false;
        return Codes(litTable_.data(), distTable_.data());
    }

    // The entry returned, direct or through a link, counts all bits of the code, so callers
    // consume once.
    static uint32_t Lookup(const uint32_t* table, unsigned tableBits, uint64_t bits)
    {
        uint32_t e = table[bits & ((uint64_t{1} << tableBits) - 1)];
        if (EntryKind(e) == kLink)
            e = table[EntryValue(e) + ((bits >> tableBits) & ((uint64_t{1} << EntryExtra(e)) - 1))];
        return e;
    }

    // The bit reader works on a local copy: stores through dst could otherwise alias its
    // fields and keep them out of registers.
    bool Codes(const uint32_t* lit, const uint32_t* dist)
    {
        BitReader in = in_;
        const bool ok = Codes(in, lit, dist);
        // Copied back so that the next block, or the trailer, continues at the bit where this
        // block ended.
        in_ = in;
        return ok;
    }

    // The parameter hides the member in_, which is out of date while this runs. dst_ is likewise
    // stale until an exit stores dst back.
    bool Codes(BitReader& in_, const uint32_t* lit, const uint32_t* dist)
    {
        uint8_t* dst = dst_;
        uint8_t* const end = end_;
        for (;;) {
            // 56 bits cover the longest symbol: 15 + 5 length bits, 15 + 13 distance bits; or
            // three literals of at most 15 bits each, taken without refilling in between.
            in_.Refill();
            uint32_t e = Lookup(lit, kLitBits, in_.Peek());
            // Three 15-bit literals leave only 11 of 56 bits, too few for another lookup, so the
            // loop then starts over with a refill. After one or two, the next entry is already
            // looked up, but a match can need 48 bits, hence the refill before it is consumed.
            int literals = 0;
            while (EntryKind(e) == kLiteral && literals < 3) {
                if (dst == end) {
                    dst_ = dst;
                    return false;
                }
                in_.Consume(EntryBits(e));
                *dst++ = static_cast<uint8_t>(EntryValue(e));
                if (++literals < 3)
                    e = Lookup(lit, kLitBits, in_.Peek());
            }
            if (literals == 3)
                continue;
            // e was looked up from bits that a refill leaves where they are.
            if (literals)
                in_.Refill();
            const uint32_t kind = EntryKind(e);
            in_.Consume(EntryBits(e));
            if (kind == kEnd) {
                dst_ = dst;
                return true;
            }
            if (kind != kLength)
                break;
            const size_t length = EntryValue(e) + in_.Take(EntryExtra(e));
            const uint32_t d = Lookup(dist, kDistBits, in_.Peek());
            if (EntryKind(d) != kDistance)
                break;
            in_.Consume(EntryBits(d));
            const size_t distance = EntryValue(d) + in_.Take(EntryExtra(d));
            // The match must start inside the output written so far and end within the buffer. The
            // base table keeps distance at 1 or more.
            if (distance > static_cast<size_t>(dst - out_) || length > static_cast<size_t>(end - dst))
                break;
            CopyMatch(dst, distance, length, end);
            dst += length;
        }
        dst_ = dst;
        return false;
    }

    // Copies an earlier run forward; the ranges overlap when distance < length.
    static void CopyMatch(uint8_t* dst, size_t distance, size_t length, const uint8_t* end)
    {
        const uint8_t* src = dst - distance;
        // Whole 8-byte steps may write up to 7 bytes past the match, hence the room demanded:
        // length 11 writes 16 bytes, and later output replaces the surplus. A distance of 8 or
        // more means each load sees only finished bytes.
        if (distance >= 8 && static_cast<size_t>(end - dst) >= length + 8) {
            uint8_t* const stop = dst + length;
            do {
                uint64_t word;
                std::memcpy(&word, src, 8);
                std::memcpy(dst, &word, 8);
                src += 8;
                dst += 8;
            } while (dst < stop);
            return;
        }
        if (distance == 1) {
            std::memset(dst, *src, length);
            return;
        }
        // Must go byte by byte, because an overlapping match reads what it has just written:
        // distance 2 after "ab" with length 5 gives "ababa".
        for (size_t i = 0; i < length; ++i)
            dst[i] = src[i];
    }

    BitReader in_;
    uint8_t* const out_;
    uint8_t* dst_;
    uint8_t* const end_;
    // Refilled by each dynamic block; fixed blocks use the shared tables instead.
    std::array<uint32_t, kLitTableSize> litTable_;
    std::array<uint32_t, kDistTableSize> distTable_;
};

// t[0] advances the CRC by one byte, using the reflected polynomial. t[k][n] is the effect of byte
// n followed by k zero bytes, which lets PngCrc32 combine eight bytes at once.
struct CrcTables {
    uint32_t t[8][256];
    constexpr CrcTables() : t{}
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};

constexpr CrcTables kCrc;

} // namespace

// On false, out may already hold part of the decoded data.
bool InflateZlib(InflateSource& source, uint8_t* out, size_t outSize)
{
    // The object contains both dynamic tables, 14592 entries or about 58 KB, which the heap
    // allocation keeps off the stack.
    auto inflater = std::make_unique<Inflater>(source, out, outSize);
    return inflater->Run();
}

uint32_t ZlibAdler32(const uint8_t* data, size_t size, uint32_t adler)
{
    constexpr uint32_t kMod = 65521;
    // 5552 is the longest run whose sums cannot overflow 32 bits before the reduction.
    constexpr size_t kRun = 5552;
    // The low half is the byte sum and the high half the sum of those sums, so passing an earlier
    // result continues it. Starting from 1, the single byte 97 gives a = b = 98, or 0x00620062.
    uint32_t a = adler & 0xFFFF;
    uint32_t b = adler >> 16;
    while (size) {
        size_t n = std::min(size, kRun);
        size -= n;
        while (n >= 8) {
            for (int i = 0; i < 8; ++i) {
                a += data[i];
                b += a;
            }
            data += 8;
            n -= 8;
        }
        while (n--) {
            a += *data++;
            b += a;
        }
        // After this both sums are below 65521, so they fit the 16-bit halves of the result and
        // the next run starts within its bound.
        a %= kMod;
        b %= kMod;
    }
    return b << 16 | a;
}

uint32_t PngCrc32(const uint8_t* data, size_t size)
{
    uint32_t c = 0xFFFFFFFFu;
    while (size >= 8) {
        // Assembled from single bytes, so the result doesn't depend on the machine's byte order.
        const uint32_t lo = c ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24);
        // The first byte has seven more after it in the group and so uses t[7]; the last uses
        // t[0].
        c = kCrc.t[7][lo & 0xFF] ^ kCrc.t[6][(lo >> 8) & 0xFF] ^ kCrc.t[5][(lo >> 16) & 0xFF] ^ kCrc.t[4][lo >> 24] ^
            kCrc.t[3][data[4]] ^ kCrc.t[2][data[5]] ^ kCrc.t[1][data[6]] ^ kCrc.t[0][data[7]];
        data += 8;
        size -= 8;
    }
    while (size--)
        c = kCrc.t[0][(c ^ *data++) & 0xFF] ^ (c >> 8);
    // The final inversion cancels the initial all-ones value for empty input, which gives 0.
    return c ^ 0xFFFFFFFFu;
}
