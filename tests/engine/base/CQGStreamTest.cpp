/*
 * Tests the byte layout, checksum trailer, cipher mode and file replacement of CQGStream. The same
 * two-way Serialize calls are run against a memory buffer, a plain file or an enciphered one, and
 * the results are compared with fixed bytes or with the fields that went in. Record supplies one
 * object that uses the different field kinds together, and the file fixture gives its tests a
 * fresh folder plus Save and Load helpers. A saved file counts as written only once Close returns
 * 0, and the checksum verdict has to be read before Close. Tests that need known filler bytes seed
 * the process-wide random generator first, since padding draws from it.
 */
#include "engine/base/CQGStream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/CQGVector2.h"
#include "platform/Random.h"
#include "platform/Twofish.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs the callback against a memory stream and copies out what it wrote. The copy is needed
// because the stream, and the buffer with it, goes out of scope on return.
Bytes Written(const std::function<void(CQGStream&)>& serialize)
{
    CQGStream s;
    s.OpenWriteMemory();
    serialize(s);
    return Bytes(s.GetBuffer(), s.GetBuffer() + s.GetBufferLength());
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes of a C string without its terminating zero. The cut-string test depends on that zero being
// absent.
Bytes Text(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

// A saved record with one field of every kind, closed by the trailer.
struct Record : CQGSerializable {
    int32_t small = 0;
    int32_t big = 0;
    uint32_t bits = 0;
    QGPoint point;
    CQGString name;
    std::set<int32_t> ids;
    CQGVector2 position;
    uint8_t flag = 0;

    // Handles both directions, so the order of calls here is the layout. Sample() takes 61 bytes:
    // 14 for the numbers and the point, 13 for the string with its zero, 18 for the set (a 2-byte
    // count and four values), 8 for the position, 1 for the flag, 3 of padding and 4 of trailer.
    // Size checks further down rest on this total.
    void Serialize(CQGStream& s) override
    {
        s.SerializeInt16(small);
        s.SerializeInt32(big);
        s.SerializeInt32(bits);
        s.SerializePoint16(point);
        s.SerializeString(name);
        s.SerializeIntSet(ids);
        position.Serialize(s);
        // WriteByte and ReadByte are one-way, so the direction is chosen by hand. A stream that
        // was never opened is in neither state, and the flag must then stay as it was.
        if (s.IsWriting())
            s.WriteByte(flag);
        else if (s.IsReading())
            flag = s.ReadByte();
        s.SerializePadding(3);
        // Has to come last: the trailer covers the bytes before it, the padding included, and a
        // field placed after it would go unchecked.
        s.SerializeChecksum();
    }

    // Values picked near the edges of their encodings: negative numbers that need sign extension,
    // an unsigned value with its top bit set, a character above 0x7F, a negative zero and a flag
    // of 255. The small field and both point coordinates fit in 16 bits, otherwise they would not
    // survive a round trip.
    static Record Sample()
    {
        Record r;
        r.small = -12345;
        r.big = -2000000000;
        r.bits = 0xDEADBEEF;
        r.point = {-7, 32000};
        r.name = "Mossy \xE9 path";
        r.ids = {42, -1, 7, 100000};
        r.position = {1.5f, -0.0f};
        r.flag = 0xFF;
        return r;
    }

    // Floats are compared by bit pattern because -0.0f == 0.0f is true, which would hide a lost
    // sign in Sample's position.y.
    bool SameAs(const Record& o) const
    {
        return small == o.small && big == o.big && bits == o.bits && point == o.point && name == o.name &&
               ids == o.ids && std::bit_cast<uint32_t>(position.x) == std::bit_cast<uint32_t>(o.position.x) &&
               std::bit_cast<uint32_t>(position.y) == std::bit_cast<uint32_t>(o.position.y) && flag == o.flag;
    }
};

class CQGStreamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::path(::testing::TempDir()) / "streamXXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so the real folder name
        // is known only after the call and dir is set from the changed string.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Names of what lies directly in the folder, without going into subfolders. Tests compare the
    // whole list, so a working file left behind by a save shows up as an extra entry. Sorting is
    // needed because directory iteration has no defined order.
    std::vector<fs::path> Entries() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    // True only if both the open and the close succeed. The result of Close matters because failed
    // writes and a failed replacement of the target are reported there. The record is not const
    // since Serialize also serves reading.
    bool Save(const fs::path& path, Record& r, bool cipher)
    {
        CQGStream s;
        if (cipher)
            s.SetCipher(QGBuiltInFileCipherKey());
        if (!s.OpenWrite(path.c_str()))
            return false;
        r.Serialize(s);
        return s.Close() == 0;
    }

    // Reads a record back; false when the open fails or the trailer does not match.
    bool Load(const fs::path& path, Record& r, bool cipher)
    {
        CQGStream s;
        if (cipher)
            s.SetCipher(QGBuiltInFileCipherKey());
        if (!s.OpenRead(path.c_str()))
            return false;
        r.Serialize(s);
        // Taken before Close, which resets the checksum flag to false.
        bool valid = s.IsChecksumValid();
        s.Close();
        return valid;
    }

    fs::path dir;
};

// Numbers go out with the highest byte first: 258 is 0x00000102, so it becomes 00 00 01 02. The
// 16-bit form keeps only the low half, so 0x12345 becomes 23 45. An empty stream has a zero
// trailer because the register starts at 0xFFFFFFFF and is inverted when written.
TEST(CQGStreamTest, WireBytes)
{
    struct Case {
        const char* name;
        std::function<void(CQGStream&)> write;
        Bytes bytes;
    };
    const Case cases[] = {
        {"int32 258", [](CQGStream& s) { int32_t v = 258; s.SerializeInt32(v); }, {0x00, 0x00, 0x01, 0x02}},
        {"int32 -2", [](CQGStream& s) { int32_t v = -2; s.SerializeInt32(v); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint32", [](CQGStream& s) { uint32_t v = 0x80000001u; s.SerializeInt32(v); }, {0x80, 0x00, 0x00, 0x01}},
        {"int16 -2", [](CQGStream& s) { int32_t v = -2; s.SerializeInt16(v); }, {0xFF, 0xFE}},
        {"int16 65535", [](CQGStream& s) { int32_t v = 65535; s.SerializeInt16(v); }, {0xFF, 0xFF}},
        {"int16 keeps the low half", [](CQGStream& s) { int32_t v = 0x12345; s.SerializeInt16(v); }, {0x23, 0x45}},
        {"point", [](CQGStream& s) { QGPoint p{-2, 300}; s.SerializePoint16(p); }, {0xFF, 0xFE, 0x01, 0x2C}},
        {"string", [](CQGStream& s) { CQGString t("ab"); s.SerializeString(t); }, {'a', 'b', 0}},
        {"empty string", [](CQGStream& s) { CQGString t; s.SerializeString(t); }, {0}},
        {"set of three, sorted",
         [](CQGStream& s) {
             // Inserted out of order on purpose. The bytes must hold the 16-bit count 3 and then
             // -1, 5 and 30 in ascending order.
             std::set<int32_t> v;
             v.insert(30);
             v.insert(-1);
             v.insert(5);
             s.SerializeIntSet(v);
         },
         {0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x1E}},
        {"empty set", [](CQGStream& s) { std::set<int32_t> v; s.SerializeIntSet(v); }, {0x00, 0x00}},
        {"vector", [](CQGStream& s) { CQGVector2 v(1.0f, -2.5f); v.Serialize(s); },
         {0x3F, 0x80, 0x00, 0x00, 0xC0, 0x20, 0x00, 0x00}},
        {"trailer of 123456789",
         [](CQGStream& s) {
             // Looping over a std::string leaves out the terminating zero. Looping over the
             // literal itself would feed a tenth byte into the checksum.
             for (char c : std::string("123456789"))
                 s.WriteByte(static_cast<uint8_t>(c));
             s.SerializeChecksum();
         },
         {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0xCB, 0xF4, 0x39, 0x26}},
        {"trailer of nothing", [](CQGStream& s) { s.SerializeChecksum(); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST(CQGStreamTest, ReadBackAndSignExtension)
{
    struct Case {
        Bytes bytes;
        int32_t int16;
        QGPoint point;
    };
    const Case cases[] = {
        {{0xFF, 0xFE, 0x00, 0x01}, -2, {-2, 1}},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, {-1, -1}},
        {{0x7F, 0xFF, 0x80, 0x00}, 32767, {32767, -32768}},
        {{0x01, 0x02, 0x00, 0x00}, 258, {258, 0}},
    };
    // The stream is reopened before each read to go back to the first byte. The same four bytes
    // are thus read as one 16-bit number, two coordinates and one 32-bit number: FF FE 00 01 gives
    // -2, then {-2, 1}, then 0xFFFE0001.
    for (const Case& c : cases) {
        CQGStream s;
        s.OpenReadMemory(c.bytes.data(), c.bytes.size());
        // Starts from a value that no case expects, so a read that leaves its target alone is
        // noticed.
        int32_t v = 99;
        s.SerializeInt16(v);
        EXPECT_EQ(v, c.int16);
        s.OpenReadMemory(c.bytes.data(), c.bytes.size());
        QGPoint p{9, 9};
        s.SerializePoint16(p);
        EXPECT_EQ(p, c.point);
        s.OpenReadMemory(c.bytes.data(), c.bytes.size());
        uint32_t u = 0;
        s.SerializeInt32(u);
        // Each byte is widened to uint32_t before the shift. Left as a byte it would promote to
        // int, and 0xFF << 24 does not fit there.
        EXPECT_EQ(u, uint32_t{c.bytes[0]} << 24 | uint32_t{c.bytes[1]} << 16 | uint32_t{c.bytes[2]} << 8 | c.bytes[3]);
    }

    // The written 16-bit form of 65535 reads back as -1.
    Bytes wire = Written([](CQGStream& s) { int32_t v = 65535; s.SerializeInt16(v); });
    CQGStream s;
    s.OpenReadMemory(wire.data(), wire.size());
    int32_t back = 0;
    s.SerializeInt16(back);
    EXPECT_EQ(back, -1);
}

TEST(CQGStreamTest, MemoryRoundTripOfEveryFieldKind)
{
    Record out = Record::Sample();
    CQGStream w;
    w.OpenWriteMemory();
    out.Serialize(w);
    Bytes bytes(w.GetBuffer(), w.GetBuffer() + w.GetBufferLength());

    Record in;
    // Filled beforehand to show that reading replaces the set. If it merged instead, 5 and 6 would
    // remain and SameAs would fail.
    in.ids = {5, 6};
    CQGStream r;
    r.OpenReadMemory(bytes.data(), bytes.size());
    in.Serialize(r);
    EXPECT_TRUE(in.SameAs(out));
    EXPECT_TRUE(r.IsChecksumValid());
    EXPECT_FALSE(r.ReadPastEnd());
}

TEST(CQGStreamTest, VectorKeepsFloatBitPatterns)
{
    // Both zeros, a NaN with a payload, infinity, the smallest denormal and 1.0. The complement
    // used for y adds further NaNs and negative values, for example ~0x00000000 is a NaN. The
    // checks compare integers because a NaN never equals itself.
    const uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x7FC12345u, 0x7F800000u, 0x00000001u, 0x3F800000u};
    for (uint32_t bx : patterns) {
        CQGVector2 v(std::bit_cast<float>(bx), std::bit_cast<float>(~bx));
        Bytes bytes = Written([&](CQGStream& s) { v.Serialize(s); });
        CQGVector2 back;
        CQGStream r;
        r.OpenReadMemory(bytes.data(), bytes.size());
        back.Serialize(r);
        EXPECT_EQ(std::bit_cast<uint32_t>(back.x), bx);
        EXPECT_EQ(std::bit_cast<uint32_t>(back.y), ~bx);
    }
}

// GetCrc returns the raw register, while the trailer holds its complement, hence the ~ before
// comparing with 0xCBF43926.
TEST(CQGStreamTest, RunningCrcIsTheRegisterWithoutInversion)
{
    CQGStream s;
    EXPECT_EQ(s.GetCrc(), 0xFFFFFFFFu);
    s.OpenWriteMemory();
    for (char c : std::string("123456789"))
        s.WriteByte(static_cast<uint8_t>(c));
    EXPECT_EQ(~s.GetCrc(), 0xCBF43926u);

    // Reading the same bytes runs the register the same way; reads past the end leave it.
    Bytes digits = Text("123456789");
    // Opening again has to put the register back to its start value. Otherwise the nine digits
    // would be added to the earlier run and the same result could not come out.
    s.OpenReadMemory(digits.data(), digits.size());
    // Twelve reads of nine bytes: the last three fall past the end and must not feed their zeros
    // into the register.
    for (int i = 0; i < 12; ++i)
        s.ReadByte();
    EXPECT_EQ(~s.GetCrc(), 0xCBF43926u);
    EXPECT_TRUE(s.ReadPastEnd());
}

TEST(CQGStreamTest, ReadingPastTheEndGivesZeros)
{
    Bytes bytes = {0x12, 'h', 'i'};
    CQGStream s;
    s.OpenReadMemory(bytes.data(), bytes.size());
    int32_t v = -1;
    s.SerializeInt32(v);
    // Three bytes are there for a four-byte number, so 12 68 69 is completed with a zero to
    // 0x12686900. From here on the data is used up: the string ends at once and the set gets a
    // count of zero, and both drop their old contents.
    EXPECT_EQ(v, 0x12686900);
    CQGString t("old");
    s.SerializeString(t);
    EXPECT_EQ(t, "");
    std::set<int32_t> set = {1, 2};
    s.SerializeIntSet(set);
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(s.IsChecksumValid());
}

TEST(CQGStreamTest, IntSetCountsReadAsSigned)
{
    struct Case {
        Bytes bytes;
        std::set<int32_t> expected;
    };
    // FF FE is a count of -2. 7F FF is 32767, so after the 9 the other 32766 elements read as zero
    // and collapse into one, giving {0, 9}. Repeated values in the data also collapse, so a count
    // of 2 can give a single element.
    const Case cases[] = {
        // A negative count reads no elements.
        {{0xFF, 0xFE, 0, 0, 0, 1}, {}},
        // A count beyond the data reads zeros for the missing elements.
        {{0x7F, 0xFF, 0, 0, 0, 9}, {0, 9}},
        {{0x00, 0x02, 0, 0, 0, 9, 0, 0, 0, 9}, {9}},
    };
    for (const Case& c : cases) {
        CQGStream s;
        s.OpenReadMemory(c.bytes.data(), c.bytes.size());
        // The old element must vanish in every case, even when the count is negative and no
        // element is read.
        std::set<int32_t> set = {77};
        s.SerializeIntSet(set);
        EXPECT_EQ(set, c.expected);
    }
}

TEST(CQGStreamTest, PaddingComesFromTheProcessGenerator)
{
    qg::platform::SeedRandom(12345);
    Bytes pad = Written([](CQGStream& s) { s.SerializePadding(2000); });
    ASSERT_EQ(pad.size(), 2000u);
    // Seeding again replays the same sequence, which shows that each padding byte uses exactly one
    // draw. The remainder by 255 keeps the bytes in 0..254, so 255 never occurs as padding.
    qg::platform::SeedRandom(12345);
    for (uint8_t b : pad)
        ASSERT_EQ(b, qg::platform::Random() % 255);

    Bytes bytes = {1, 2, 3, 0, 0, 0, 9};
    CQGStream s;
    s.OpenReadMemory(bytes.data(), bytes.size());
    // When reading, padding is skipped whatever it contains. Bytes 1, 2 and 3 are passed over and
    // the number starts at the fourth byte.
    s.SerializePadding(3);
    int32_t v = 0;
    s.SerializeInt32(v);
    EXPECT_EQ(v, 9);
}

TEST(CQGStreamTest, UnopenedStreamDoesNothing)
{
    CQGStream s;
    Record r = Record::Sample();
    Record before = r;
    // With no direction set, every field call must leave its field alone, and the checksum
    // register must keep its start value.
    r.Serialize(s);
    EXPECT_TRUE(r.SameAs(before));
    EXPECT_EQ(s.GetBufferLength(), 0u);
    EXPECT_EQ(s.GetCrc(), 0xFFFFFFFFu);
    EXPECT_EQ(s.Close(), 0);
}

TEST(CQGStreamTest, ChecksumFlagMayBeSetByTheReaderButNotPastTheEnd)
{
    Bytes bytes = {1, 2};
    CQGStream s;
    s.OpenReadMemory(bytes.data(), bytes.size());
    s.ReadByte();
    s.SetChecksumValid(true);
    EXPECT_TRUE(s.IsChecksumValid());
    // The second read takes the last byte and is still in range. The third goes past the end, and
    // that overrules the flag set by hand. Close then clears both states.
    s.ReadByte();
    s.ReadByte();
    EXPECT_FALSE(s.IsChecksumValid());
    s.Close();
    EXPECT_FALSE(s.IsChecksumValid());
    EXPECT_FALSE(s.ReadPastEnd());
}

TEST_F(CQGStreamFileTest, PlainFileHoldsTheWireBytes)
{
    Record out = Record::Sample();
    ASSERT_TRUE(Save(dir / "plain.dat", out, false));
    qg::platform::SeedRandom(1);
    Record again = Record::Sample();
    qg::platform::SeedRandom(1);
    Bytes wire = Written([&](CQGStream& s) { again.Serialize(s); });
    Bytes file = ReadFile(dir / "plain.dat");
    // Both are 61 bytes. Their padding comes from different points of the random sequence, so only
    // the first 54 bytes can be compared.
    ASSERT_EQ(file.size(), wire.size());
    // Everything but the three filler bytes and the trailer that covers them.
    EXPECT_TRUE(std::equal(wire.begin(), wire.end() - 7, file.begin()));

    Record in;
    EXPECT_TRUE(Load(dir / "plain.dat", in, false));
    EXPECT_TRUE(in.SameAs(out));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"plain.dat"});
}

TEST_F(CQGStreamFileTest, BackslashPathsOpenTheFile)
{
    fs::create_directory(dir / "sub");
    const std::string enginePath = dir.string() + "\\sub\\rec.dat";
    Record out = Record::Sample();
    ASSERT_TRUE(Save(enginePath, out, true));
    // Checked with a real nested path: had the backslashes been kept as ordinary characters, the
    // file would not be inside sub.
    EXPECT_TRUE(fs::exists(dir / "sub" / "rec.dat"));
    Record in;
    EXPECT_TRUE(Load(enginePath, in, true));
    EXPECT_TRUE(in.SameAs(out));
}

TEST_F(CQGStreamFileTest, EncipheredFileIsCbcOfTheBytesFilledToSixteen)
{
    // Sizes of the serialised data and of the file they give.
    const std::pair<int, size_t> sizes[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {20, 32}, {32, 32}};
    // Filler is added only to complete a block. Sixteen bytes stay sixteen, with no extra block,
    // and no data gives an empty file. The file therefore does not record how long the data was,
    // and a reader has to know where to stop.
    for (auto [n, fileSize] : sizes) {
        Bytes data(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            data[static_cast<size_t>(i)] = static_cast<uint8_t>(0xFF - i);
        const fs::path path = dir / ("c" + std::to_string(n));
        {
            CQGStream s;
            s.SetCipher(QGBuiltInFileCipherKey());
            ASSERT_TRUE(s.OpenWrite(path.c_str()));
            for (uint8_t b : data)
                s.WriteByte(b);
            ASSERT_EQ(s.Close(), 0);
        }
        Bytes file = ReadFile(path);
        ASSERT_EQ(file.size(), fileSize) << n;

        // Deciphered independently of the stream: the data, then filler 0..254.
        const QGFileCipherKey key = QGBuiltInFileCipherKey();
        qg::platform::Twofish128 cipher;
        cipher.SetKey(key.key);
        Bytes plain(file.size());
        uint8_t chain[16];
        std::memcpy(chain, key.iv, 16);
        // Cipher block chaining undone by hand: each deciphered block is XORed with the enciphered
        // block before it, and the first with the initial vector. The output goes to a separate
        // buffer so that the enciphered block is still intact when it is copied into chain for the
        // next round.
        for (size_t off = 0; off < file.size(); off += 16) {
            cipher.DecryptBlock(file.data() + off, plain.data() + off);
            for (int i = 0; i < 16; ++i)
                plain[off + i] ^= chain[i];
            std::memcpy(chain, file.data() + off, 16);
        }
        EXPECT_TRUE(std::equal(data.begin(), data.end(), plain.begin())) << n;
        for (size_t i = data.size(); i < plain.size(); ++i)
            EXPECT_LT(plain[i], 255) << n;
        // An empty file would trivially equal its empty data, so the check that the bytes were
        // changed needs at least one byte.
        if (n > 0) {
            EXPECT_NE(Bytes(file.begin(), file.begin() + n), data) << n;
        }

        // And through the stream.
        CQGStream r;
        r.SetCipher(QGBuiltInFileCipherKey());
        ASSERT_TRUE(r.OpenRead(path.c_str())) << n;
        for (uint8_t b : data)
            EXPECT_EQ(r.ReadByte(), b) << n;
        // Reading exactly the bytes written must not count as running past the end, including when
        // nothing was written.
        EXPECT_FALSE(r.ReadPastEnd()) << n;
    }
}

// Profiles already written must stay readable: the built-in key, the initial vector and the
// layout may never change.
TEST_F(CQGStreamFileTest, EncipheredBytesOfAKnownFile)
{
    // Nine digits and a four-byte trailer leave three filler bytes in the block. Without a fixed
    // seed they would differ, and since they are enciphered together with the data, so would the
    // whole expected block.
    qg::platform::SeedRandom(1);
    {
        CQGStream s;
        s.SetCipher(QGBuiltInFileCipherKey());
        ASSERT_TRUE(s.OpenWrite((dir / "k.usr").c_str()));
        for (char c : std::string("123456789"))
            s.WriteByte(static_cast<uint8_t>(c));
        s.SerializeChecksum();
        ASSERT_EQ(s.Close(), 0);
    }
    const Bytes expected = {0x9F, 0xAC, 0xD0, 0x34, 0x36, 0xB1, 0x34, 0x4C,
                            0x83, 0x1A, 0x83, 0x3C, 0x1B, 0x5C, 0xF9, 0x0D};
    EXPECT_EQ(ReadFile(dir / "k.usr"), expected);
}

TEST_F(CQGStreamFileTest, RecordRoundTripsInBothModes)
{
    for (bool cipher : {false, true}) {
        const fs::path path = dir / (cipher ? "c.usr" : "p.usr");
        Record out = Record::Sample();
        ASSERT_TRUE(Save(path, out, cipher));
        Record in;
        EXPECT_TRUE(Load(path, in, cipher)) << cipher;
        EXPECT_TRUE(in.SameAs(out)) << cipher;
        // The other mode does not read it as valid.
        Record wrong;
        // The two directions fail differently. The plain file has 61 bytes, which is not a whole
        // number of blocks, so opening it with a cipher fails. The enciphered file has 64 and
        // opens as plain, but its trailer does not match.
        EXPECT_FALSE(Load(path, wrong, !cipher)) << cipher;
    }
}

TEST_F(CQGStreamFileTest, OtherKeyDoesNotReadTheFile)
{
    Record out = Record::Sample();
    ASSERT_TRUE(Save(dir / "p.usr", out, true));
    QGFileCipherKey other = QGBuiltInFileCipherKey();
    other.key[5] ^= 1;
    CQGStream s;
    s.SetCipher(other);
    // Opening succeeds because only the length is checked at that point. A wrong key is noticed
    // only through the trailer, after the whole record has been read.
    ASSERT_TRUE(s.OpenRead((dir / "p.usr").c_str()));
    Record in;
    in.Serialize(s);
    EXPECT_FALSE(s.IsChecksumValid());
}

TEST_F(CQGStreamFileTest, TrailerDetectsEveryFlippedByte)
{
    for (bool cipher : {false, true}) {
        const fs::path path = dir / "r.dat";
        Record out = Record::Sample();
        ASSERT_TRUE(Save(path, out, cipher));
        const Bytes good = ReadFile(path);
        // In the enciphered file the filler after the trailer is never checked.
        const size_t covered = cipher ? good.size() - 16 : good.size();
        // The enciphered record is 64 bytes, so indexes 0 to 47 are tried and the whole last
        // block, which holds the filler, is left out. The plain one is tried over all 61 bytes,
        // padding and trailer included.
        for (size_t i = 0; i < covered; ++i) {
            // Lowest and highest bit of the byte. Each attempt starts from the good copy, so
            // exactly one bit is wrong at a time.
            for (uint8_t mask : {0x01, 0x80}) {
                Bytes bad = good;
                bad[i] ^= mask;
                WriteFile(path, bad);
                Record in;
                EXPECT_FALSE(Load(path, in, cipher)) << "cipher " << cipher << " byte " << i;
            }
        }
    }
}

TEST_F(CQGStreamFileTest, EmptyAndTruncatedFilesAreNotValid)
{
    for (bool cipher : {false, true}) {
        const fs::path path = dir / "t.dat";
        Record out = Record::Sample();
        ASSERT_TRUE(Save(path, out, cipher));
        const Bytes good = ReadFile(path);
        // Stops short of the full length, which would be valid. At 60 plain bytes only the last
        // trailer byte is missing; it would read as zero, and reading past the end makes the
        // record invalid even if that happened to match.
        for (size_t n = 0; n < good.size(); ++n) {
            WriteFile(path, Bytes(good.begin(), good.begin() + static_cast<long>(n)));
            CQGStream s;
            if (cipher)
                s.SetCipher(QGBuiltInFileCipherKey());
            bool opened = s.OpenRead(path.c_str());
            // An enciphered file must be whole blocks; an empty one opens.
            EXPECT_EQ(opened, !cipher || n % 16 == 0) << n;
            Record in;
            // Also run when the open failed: the stream then reads nothing and the checksum must
            // still not count as valid.
            in.Serialize(s);
            EXPECT_FALSE(s.IsChecksumValid()) << "cipher " << cipher << " length " << n;
        }
    }
}

TEST_F(CQGStreamFileTest, StringCutByTheEndOfAPlainFile)
{
    WriteFile(dir / "s.txt", Text("abc"));
    CQGStream s;
    ASSERT_TRUE(s.OpenRead((dir / "s.txt").c_str()));
    CQGString t("x");
    // There is no terminator in the file. The zero returned past the end closes the string, so the
    // characters read so far are kept.
    s.SerializeString(t);
    EXPECT_EQ(t, "abc");
    EXPECT_TRUE(s.ReadPastEnd());
}

TEST_F(CQGStreamFileTest, OpenFailures)
{
    CQGStream s;
    EXPECT_FALSE(s.OpenRead((dir / "missing").c_str()));
    s.SetCipher(QGBuiltInFileCipherKey());
    EXPECT_FALSE(s.OpenRead((dir / "missing").c_str()));
    EXPECT_FALSE(s.OpenRead(dir.c_str()));
    EXPECT_FALSE(s.OpenRead(""));

    // No folder: nothing is created, and the stream writes to memory instead.
    EXPECT_FALSE(s.OpenWrite((dir / "no" / "file").c_str()));
    EXPECT_TRUE(s.IsWriting());
    // The failed open leaves a usable stream: the byte is counted in the buffer, and Close returns
    // 0 because there is no file to complete. A caller therefore has to look at the result of
    // OpenWrite, as Save does, since Close alone does not tell.
    s.WriteByte(7);
    EXPECT_EQ(s.GetBufferLength(), 1u);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(CQGStreamFileTest, SavingReplacesTheOldFileWhole)
{
    const fs::path path = dir / "save.usr";
    WriteFile(path, Text("old contents"));
    Record out = Record::Sample();
    ASSERT_TRUE(Save(path, out, false));
    Record in;
    EXPECT_TRUE(Load(path, in, false));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"save.usr"});
}

// Writes a record and ends the process before the stream is closed.
void WriteAndDie(const fs::path& path, bool cipher)
{
    auto* s = new CQGStream;
    if (cipher)
        s->SetCipher(QGBuiltInFileCipherKey());
    s->OpenWrite(path.c_str());
    Record r = Record::Sample();
    r.Serialize(*s);
    std::fflush(nullptr);
    _exit(3);
}

// Writes more than the file size limit allows; exits 0 when Close reports the failure.
void WriteOnAFullDisk(const fs::path& path, bool cipher)
{
    // By default this signal ends the process when a write goes over the limit. Ignored, the write
    // fails with an error instead, which the stream can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    CQGStream s;
    if (cipher)
        s.SetCipher(QGBuiltInFileCipherKey());
    if (!s.OpenWrite(path.c_str()))
        _exit(1);
    // Far more than the 64 bytes allowed. SerializePadding returns nothing, so the failure has to
    // be remembered until Close.
    s.SerializePadding(100000);
    _exit(s.Close() != 0 ? 0 : 2);
}

// The process dies after writing and before the rename: the old file is untouched.
TEST_F(CQGStreamFileTest, SaveKilledBeforeRenameKeepsTheOldFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool cipher : {false, true}) {
        const fs::path path = dir / "profile.usr";
        WriteFile(path, Text("old contents"));
        EXPECT_EXIT(WriteAndDie(path, cipher), ::testing::ExitedWithCode(3), "");
        EXPECT_EQ(ReadFile(path), Text("old contents")) << cipher;
        for (const fs::path& p : Entries()) {
            if (p != "profile.usr")
                fs::remove(dir / p);
        }
    }
}

// The disk fills up while writing: Close says so and the old file is untouched.
TEST_F(CQGStreamFileTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool cipher : {false, true}) {
        const fs::path path = dir / "profile.usr";
        WriteFile(path, Text("old contents"));
        EXPECT_EXIT(WriteOnAFullDisk(path, cipher), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(ReadFile(path), Text("old contents")) << cipher;
        EXPECT_EQ(Entries(), std::vector<fs::path>{"profile.usr"}) << cipher;
    }
}

TEST_F(CQGStreamFileTest, FailedRenameIsReported)
{
    // A folder with something in it cannot be replaced by a file.
    fs::create_directories(dir / "busy" / "inside");
    CQGStream s;
    // Succeeds although the target is a folder, because the target is not touched until Close.
    // Only the final rename fails, and the closing check on the entries shows that no working file
    // stays behind after that.
    ASSERT_TRUE(s.OpenWrite((dir / "busy").c_str()));
    s.WriteByte(1);
    EXPECT_NE(s.Close(), 0);
    EXPECT_TRUE(fs::is_directory(dir / "busy" / "inside"));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"busy"});
}

} // namespace
