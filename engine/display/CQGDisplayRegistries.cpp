// The display's registries: images and fonts by resource id, the off-screen images, and the
// entry points that draw one registered image onto the screen.

#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGTextFile.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/display/PngDecoder.h"
#include "engine/display/CQGImageText.h"

#include <algorithm>

namespace {

constexpr int kBuiltinFontId = CQGImageText::kBuiltinSheetId;


// Frees a registered image without it reaching back into the display.
void DeleteDetached(std::unique_ptr<CQGImage>& image)
{
    if (!image)
        return;
    // The destructor runs Release, which calls RemoveOffscreenImage on a display that is still
    // set. Clearing the pointer first skips that call.
    image->display = nullptr;
    image.reset();
}

} // namespace

// --- Drawing one image.

QGRect CQGDisplay::DrawImage(CQGImage* image, int x, int y, int alpha, const CQGMatrix* matrix,
                             const QGRect* sourceRect, const QGRect* clip)
{
    // The observer gets the arguments as passed: alpha is not yet limited to 255, and an omitted
    // source, matrix or clip stays an empty optional.
    if (m_drawObserver) {
        CQGDrawCall call;
        call.image = image;
        call.x = x;
        call.y = y;
        call.alpha = alpha;
        if (sourceRect)
            call.source = *sourceRect;
        if (matrix)
            call.matrix = *matrix;
        if (clip)
            call.clip = *clip;
        m_drawObserver(call);
    }
    // An empty rect at the requested position is the answer whenever nothing is drawn, whether
    // from a null image, zero alpha, a missed clip or a failed draw.
    const QGRect nothing{x, y, x, y};
    if (!image || alpha <= 0)
        return nothing;
    alpha = std::min(alpha, 255);
    const QGRect source = sourceRect ? *sourceRect : QGRect{0, 0, image->width, image->height};
    // The matrix works on a rect that starts at 0,0 and has only the size of the source: a source
    // of 10,20 to 42,52 is placed as 0,0 to 32,32. Where the source lies in the image affects the
    // pixels read, not the place on the screen.
    CQGMatrix placement(matrix);
    placement.Translate(float(x), float(y));
    QGRect touched;
    float minX = 0, minY = 0;
    placement.TransformRect(QGRect{0, 0, source.right - source.left, source.bottom - source.top}, touched, minX,
                            minY);
    if (IsEmptyRect(touched))
        return nothing;
    // The clip only decides here whether to draw at all. The rect returned on success is the whole
    // placed image, not its clipped part.
    if (clip) {
        const QGRect visible{std::max(touched.left, clip->left), std::max(touched.top, clip->top),
                             std::min(touched.right, clip->right), std::min(touched.bottom, clip->bottom)};
        if (IsEmptyRect(visible))
            return nothing;
    }
    // A 24-bit image without a colour key at alpha 255 needs no blending. A key, 32-bit pixels or
    // a lower alpha turns it on, except for bump images, for which this method leaves the blend
    // state alone.
    const bool opaque = !image->hasColourKey && image->bitsPerPixel != 32 && alpha == 255;
    const bool blend = !opaque && !image->bumpEnabled;
    const bool switchBlend = blend && m_direct3DActive && HasDevice();
    if (switchBlend)
        m_video->SetAlphaBlend(true);
    // The result is held so that blending is switched off again whether or not the draw worked.
    const bool drawn = DrawImageToScreen(placement, image, source, alpha, clip);
    if (switchBlend)
        m_video->SetAlphaBlend(false);
    return drawn ? touched : nothing;
}

QGRect CQGDisplay::DrawImageById(int id, int x, int y, const QGRect* clip)
{
    // An id that yields no image needs no check here, because DrawImage answers a null image with
    // the empty rect.
    return DrawImage(GetImage(id), x, y, 255, nullptr, nullptr, clip);
}

// --- Images.

CQGImage* CQGDisplay::FindImage(int id)
{
    // An image registered by CreateImageOnFirstUse is decoded here, at its first lookup, into the
    // object already in the map. Pointers to it therefore stay valid across the decode.
    auto it = m_images.find(id);
    if (it == m_images.end())
        return nullptr;
    CQGImage* image = it->second.get();
    if (auto encoded = m_encodedImages.find(id); encoded != m_encodedImages.end()) {
        // The bytes leave the waiting map before the decode, so each entry is tried once. After a
        // failure the image stays registered with size 0 x 0 and is not decoded again.
        const EncodedImage waiting = std::move(encoded->second);
        m_encodedImages.erase(encoded);
        if (image) {
            DecodeInto(*image, waiting.bytes.data(), waiting.bytes.size(), waiting.type, waiting.colourKey);
            image->display = this; // the decode's release of the empty image let it go
        }
    }
    return image;
}

bool CQGDisplay::DecodeInto(CQGImage& image, const uint8_t* data, size_t size, int type, int32_t colourKey)
{
    if (!image.Decode(data, size, type)) {
        // A picture that turned out damaged draws nothing.
        image.width = image.height = 0;
        return false;
    }
    // -1 means no key was given. A key is set only after a successful decode.
    if (colourKey != -1) {
        // Content colours are red | green << 8 | blue << 16; pixels keep blue in the low byte.
        const uint32_t key = uint32_t(colourKey);
        // Red and blue change places while green and the top byte stay: 0x112233 becomes 0x332211.
        image.colourKey = (key & 0xFF00FF00u) | (key & 0xFF) << 16 | (key >> 16 & 0xFF);
        image.hasColourKey = 1;
    }
    return true;
}

CQGImage* CQGDisplay::CreateImage(int id, const uint8_t* data, size_t size, int type, int32_t colourKey)
{
    if (!data || size == 0)
        return nullptr;
    // An id already in use keeps its image and the new data is ignored. The lookup also decodes
    // that image if it was still waiting.
    if (CQGImage* known = FindImage(id))
        return known;
    auto image = std::make_unique<CQGImage>();
    if (!DecodeInto(*image, data, size, type, colourKey))
        return nullptr;
    return RegisterImage(id, std::move(image));
}

bool CQGDisplay::CreateImageOnFirstUse(int id, const uint8_t* data, size_t size, int type, int32_t colourKey)
{
    if (!data || size == 0)
        return false;
    // The map is asked directly because FindImage would decode a waiting image, the very work this
    // method puts off.
    if (m_images.count(id))
        return true;
    // Only a file whose structure holds waits: a PNG whose chunks all check out, a JPEG from
    // its start marker to its end marker. Any other is decoded now and refused if it fails.
    bool png = false;
    if (type == kImageFilePng) {
        PngDecoder header;
        png = header.Open(data, size) && header.bitDepth == 8;
    }
    // The size test comes first so that the two bytes at each end can be read without leaving the
    // buffer or overlapping.
    const bool jpeg = type == kImageFileJpeg && size >= 4 && data[0] == 0xFF && data[1] == 0xD8 &&
                      data[size - 2] == 0xFF && data[size - 1] == 0xD9;
    if (!png && !jpeg)
        return CreateImage(id, data, size, type, colourKey) != nullptr;
    // The order matters: RegisterImage erases waiting bytes for the id, so they must be stored
    // after it. The empty image makes the id known meanwhile, and the bytes are copied so the
    // caller may free its buffer.
    RegisterImage(id, std::make_unique<CQGImage>());
    m_encodedImages[id] = EncodedImage{std::vector<uint8_t>(data, data + size), type, colourKey};
    return true;
}

CQGImage* CQGDisplay::LoadResourceImage(int id)
{
    if (CQGImage* known = FindImage(id))
        return known;
    auto image = std::make_unique<CQGImage>();
    image->LoadFromResource(nullptr, id);
    // The image is registered whatever the load produced, so a later call finds it and does not go
    // to the resource again.
    return RegisterImage(id, std::move(image));
}

CQGImage* CQGDisplay::RegisterImage(int id, std::unique_ptr<CQGImage> image)
{
    // Bytes waiting for the image being replaced must go, or the next FindImage would decode them
    // over the new one.
    m_encodedImages.erase(id);
    std::unique_ptr<CQGImage>& slot = m_images[id];
    // A previous image under this id is destroyed here, so pointers to it held elsewhere become
    // invalid.
    DeleteDetached(slot);
    slot = std::move(image);
    if (slot)
        slot->display = this;
    return slot.get();
}

void CQGDisplay::RemoveImage(int id)
{
    auto it = m_images.find(id);
    if (it == m_images.end())
        return;
    // Ownership is taken out of the map before the entry is erased, so the image is destroyed only
    // when the registry no longer lists it.
    std::unique_ptr<CQGImage> image = std::move(it->second);
    m_images.erase(it);
    m_encodedImages.erase(id);
    DeleteDetached(image);
}

void CQGDisplay::DeleteAllImages()
{
    std::map<int, std::unique_ptr<CQGImage>> images;
    // Swapping first leaves the registry empty before the first image is destroyed.
    images.swap(m_images);
    m_encodedImages.clear();
    for (auto& [id, image] : images)
        DeleteDetached(image);
    // Their creators still hold the off-screen images; after this they live on without a
    // display.
    std::vector<CQGImage*> offscreen;
    offscreen.swap(m_offscreenImages);
    for (CQGImage* image : offscreen)
        image->display = nullptr;
}

// --- Off-screen images.

std::unique_ptr<CQGImage> CQGDisplay::CreateOffscreenImage(int width, int height, int bitsPerPixel)
{
    // The caller owns the result and the display keeps only a plain pointer, which must be taken
    // off the list before the image dies. An unsupported depth or size still returns an image,
    // with null pixels.
    auto image = std::make_unique<CQGImage>();
    image->offscreen = 1;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    image->AllocatePixels();
    image->display = this;
    m_offscreenImages.push_back(image.get());
    return image;
}

void CQGDisplay::ReleaseOffscreenImage(CQGImage* image)
{
    // The pointer is only compared and the image is not freed. One that isn't listed is ignored,
    // so releasing twice does no harm.
    auto it = std::find(m_offscreenImages.begin(), m_offscreenImages.end(), image);
    if (it != m_offscreenImages.end())
        m_offscreenImages.erase(it);
}

// --- Fonts.

CQGImageText* CQGDisplay::GetFont(int id)
{
    auto it = m_fonts.find(id);
    return it == m_fonts.end() ? nullptr : it->second.get();
}

bool CQGDisplay::AddTrueTypeFont(const CQGFontDescription& description, int id)
{
    // The first font under an id stays: a second description for it is ignored and still reported
    // as success.
    if (GetFont(id))
        return true;
    auto font = std::make_unique<CQGImageText>();
    font->images = this;
    // A colour of -1 (none given) draws white: only the low three bytes are used.
    font->CreateTrueTypeFont(description.bold, description.faceName.c_str(), description.pointSize,
                             description.baseOffset, description.italic, description.underline,
                             uint32_t(description.colour), description.dropShadow);
    m_fonts[id] = std::move(font);
    return true;
}

bool CQGDisplay::AddBitmapFont(const char* descriptorPath, int id)
{
    if (GetFont(id))
        return true;
    auto font = std::make_unique<CQGImageText>();
    font->images = this;
    font->LoadBitmapFontFile(descriptorPath, id);
    m_fonts[id] = std::move(font);
    return true;
}

CQGImageText* CQGDisplay::GetBuiltinFont(const void* module)
{
    if (CQGImageText* known = GetFont(kBuiltinFontId))
        return known;
    // The glyph sheet is registered as an image under the same number as the font; the two maps
    // are separate, so the ids don't collide.
    LoadResourceImage(kBuiltinFontId);
    auto made = std::make_unique<CQGImageText>();
    // The plain pointer is taken now because made is empty once it has been moved into the map.
    CQGImageText* font = made.get();
    font->images = this;
    CQGTextFile metrics;
    if (metrics.LoadResource54(module))
        font->LoadBitmapFontResource(reinterpret_cast<const char*>(metrics.GetData()), size_t(metrics.GetSize()));
    else
        font->LoadBitmapFontResource(nullptr, 0);
    m_fonts[kBuiltinFontId] = std::move(made);
    return font;
}

CQGImageText* CQGDisplay::RegisterFont(int id, std::unique_ptr<CQGImageText> font)
{
    CQGImageText* given = font.get();
    // Unlike the Add methods this replaces a font already under the id and destroys it.
    m_fonts[id] = std::move(font);
    return given;
}

void CQGDisplay::DeleteAllFonts()
{
    std::map<int, std::unique_ptr<CQGImageText>> fonts;
    // The fonts are destroyed when the local map goes out of scope, by which time m_fonts is
    // already empty.
    fonts.swap(m_fonts);
}
