/*
 * Moves typed values to and from bytes in one fixed layout, the mode set at opening deciding
 * whether a Serialize call writes or reads. Each value passes through WriteByte or ReadByte, which
 * also carry the running CRC. Reading takes the whole file into memory and deciphers it there;
 * plain file output goes straight to the writer, while enciphered or in-memory output collects in
 * a buffer. SetCipher must precede the open, and Close enciphers and commits, so its result tells
 * whether the file was saved.
 */
#include "engine/base/CQGStream.h"

#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/File.h"
#include "platform/Random.h"
#include "platform/Twofish.h"

namespace {

constexpr size_t kBufferGrowth = 8192;
constexpr int kBlock = qg::platform::Twofish128::kBlockSize;
// The cipher driver counts in bits in an int.
constexpr size_t kMaxCipherBytes = INT_MAX / 8 / kBlock * kBlock;

// The reflected CRC-32 table (polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        // Eight steps, one for each bit of the index. For n = 128 seven shifts bring the single
        // bit down to 1, and the eighth step turns it into 0xEDB88320.
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t CrcTake(uint32_t crc, uint8_t byte)
{
    return (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF];
}

} // namespace

CQGStream::CQGStream() = default;

// Applies no inversion at either end, so pieces can be chained. For the usual CRC-32, start from
// 0xFFFFFFFF and invert the final result.
uint32_t CQGStream::UpdateCrc(uint32_t crc, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        crc = CrcTake(crc, bytes[i]);
    return crc;
}

CQGStream::~CQGStream()
{
    // A failed commit goes unnoticed here; call Close beforehand to learn the outcome.
    Close();
}

void CQGStream::SetCipher(const QGFileCipherKey& key)
{
    m_cipher = true;
    m_key = key;
}

// Close leaves the cipher set, so one key serves several files in turn until this is called.
void CQGStream::ClearCipher()
{
    m_cipher = false;
    m_key = QGFileCipherKey{};
}

bool CQGStream::OpenWrite(const char* path)
{
    Close();
    // Set before the checks, so after a failed open later bytes gather in memory, and Close
    // discards them and returns 0. The result of this call has to be tested.
    m_mode = kModeWrite;
    m_crc = 0xFFFFFFFFu;
    if (path == nullptr || *path == '\0')
        return false;
    auto writer = std::make_unique<qg::platform::AtomicFileWriter>();
    if (!writer->Open(path))
        return false;
    m_writer = std::move(writer);
    return true;
}

// Without a writer the bytes stay plain in the buffer even when a cipher is set, and Close
// discards them, so take them out first.
void CQGStream::OpenWriteMemory()
{
    Close();
    m_mode = kModeWrite;
    m_crc = 0xFFFFFFFFu;
}

bool CQGStream::OpenRead(const char* path)
{
    Close();
    m_mode = kModeRead;
    m_crc = 0xFFFFFFFFu;
    if (path == nullptr || *path == '\0')
        return false;
    qg::platform::InputFile file;
    if (!file.Open(path))
        return false;
    // An enciphered file is whole blocks that the cipher driver can count in bits.
    if (m_cipher && (file.Size() > kMaxCipherBytes || file.Size() % kBlock != 0))
        return false;
    m_readData.resize(static_cast<size_t>(file.Size()));
    if (file.Read(m_readData.data(), m_readData.size()) != m_readData.size() || (m_cipher && !Decipher())) {
        // Swapping with an empty vector releases the memory. The stream stays in read mode, where
        // each read yields 0 and marks the end as passed.
        std::vector<uint8_t>().swap(m_readData);
        return false;
    }
    m_readPosition = 0;
    return true;
}

// The bytes are copied, so the caller may free its own at once, and they are taken as plain. With
// size 0 the pointer is not touched and may be null.
void CQGStream::OpenReadMemory(const void* data, size_t size)
{
    Close();
    m_mode = kModeRead;
    m_crc = 0xFFFFFFFFu;
    if (size > 0)
        m_readData.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

int CQGStream::Close()
{
    int result = 0;
    if (m_writer) {
        // Has to run before the buffers are emptied, because enciphering works on m_writeBuffer.
        result = CommitFile() ? 0 : EOF;
        m_writer.reset();
    }
    std::vector<uint8_t>().swap(m_writeBuffer);
    std::vector<uint8_t>().swap(m_readData);
    m_readPosition = 0;
    // The checksum result and the past-end mark are lost here, so query them before closing.
    m_checksumValid = false;
    m_readPastEnd = false;
    return result;
}

// The writer puts the new file in place only once all of it reached the disk, so a crash at
// any point leaves either the old file or the new one, never a part of either.
bool CQGStream::CommitFile()
{
    if (m_cipher && !Encipher()) {
        m_writer->Abandon();
        return false;
    }
    return m_writer->Commit();
}

void CQGStream::WriteByte(uint8_t byte)
{
    if (m_mode != kModeWrite)
        return;
    // Taken from the plain byte, so the checksum is the same with and without a cipher.
    m_crc = CrcTake(m_crc, byte);
    if (m_writer && !m_cipher) {
        m_writer->Write(&byte, 1);
        return;
    }
    // Grows by a fixed step: the first byte reserves at least 8192, and a full buffer of that size
    // asks for 16384.
    if (m_writeBuffer.size() == m_writeBuffer.capacity())
        m_writeBuffer.reserve(m_writeBuffer.capacity() + kBufferGrowth);
    m_writeBuffer.push_back(byte);
}

uint8_t CQGStream::ReadByte()
{
    if (m_mode != kModeRead)
        return 0;
    // Past the end neither the position nor the CRC moves.
    if (m_readPosition >= m_readData.size()) {
        m_readPastEnd = true;
        return 0;
    }
    uint8_t byte = m_readData[m_readPosition++];
    m_crc = CrcTake(m_crc, byte);
    return byte;
}

// The high byte goes first and just the low 16 bits are kept: -2 is stored as FF FE and comes back
// as -2, but 40000 (9C 40) comes back as -25536.
void CQGStream::SerializeInt16(int32_t& value)
{
    if (m_mode == kModeWrite) {
        WriteByte(static_cast<uint8_t>(value >> 8));
        WriteByte(static_cast<uint8_t>(value));
    } else if (m_mode == kModeRead) {
        // Two statements fix the order of the reads; within one expression the compiler could call
        // ReadByte in either order.
        uint16_t hi = ReadByte();
        uint16_t lo = ReadByte();
        value = static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
    }
}

void CQGStream::SerializeInt32(uint32_t& value)
{
    if (m_mode == kModeWrite) {
        for (int shift = 24; shift >= 0; shift -= 8)
            WriteByte(static_cast<uint8_t>(value >> shift));
    } else if (m_mode == kModeRead) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | ReadByte();
        value = v;
    }
}

void CQGStream::SerializeInt32(int32_t& value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    SerializeInt32(bits);
    value = static_cast<int32_t>(bits);
}

void CQGStream::SerializePoint16(QGPoint& point)
{
    SerializeInt16(point.x);
    SerializeInt16(point.y);
}

// The 0 byte is the sole mark of length, so the text must not contain one.
void CQGStream::SerializeString(CQGString& text)
{
    if (m_mode == kModeWrite) {
        const char* chars = text.c_str();
        for (int i = 0; i < text.GetLength(); ++i)
            WriteByte(static_cast<uint8_t>(chars[i]));
        WriteByte(0);
    } else if (m_mode == kModeRead) {
        text.Clear();
        std::string chars;
        // Also ends on truncated data, because ReadByte gives 0 past the end.
        for (uint8_t c = ReadByte(); c != 0; c = ReadByte())
            chars.push_back(static_cast<char>(c));
        if (chars.size() > static_cast<size_t>(INT_MAX))
            chars.resize(INT_MAX);
        text.AppendBytes(chars.data(), static_cast<int>(chars.size()));
    }
}

void CQGStream::SerializeIntSet(std::set<int32_t>& values)
{
    if (m_mode == kModeWrite) {
        int32_t count = static_cast<int32_t>(values.size());
        // The count takes 16 bits although the elements take 32, so a set may hold at most 32767
        // values. A negative count reads back as an empty set.
        SerializeInt16(count);
        for (int32_t v : values)
            SerializeInt32(v);
    } else if (m_mode == kModeRead) {
        int32_t count = 0;
        SerializeInt16(count);
        values.clear();
        for (int32_t i = 0; i < count; ++i) {
            // An element read wholly past the end is 0, as every later one: a count of thousands
            // in a short file costs no more than the file.
            const bool past = m_readPastEnd;
            int32_t v = 0;
            SerializeInt32(v);
            values.insert(v);
            if (past)
                break;
        }
    }
}

// The reader must pass the same n as the writer. The filler, values 0 to 254, enters the CRC on
// both sides.
void CQGStream::SerializePadding(int n)
{
    if (m_mode == kModeWrite) {
        for (int i = 0; i < n; ++i)
            WriteByte(static_cast<uint8_t>(qg::platform::Random() % 255));
    } else if (m_mode == kModeRead) {
        for (int i = 0; i < n; ++i)
            ReadByte();
    }
}

void CQGStream::SerializeChecksum()
{
    if (m_mode == kModeWrite) {
        // Copied first, since writing the four bytes changes m_crc itself; the reading side takes
        // its expected value before the stored one for the same reason.
        uint32_t sum = ~m_crc;
        SerializeInt32(sum);
    } else if (m_mode == kModeRead) {
        uint32_t expected = ~m_crc;
        uint32_t stored = 0;
        SerializeInt32(stored);
        m_checksumValid = stored == expected;
    }
}

bool CQGStream::InitCipher(qg::platform::TwofishKeySchedule& key, qg::platform::TwofishCipherState& state)
{
    using namespace qg::platform;
    if (TwofishMakeKey(key, kTwofishDirEncrypt, 128, nullptr) != kTwofishOk ||
        TwofishCipherInit(state, kTwofishModeCbc, nullptr) != kTwofishOk)
        return false;
    // Key bytes 01 02 03 04 become the word 0x04030201. TwofishReKey follows because the words
    // have to be in place before the schedule is derived from them.
    for (int i = 0; i < 4; ++i)
        key.keyWords[i] = uint32_t{m_key.key[4 * i]} | uint32_t{m_key.key[4 * i + 1]} << 8 |
                          uint32_t{m_key.key[4 * i + 2]} << 16 | uint32_t{m_key.key[4 * i + 3]} << 24;
    if (TwofishReKey(key) != kTwofishOk)
        return false;
    std::memcpy(state.iv, m_key.iv, sizeof state.iv);
    return true;
}

bool CQGStream::Encipher()
{
    auto key = std::make_unique<qg::platform::TwofishKeySchedule>();
    qg::platform::TwofishCipherState state;
    if (!InitCipher(*key, state))
        return false;
    // With 16-byte blocks, 20 bytes get 12 more and 32 get none. The amount is not recorded, so a
    // reader finds the filler after the last real value.
    if (m_writeBuffer.size() % kBlock != 0)
        SerializePadding(static_cast<int>(kBlock - m_writeBuffer.size() % kBlock));
    // Checked after padding, which may add bytes, and before the size is multiplied by 8 into an
    // int.
    if (m_writeBuffer.size() > kMaxCipherBytes)
        return false;
    std::vector<uint8_t> out(m_writeBuffer.size());
    const int bits = static_cast<int>(m_writeBuffer.size() * 8);
    if (qg::platform::TwofishEncryptBlocks(state, *key, m_writeBuffer.data(), bits, out.data()) != bits)
        return false;
    return m_writer->Write(out.data(), out.size());
}

bool CQGStream::Decipher()
{
    auto key = std::make_unique<qg::platform::TwofishKeySchedule>();
    qg::platform::TwofishCipherState state;
    if (!InitCipher(*key, state))
        return false;
    // OpenRead has already limited the size to whole blocks whose bit count fits an int.
    // Deciphering works in place, and any filler stays at the end of the data.
    const int bits = static_cast<int>(m_readData.size() * 8);
    return qg::platform::TwofishDecryptBlocks(state, *key, m_readData.data(), bits, m_readData.data()) == bits;
}
