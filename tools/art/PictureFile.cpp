/*
 * Turns a finished canvas into file bytes and puts them on disk in the format the caller names.
 * SavePicture is the way in: it checks the extension and the size, makes the folder, then picks a
 * route. PNG and JPEG are encoded in memory and handed to WriteBytes, while BMP and TGA are copied
 * into an engine image that saves itself. JPEG with alpha takes the memory route twice, once for
 * the colours and once for the grey companion.
 */
#include "tools/art/PictureFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include "PngWriter.h"
#include "engine/display/CQGImage.h"
#include "platform/File.h"

namespace qg::tools {
namespace {

// Lowers the letters of text but not those of tail, so tail must be given in lower case: "HAT.PNG"
// matches ".png", while nothing with a letter there would match ".PNG".
bool EndsWithNoCase(const std::string& text, const char* tail)
{
    const size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i])
            return false;
    }
    return true;
}

// A 32-bit engine image of the canvas (blue, green, red, alpha in memory), for its writers.
std::unique_ptr<CQGImage> ToEngineImage(const Canvas& canvas)
{
    std::unique_ptr<CQGImage> image(CQGImage::NewOffscreen32(canvas.Width(), canvas.Height()));
    if (!image || !image->pixels)
        return nullptr;
    const std::vector<uint8_t>& rgba = canvas.Rgba();
    for (int y = 0; y < canvas.Height(); ++y) {
        uint8_t* row = image->Row(y);
        // The canvas rows lie back to back at four bytes a pixel, so row y starts at y * width *
        // 4; the image's rows are asked for one by one instead.
        const uint8_t* in = &rgba[size_t(y) * size_t(canvas.Width()) * 4];
        for (int x = 0; x < canvas.Width(); ++x, row += 4, in += 4) {
            row[0] = in[2];
            row[1] = in[1];
            row[2] = in[0];
            row[3] = in[3];
        }
    }
    return image;
}

// Empty bytes count as a failed encoding, so a picture that could not be encoded gives an error
// and leaves no empty file behind.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    if (bytes.empty() || !qg::platform::WriteNativeFileAtomic(path, bytes)) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// The word must match exactly, case included. On false, type keeps the value it had.
bool ParsePictureType(const std::string& word, PictureType& type)
{
    const struct {
        const char* word;
        PictureType type;
    } words[] = {{"png", PictureType::Png},
                 {"jpeg", PictureType::Jpeg},
                 {"bmp", PictureType::Bmp},
                 {"tga", PictureType::Tga},
                 {"jpeg+alpha", PictureType::JpegWithAlpha}};
    for (const auto& w : words)
        if (word == w.word) {
            type = w.type;
            return true;
        }
    return false;
}

const char* ExtensionOf(PictureType type)
{
    switch (type) {
    case PictureType::Png:
        return ".png";
    case PictureType::Bmp:
        return ".bmp";
    case PictureType::Tga:
        return ".tga";
    default:
        return ".jpg";
    }
}

std::string AlphaCompanionPath(const std::string& path)
{
    // Takes off the last extension only: "art/hat.jpg" gives "art/_hat.png", and "art/hat.old.jpg"
    // gives "art/_hat.old.png".
    const std::filesystem::path p(path);
    // Appended piece by piece: "_" + a temporary string trips a false overlap warning of g++ 12.
    std::string name = "_";
    name += p.stem().string();
    name += ".png";
    return (p.parent_path() / name).string();
}

std::vector<uint8_t> EncodePng(const Canvas& canvas)
{
    return EncodePngRgbaCompressed(canvas.Rgba().data(), canvas.Width(), canvas.Height());
}

std::vector<uint8_t> EncodeJpeg(const Canvas& canvas, int quality, bool keepColourUnderAlpha)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may move it as it grows, so buffer and size hold the
    // result only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(canvas.Width());
    cinfo.image_height = static_cast<JDIMENSION>(canvas.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set before, and the quality after,
    // since this call resets it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(canvas.Width()) * 3);
    const std::vector<uint8_t>& rgba = canvas.Rgba();
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* in = &rgba[size_t(cinfo.next_scanline) * size_t(canvas.Width()) * 4];
        for (int x = 0; x < canvas.Width(); ++x) {
            // Without a companion the picture is seen over black; with one, the engine puts the
            // alpha back onto the colours as they are.
            const int a = keepColourUnderAlpha ? 255 : in[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = static_cast<uint8_t>((in[x * 4 + c] * a + 127) / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out first because the buffer belongs to the caller once compression
    // ends and is freed by hand.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> EncodeAlphaPng(const Canvas& canvas)
{
    std::vector<uint8_t> grey(size_t(canvas.Width()) * size_t(canvas.Height()));
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = canvas.Rgba()[i * 4 + 3];
    return EncodePngGreyCompressed(grey.data(), canvas.Width(), canvas.Height());
}

bool SavePicture(const Canvas& canvas, const std::string& path, PictureType type, std::string* error)
{
    // Checked before anything touches the disk, so a mismatched name leaves no folder or file.
    if (!EndsWithNoCase(path, ExtensionOf(type))) {
        if (error)
            *error = path + ": the file type needs the extension " + ExtensionOf(type);
        return false;
    }
    if (canvas.Width() <= 0 || canvas.Height() <= 0) {
        if (error)
            *error = path + ": empty picture";
        return false;
    }
    std::error_code ignored;
    // An error here is dropped, since a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    switch (type) {
    case PictureType::Png:
        return WriteBytes(path, EncodePng(canvas), error);
    case PictureType::Jpeg:
        return WriteBytes(path, EncodeJpeg(canvas), error);
    case PictureType::JpegWithAlpha:
        // The companion is written only once the colours are on disk.
        return WriteBytes(path, EncodeJpeg(canvas, 88, true), error) &&
               WriteBytes(AlphaCompanionPath(path), EncodeAlphaPng(canvas), error);
    case PictureType::Bmp:
    case PictureType::Tga: {
        std::unique_ptr<CQGImage> image = ToEngineImage(canvas);
        const bool ok = image && (type == PictureType::Bmp ? image->SaveBmp(path.c_str()) : image->SaveTga(path.c_str()));
        if (!ok && error)
            *error = "cannot write " + path;
        return ok;
    }
    }
    return false;
}

} // namespace qg::tools
