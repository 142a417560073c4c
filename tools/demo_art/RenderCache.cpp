/*
 * Stores each picture in a file named by the hash of its key, with the whole key repeated inside.
 * Get trusts the name only to find the file and then compares the stored key, so two keys with one
 * hash cause a miss and not a wrong picture. Get and Put must agree on the layout: the magic,
 * width, height and key length in four bytes each, then the key, then the pixels.
 */
#include "tools/demo_art/RenderCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/File.h"

namespace qg::tools {

std::string HashText(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned, so that bytes above 127 are not sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string RenderCache::FileOf(const std::string& key) const { return m_folder + "/" + HashText(key) + ".rgba"; }

bool RenderCache::Get(const std::string& key, Canvas& out) const
{
    if (!Enabled())
        return false;
    std::vector<uint8_t> bytes;
    // The least size checked here covers the width and height read below; the key length needs 16
    // bytes and has its own test, which matters for keys shorter than four bytes.
    if (!qg::platform::ReadWholeNativeFile(FileOf(key), bytes) || bytes.size() < 12 + key.size() ||
        std::memcmp(bytes.data(), "QGRC", 4) != 0)
        return false;
    uint32_t w, h, keyLength;
    std::memcpy(&w, &bytes[4], 4);
    std::memcpy(&h, &bytes[8], 4);
    if (bytes.size() < 16)
        return false;
    std::memcpy(&keyLength, &bytes[12], 4);
    const size_t pixels = size_t(w) * h * 4;
    // The size must match exactly, so a cut-off file is a miss: a 2 x 3 picture with a 10-byte key
    // takes 16 + 10 + 24 = 50 bytes. The key is compared last, once its length is known to fit.
    if (w > 4096 || h > 4096 || keyLength != key.size() || bytes.size() != 16 + keyLength + pixels ||
        std::memcmp(&bytes[16], key.data(), keyLength) != 0)
        return false;
    out = Canvas(int(w), int(h));
    const uint8_t* p = &bytes[16 + keyLength];
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x, p += 4)
            out.Set(int(x), int(y), {p[0], p[1], p[2], p[3]});
    return true;
}

void RenderCache::Put(const std::string& key, const Canvas& canvas) const
{
    if (!Enabled())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    std::vector<uint8_t> bytes(16);
    std::memcpy(bytes.data(), "QGRC", 4);
    const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height()), keyLength = uint32_t(key.size());
    // The numbers are copied in the machine's own byte order, as Get reads them back.
    std::memcpy(&bytes[4], &w, 4);
    std::memcpy(&bytes[8], &h, 4);
    std::memcpy(&bytes[12], &keyLength, 4);
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.insert(bytes.end(), canvas.Rgba().begin(), canvas.Rgba().end());
    // A cache that cannot be written only costs time on the next build.
    qg::platform::WriteNativeFileAtomic(FileOf(key), bytes);
}

} // namespace qg::tools
