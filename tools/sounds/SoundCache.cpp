/*
 * Stores generated bytes in files named by a hash of their inputs. CacheKey gathers the inputs
 * piece by piece, in an order that matters, and its digits name the file that Find reads and Keep
 * writes. Ogg joins the two around the encoder, so a sound already stored at the same quality is
 * not encoded again.
 */
#include "tools/sounds/SoundCache.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/File.h"

namespace qg::tools {

void CacheKey::Mix(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ull;
}

// The length goes in first to mark where a piece ends: otherwise "ab" then "c" would hash like "a"
// then "bc".
CacheKey& CacheKey::Add(std::string_view text)
{
    const uint64_t size = text.size();
    Mix(&size, sizeof size);
    Mix(text.data(), text.size());
    return *this;
}

CacheKey& CacheKey::Add(const std::vector<uint8_t>& bytes)
{
    return Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

CacheKey& CacheKey::Add(const Pcm& pcm)
{
    // Equal samples at another rate or channel count are another sound, so the layout is hashed
    // too.
    const int32_t layout[2] = {pcm.channels, pcm.rate};
    Mix(layout, sizeof layout);
    return Add(std::string_view(reinterpret_cast<const char*>(pcm.values.data()), pcm.values.size() * 2));
}

std::string CacheKey::Hex() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_hash));
    return text;
}

// An empty file counts as a miss.
bool SoundCache::Find(const std::string& key, std::vector<uint8_t>& bytes) const
{
    return !m_folder.empty() && platform::ReadWholeNativeFile(m_folder + "/" + key, bytes) && !bytes.empty();
}

void SoundCache::Keep(const std::string& key, const std::vector<uint8_t>& bytes) const
{
    if (m_folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    platform::WriteNativeFileAtomic(m_folder + "/" + key, bytes); // a cache that cannot keep only costs time
}

std::vector<uint8_t> SoundCache::Ogg(const Pcm& pcm, float quality) const
{
    // The key covers the input, not the encoder: a change to what EncodeOgg writes needs a change
    // here too, or stored files of the old kind are still returned.
    const std::string key = CacheKey().Add("ogg").Add(std::to_string(quality)).Add(pcm).Hex() + ".ogg";
    std::vector<uint8_t> bytes;
    if (Find(key, bytes))
        return bytes;
    bytes = EncodeOgg(pcm, quality);
    if (!bytes.empty())
        Keep(key, bytes);
    return bytes;
}

std::string SoundCache::WorkFolder(const std::string& job) const
{
    // Without a cache folder the process id keeps builds running side by side apart.
    const std::filesystem::path base =
        m_folder.empty() ? std::filesystem::temp_directory_path() / ("qg_sounds_" + std::to_string(getpid())) : std::filesystem::path(m_folder);
    const std::filesystem::path folder = base / ("work-" + job);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

} // namespace qg::tools
