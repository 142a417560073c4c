// IVF movies: the header, then frames decoded and converted one after the other, and a seek to
// the last frame the header promises. The bytes sit in an anonymous file, read at offsets as
// the player reads an archive.
#include "engine/animation/CQGMovieFrameSource.h"
#include "engine/display/CQGImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("ivf", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    {
        CQGMovieFrameSource source;
        if (source.Open(fd, 0, 40)) {
            // A small picture: the decoded frames are cut to it.
            CQGImage image;
            image.width = std::min(source.GetWidth(), 64);
            image.height = std::min(source.GetHeight(), 64);
            image.bitsPerPixel = 32;
            image.AllocatePixels();
            for (int i = 0; i < 16 && source.DecodeNextFrame(); ++i)
                source.CopyFrameToImage(&image);
            if (source.Rewind())
                source.SeekTo(std::min(source.GetFrameCount() - 1, 32));
        }
    }
    ::close(fd);
    return 0;
}
