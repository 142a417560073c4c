// Arbitrary bytes as the program's archives, read by the resource manager itself: the header
// checks and the directory of the first and third archives, then every entry read back through
// ReadFile (its size, the two closing zero bytes, text entries unscrambled) and found in the third
// archive at its data offset.
#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ContentFile.h"
#include "engine/base/ProgramFolder.h"
#include "platform/File.h"
#include "platform/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = ScratchBase() + "/qg-fuzz-archive-" + std::to_string(getpid());
        qg::platform::CreateFolder(f);
        return f + "/";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string archive = Folder() + "Resources.vqr";
    if (!qg::platform::WriteNativeFileAtomic(archive, std::span(data, size)))
        return 0;
    SetProgramFolder(Folder().c_str());
    CQGResourceManager manager(nullptr, nullptr);
    manager.OpenFirstArchive(archive.c_str());
    manager.OpenThirdArchive(archive.c_str());
    CQGArchiveDirectory directory;
    const int file = manager.ReadArchiveDirectory(directory, archive.c_str());
    if (file == kInvalidContentFile) {
        if (!directory.empty())
            std::abort();
    } else {
        CloseContentFile(file);
    }
    for (const auto& [key, location] : directory) {
        // Keys that a path cannot spell (a slash reads as a separator) fall through to the disk.
        if (key.size() < 2 || key[0] != '\\' || key.find('/') != std::string::npos ||
            std::strlen(key.c_str()) != key.size())
            continue;
        const std::string path = Folder() + key.substr(1);
        uint32_t count = 0;
        uint8_t* bytes = manager.ReadFile(path.c_str(), &count);
        if (!bytes || count != location.size || bytes[count] != 0 || bytes[count + 1] != 0)
            std::abort();
        std::vector<uint8_t> stored(data + location.offset, data + location.offset + location.size);
        if (location.text)
            ScrambleArchiveBytes(stored.data(), stored.size());
        if (!stored.empty() && std::memcmp(stored.data(), bytes, stored.size()) != 0)
            std::abort();
        CQGResourceManager::FreeBuffer(bytes);
        uint32_t offset = 0;
        if (manager.FindInThirdArchive(path.c_str(), offset) == -1 || offset != location.offset)
            std::abort();
    }
    unlink(archive.c_str());
    return 0;
}
