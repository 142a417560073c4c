#pragma once
// The 3D device's draws of one frame, kept instead of drawn. At the end of the frame they are
// compared with the last frame's: only where the two differ is the target (which keeps its
// picture between frames) drawn again, clipped to those parts; a frame equal to the last one
// draws nothing. A scene at rest with one glint moving then costs the glint, not the screen.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qg::platform {

// A few disjoint rectangles: each one added is merged with those it overlaps or nearly touches,
// and past a handful the two whose union wastes least are merged.
class SdlDirtyArea {
public:
    void Add(const SDL_Rect& rect);
    void Clear() { m_rects.clear(); }
    bool Empty() const { return m_rects.empty(); }
    const std::vector<SDL_Rect>& Rects() const { return m_rects; }
    // The bounding rectangle of all of them (empty when none).
    SDL_Rect Bounds() const;

private:
    std::vector<SDL_Rect> m_rects;
};

class SdlFrameRecorder {
public:
    // A texture as a draw used it: the serial changes whenever its texels do, so a texture
    // made again at the same address never compares equal.
    struct TextureUse {
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
    };
    // Render state of a draw; clip null for none.
    struct State {
        TextureUse texture;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        const SDL_Rect* clip = nullptr;
    };

    // The target's size, for the clip of a whole-target fill and of a frame with no last one.
    void SetTarget(int width, int height);
    // An opaque fill without blending (a clear); null covers the target.
    void Fill(const SDL_Rect* rect, SDL_Color colour);
    // Triangles; no indices draws the points three at a time.
    void Geometry(const State& state, const SDL_Vertex* points, int count, const int* indices, int indexCount);
    // A texture part copied onto a target rectangle, its colour scaled by mod.
    void Copy(const State& state, SDL_Color mod, const SDL_Rect& source, const SDL_FRect& destination);

    // Whether a kept draw of this frame reads the texture.
    bool Uses(const SDL_Texture* texture) const;
    bool Pending() const { return !m_frame.ops.empty(); }
    // Draws what differs from the last frame, clipped to where it differs, and keeps the frame
    // as the last one; the area drawn again is then in Redrawn(). With compare false (or no last
    // frame) the whole frame is drawn. False when a draw failed.
    bool Resolve(SDL_Renderer* renderer, bool compare = true);
    // The next frame compares with nothing and is drawn whole.
    void Forget() { m_hasLast = false; }
    // Drops the kept draws unseen and forgets the last frame (the target went away).
    void Reset();
    const SdlDirtyArea& Redrawn() const { return m_redrawn; }
    // Whether the last resolved frame's draws differed from the frame before (the area drawn
    // again may also hold what late draws covered).
    bool Changed() const { return m_changed; }

    // Draws one op now (for draws that come after the frame was resolved): what Copy or
    // Geometry would keep. A hash of everything so drawn since the last TakeLateHash; what they
    // covered is drawn over by the next resolved frame.
    bool DrawNowFill(SDL_Renderer* renderer, const SDL_Rect* rect, SDL_Color colour);
    bool DrawNowGeometry(SDL_Renderer* renderer, const State& state, const SDL_Vertex* points, int count,
                         const int* indices, int indexCount);
    bool DrawNowCopy(SDL_Renderer* renderer, const State& state, SDL_Color mod, const SDL_Rect& source,
                     const SDL_FRect& destination);
    uint64_t TakeLateHash();

private:
    enum class Kind : uint8_t { Fill, Geometry, Copy };
    struct Op {
        Kind kind = Kind::Fill;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        bool clipped = false;
        SDL_Color colour{}; // fill colour, or the copy's colour and alpha mod
        TextureUse texture;
        SDL_Rect clip{};
        SDL_Rect rect{};    // fill rect, or copy source
        SDL_FRect dst{};    // copy destination
        int firstPoint = 0, pointCount = 0;
        int firstIndex = 0, indexCount = 0;
        SDL_Rect bounds{};  // the target pixels the op can touch
    };
    struct Frame {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> points;
        std::vector<int> indices;
        void Clear()
        {
            ops.clear();
            points.clear();
            indices.clear();
        }
    };

    Op MakeOp(Kind kind, const State& state) const;
    void Keep(Op op, const SDL_Vertex* points, int count, const int* indices, int indexCount);
    SDL_Rect BoundsOf(const Op& op, const SDL_Vertex* points) const;
    static bool SameOp(const Frame& a, const Op& x, const Frame& b, const Op& y);
    void AddDifferences();
    static bool Draw(SDL_Renderer* renderer, const Frame& frame, const Op& op, const SDL_Rect* limit);
    void HashLate(const Op& op, const SDL_Vertex* points, int count, const int* indices, int indexCount);

    int m_width = 0;
    int m_height = 0;
    Frame m_frame;
    Frame m_last;
    bool m_hasLast = false;
    bool m_frameCut = false; // part of this frame was drawn before its end
    bool m_changed = true;
    SdlDirtyArea m_redrawn;
    SdlDirtyArea m_lateArea;
    uint64_t m_lateHash = 0;
    Frame m_late; // scratch for a draw made now
};

// Compares the picture (rows pitch bytes apart) with what was shown last (rows shownPitch bytes
// apart: a copy, or the output's own pixels where they survive presents), brings that up to date
// and gives the changed part as one rectangle (empty when nothing changed). The spare byte of a
// 32-bit pixel is no change, though it is brought up to date too.
SDL_Rect ChangedPart(const uint8_t* picture, int pitch, int width, int height, int bytesPerPixel, uint8_t* shown,
                     int shownPitch);
// The same against a private copy; a copy of another size is made anew from the picture, and all
// of it counts as changed.
SDL_Rect ChangedPart(const uint8_t* picture, int pitch, int width, int height, int bytesPerPixel,
                     std::vector<uint8_t>& shown);

} // namespace qg::platform
