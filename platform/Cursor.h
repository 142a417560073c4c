#pragma once
// The mouse pointer's picture, in place of LoadCursor, LoadImage(IMAGE_CURSOR) and SetCursor.
#include <cstdint>

namespace qg::platform {

// A pointer picture; 0 is none (SetCursor(0) hides the pointer).
using CursorHandle = uint32_t;

enum class SystemCursor { Arrow, Hand, IBeam, Wait };

// One of the system's pointers; the same handle for every call with the same kind.
CursorHandle LoadSystemCursor(SystemCursor kind);

// A colour pointer from width x height pixels (blue, green, red, alpha in memory, straight
// alpha) with its hotspot; 0 when the backend cannot make it.
CursorHandle CreateColorCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY);

// Frees a pointer from CreateColorCursor; the shown pointer becomes the arrow first.
void DestroyCursor(CursorHandle cursor);

// Shows this pointer over our windows (0 hides it); returns the previous one.
CursorHandle SetCursor(CursorHandle cursor);

// The pointer SetCursor last set.
CursorHandle GetCursor();

} // namespace qg::platform
