/*
 * Forwards content file access to the platform layer's positional files, adding a null check on
 * the path and folding every negative open result into kInvalidContentFile.
 */
#include "engine/base/ContentFile.h"

#include "platform/File.h"

namespace pf = qg::platform;

int OpenContentFile(const char* enginePath)
{
    if (enginePath == nullptr)
        return kInvalidContentFile;
    const int file = pf::OpenPositionalFile(enginePath);
    return file < 0 ? kInvalidContentFile : file;
}

int64_t GetContentFileSize(int file) { return pf::PositionalFileSize(file); }

bool ReadContentFileAt(int file, uint64_t offset, void* buffer, size_t size)
{
    return pf::ReadPositionalFileAt(file, offset, buffer, size);
}

void CloseContentFile(int file) { pf::ClosePositionalFile(file); }
