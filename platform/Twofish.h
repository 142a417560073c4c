#pragma once
// The Twofish block cipher with a 128-bit key (16-byte blocks), and a small driver in the shape
// of the cipher's classic programming interface (key schedule, cipher state, ECB or CBC over
// whole blocks) that the enciphered file mode is written against. The block cipher itself is
// nettle's.
#include <cstdint>

namespace qg::platform {

class Twofish128 {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kKeySize = 16;

    Twofish128();
    void SetKey(const uint8_t key[kKeySize]);
    // in and out may be the same block.
    void EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
    void DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;

private:
    // Holds the library's context: round keys and key-dependent S-boxes (40 + 4 * 256 words).
    alignas(8) unsigned char m_context[4 * (40 + 4 * 256)];
};

// Results of the set-up calls: 1 on success, a negative code on failure.
constexpr int kTwofishOk = 1;
constexpr int kTwofishBadKeyDirection = -1;
constexpr int kTwofishBadKeyMaterial = -2;
constexpr int kTwofishBadCipherMode = -4;
constexpr int kTwofishBadIv = -5;
constexpr int kTwofishBadInput = -6;

constexpr int kTwofishDirEncrypt = 0;
constexpr int kTwofishDirDecrypt = 1;
constexpr int kTwofishModeEcb = 1;
constexpr int kTwofishModeCbc = 2;

struct TwofishKeySchedule {
    int direction = kTwofishDirEncrypt;
    int keyBits = 128;
    // The key as four little-endian words: byte i of the key is bits 8*(i%4) of word i/4.
    uint32_t keyWords[4] = {};
    Twofish128 cipher;
};

struct TwofishCipherState {
    int mode = kTwofishModeCbc;
    // The chaining value; CBC calls leave the last ciphertext block here, so calls chain.
    uint8_t iv[Twofish128::kBlockSize] = {};
};

// direction: kTwofishDir*; keyBits must be 128; keyHex: null, or 32 hexadecimal digits
// (the first two are key byte 0). Without key text the key words are zero.
int TwofishMakeKey(TwofishKeySchedule& key, int direction, int keyBits, const char* keyHex);
// Rebuilds the round subkeys and S-boxes from key.keyWords.
int TwofishReKey(TwofishKeySchedule& key);
// mode: kTwofishMode*; ivHex: null (zeros) or 32 hexadecimal digits.
int TwofishCipherInit(TwofishCipherState& cipher, int mode, const char* ivHex);
// Processes the whole 16-byte blocks of inputBits bits from input to output (which may be the
// same buffer); returns the number of bits processed, or a negative code.
int TwofishEncryptBlocks(TwofishCipherState& cipher, const TwofishKeySchedule& key,
                         const uint8_t* input, int inputBits, uint8_t* output);
int TwofishDecryptBlocks(TwofishCipherState& cipher, const TwofishKeySchedule& key,
                         const uint8_t* input, int inputBits, uint8_t* output);

} // namespace qg::platform
