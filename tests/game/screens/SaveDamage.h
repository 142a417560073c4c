#pragma once
// The ways a saved file comes to harm between two runs of the game (a crash half-way through a
// copy, a bad sector, a hand edit, another program's file under the same name), as a table the
// end-to-end tests walk, and the bytes each leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/File.h"

enum class SaveDamage { Truncated, CutShort, FlippedByte, Emptied, Garbage, WrongCheckValue };

struct SaveDamageCase {
    SaveDamage kind;
    const char* name;
};

inline const std::vector<SaveDamageCase> kSaveDamages = {
    {SaveDamage::Truncated, "truncated to its first half (whole 16-byte blocks)"},
    {SaveDamage::FlippedByte, "one byte in the middle of the body flipped"},
    {SaveDamage::Emptied, "emptied"},
    {SaveDamage::Garbage, "garbage of the right size"},
    {SaveDamage::WrongCheckValue, "a wrong check value"},
};
// For an enciphered file, a length that is not whole cipher blocks is a case of its own; for a
// plain file it is one more truncation.
inline const SaveDamageCase kCutShort = {SaveDamage::CutShort, "its last three bytes cut off"};

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes;
    qg::platform::ReadWholeNativeFile(path.string(), bytes);
    return bytes;
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(qg::platform::WriteNativeFileAtomic(path.string(), bytes)) << path;
}

// The same file with its last byte, which belongs to its check value, changed: right for a plain
// file whose check value closes it.
inline std::vector<uint8_t> WithLastByteChanged(std::vector<uint8_t> bytes)
{
    if (!bytes.empty())
        bytes.back() ^= 0x01;
    return bytes;
}

// The good file's bytes as the damage leaves them; wrongCheck is the same file with only its
// check value wrong (how a file comes to that depends on its kind).
inline std::vector<uint8_t> Damaged(const std::vector<uint8_t>& good, SaveDamage kind,
                                    const std::vector<uint8_t>& wrongCheck)
{
    std::vector<uint8_t> bytes = good;
    switch (kind) {
    case SaveDamage::Truncated:
        bytes.resize(good.size() / 2 & ~size_t{15});
        break;
    case SaveDamage::CutShort:
        bytes.resize(good.size() > 3 ? good.size() - 3 : 0);
        break;
    case SaveDamage::FlippedByte:
        if (!bytes.empty())
            bytes[bytes.size() / 2] ^= 0x24;
        break;
    case SaveDamage::Emptied:
        bytes.clear();
        break;
    case SaveDamage::Garbage:
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 151 + 89);
        break;
    case SaveDamage::WrongCheckValue:
        bytes = wrongCheck;
        break;
    }
    return bytes;
}
