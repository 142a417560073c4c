/*
 * Checks a 128-bit block cipher at two levels: the bare cipher object, keyed with raw bytes, and a
 * C-style interface that splits the work between a key schedule and a cipher state. The schedule
 * holds the key words and a cipher object of its own; the state holds the mode and, for CBC, the
 * chaining value that moves on from call to call. Both must be set up before data goes through,
 * and the data calls return the number of bits processed, or a negative value on failure.
 */
#include "platform/Twofish.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace qg::platform {
namespace {

using Block = std::array<uint8_t, 16>;

// Needs at least 32 hex digits: each pair gives one byte, so "9F58..." starts with 0x9F, 0x58. A
// shorter string makes substr or stoi throw, which fails the test.
Block FromHex(const std::string& hex)
{
    Block b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return b;
}

// The first entries of the cipher's published 128-bit known-answer chain: each row's key is
// the ciphertext two rows up, its plaintext the ciphertext one row up.
TEST(TwofishTest, KnownAnswers)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000000",
         "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A",
         "D491DB16E7B1C39E86CB086B789F5419"},
        {"9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419",
         "019F9809DE1711858FAAC3A3BA20FBC3"},
    };
    for (const Case& c : cases) {
        Twofish128 cipher;
        Block key = FromHex(c.key);
        cipher.SetKey(key.data());
        Block out{};
        // The temporary block lives until the end of the full expression, so its data pointer is
        // valid for the whole call.
        cipher.EncryptBlock(FromHex(c.plain).data(), out.data());
        EXPECT_EQ(out, FromHex(c.cipher)) << c.key;
        Block back{};
        cipher.DecryptBlock(out.data(), back.data());
        EXPECT_EQ(back, FromHex(c.plain)) << c.key;

        // The same through the key-schedule interface, key given as text.
        TwofishKeySchedule schedule;
        TwofishCipherState state;
        ASSERT_EQ(TwofishMakeKey(schedule, kTwofishDirEncrypt, 128, c.key), kTwofishOk);
        ASSERT_EQ(TwofishCipherInit(state, kTwofishModeEcb, nullptr), kTwofishOk);
        Block viaApi{};
        // Lengths are in bits, in the argument and in the result: 128 is one block of 16 bytes.
        EXPECT_EQ(TwofishEncryptBlocks(state, schedule, FromHex(c.plain).data(), 128, viaApi.data()), 128);
        EXPECT_EQ(viaApi, FromHex(c.cipher)) << c.key;
    }
}

TEST(TwofishTest, KeyWordsAreLittleEndianKeyBytes)
{
    TwofishKeySchedule schedule;
    ASSERT_EQ(TwofishMakeKey(schedule, kTwofishDirEncrypt, 128, "000102030405060708090A0B0C0D0E0F"),
              kTwofishOk);
    // Key bytes 00 01 02 03 make word 0, the first byte lowest; bytes 0C to 0F make word 3.
    EXPECT_EQ(schedule.keyWords[0], 0x03020100u);
    EXPECT_EQ(schedule.keyWords[3], 0x0F0E0D0Cu);

    // Setting the words by hand and re-keying gives the same cipher.
    TwofishKeySchedule byWords;
    // A null key text is accepted. The words are copied in afterwards, and the re-key is what
    // brings the cipher object in line with them.
    ASSERT_EQ(TwofishMakeKey(byWords, kTwofishDirEncrypt, 128, nullptr), kTwofishOk);
    std::memcpy(byWords.keyWords, schedule.keyWords, sizeof byWords.keyWords);
    ASSERT_EQ(TwofishReKey(byWords), kTwofishOk);
    Block a{}, b{};
    const Block plain = FromHex("00112233445566778899AABBCCDDEEFF");
    schedule.cipher.EncryptBlock(plain.data(), a.data());
    byWords.cipher.EncryptBlock(plain.data(), b.data());
    EXPECT_EQ(a, b);
}

TEST(TwofishTest, CbcChainsBlocksAndCalls)
{
    const char* ivHex = "0F0E0D0C0B0A09080706050403020100";
    TwofishKeySchedule key;
    ASSERT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 128, "2B7E151628AED2A6ABF7158809CF4F3C"), kTwofishOk);

    uint8_t plain[48];
    // The cast wraps: i = 36 gives 253 and i = 37 gives 260, stored as 4.
    for (int i = 0; i < 48; ++i)
        plain[i] = static_cast<uint8_t>(i * 7 + 1);

    // By hand: C[i] = E(P[i] ^ C[i-1]), C[-1] = IV.
    uint8_t expected[48];
    Block chain = FromHex(ivHex);
    for (int n = 0; n < 3; ++n) {
        uint8_t block[16];
        for (int i = 0; i < 16; ++i)
            block[i] = plain[16 * n + i] ^ chain[i];
        key.cipher.EncryptBlock(block, expected + 16 * n);
        std::memcpy(chain.data(), expected + 16 * n, 16);
    }

    TwofishCipherState state;
    ASSERT_EQ(TwofishCipherInit(state, kTwofishModeCbc, ivHex), kTwofishOk);
    uint8_t out[48];
    EXPECT_EQ(TwofishEncryptBlocks(state, key, plain, 128, out), 128);
    // Starts at the second block with the same state, so it matches only if the first call left
    // its last ciphertext block there as the chaining value.
    EXPECT_EQ(TwofishEncryptBlocks(state, key, plain + 16, 256, out + 16), 256);
    EXPECT_EQ(std::memcmp(out, expected, 48), 0);

    // Decryption in place, in one call.
    ASSERT_EQ(TwofishCipherInit(state, kTwofishModeCbc, ivHex), kTwofishOk);
    // In place, each ciphertext block is overwritten by its plaintext although the next block
    // still needs it for chaining. The schedule made for encryption serves here too.
    EXPECT_EQ(TwofishDecryptBlocks(state, key, out, 384, out), 384);
    EXPECT_EQ(std::memcmp(out, plain, 48), 0);
}

TEST(TwofishTest, OnlyWholeBlocksAreProcessed)
{
    TwofishKeySchedule key;
    TwofishCipherState state;
    ASSERT_EQ(TwofishMakeKey(key, kTwofishDirDecrypt, 128, nullptr), kTwofishOk);
    ASSERT_EQ(TwofishCipherInit(state, kTwofishModeCbc, nullptr), kTwofishOk);
    uint8_t in[32] = {}, out[32] = {};
    // A marker to show whether the second output block is written.
    std::memset(out + 16, 0xAB, 16);
    // 200 bits are one block and 72 bits over: the result is 128 and the rest is left alone.
    EXPECT_EQ(TwofishEncryptBlocks(state, key, in, 200, out), 128);
    EXPECT_EQ(out[16], 0xAB);
    EXPECT_EQ(TwofishEncryptBlocks(state, key, in, 0, out), 0);
    EXPECT_EQ(TwofishEncryptBlocks(state, key, nullptr, 0, nullptr), 0);
}

TEST(TwofishTest, SetUpRejectsBadArguments)
{
    TwofishKeySchedule key;
    TwofishCipherState state;
    EXPECT_EQ(TwofishMakeKey(key, 7, 128, nullptr), kTwofishBadKeyDirection);
    EXPECT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 192, nullptr), kTwofishBadKeyMaterial);
    // The key text must be 32 hex digits for 128 bits: too short, a letter outside the hex range
    // and too long are each refused.
    EXPECT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 128, "00"), kTwofishBadKeyMaterial);
    EXPECT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 128, "0000000000000000000000000000000G"),
              kTwofishBadKeyMaterial);
    EXPECT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 128, "0000000000000000000000000000000000"),
              kTwofishBadKeyMaterial);
    EXPECT_EQ(TwofishCipherInit(state, 3, nullptr), kTwofishBadCipherMode);
    EXPECT_EQ(TwofishCipherInit(state, kTwofishModeCbc, "xyz"), kTwofishBadIv);

    ASSERT_EQ(TwofishMakeKey(key, kTwofishDirEncrypt, 128, nullptr), kTwofishOk);
    // Written past the check in TwofishCipherInit, so the data call itself has to refuse the mode.
    state.mode = 9;
    uint8_t block[16] = {};
    EXPECT_LT(TwofishEncryptBlocks(state, key, block, 128, block), 0);
    ASSERT_EQ(TwofishCipherInit(state, kTwofishModeEcb, nullptr), kTwofishOk);
    // The mode is valid again here, so the negative length alone causes the error.
    EXPECT_LT(TwofishDecryptBlocks(state, key, block, -128, block), 0);
}

} // namespace
} // namespace qg::platform
