#pragma once
// What an image needs to know of the display device to lay out its texture tiles. The
// display fills one of these when it opens; images take it as an argument, so the tiling can
// be built and tested as data without a device.

#include <cstdint>

enum class CQGTexelFormat : uint8_t {
    Argb8888, // 32-bit B, G, R, A in memory, as the image pixels
    Argb4444, // 16-bit, alpha in the top nibble
    Rgb565,   // 16-bit, no alpha
};

constexpr int TexelBits(CQGTexelFormat f)
{
    return f == CQGTexelFormat::Argb8888 ? 32 : 16;
}

constexpr bool TexelHasAlpha(CQGTexelFormat f)
{
    return f != CQGTexelFormat::Rgb565;
}

struct CQGTextureFormat {
    bool direct3D = false;        // hardware drawing in use
    bool hasArgb8888 = true;      // the alpha format is ARGB 8888, else ARGB 4444
    bool hasRgb565 = true;        // opaque pictures may use RGB 565
    bool squareOnly = false;      // the device takes only square textures
    bool textureManagement = false; // the UseDDTM setting: let the device manage textures
    bool nonPowerOfTwo = false;   // sizes other than powers of two (tried for bump pictures)
    // The device's texture size limits, already clamped to 32..512.
    int minWidth = 32;
    int maxWidth = 512;
    int minHeight = 32;
    int maxHeight = 512;

    CQGTexelFormat AlphaFormat() const
    {
        return hasArgb8888 ? CQGTexelFormat::Argb8888 : CQGTexelFormat::Argb4444;
    }
};
