// Arbitrary bytes as the third archive, as the movie player reads it: the resource manager opens
// the archive and finds each entry; the movie source opens the IVF movie at the entry's offset of
// the shared file, decodes a few frames into a small picture and seeks.
#include "fuzz/driver/ScratchFolder.h"
#include "engine/animation/CQGMovieFrameSource.h"
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ContentFile.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGImage.h"
#include "platform/File.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = ScratchBase() + "/qg-fuzz-movies-" + std::to_string(getpid());
        qg::platform::CreateFolder(f);
        return f + "/";
    }();
    return folder;
}

// A VP8 key frame of more than 256 x 256 pixels anywhere in the bytes: decoding it goes through
// the same code as a small one, merely slower, so the fuzzer leaves such inputs out to keep its
// pace.
bool CodesHugePicture(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + 10 <= size; ++at)
        if (data[at + 3] == 0x9D && data[at + 4] == 0x01 && data[at + 5] == 0x2A && (data[at] & 1) == 0 &&
            ((data[at + 6] | data[at + 7] << 8) & 0x3FFF) * ((data[at + 8] | data[at + 9] << 8) & 0x3FFF) > (1 << 16))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (CodesHugePicture(data, size))
        return 0;
    const std::string archive = Folder() + "Movies.vqr";
    if (!qg::platform::WriteNativeFileAtomic(archive, std::span(data, size)))
        return 0;
    SetProgramFolder(Folder().c_str());
    CQGResourceManager manager(nullptr, nullptr);
    manager.OpenThirdArchive(archive.c_str());
    CQGArchiveDirectory directory;
    CloseContentFile(manager.ReadArchiveDirectory(directory, archive.c_str()));
    int movies = 0;
    for (const auto& entry : directory) {
        const std::string& key = entry.first;
        if (key.size() < 2 || key.find('/') != std::string::npos || ++movies > 4)
            continue;
        uint32_t offset = 0;
        const int file = manager.FindInThirdArchive((Folder() + key.substr(1)).c_str(), offset);
        if (file < 0)
            continue;
        CQGMovieFrameSource source;
        if (!source.Open(file, offset, 40))
            continue;
        CQGImage image;
        image.width = std::min(source.GetWidth(), 64);
        image.height = std::min(source.GetHeight(), 64);
        image.bitsPerPixel = 32;
        image.AllocatePixels();
        for (int i = 0; i < 8 && source.DecodeNextFrame(); ++i)
            source.CopyFrameToImage(&image);
        if (source.Rewind())
            source.SeekTo(std::min(source.GetFrameCount() - 1, 16));
    }
    unlink(archive.c_str());
    return 0;
}
