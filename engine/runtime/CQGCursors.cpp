// The pointer: system pointers made from the program's resources, or the picture the display
// draws at the pointer when the engine draws it itself (Direct3D with the CustomCursor setting).
#include <cstring>
#include <span>
#include <vector>

#include "engine/display/CQGDisplay.h"
#include "engine/runtime/CQGCursors.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "platform/Cursor.h"
#include "platform/Resources.h"

namespace {

// Indexed by kind, so the rows must stay in the order of CQGCursorKind. Row 2, the hand, reads:
// system picture 58, drawn picture 70, hotspot 8, 1.
const CQGCursorPicture kPictures[kCursorKindCount] = {
    {0, -1, 0, 0},     {60, 71, 5, 1},    {58, 70, 8, 1},    {76, 72, 15, 13},  {63, 73, 7, 12},
    {0, 74, 7, 0},     {89, 90, 0, 0},    {119, 120, 0, 0},  {122, 123, 0, 0},  {116, 117, 15, 14},
    {126, 124, 1, 1},  {128, 125, 0, 0},  {91, 94, 16, 0},   {98, 92, 1, 16},   {97, 95, 16, 31},
    {96, 93, 30, 16},  {101, 105, 2, 4},  {100, 104, 2, 26}, {99, 103, 27, 4},  {102, 106, 26, 26},
};

// The loading order of the 18 pointers, by kind.
constexpr int kLoadOrder[CQGEngine::kCursorHandleCount] = {2, 1, 12, 13, 14, 15, 16, 17, 18, 19, 3, 4, 6, 7, 9, 8, 11, 10};

// Lowest byte first: 01 02 00 00 gives 1 + 512 = 513. The top byte is widened before the shift so
// it cannot land in a sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// A 32-bit BMP (rows bottom-up, blue, green, red, alpha) as top-down pixels; false otherwise.
bool DecodeBmp32(std::span<const uint8_t> bmp, std::vector<uint32_t>& pixels, int& width, int& height)
{
    // 54 bytes cover both BMP headers, so the fixed offsets read below are within the data.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M')
        return false;
    uint32_t offset = Le32(&bmp[10]);
    int32_t w = static_cast<int32_t>(Le32(&bmp[18]));
    int32_t h = static_cast<int32_t>(Le32(&bmp[22]));
    int bits = bmp[28] | bmp[29] << 8;
    // The limits keep the pixel data at 256 * 256 * 4 bytes at most, so the size products cannot
    // overflow. A negative height marks rows stored top-down.
    if (bits != 32 || w <= 0 || w > 256 || h == 0 || h > 256 || h < -256)
        return false;
    bool bottomUp = h > 0;
    int rows = bottomUp ? h : -h;
    // The offset is tested first because the unsigned subtraction after it would wrap.
    if (offset > bmp.size() || bmp.size() - offset < size_t(w) * size_t(rows) * 4)
        return false;
    pixels.resize(size_t(w) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        // With 32 rows stored bottom-up, y = 0 reads stored row 31. Rows of 32-bit pixels need no
        // padding, so w * 4 is the whole stride.
        const uint8_t* row = &bmp[offset + size_t(bottomUp ? rows - 1 - y : y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = Le32(row + x * 4);
    }
    width = w;
    height = rows;
    return true;
}

} // namespace

const CQGCursorPicture& GetCursorPicture(int kind)
{
    if (kind < 0 || kind >= kCursorKindCount)
        kind = CURSOR_ARROW;
    return kPictures[kind];
}

int CursorHandleIndex(int kind)
{
    if (kind < 0 || kind >= kCursorKindCount)
        kind = CURSOR_ARROW;
    // The result is a position in kLoadOrder, not the kind: the hand (2) gives 0 and the text
    // pointer (3) gives 10. m_cursors is filled in the same order.
    for (int i = 0; i < CQGEngine::kCursorHandleCount; ++i)
        if (kLoadOrder[i] == kind)
            return i;
    return -1;
}

void CQGEngine::LoadCursors()
{
    using namespace qg::platform;
    for (int i = 0; i < CQGEngine::kCursorHandleCount; ++i) {
        int kind = kLoadOrder[i];
        const CQGCursorPicture& picture = kPictures[kind];
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        CursorHandle handle = 0;
        if (DecodeBmp32(FindResource(ResourceType::Icon, picture.systemResourceId), pixels, width, height))
            handle = CreateColorCursor(pixels.data(), width, height, picture.hotX, picture.hotY);
        // A picture that is absent or not a 32-bit BMP leaves the handle 0, and the nearest system
        // pointer stands in for it.
        if (!handle)
            handle = LoadSystemCursor(kind == CURSOR_TEXT ? SystemCursor::IBeam
                                      : kind == CURSOR_HAND ? SystemCursor::Hand
                                                            : SystemCursor::Arrow);
        m_cursors[i] = handle;
    }
}

bool CQGEngine::IsEngineDrawnCursor() const { return m_display->m_direct3DActive && g_settings.customCursor; }

void CQGEngine::SetWindowCursor(qg::platform::CursorHandle cursor)
{
    // The window's own copy and the current system pointer change together so that they agree; the
    // window may not exist yet.
    if (m_gameWnd)
        m_gameWnd->m_cursor = cursor;
    qg::platform::SetCursor(cursor);
}

void CQGEngine::SetCursor(int kind)
{
    if (IsEngineDrawnCursor()) {
        // Here only the kind is noted. Draw places the picture through UpdateEngineCursor, and
        // m_forcePresent makes it show even when no layer needs a redraw.
        if (kind != m_engineCursorKind) {
            m_forcePresent = true;
            m_engineCursorKind = kind;
        }
        return;
    }
    if (kind == CURSOR_NONE) {
        SetWindowCursor(0);
        return;
    }
    int index = CursorHandleIndex(kind);
    // CURSOR_NONE has returned above, so a negative index can only mean the wait pointer.
    SetWindowCursor(index < 0 ? qg::platform::LoadSystemCursor(qg::platform::SystemCursor::Wait) : m_cursors[index]);
}

void CQGEngine::ResetCursor()
{
    if (IsEngineDrawnCursor()) {
        m_cursorLock = false;
        if (m_engineCursorKind != CURSOR_ARROW) {
            m_engineCursorKind = CURSOR_ARROW;
            m_forcePresent = true;
        }
        return;
    }
    // The arrow is in kLoadOrder, so the index needs no test for -1.
    SetWindowCursor(m_cursors[CursorHandleIndex(CURSOR_ARROW)]);
    m_cursorLock = false;
}

void CQGEngine::UpdateEngineCursor()
{
    QGPoint p;
    bool outside = false;
    GetCursorPosition(p, outside, false);
    // Outside the window the system arrow takes over. It is set once, on the way out, while the
    // drawn picture is switched off with id -1 each time.
    if (outside) {
        if (!m_systemCursorShown) {
            SetWindowCursor(qg::platform::LoadSystemCursor(qg::platform::SystemCursor::Arrow));
            m_systemCursorShown = true;
        }
        PlaceDisplayCursor(QGRect{}, -1);
        return;
    }
    SetWindowCursor(0);
    m_systemCursorShown = false;
    const CQGCursorPicture& picture = GetCursorPicture(m_engineCursorKind);
    // The hotspot lands on the pointer: a hand at 100, 100 with hotspot 8, 1 is drawn from 92, 99
    // to 124, 131.
    int left = p.x - picture.hotX, top = p.y - picture.hotY;
    PlaceDisplayCursor(QGRect{left, top, left + 32, top + 32}, m_engineCursorKind == CURSOR_NONE ? -1 : picture.pngId);
}

void CQGEngine::PlaceDisplayCursor(const QGRect& rect, int imageId)
{
    m_display->m_cursorRect = rect;
    m_display->m_cursorImageId = imageId;
}

void CQGEngine::EraseDisplayCursor() { m_display->EraseCursor(); }
