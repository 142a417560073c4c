/*
 * Keeps a frame's draws as records and, when the frame is resolved, repaints only the target areas
 * where they differ from the last frame's. Fill, Geometry and Copy go through Keep into m_frame;
 * Resolve turns the differences from m_last into rectangles, replays the draws touching them and
 * makes the frame the last one. SetTarget has to come before the draws, whose bounds are cut to
 * the size in force when they are kept. The DrawNow calls paint at once and note their area for
 * the next Resolve to paint over. ChangedPart stands apart: it compares finished pixels, not
 * draws.
 */
#include "platform/sdl/SdlFrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qg::platform {
namespace {

// Rectangles closer than this are drawn as one: a clip change costs more than a few pixels.
constexpr int kMergeGap = 8;
// Resolve walks all kept draws once per rectangle, so this count bounds that work.
constexpr size_t kMaxRects = 6;

bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Neither input may be empty: an empty one would still stretch the result to its corner. Add turns
// empty rectangles away beforehand.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b)
{
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// Where the two do not meet, the negative extent is raised to 0: x spans 0 to 10 and 15 to 20 give
// left 15, right 10 and width 0.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The test is strict and both axes have to pass: spans 0 to 10 and 17 to 27 are near (17 - 8 = 9 <
// 10), while a span starting at 18 is not.
bool Near(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
           b.y - kMergeGap < a.y + a.h;
}

int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

// Takes the running hash and returns the next one, so calls chain and the order of the fields
// counts.
uint64_t Mix(uint64_t hash, const void* data, size_t size)
{
    // FNV-1a: the late draws are a handful of small records.
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

} // namespace

// The rectangles have to stay disjoint because Resolve replays draws once per rectangle: where two
// overlapped, a blended draw would be blended twice.
void SdlDirtyArea::Add(const SDL_Rect& rect)
{
    if (IsEmpty(rect))
        return;
    SDL_Rect r = rect;
    for (size_t i = 0; i < m_rects.size();) {
        if (Near(r, m_rects[i])) {
            r = Union(r, m_rects[i]);
            m_rects.erase(m_rects.begin() + ptrdiff_t(i));
            // r has grown and may now be near a rectangle already passed, so the search starts
            // again. It ends because each restart has removed one.
            i = 0;
        } else {
            ++i;
        }
    }
    m_rects.push_back(r);
    // Each pass takes two rectangles out before Add puts their union in, so the count falls by at
    // least one and the recursion ends.
    while (m_rects.size() > kMaxRects) {
        size_t bestA = 0, bestB = 1;
        int64_t bestWaste = INT64_MAX;
        for (size_t a = 0; a < m_rects.size(); ++a)
            for (size_t b = a + 1; b < m_rects.size(); ++b) {
                // Waste is what the union covers beyond its two parts: 10 by 10 squares at x 0 and
                // x 30 in one row have a union of 40 by 10, so 400 - 100 - 100 = 200.
                const int64_t waste = Area(Union(m_rects[a], m_rects[b])) - Area(m_rects[a]) - Area(m_rects[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        const SDL_Rect merged = Union(m_rects[bestA], m_rects[bestB]);
        // bestB is greater than bestA, so erasing it first leaves bestA's index valid.
        m_rects.erase(m_rects.begin() + ptrdiff_t(bestB));
        m_rects.erase(m_rects.begin() + ptrdiff_t(bestA));
        // The union may now overlap others: adding it again keeps the rectangles disjoint.
        Add(merged);
    }
}

SDL_Rect SdlDirtyArea::Bounds() const
{
    if (m_rects.empty())
        return {0, 0, 0, 0};
    SDL_Rect r = m_rects.front();
    for (const SDL_Rect& next : m_rects)
        r = Union(r, next);
    return r;
}

void SdlFrameRecorder::SetTarget(int width, int height)
{
    // The last frame's bounds were cut to the old size, so the next Resolve draws everything
    // instead of comparing.
    if (width != m_width || height != m_height)
        m_hasLast = false;
    m_width = width;
    m_height = height;
}

// The clip is copied into the op, so the caller's rectangle need only live for the call. Without a
// clip op.clip stays zero, which lets HashLate mix it in regardless.
SdlFrameRecorder::Op SdlFrameRecorder::MakeOp(Kind kind, const State& state) const
{
    Op op;
    op.kind = kind;
    op.texture = state.texture;
    op.blend = state.blend;
    op.scale = state.scale;
    if (state.clip) {
        op.clipped = true;
        op.clip = *state.clip;
    }
    return op;
}

// A null rect is settled as the whole target here, so the record holds plain numbers for SameOp to
// compare.
void SdlFrameRecorder::Fill(const SDL_Rect* rect, SDL_Color colour)
{
    Op op;
    op.kind = Kind::Fill;
    op.colour = colour;
    op.rect = rect ? *rect : SDL_Rect{0, 0, m_width, m_height};
    Keep(op, nullptr, 0, nullptr, 0);
}

void SdlFrameRecorder::Geometry(const State& state, const SDL_Vertex* points, int count, const int* indices,
                                int indexCount)
{
    Keep(MakeOp(Kind::Geometry, state), points, count, indices, indexCount);
}

void SdlFrameRecorder::Copy(const State& state, SDL_Color mod, const SDL_Rect& source, const SDL_FRect& destination)
{
    Op op = MakeOp(Kind::Copy, state);
    op.colour = mod;
    op.rect = source;
    op.dst = destination;
    Keep(op, nullptr, 0, nullptr, 0);
}

// The op holds offsets, not pointers, because the shared arrays may move as they grow. Indices are
// stored as given, counted from the op's own first point: Draw hands SDL the points from there on.
void SdlFrameRecorder::Keep(Op op, const SDL_Vertex* points, int count, const int* indices, int indexCount)
{
    op.firstPoint = int(m_frame.points.size());
    op.pointCount = count;
    op.firstIndex = int(m_frame.indices.size());
    op.indexCount = indexCount;
    if (count > 0)
        m_frame.points.insert(m_frame.points.end(), points, points + count);
    if (indexCount > 0)
        m_frame.indices.insert(m_frame.indices.end(), indices, indices + indexCount);
    op.bounds = BoundsOf(op, points);
    m_frame.ops.push_back(op);
}

// The points are passed in rather than read from m_frame, since the DrawNow calls ask about draws
// that are not kept there. Geometry bounds span all points given, whether or not an index names
// them.
SDL_Rect SdlFrameRecorder::BoundsOf(const Op& op, const SDL_Vertex* points) const
{
    SDL_Rect r{};
    switch (op.kind) {
    case Kind::Fill:
        r = op.rect;
        break;
    case Kind::Copy:
    case Kind::Geometry: {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        if (op.kind == Kind::Copy) {
            minX = op.dst.x;
            minY = op.dst.y;
            maxX = op.dst.x + op.dst.w;
            maxY = op.dst.y + op.dst.h;
        } else if (op.pointCount > 0) {
            minX = maxX = points[0].position.x;
            minY = maxY = points[0].position.y;
            for (int i = 1; i < op.pointCount; ++i) {
                minX = std::min(minX, points[i].position.x);
                maxX = std::max(maxX, points[i].position.x);
                minY = std::min(minY, points[i].position.y);
                maxY = std::max(maxY, points[i].position.y);
            }
        }
        // A pixel of margin on every side covers any rasteriser's rounding of the edges.
        const float limit = 1 << 20;
        // Clamping comes before the conversion because a float beyond int's range has no defined
        // int value. Edges 10.3 and 20.2 become 10 - 1 = 9 and 21 + 1 = 22, a width of 13.
        const int left = int(std::floor(std::clamp(minX, -limit, limit))) - 1;
        const int top = int(std::floor(std::clamp(minY, -limit, limit))) - 1;
        const int right = int(std::ceil(std::clamp(maxX, -limit, limit))) + 1;
        const int bottom = int(std::ceil(std::clamp(maxY, -limit, limit))) + 1;
        r = {left, top, right - left, bottom - top};
        break;
    }
    }
    // A draw wholly outside its clip or the target ends up with empty bounds, which Add ignores
    // and the comparing pass of Resolve skips.
    if (op.clipped)
        r = Intersection(r, op.clip);
    return Intersection(r, SDL_Rect{0, 0, m_width, m_height});
}

// Only draws still waiting in m_frame are searched, not those of m_last. Null is refused first
// because fills and untextured geometry carry a null texture and would match.
bool SdlFrameRecorder::Uses(const SDL_Texture* texture) const
{
    if (!texture)
        return false;
    for (const Op& op : m_frame.ops)
        if (op.texture.texture == texture)
            return true;
    return false;
}

// firstPoint and firstIndex are left out: an earlier draw with more points shifts them without
// altering this one. Floats are compared as bytes, so 0 and -0 differ, which costs a redraw but
// misses no change.
bool SdlFrameRecorder::SameOp(const Frame& a, const Op& x, const Frame& b, const Op& y)
{
    if (x.kind != y.kind || x.blend != y.blend || x.scale != y.scale || x.clipped != y.clipped ||
        x.texture.serial != y.texture.serial || x.pointCount != y.pointCount || x.indexCount != y.indexCount ||
        std::memcmp(&x.colour, &y.colour, sizeof x.colour) != 0 || std::memcmp(&x.rect, &y.rect, sizeof x.rect) != 0 ||
        std::memcmp(&x.dst, &y.dst, sizeof x.dst) != 0)
        return false;
    if (x.clipped && std::memcmp(&x.clip, &y.clip, sizeof x.clip) != 0)
        return false;
    if (x.pointCount > 0 && std::memcmp(&a.points[size_t(x.firstPoint)], &b.points[size_t(y.firstPoint)],
                                        sizeof(SDL_Vertex) * size_t(x.pointCount)) != 0)
        return false;
    return x.indexCount == 0 || std::memcmp(&a.indices[size_t(x.firstIndex)], &b.indices[size_t(y.firstIndex)],
                                            sizeof(int) * size_t(x.indexCount)) == 0;
}

// Sets aside the equal draws at the front and back and marks the rest. From A B C D to A X D,
// prefix and suffix are both 1 and the middles are B C and X; their lengths differ, so all three
// bounds are added.
void SdlFrameRecorder::AddDifferences()
{
    const std::vector<Op>& now = m_frame.ops;
    const std::vector<Op>& was = m_last.ops;
    size_t prefix = 0;
    while (prefix < now.size() && prefix < was.size() && SameOp(m_frame, now[prefix], m_last, was[prefix]))
        ++prefix;
    size_t suffix = 0;
    // The suffix may only use what the prefix left, so no draw is matched twice: when A A becomes
    // A, the prefix takes the one A, the suffix stays 0 and the second old A counts as gone.
    while (suffix < now.size() - prefix && suffix < was.size() - prefix &&
           SameOp(m_frame, now[now.size() - 1 - suffix], m_last, was[was.size() - 1 - suffix]))
        ++suffix;
    const size_t nowEnd = now.size() - suffix, wasEnd = was.size() - suffix;
    // The same number of draws in between: each is compared with its own counterpart (a glint
    // that moved); otherwise draws came or went and all of the middle counts.
    const bool paired = nowEnd - prefix == wasEnd - prefix;
    for (size_t i = prefix; i < nowEnd; ++i)
        if (!paired || !SameOp(m_frame, now[i], m_last, was[i])) {
            // Both places matter: the new one has to show the draw, and the old one has to be
            // repainted without it.
            m_redrawn.Add(now[i].bounds);
            if (paired)
                m_redrawn.Add(was[i].bounds);
        }
    if (!paired)
        for (size_t i = prefix; i < wasEnd; ++i)
            m_redrawn.Add(was[i].bounds);
}

// The limit narrows the clip and leaves the op's own rectangles alone, so a partial redraw samples
// the texture as a full one would. An empty clip counts as success, as there is nothing to draw.
bool SdlFrameRecorder::Draw(SDL_Renderer* renderer, const Frame& frame, const Op& op, const SDL_Rect* limit)
{
    SDL_Rect clip{};
    const SDL_Rect* bound = op.clipped ? &op.clip : nullptr;
    if (limit) {
        clip = bound ? Intersection(*bound, *limit) : *limit;
        if (IsEmpty(clip))
            return true;
        bound = &clip;
    }
    if (bound && IsEmpty(*bound))
        return true;
    SDL_RenderSetClipRect(renderer, bound);
    SDL_Texture* texture = op.texture.texture;
    bool ok = true;
    switch (op.kind) {
    case Kind::Fill:
        // The blend mode is renderer state and may be left over from untextured geometry, so the
        // fill sets its own.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        ok = SDL_RenderFillRect(renderer, &op.rect) == 0;
        break;
    case Kind::Copy:
        SDL_SetTextureBlendMode(texture, op.blend);
        SDL_SetTextureScaleMode(texture, op.scale);
        SDL_SetTextureColorMod(texture, op.colour.r, op.colour.g, op.colour.b);
        SDL_SetTextureAlphaMod(texture, op.colour.a);
        ok = SDL_RenderCopyF(renderer, texture, &op.rect, &op.dst) == 0;
        // The mods stay with the texture after the call, so they are put back to neutral for its
        // next use.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        break;
    case Kind::Geometry:
        if (texture) {
            SDL_SetTextureBlendMode(texture, op.blend);
            SDL_SetTextureScaleMode(texture, op.scale);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, op.blend);
        }
        ok = SDL_RenderGeometry(renderer, texture, &frame.points[size_t(op.firstPoint)], op.pointCount,
                                op.indexCount ? &frame.indices[size_t(op.firstIndex)] : nullptr, op.indexCount) == 0;
        break;
    }
    if (bound)
        SDL_RenderSetClipRect(renderer, nullptr);
    return ok;
}

bool SdlFrameRecorder::Resolve(SDL_Renderer* renderer, bool compare)
{
    m_redrawn.Clear();
    bool ok = true;
    if (compare && m_hasLast) {
        AddDifferences();
        // Taken before the late areas are added, so a pointer drawn over an unchanged frame does
        // not make the frame count as changed.
        m_changed = !m_redrawn.Empty();
        // What was drawn past the kept draws (a pointer) is drawn over by the frame again.
        for (const SDL_Rect& late : m_lateArea.Rects())
            m_redrawn.Add(late);
        m_lateArea.Clear();
        // Each area is rebuilt in draw order from all draws touching it, changed or not, since a
        // blended draw needs what lies beneath it.
        for (const SDL_Rect& area : m_redrawn.Rects())
            for (const Op& op : m_frame.ops)
                if (!IsEmpty(Intersection(op.bounds, area)))
                    ok = Draw(renderer, m_frame, op, &area) && ok;
    } else {
        m_changed = true;
        m_lateArea.Clear();
        m_redrawn.Add(SDL_Rect{0, 0, m_width, m_height});
        // Draw is called before ok is tested, so a failure is remembered without stopping the
        // remaining draws.
        for (const Op& op : m_frame.ops)
            ok = Draw(renderer, m_frame, op, nullptr) && ok;
    }
    // Swapping hands the old last frame's buffers to m_frame, so their memory is reused.
    std::swap(m_last, m_frame);
    m_frame.Clear();
    // A frame cut short (drawn before its end) is no fair picture of the next one.
    if (!compare)
        m_frameCut = true;
    // After an early Resolve with compare false, the one that ends the frame holds only its second
    // part, so it is not kept for comparing. The following frame is drawn whole, and comparing
    // resumes with the one after that. A failed draw likewise makes the next frame whole.
    m_hasLast = compare && ok && !m_frameCut;
    if (compare)
        m_frameCut = false;
    return ok;
}

void SdlFrameRecorder::Reset()
{
    m_frame.Clear();
    m_last.Clear();
    m_hasLast = false;
    m_frameCut = false;
    m_redrawn.Clear();
    m_lateArea.Clear();
}

// The hash carries on from draw to draw until TakeLateHash; 0 means none yet and starts from the
// constant. The texture goes in by serial, not address, so new texels count as a change.
void SdlFrameRecorder::HashLate(const Op& op, const SDL_Vertex* points, int count, const int* indices, int indexCount)
{
    uint64_t h = m_lateHash ? m_lateHash : 1469598103934665603ull;
    // Field by field: the record's padding holds no defined bytes.
    const uint8_t flags[4] = {uint8_t(op.kind), uint8_t(op.blend), uint8_t(op.scale), uint8_t(op.clipped)};
    h = Mix(h, flags, sizeof flags);
    h = Mix(h, &op.colour, sizeof op.colour);
    h = Mix(h, &op.texture.serial, sizeof op.texture.serial);
    h = Mix(h, &op.clip, sizeof op.clip);
    h = Mix(h, &op.rect, sizeof op.rect);
    h = Mix(h, &op.dst, sizeof op.dst);
    if (count > 0)
        h = Mix(h, points, sizeof(SDL_Vertex) * size_t(count));
    if (indexCount > 0)
        h = Mix(h, indices, sizeof(int) * size_t(indexCount));
    m_lateHash = h;
}

// The bounds go into m_lateArea because these pixels no longer show the last frame, and the next
// Resolve has to restore them. A fill reads no points, so m_late's contents do not matter here.
bool SdlFrameRecorder::DrawNowFill(SDL_Renderer* renderer, const SDL_Rect* rect, SDL_Color colour)
{
    Op op;
    op.kind = Kind::Fill;
    op.colour = colour;
    op.rect = rect ? *rect : SDL_Rect{0, 0, m_width, m_height};
    HashLate(op, nullptr, 0, nullptr, 0);
    m_lateArea.Add(BoundsOf(op, nullptr));
    return Draw(renderer, m_late, op, nullptr);
}

bool SdlFrameRecorder::DrawNowGeometry(SDL_Renderer* renderer, const State& state, const SDL_Vertex* points, int count,
                                       const int* indices, int indexCount)
{
    Op op = MakeOp(Kind::Geometry, state);
    op.pointCount = count;
    op.indexCount = indexCount;
    HashLate(op, points, count, indices, indexCount);
    // The scratch is replaced, not appended to, so the op's firstPoint and firstIndex are right at
    // 0.
    m_late.points.assign(points, points + count);
    m_late.indices.assign(indices, indices + indexCount);
    m_lateArea.Add(BoundsOf(op, points));
    return Draw(renderer, m_late, op, nullptr);
}

// Nothing reaches m_frame, so this draw takes no part in comparing frames; only its hash and
// covered area are kept.
bool SdlFrameRecorder::DrawNowCopy(SDL_Renderer* renderer, const State& state, SDL_Color mod, const SDL_Rect& source,
                                   const SDL_FRect& destination)
{
    Op op = MakeOp(Kind::Copy, state);
    op.colour = mod;
    op.rect = source;
    op.dst = destination;
    HashLate(op, nullptr, 0, nullptr, 0);
    m_lateArea.Add(BoundsOf(op, nullptr));
    return Draw(renderer, m_late, op, nullptr);
}

// Taking the hash starts a new series: a second call with no late draw in between gives 0.
uint64_t SdlFrameRecorder::TakeLateHash()
{
    const uint64_t h = m_lateHash;
    m_lateHash = 0;
    return h;
}

SDL_Rect ChangedPart(const uint8_t* picture, int pitch, int width, int height, int bytesPerPixel,
                     std::vector<uint8_t>& shown)
{
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    // The copy's rows are packed without padding, so its pitch is rowBytes whatever the picture's
    // pitch is.
    if (shown.size() != rowBytes * size_t(height)) {
        shown.resize(rowBytes * size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&shown[rowBytes * size_t(y)], picture + size_t(y) * size_t(pitch), rowBytes);
        return {0, 0, width, height};
    }
    return ChangedPart(picture, pitch, width, height, bytesPerPixel, shown.data(), int(rowBytes));
}

SDL_Rect ChangedPart(const uint8_t* picture, int pitch, int width, int height, int bytesPerPixel, uint8_t* shown,
                     int shownPitch)
{
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    // The edges start inside out, so the first changed row sets them all; if no row changes, top
    // >= bottom gives the empty result.
    int top = height, bottom = 0, left = width, right = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* now = picture + size_t(y) * size_t(pitch);
        uint8_t* was = shown + size_t(y) * size_t(shownPitch);
        if (std::memcmp(now, was, rowBytes) == 0)
            continue;
        int first = 0, last = width;
        if (bytesPerPixel == 4) {
            // The spare byte of a 32-bit pixel is never shown (and blends leave what they like
            // there). Eight pixels at a time from each end, then one.
            constexpr uint64_t kColours = 0x00FFFFFF00FFFFFFull;
            // Read through memcpy because a row need not start on an 8-byte boundary.
            auto twoDiffer = [&](size_t byte) {
                uint64_t a, b;
                std::memcpy(&a, now + byte, 8);
                std::memcpy(&b, was + byte, 8);
                return a ^ b;
            };
            auto eightDiffer = [&](int x) {
                const size_t at = 4 * size_t(x);
                return ((twoDiffer(at) | twoDiffer(at + 8) | twoDiffer(at + 16) | twoDiffer(at + 24)) & kColours) != 0;
            };
            auto differs = [&](int x) {
                uint32_t a, b;
                std::memcpy(&a, now + 4 * size_t(x), 4);
                std::memcpy(&b, was + 4 * size_t(x), 4);
                return ((a ^ b) & 0x00FFFFFFu) != 0;
            };
            // With width 20 and only pixel 10 changed, first goes to 8 in one block and to 10
            // singly; last goes from 20 to 12 in one block and to 11 singly, giving the span 10 to
            // 11.
            while (first + 8 <= width && !eightDiffer(first))
                first += 8;
            while (first < width && !differs(first))
                ++first;
            if (first == width) {
                // Only the spare bytes differ: copied too, memcmp passes the row at the next
                // present instead of it being looked through at every one.
                std::memcpy(was, now, rowBytes);
                continue;
            }
            while (last - 8 > first && !eightDiffer(last - 8))
                last -= 8;
            // No bound is needed: the pixel at first differs, so the search stops there at the
            // latest.
            while (!differs(last - 1))
                --last;
        } else {
            // Here all bytes of a pixel count, so the failed memcmp of the row guarantees a
            // differing pixel and both searches end.
            const size_t n = size_t(bytesPerPixel);
            while (std::memcmp(now + n * size_t(first), was + n * size_t(first), n) == 0)
                ++first;
            while (std::memcmp(now + n * size_t(last - 1), was + n * size_t(last - 1), n) == 0)
                --last;
        }
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, first);
        right = std::max(right, last);
        const size_t from = size_t(first) * size_t(bytesPerPixel), to = size_t(last) * size_t(bytesPerPixel);
        std::memcpy(was + from, now + from, to - from);
    }
    if (top >= bottom)
        return {0, 0, 0, 0};
    // One rectangle spans all changed rows, so changes in two opposite corners give the whole
    // picture.
    return {left, top, right - left, bottom - top};
}

} // namespace qg::platform
