#pragma once
// Writes canvases as the picture files the engine reads: PNG (RGBA), JPEG (libjpeg's
// compressor, no alpha), BMP (24 bits) and TGA (32 bits, through the engine's own writers), and
// JPEG with an alpha companion: the grey PNG "_<name>.png" beside it that a LoadAlpha image
// merges in.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace qg::tools {

enum class PictureType { Png, Jpeg, Bmp, Tga, JpegWithAlpha };

// "png", "jpeg", "bmp", "tga" or "jpeg+alpha".
bool ParsePictureType(const std::string& word, PictureType& type);
// The extension the type needs: ".png", ".jpg", ".bmp" or ".tga" (compared without case).
const char* ExtensionOf(PictureType type);
// Folder, "_", the file name without its extension, ".png": where the engine looks for the
// alpha of a LoadAlpha picture.
std::string AlphaCompanionPath(const std::string& path);

// The file's bytes for PNG and JPEG; empty on failure. A JPEG shows the canvas over black, or
// with keepColourUnderAlpha its colours as they are (for a picture with an alpha companion).
std::vector<uint8_t> EncodePng(const Canvas& canvas);
std::vector<uint8_t> EncodeJpeg(const Canvas& canvas, int quality = 88, bool keepColourUnderAlpha = false);
// The canvas's alpha as an 8-bit grey PNG.
std::vector<uint8_t> EncodeAlphaPng(const Canvas& canvas);

// Writes the picture (and the companion of JpegWithAlpha), making the folders it needs; each
// file goes through a temporary beside it. False with error set on any failure.
bool SavePicture(const Canvas& canvas, const std::string& path, PictureType type, std::string* error);

} // namespace qg::tools
