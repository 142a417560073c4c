#pragma once
// The ".vqr" resource archive: a 4-byte little-endian directory offset D, the entries' data one
// after the other, then from D to the end of the file the directory: for each entry its name
// (scrambled bytes and one plain 0 byte) and its 4-byte little-endian data offset. An entry ends
// where the next one begins, the last one at D. Names are backslash paths relative to the program
// folder ("\Data\Foo.xml"). The data of text entries (".xml", ".txt", ".inc") is scrambled too.
// Shared by the resource manager, which reads archives, and the archive tool, which writes them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Scrambling XORs each byte with one of two keys chosen by the parity of its index (within the
// name, or within the entry's data). Both keys are bytes that Windows-1252 leaves undefined, so no
// name byte scrambles to 0.
constexpr uint8_t kArchiveKeyEven = 0x8D;
constexpr uint8_t kArchiveKeyOdd = 0x9D;
constexpr size_t kMaxArchiveNameLength = 259;
// A directory larger than this is taken for a damaged archive rather than read into memory.
constexpr size_t kMaxArchiveDirectorySize = 64u << 20;

// Scrambles or unscrambles (the same operation) size bytes whose first byte has index first.
void ScrambleArchiveBytes(uint8_t* data, size_t size, size_t first = 0);

// Whether an entry of this name holds scrambled text: the name contains ".xml", ".txt" or ".inc"
// in any letter case.
bool IsArchiveTextName(const std::string& name);

// The archive key of a name: the name upper-cased (ASCII), so lookups ignore case.
std::string ArchiveKey(const std::string& name);

struct CQGArchiveEntry {
    std::string name; // unscrambled, as stored
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct CQGArchiveLocation {
    uint32_t offset = 0;
    uint32_t size = 0;
    bool text = false; // the data is scrambled
};

// Upper-case name -> location.
using CQGArchiveDirectory = std::map<std::string, CQGArchiveLocation>;

// Reads the directory bytes of an archive whose directory begins at directoryOffset of a file of
// fileSize bytes. Refuses (false, with a message) a directory offset outside the file, a truncated
// entry, a name longer than kMaxArchiveNameLength, and data offsets that are below 4, run
// backwards or pass the directory. Entries come in stored order, empty names included.
bool ParseArchiveDirectory(const uint8_t* directory, size_t directorySize, uint32_t directoryOffset,
                           uint64_t fileSize, std::vector<CQGArchiveEntry>& entries, std::string* error);

// The lookup map of parsed entries: empty names are left out and a later entry of the same
// (case-insensitive) name replaces an earlier one.
CQGArchiveDirectory MakeArchiveDirectory(const std::vector<CQGArchiveEntry>& entries);

struct CQGArchiveInput {
    std::string name;          // "\Data\Foo.xml"
    std::vector<uint8_t> data; // plain bytes; text entries are scrambled on writing
};

// Lays out a whole archive. Refuses names that are empty, too long, or hold a 0 byte or a key byte.
bool BuildArchive(const std::vector<CQGArchiveInput>& inputs, std::vector<uint8_t>& archive, std::string* error);
