// IVF movies: the header, then frames decoded and converted one after the other, and a seek to
// the last frame the header promises. The bytes sit in an anonymous file, read at offsets as
// the player reads an archive.
#include "engine/animation/CQGMovieFrameSource.h"
#include "engine/display/CQGImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// Whether a VP8 key frame in the movie codes a picture of more than 256 x 256 pixels. The
// decoder takes its size from the frame itself and makes its frame buffers (and those of the
// fresh decoder a rewind starts) to fit; larger pictures go through the same code, merely
// slower, so the fuzzer leaves them out to keep its pace.
bool CodesHugePicture(const uint8_t* data, size_t size)
{
    for (size_t at = 32; at + 12 <= size;) {
        const uint32_t length = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t(data[at + 3]) << 24;
        const uint8_t* frame = data + at + 12;
        const size_t left = size - at - 12;
        if (left >= 10 && (frame[0] & 1) == 0 && frame[3] == 0x9D && frame[4] == 0x01 && frame[5] == 0x2A) {
            const int width = (frame[6] | frame[7] << 8) & 0x3FFF;
            const int height = (frame[8] | frame[9] << 8) & 0x3FFF;
            if (width * height > (1 << 16))
                return true;
        }
        if (length > left)
            break;
        at += 12 + length;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (CodesHugePicture(data, size))
        return 0;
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
