#pragma once
// The serialisation stream of every saved file. One object writes or reads, by its mode, so an
// object's Serialize is written once for both directions. Integers are big-endian, strings end
// in a 0 byte, and every byte written or read passes through a running CRC-32 register that
// savers close with a checksum trailer.
//
// Over a file or over memory: a stream opened on a path works on that file; one opened on
// memory (or a write stream whose file could not be created) works on a buffer that grows by
// 8192 bytes. Reading past the end of the data is never an error: it yields zeros, and the
// trailer is what tells a short file from a good one.
//
// Enciphered mode (set before opening): the file on disk is the Twofish-128 CBC encryption of
// the serialised bytes, filled up with random bytes to a multiple of 16; no header, no length.
// The whole file is built in memory and written at Close, or read and deciphered at OpenRead.
//
// Writing a file never touches the old one until the new one is complete: the bytes go to a
// temporary file beside it, which Close flushes and renames over the old file. A file read is
// read whole at OpenRead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/QGFileCipherKey.h"
#include "engine/base/QGGeometry.h"
#include "platform/File.h"

namespace qg::platform {
struct TwofishKeySchedule;
struct TwofishCipherState;
}

class CQGStream {
public:
    enum Mode : int32_t { kModeNone = 0, kModeWrite = 1, kModeRead = 2 };

    CQGStream();
    ~CQGStream();
    CQGStream(const CQGStream&) = delete;
    CQGStream& operator=(const CQGStream&) = delete;

    // Enciphered whole-file mode with the given key, for the next open. The caller owns the
    // choice of key (QGBuiltInFileCipherKey for profiles).
    void SetCipher(const QGFileCipherKey& key);
    void ClearCipher();
    bool IsCiphered() const { return m_cipher; }

    // Closes, then opens path (engine form, backslashes allowed) for writing. False when the
    // file cannot be created: nothing is created, and the stream then writes to memory.
    bool OpenWrite(const char* path);
    // Closes, then writes to the growing memory buffer; read it with GetBuffer before Close.
    void OpenWriteMemory();
    // Closes, then opens path for reading. False when the file cannot be opened, or, in
    // enciphered mode, when its size is not a multiple of 16, it cannot be read whole or it
    // does not decipher.
    bool OpenRead(const char* path);
    // Closes, then reads a copy of size bytes of data.
    void OpenReadMemory(const void* data, size_t size);
    // Finishes the file (enciphers it, flushes it and puts it in place of the old one), frees
    // the buffers and closes. 0 on success or when nothing was open; non-zero when anything
    // of the write failed, and then the old file is left as it was. The mode stays until the
    // next open.
    int Close();

    // The memory buffer that a write stream without a file has filled.
    const uint8_t* GetBuffer() const { return m_writeBuffer.data(); }
    size_t GetBufferLength() const { return m_writeBuffer.size(); }

    int32_t GetMode() const { return m_mode; }
    bool IsWriting() const { return m_mode == kModeWrite; }
    bool IsReading() const { return m_mode == kModeRead; }

    // The running register (without its final inversion); savers with their own trailer read
    // and set it.
    uint32_t GetCrc() const { return m_crc; }
    void SetCrc(uint32_t crc) { m_crc = crc; }
    // The register's step over bytes that are not in the stream (a trailer that also covers
    // outside data folds them in with this).
    static uint32_t UpdateCrc(uint32_t crc, const void* data, size_t size);
    // Set by a read trailer that matched. Never true once a read ran past the end of the
    // data, so an empty or truncated file cannot pass.
    bool IsChecksumValid() const { return m_checksumValid && !m_readPastEnd; }
    void SetChecksumValid(bool valid) { m_checksumValid = valid; }
    bool ReadPastEnd() const { return m_readPastEnd; }

    void WriteByte(uint8_t byte);
    uint8_t ReadByte();

    // The low 16 bits, high byte first; read back sign-extended.
    void SerializeInt16(int32_t& value);
    // Four bytes, most significant first.
    void SerializeInt32(int32_t& value);
    void SerializeInt32(uint32_t& value);
    // x, then y, each as SerializeInt16.
    void SerializePoint16(QGPoint& point);
    // The characters, then a 0 byte; reading stops at a 0 byte or the end of the data.
    void SerializeString(CQGString& text);
    // A 16-bit count, then the elements in ascending order as 32-bit values. Reading empties
    // the set first; a negative count reads as none.
    void SerializeIntSet(std::set<int32_t>& values);
    // Writing: n filler bytes 0..254 from the process-wide generator; reading: n bytes dropped.
    void SerializePadding(int n);
    // Writing: the inverted register, i.e. the standard CRC-32 of every byte so far. Reading:
    // compares the stored value with that and sets the checksum-valid flag.
    void SerializeChecksum();

private:
    bool InitCipher(qg::platform::TwofishKeySchedule& key, qg::platform::TwofishCipherState& state);
    bool Encipher();
    bool Decipher();
    bool CommitFile();

    bool m_cipher = false;
    QGFileCipherKey m_key;
    // A write to a file goes through the platform's atomic writer, committed at Close.
    std::unique_ptr<qg::platform::AtomicFileWriter> m_writer;
    uint32_t m_crc = 0xFFFFFFFFu;
    std::vector<uint8_t> m_writeBuffer;
    int32_t m_mode = kModeNone;
    std::vector<uint8_t> m_readData;
    size_t m_readPosition = 0;
    bool m_checksumValid = false;
    bool m_readPastEnd = false;
};
