/*
 * Runs Twofish with 128-bit keys through Nettle, as a single-block class and as functions over
 * whole buffers with keys and IVs in hexadecimal. TwofishMakeKey stores the key as words and
 * TwofishReKey loads them into the cipher; TwofishCipherInit sets the mode and IV. Both must
 * succeed before blocks are processed. In CBC the cipher state carries the chaining block between
 * calls, so a long message can be passed in several runs of whole blocks.
 */
#include "platform/Twofish.h"

#include <nettle/twofish.h>

#include <cstring>
#include <new>

namespace qg::platform {
namespace {

// The context is built in place in m_context, so Nettle's struct is held to 4 * (40 + 4 * 256) =
// 4256 bytes and 8-byte alignment.
static_assert(sizeof(twofish_ctx) <= 4 * (40 + 4 * 256));
static_assert(alignof(twofish_ctx) <= 8);

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exactly 2 * n hexadecimal digits, nothing after them.
bool ParseHex(const char* text, uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i) {
        int hi = HexDigit(text[2 * i]);
        // The second digit is read only when the first is valid, so a text that ends early is not
        // read past its NUL.
        int lo = hi < 0 ? -1 : HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return text[2 * n] == '\0';
}

// Unpacks the words lowest byte first, the reverse of the packing in TwofishMakeKey: 0x04030201
// gives 1, 2, 3, 4.
void KeyBytes(const TwofishKeySchedule& key, uint8_t bytes[Twofish128::kKeySize])
{
    for (int i = 0; i < Twofish128::kKeySize; ++i)
        bytes[i] = static_cast<uint8_t>(key.keyWords[i / 4] >> (8 * (i % 4)));
}

// Either direction passes, so one schedule serves both encryption and decryption.
bool ValidSchedule(const TwofishKeySchedule& key)
{
    return (key.direction == kTwofishDirEncrypt || key.direction == kTwofishDirDecrypt) &&
           key.keyBits == 128;
}

} // namespace

Twofish128::Twofish128()
{
    // Starts the context's lifetime in the raw storage; the SetKey below then fills it, so no
    // block is processed with an uninitialised context.
    new (m_context) twofish_ctx;
    const uint8_t zero[kKeySize] = {};
    SetKey(zero);
}

void Twofish128::SetKey(const uint8_t key[kKeySize])
{
    twofish128_set_key(std::launder(reinterpret_cast<twofish_ctx*>(m_context)), key);
}

void Twofish128::EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    twofish_encrypt(std::launder(reinterpret_cast<const twofish_ctx*>(m_context)), kBlockSize, out, in);
}

void Twofish128::DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    twofish_decrypt(std::launder(reinterpret_cast<const twofish_ctx*>(m_context)), kBlockSize, out, in);
}

int TwofishMakeKey(TwofishKeySchedule& key, int direction, int keyBits, const char* keyHex)
{
    if (direction != kTwofishDirEncrypt && direction != kTwofishDirDecrypt)
        return kTwofishBadKeyDirection;
    if (keyBits != 128)
        return kTwofishBadKeyMaterial;
    uint8_t bytes[Twofish128::kKeySize] = {};
    if (keyHex && !ParseHex(keyHex, bytes, Twofish128::kKeySize))
        return kTwofishBadKeyMaterial;
    // Written only after every check, so a rejected key leaves the old schedule as it was.
    key.direction = direction;
    key.keyBits = keyBits;
    for (int i = 0; i < 4; ++i)
        key.keyWords[i] = uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 |
                          uint32_t{bytes[4 * i + 2]} << 16 | uint32_t{bytes[4 * i + 3]} << 24;
    return TwofishReKey(key);
}

// Rebuilds the cipher from keyWords; a change to those words has no effect on encryption until
// this runs.
int TwofishReKey(TwofishKeySchedule& key)
{
    if (!ValidSchedule(key))
        return kTwofishBadKeyMaterial;
    uint8_t bytes[Twofish128::kKeySize];
    KeyBytes(key, bytes);
    key.cipher.SetKey(bytes);
    std::memset(bytes, 0, sizeof bytes);
    return kTwofishOk;
}

int TwofishCipherInit(TwofishCipherState& cipher, int mode, const char* ivHex)
{
    if (mode != kTwofishModeEcb && mode != kTwofishModeCbc)
        return kTwofishBadCipherMode;
    uint8_t iv[Twofish128::kBlockSize] = {};
    if (ivHex && !ParseHex(ivHex, iv, Twofish128::kBlockSize))
        return kTwofishBadIv;
    cipher.mode = mode;
    std::memcpy(cipher.iv, iv, sizeof iv);
    return kTwofishOk;
}

int TwofishEncryptBlocks(TwofishCipherState& cipher, const TwofishKeySchedule& key,
                         const uint8_t* input, int inputBits, uint8_t* output)
{
    if (!ValidSchedule(key) || (cipher.mode != kTwofishModeEcb && cipher.mode != kTwofishModeCbc))
        return kTwofishBadCipherMode;
    if (inputBits < 0 || (inputBits > 0 && (!input || !output)))
        return kTwofishBadInput;
    // Bits beyond the last whole block are ignored: 300 bits give 2 blocks and a return value of
    // 256.
    const int blocks = inputBits / (8 * Twofish128::kBlockSize);
    for (int n = 0; n < blocks; ++n) {
        uint8_t block[Twofish128::kBlockSize];
        // Working on a local copy lets input and output be the same buffer.
        std::memcpy(block, input + n * Twofish128::kBlockSize, sizeof block);
        if (cipher.mode == kTwofishModeCbc)
            for (int i = 0; i < Twofish128::kBlockSize; ++i)
                block[i] ^= cipher.iv[i];
        key.cipher.EncryptBlock(block, block);
        // The ciphertext just made is mixed into the next block, in this call or the next one.
        if (cipher.mode == kTwofishModeCbc)
            std::memcpy(cipher.iv, block, sizeof block);
        std::memcpy(output + n * Twofish128::kBlockSize, block, sizeof block);
    }
    return blocks * 8 * Twofish128::kBlockSize;
}

int TwofishDecryptBlocks(TwofishCipherState& cipher, const TwofishKeySchedule& key,
                         const uint8_t* input, int inputBits, uint8_t* output)
{
    if (!ValidSchedule(key) || (cipher.mode != kTwofishModeEcb && cipher.mode != kTwofishModeCbc))
        return kTwofishBadCipherMode;
    if (inputBits < 0 || (inputBits > 0 && (!input || !output)))
        return kTwofishBadInput;
    const int blocks = inputBits / (8 * Twofish128::kBlockSize);
    for (int n = 0; n < blocks; ++n) {
        uint8_t block[Twofish128::kBlockSize];
        uint8_t plain[Twofish128::kBlockSize];
        // Keeps the ciphertext, which is the next chaining value and would be lost when decrypting
        // in place.
        std::memcpy(block, input + n * Twofish128::kBlockSize, sizeof block);
        key.cipher.DecryptBlock(block, plain);
        if (cipher.mode == kTwofishModeCbc) {
            for (int i = 0; i < Twofish128::kBlockSize; ++i)
                plain[i] ^= cipher.iv[i];
            // Replaced only after the XOR above, which needs the previous block's ciphertext.
            std::memcpy(cipher.iv, block, sizeof block);
        }
        std::memcpy(output + n * Twofish128::kBlockSize, plain, sizeof plain);
    }
    return blocks * 8 * Twofish128::kBlockSize;
}

} // namespace qg::platform
