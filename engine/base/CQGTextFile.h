#pragma once
// Line-by-line reading of a small text file: read whole through the resource manager (archive
// first, then the disk) or taken in place from the built-in text resource 54.
#include "engine/base/CQGString.h"

#include <cstddef>
#include <cstdint>

// Finds a built-in resource by type and id; installed by the platform side at start-up.
using CQGBuiltInResourceLookup = bool (*)(const char* type, int id, const uint8_t** data, size_t* size);
void SetBuiltInResourceLookup(CQGBuiltInResourceLookup lookup);

class CQGTextFile {
public:
    CQGTextFile() = default;
    ~CQGTextFile();
    CQGTextFile(const CQGTextFile&) = delete;
    CQGTextFile& operator=(const CQGTextFile&) = delete;

    // The program folder is put in front of a path that does not already begin with it (compared
    // byte for byte). False, with no data, when the file cannot be read.
    bool Load(const char* path);
    // The built-in resource TXT 54 (the built-in bitmap font's metrics), used in place; module
    // null means the program's own.
    bool LoadResource54(const void* module = nullptr);

    // The line from pos up to the next CR, LF or 0 byte (or the end); pos moves past the break and
    // every CR or LF after it, so empty lines in the middle are skipped. False at the end.
    bool ReadLine(CQGString& line, int& pos) const;

    const uint8_t* GetData() const { return m_data; }
    int GetSize() const { return m_size; }

private:
    void Free();

    const uint8_t* m_data = nullptr;
    bool m_owned = false;
    int m_size = 0;
    int32_t m_encoding = 0; // 1: ANSI text
};
