/*
 * Builds archives and parses their directories. An archive is a four-byte directory offset, the
 * entries' data back to back, then for each entry its scrambled name, a zero byte and its data
 * offset, with numbers stored low byte first. No sizes are stored, so ParseArchiveDirectory
 * derives them from neighbouring offsets, and MakeArchiveDirectory turns its list into a look-up
 * by upper-case name. Both sides rely on IsArchiveTextName to tell which entries have scrambled
 * data, as the archive holds no flag for it.
 */
#include "engine/base/CQGResourceArchive.h"

#include <array>
#include <cstring>

namespace {

uint32_t ReadLE32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would
    // overflow when shifted by 24.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void WriteLE32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

} // namespace

void ScrambleArchiveBytes(uint8_t* data, size_t size, size_t first)
{
    // XOR undoes itself, so the same call scrambles and restores. The key follows the parity of
    // first + i, so a piece taken from the middle of a block needs its true position: with first =
    // 3, data[0] takes the odd key.
    for (size_t i = 0; i < size; ++i)
        data[i] ^= ((first + i) & 1) ? kArchiveKeyOdd : kArchiveKeyEven;
}

std::string ArchiveKey(const std::string& name)
{
    // One look-up a byte: keys of long paths are made often (include chains, lookups).
    static constexpr std::array<char, 256> kUpper = [] {
        std::array<char, 256> upper{};
        for (int i = 0; i < 256; ++i)
            upper[static_cast<size_t>(i)] = static_cast<char>(i >= 'a' && i <= 'z' ? i - ('a' - 'A') : i);
        return upper;
    }();
    std::string key(name);
    // The table changes only a to z, whatever the locale. The unsigned cast keeps bytes above 127
    // from becoming negative indexes.
    for (char& c : key)
        c = kUpper[static_cast<unsigned char>(c)];
    return key;
}

bool IsArchiveTextName(const std::string& name)
{
    // The extension may stand anywhere in the name, so "a.xml.bak" counts as text. Changing this
    // rule would misread the data of archives already built.
    const std::string key = ArchiveKey(name);
    return key.find(".XML") != std::string::npos || key.find(".TXT") != std::string::npos ||
           key.find(".INC") != std::string::npos;
}

bool ParseArchiveDirectory(const uint8_t* directory, size_t directorySize, uint32_t directoryOffset,
                           uint64_t fileSize, std::vector<CQGArchiveEntry>& entries, std::string* error)
{
    entries.clear();
    // The offset field itself fills the first four bytes, so 4 is the lowest offset. This test
    // also keeps the subtraction below from wrapping.
    if (directoryOffset < 4 || directoryOffset > fileSize) {
        SetError(error, "directory offset " + std::to_string(directoryOffset) + " lies outside the file");
        return false;
    }
    if (directorySize != fileSize - directoryOffset) {
        SetError(error, "directory is incomplete");
        return false;
    }
    size_t pos = 0;
    uint32_t previous = 4;
    while (pos < directorySize) {
        // The zero can be searched for before the name is unscrambled, because BuildArchive
        // refuses name bytes that would scramble to zero.
        const void* nul = std::memchr(directory + pos, 0, directorySize - pos);
        if (nul == nullptr) {
            SetError(error, "directory entry " + std::to_string(entries.size()) + " has no name end");
            return false;
        }
        const size_t length = static_cast<const uint8_t*>(nul) - (directory + pos);
        if (length > kMaxArchiveNameLength) {
            SetError(error, "directory entry " + std::to_string(entries.size()) + " has a name of " +
                                std::to_string(length) + " bytes");
            return false;
        }
        if (directorySize - pos - length - 1 < 4) {
            SetError(error, "directory entry " + std::to_string(entries.size()) + " has no data offset");
            return false;
        }
        CQGArchiveEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(directory + pos), length);
        ScrambleArchiveBytes(reinterpret_cast<uint8_t*>(entry.name.data()), length);
        pos += length + 1;
        entry.offset = ReadLE32(directory + pos);
        pos += 4;
        // Equal offsets are allowed and mean an empty entry; a smaller one would make the size
        // subtraction below wrap.
        if (entry.offset < previous || entry.offset > directoryOffset) {
            SetError(error, "directory entry " + std::to_string(entries.size()) + " has data offset " +
                                std::to_string(entry.offset) + " out of order or past the directory");
            return false;
        }
        // An entry ends where the next begins: offsets 4 and 10 with the directory at 25 give
        // sizes 6 and 15.
        if (!entries.empty())
            entries.back().size = entry.offset - entries.back().offset;
        previous = entry.offset;
        entries.push_back(std::move(entry));
    }
    if (!entries.empty())
        entries.back().size = directoryOffset - entries.back().offset;
    return true;
}

CQGArchiveDirectory MakeArchiveDirectory(const std::vector<CQGArchiveEntry>& entries)
{
    CQGArchiveDirectory directory;
    for (const CQGArchiveEntry& e : entries) {
        if (e.name.empty())
            continue;
        // Names that differ only in letter case share a key, and the last one in the list wins.
        directory[ArchiveKey(e.name)] = CQGArchiveLocation{e.offset, e.size, IsArchiveTextName(e.name)};
    }
    return directory;
}

bool BuildArchive(const std::vector<CQGArchiveInput>& inputs, std::vector<uint8_t>& archive, std::string* error)
{
    // Holds the place of the directory offset, which is known only after the data has been laid
    // out.
    archive.assign(4, 0);
    std::vector<uint8_t> directory;
    for (const CQGArchiveInput& in : inputs) {
        if (in.name.empty() || in.name.size() > kMaxArchiveNameLength) {
            SetError(error, "entry name \"" + in.name + "\" is empty or longer than " +
                                std::to_string(kMaxArchiveNameLength) + " bytes");
            return false;
        }
        for (char c : in.name) {
            const auto b = static_cast<uint8_t>(c);
            if (b == 0 || b == kArchiveKeyEven || b == kArchiveKeyOdd) {
                SetError(error, "entry name \"" + in.name + "\" holds a byte that cannot be stored");
                return false;
            }
        }
        if (archive.size() + in.data.size() > 0xFFFFFFFFu) {
            SetError(error, "archive would pass 4 GB");
            return false;
        }
        const auto offset = static_cast<uint32_t>(archive.size());
        const size_t start = archive.size();
        archive.insert(archive.end(), in.data.begin(), in.data.end());
        // The key restarts at each entry's first byte, so an entry can be restored without knowing
        // where it lies in the archive.
        if (IsArchiveTextName(in.name))
            ScrambleArchiveBytes(archive.data() + start, in.data.size());
        const size_t nameAt = directory.size();
        directory.insert(directory.end(), in.name.begin(), in.name.end());
        ScrambleArchiveBytes(directory.data() + nameAt, in.name.size());
        directory.push_back(0);
        WriteLE32(directory, offset);
    }
    if (archive.size() + directory.size() > 0xFFFFFFFFu) {
        SetError(error, "archive would pass 4 GB");
        return false;
    }
    // One 6-byte "a.txt" has its data at 4, so the directory starts at 10, takes 5 + 1 + 4 bytes
    // and ends the archive at 20.
    const auto directoryOffset = static_cast<uint32_t>(archive.size());
    archive[0] = static_cast<uint8_t>(directoryOffset);
    archive[1] = static_cast<uint8_t>(directoryOffset >> 8);
    archive[2] = static_cast<uint8_t>(directoryOffset >> 16);
    archive[3] = static_cast<uint8_t>(directoryOffset >> 24);
    archive.insert(archive.end(), directory.begin(), directory.end());
    return true;
}
