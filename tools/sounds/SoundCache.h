#pragma once
// The build's store of what the sound tools made before: renders of the synthesizer and the
// speech engine and encoded Ogg files, each under a hash of everything it was made from, so a
// rebuild makes again only what changed. A cache without a folder keeps nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sounds/SoundSynth.h"

namespace qg::tools {

// A 64-bit FNV-1a hash over the pieces added, as 16 hex digits.
class CacheKey {
public:
    CacheKey& Add(std::string_view text);
    CacheKey& Add(const std::vector<uint8_t>& bytes);
    CacheKey& Add(const Pcm& pcm);
    std::string Hex() const;

private:
    void Mix(const void* data, size_t size);
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

class SoundCache {
public:
    explicit SoundCache(std::string folder = {}) : m_folder(std::move(folder)) {}

    bool Find(const std::string& key, std::vector<uint8_t>& bytes) const;
    void Keep(const std::string& key, const std::vector<uint8_t>& bytes) const;
    // The Ogg file of the sound, encoded now or before.
    std::vector<uint8_t> Ogg(const Pcm& pcm, float quality) const;
    // A folder for the work files of one job (made on demand); below the system's temporary
    // folder when there is no cache folder.
    std::string WorkFolder(const std::string& job) const;

private:
    std::string m_folder;
};

} // namespace qg::tools
