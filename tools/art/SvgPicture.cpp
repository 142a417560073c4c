/*
 * Loads SVG files through librsvg, works out their size and rasterises them with cairo into a
 * straight-alpha canvas. Measuring and rendering share two steps: open the file into an owning
 * handle, then settle a positive width and height. Rendering goes on to place the drawing in the
 * requested area, paint it on a temporary surface and convert that pixel by pixel. Failures come
 * back as false, with a message when the caller passed an error string.
 */
#include "tools/art/SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

// librsvg's text goes through fontconfig, which keeps its configuration for the life of the
// process: not a leak of ours for a sanitized build's leak check to stop the tools on.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace qg::tools {
namespace {

struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;

Handle Open(const std::string& path, std::string* error)
{
    GError* failure = nullptr;
    Handle handle(rsvg_handle_new_from_file(path.c_str(), &failure));
    if (!handle) {
        if (error)
            *error = path + ": " + (failure ? failure->message : "cannot be read as SVG");
        // The GError is ours once librsvg has set it, so it is freed after its message is copied.
        if (failure)
            g_error_free(failure);
    }
    return handle;
}

bool DrawingSize(RsvgHandle* handle, double& width, double& height)
{
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0)
        return true;
    // Only a viewBox (or sizes in percent): take the viewBox.
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, h;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
    if (hasViewBox && box.width > 0 && box.height > 0) {
        width = box.width;
        height = box.height;
        return true;
    }
    return false;
}

} // namespace

bool SvgSize(const std::string& path, float& width, float& height, std::string* error)
{
    Handle handle = Open(path, error);
    if (!handle)
        return false;
    double w = 0, h = 0;
    if (!DrawingSize(handle.get(), w, h)) {
        if (error)
            *error = path + ": the drawing has no size";
        return false;
    }
    // Written only on success; a failed call leaves the caller's width and height as they were.
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

bool RenderSvg(const std::string& path, int width, int height, Canvas& out, std::string* error, SvgFit fit)
{
    // Replaced before any check, so a failed call also discards what the caller's canvas held.
    out = Canvas(width, height);
    if (width <= 0 || height <= 0) {
        if (error)
            *error = path + ": an empty picture size";
        return false;
    }
    Handle handle = Open(path, error);
    if (!handle)
        return false;
    double w = 0, h = 0;
    if (!DrawingSize(handle.get(), w, h)) {
        if (error)
            *error = path + ": the drawing has no size";
        return false;
    }
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    if (fit == SvgFit::Contain) {
        // The smaller ratio lets both sides fit: a 200 x 100 drawing in a 100 x 100 canvas gets
        // scale 0.5 and the viewport {0, 25, 100, 50}.
        const double scale = std::min(width / w, height / h);
        viewport = {(width - w * scale) / 2, (height - h * scale) / 2, w * scale, h * scale};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    if (fit == SvgFit::Stretch) {
        // rsvg keeps the aspect inside a viewport; stretch by scaling the context instead.
        cairo_scale(cr, width / w, height / h);
        viewport = {0, 0, w, h};
    }
    GError* failure = nullptr;
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &failure);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before its pixels are read directly.
    cairo_surface_flush(surface);
    if (!drawn) {
        if (error)
            *error = path + ": " + (failure ? failure->message : "cannot be rendered");
        if (failure)
            g_error_free(failure);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo holds premultiplied native-endian ARGB; the canvas straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed width * 4, so rows are located by it.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const int a = int(p >> 24);
            // Skipping clear pixels also keeps a zero alpha out of the division below.
            if (a == 0)
                continue;
            // Half of a is added to round to nearest: v = 64 at a = 128 gives (16320 + 64) / 128 =
            // 128.
            auto straight = [a](uint32_t v) { return std::min(255, int((v * 255 + a / 2) / a)); };
            out.Set(x, y, {straight((p >> 16) & 255), straight((p >> 8) & 255), straight(p & 255), a});
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

} // namespace qg::tools
