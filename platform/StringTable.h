#pragma once
// The executable's string table: texts by 16-bit id, held as Windows-1252 bytes.
#include <cstddef>

namespace qg::platform {

struct StringTableEntry {
    unsigned id;
    const char* text; // Windows-1252, NUL-terminated
};

// Installs the table that LoadString reads. The entries must outlive every call; the executable
// installs its generated table at start, tests install their own.
void SetStringTable(const StringTableEntry* entries, size_t count);

// Copies the text of id into buffer as LoadStringA does: at most size - 1 bytes and a NUL.
// Returns the number of bytes copied, 0 when the table lacks the id (buffer then holds "").
int LoadString(unsigned id, char* buffer, int size);

} // namespace qg::platform
