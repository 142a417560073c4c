#pragma once
// Image files to and from CQGImage: BMP (24 and 32 bits, uncompressed), JPEG (libjpeg over a
// memory source), TGA (raw and run-length) and PNG (PngDecoder), the decoder chosen by a file
// name, the alpha companion merge, and the BMP and TGA writers (CQGImage::SaveBmp, SaveTga).
// The decoders read bytes from outside: every read is bounded and every size checked, and
// all of them answer false for anything they cannot read. A decoder that fails after
// allocating leaves the partly filled pixels, which the next Decode releases.

#include <cstddef>
#include <cstdint>

class CQGImage;

enum QGImageFileType {
    kImageFileUnknown = 0, // every decoder is tried
    kImageFileBmp = 1,
    kImageFileJpeg = 2,
    kImageFileTga = 3,
    kImageFilePng = 4,
};

// Decoded pictures hold at most this many pixels; larger ones are refused before anything is
// allocated (no picture of the game comes near it).
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

// By the last four characters, without case: ".BMP", ".JPG", ".PNG", ".TGA"; else 0.
int GetImageFileType(const char* name);

// Dispatch by type: 1 DecodeBmp (data starts at the info header), 2 DecodeJpeg when the data
// starts with 0xFF 0xD8, 3 DecodeTga, 4 DecodePng when it starts with 0x89 "PNG".
bool DecodeImageData(size_t size, const uint8_t* data, CQGImage* image, int type);

// data is the info header (a file's first 14 bytes skipped). Bottom-up rows of 24 or 32 bits.
bool DecodeBmp(size_t size, const uint8_t* data, CQGImage* image);
// Three-component JPEG into a 24-bit image. A stream whose data ends before its last row of
// blocks is refused; one that lacks only its end-of-image marker decodes.
bool DecodeJpeg(size_t size, const uint8_t* data, CQGImage* image);
// Type 2 raw, any other type run-length (runs may carry across rows; every byte must be
// used). Depth 8, 24 or 32; the descriptor's bit 5 puts the first stored row at the top.
bool DecodeTga(size_t size, const uint8_t* data, CQGImage* image);
// Grey 8 and palette 8 (indexes, the palette not applied) into 8-bit images, RGB 8 into 24,
// RGBA 8 into 32; other PNG depths are refused.
bool DecodePng(size_t size, const uint8_t* data, CQGImage* image);

// Turns a 24-bit picture into a 32-bit one whose alpha comes from an 8-bit companion of the
// same size; anything else leaves the picture as it is.
void MergeAlphaImage(CQGImage* image, const CQGImage* alpha);
