#pragma once
// Read-only access to content files named by engine paths: backslash paths as content and code
// write them ("\home\me\game\Data\Foo.xml" or a folder-relative "Data\Foo.xml"). Reads name their
// offset, so several readers can share one open archive without a shared file position.
#include <cstddef>
#include <cstdint>

constexpr int kInvalidContentFile = -1;

// Opens an existing file for reading; kInvalidContentFile when it cannot.
int OpenContentFile(const char* enginePath);

// The file's size in bytes, or -1.
int64_t GetContentFileSize(int file);

// Reads exactly size bytes at offset; false on an error or a short read.
bool ReadContentFileAt(int file, uint64_t offset, void* buffer, size_t size);

void CloseContentFile(int file);
