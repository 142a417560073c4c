// An image with its alpha companion, loaded as the resource manager loads them into the display:
// byte 0 picks the colour file's type (low bits: BMP, JPEG, TGA, PNG) and whether it has a colour
// key (bit 7, the key in bytes 1-3), bytes 4-7 (little-endian) the colour file's length; the
// colour file follows and the rest is the companion "_<name>.png". The picture made is touched
// whole and drawn once into an offscreen image.
#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/runtime/CQGEngineResourceMedia.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "fuzz/driver/DecodeImage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = ScratchBase() + "/qg-fuzz-alpha-" + std::to_string(getpid());
        qg::platform::CreateFolder(f);
        return f + "/";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    static const char* const kExtensions[] = {"bmp", "jpg", "tga", "png"};
    static const int kTypes[] = {kImageFileBmp, kImageFileJpeg, kImageFileTga, kImageFilePng};
    const int kind = data[0] & 3;
    const int32_t key = data[0] & 0x80 ? int32_t(data[1] | data[2] << 8 | data[3] << 16) : -1;
    const size_t length = std::min<size_t>(fuzz_image::Le32(data + 4), size - 8);
    // Both files with their declared sizes cut as the image targets cut them.
    const std::vector<uint8_t> colour = fuzz_image::WithCutSize(data + 8, length, kTypes[kind]);
    const std::vector<uint8_t> alpha = fuzz_image::WithCutSize(data + 8 + length, size - 8 - length, kImageFilePng);
    const std::string picture = Folder() + "Pic." + kExtensions[kind], companion = Folder() + "_Pic.png";
    if (!qg::platform::WriteNativeFileAtomic(picture, colour) || !qg::platform::WriteNativeFileAtomic(companion, alpha))
        return 0;
    SetProgramFolder(Folder().c_str());
    {
        CQGDisplay display;
        CQGEngineResourceMedia media(&display, nullptr);
        CQGResourceManager manager(nullptr, &display);
        manager.SetMedia(&media);
        manager.LoadImage(picture.c_str(), 700, true, key);
        if (CQGImage* image = display.GetImage(700)) {
            unsigned sum = image->hasColourKey ? image->colourKey : 0;
            const size_t rowBytes = size_t(image->width) * size_t(image->BytesPerPixel());
            for (int y = 0; y < image->height; ++y)
                for (size_t x = 0; x < rowBytes; ++x)
                    sum += image->Row(y)[x];
            g_decodedPixelSum = sum;
            std::unique_ptr<CQGImage> target = CQGImage::NewOffscreen32(64, 48);
            if (target && target->pixels)
                DrawImageIntoImage(target.get(), -3, -2, image);
        }
    }
    unlink(picture.c_str());
    unlink(companion.c_str());
    return 0;
}
