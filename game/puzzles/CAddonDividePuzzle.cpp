/*
 * Judges the plate by plane geometry: marbles are circles and each handle is a segment.
 * OnObjectRotated snaps a released half and asks for a completion test; the next active OnUpdate
 * works out the marks through Evaluate and runs that test once. Draw shows the marks that Evaluate
 * left. Skip sets the solved angles, then calls Evaluate and Complete itself without waiting for
 * an update.
 */
#include "game/puzzles/CAddonDividePuzzle.h"

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <bit>
#include <cmath>
#include <string>

const CAddonDividePuzzle::Marble CAddonDividePuzzle::kMarbleTable[kMarbles] = {
    {381, 252, 18.5f}, {506, 410, 18.5f}, {406, 464, 21.0f}, {527, 233, 28.0f}, {712, 350, 17.5f}, {514, 535, 18.0f},
    {654, 290, 26.5f}, {499, 345, 20.5f}, {610, 446, 29.0f}, {567, 350, 15.5f}, {379, 374, 26.5f},
};

const float CAddonDividePuzzle::kSnapAngles[kParts] = {22.2f, 79.7f, 94.5f, 172.1f, 192.2f, 249.1f, 297.3f, 318.8f};

namespace {

constexpr float kEpsilon = 0.0001f;
constexpr float kSnapRange = 5.0f;

// The order in which released angles are compared: 1a, 1b, 2a, 2b, ...
constexpr int kSnapOrder[CAddonDividePuzzle::kParts] = {0, 4, 1, 5, 2, 6, 3, 7};

float Cross(const CQGVector2& a, const CQGVector2& b) { return a.x * b.y - a.y * b.x; }

} // namespace

bool CAddonDividePuzzle::SegmentsCross(const CQGVector2& p1, const CQGVector2& p2, const CQGVector2& q1,
                                       const CQGVector2& q2)
{
    const CQGVector2 d1(p2.x - p1.x, p2.y - p1.y);
    const CQGVector2 d2(q2.x - q1.x, q2.y - q1.y);
    const CQGVector2 w(p1.x - q1.x, p1.y - q1.y);
    const float d = Cross(d1, d2);
    const float na = d2.x * w.y - d2.y * w.x;
    const float nb = d1.x * w.y - d1.y * w.x;
    // Must come before the parallel test, which would answer false for the same zero d. Two
    // segments on one line count even when they don't overlap.
    if (std::fabs(na) < kEpsilon && std::fabs(nb) < kEpsilon && std::fabs(d) < kEpsilon)
        return true; // collinear counts as crossing
    if (std::fabs(d) < kEpsilon)
        return false;
    // Shares along p and q where the lines meet. For p (0,0)-(4,0) and q (2,-1)-(2,3), d = 16, na
    // = 8 and nb = 4, so a = 0.5 and b = 0.25 and they cross. Meeting at an end counts.
    const float a = na / d;
    const float b = nb / d;
    return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

bool CAddonDividePuzzle::Touches(const CQGVector2& centre, float radius, const CQGVector2& q1, const CQGVector2& q2)
{
    const float dx = q2.x - q1.x;
    const float dy = q2.y - q1.y;
    const float length2 = dx * dx + dy * dy;
    // The share along the segment of the point nearest the centre; zero length leaves q1. For
    // centre (5,3) and (0,0)-(4,0), t = 20 / 16 is cut to 1, so the squared distance is 1 + 9 = 10
    // and radius 3 misses.
    float t = length2 > 0 ? ((centre.x - q1.x) * dx + (centre.y - q1.y) * dy) / length2 : 0.0f;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float ex = q1.x + t * dx - centre.x;
    const float ey = q1.y + t * dy - centre.y;
    return ex * ex + ey * ey <= radius * radius;
}

float CAddonDividePuzzle::Snap(float degrees)
{
    for (int index : kSnapOrder) {
        const float d = std::fabs(degrees - kSnapAngles[index]);
        // The second term measures round the circle: -41 against 318.8 gives d = 359.8 and a
        // distance of 0.2. Only one turn is allowed for. The closest two table angles, 79.7 and
        // 94.5, lie 14.8 apart, so no angle is in range of both.
        const float distance = std::fmin(d, std::fabs(d - 360.0f));
        if (distance < kSnapRange)
            return kSnapAngles[index];
    }
    return degrees;
}

void CAddonDividePuzzle::OnAttach()
{
    // Lets the first active update complete a plate that is already divided.
    m_recheck = true;
    for (int i = 0; i < kParts; ++i) {
        const std::string name = "TSB_HANDLE" + std::to_string(i % kHandles + 1) + (i < kHandles ? "a" : "b");
        m_partIds[i] = GetResourceId(name.c_str());
        m_parts[i] = m_host->FindObject(m_partIds[i]);
    }
    m_tickImage = GetResourceId("TSB_MARBLECHECK");
    m_crossImage = GetResourceId("TSB_MARBLEX");
    m_completedId = GetResourceId("TSB_DIVIDEPUZZLE_COMPLETED");
    m_variantId = GetResourceId("TSB_MARBLE9a");
    int width = 0, height = 0;
    m_halfSize = 0;
    // One half's image width serves for all eight parts and both axes, so the images must be
    // square and of one size.
    if (m_parts[0] && m_host->GetImageSize(m_parts[0]->m_imageId, width, height))
        m_halfSize = static_cast<float>(width) / 2.0f;
    for (int i = 0; i < kMarbles; ++i)
        m_ticked[i] = m_crossed[i] = false;
}

CAddonDividePuzzle::Marble CAddonDividePuzzle::GetMarble(int marble) const
{
    Marble m = kMarbleTable[marble];
    // Entries 3 and 10 trade radii, 28.0 and 26.5; the centres stay, which is why Draw can use the
    // plain table.
    if (m_host->GetState(m_variantId) == VISIBLE) {
        if (marble == 3)
            m.radius = kMarbleTable[10].radius;
        else if (marble == 10)
            m.radius = kMarbleTable[3].radius;
    }
    return m;
}

bool CAddonDividePuzzle::GetHandle(int handle, CQGVector2& from, CQGVector2& to) const
{
    const CAdventureObject* a = m_parts[handle];
    const CAdventureObject* b = m_parts[handle + kHandles];
    if (!a || !b)
        return false;
    CQGMatrix matrix;
    a->GetTransform(matrix);
    from = matrix.TransformPoint(m_halfSize, m_halfSize);
    b->GetTransform(matrix);
    to = matrix.TransformPoint(m_halfSize, m_halfSize);
    return true;
}

bool CAddonDividePuzzle::IsActive() const { return m_parts[0] && m_parts[0]->m_state == ACTIVE_ROTATE; }

bool CAddonDividePuzzle::Evaluate()
{
    CQGVector2 from[kHandles], to[kHandles];
    bool present[kHandles];
    for (int h = 0; h < kHandles; ++h)
        present[h] = GetHandle(h, from[h], to[h]);
    bool changed = false;
    for (int i = 0; i < kMarbles; ++i) {
        const Marble m = GetMarble(i);
        const CQGVector2 centre(m.x, m.y);
        bool touched = false;
        for (int h = 0; h < kHandles && !touched; ++h)
            touched = present[h] && Touches(centre, m.radius, from[h], to[h]);
        int separated = 0;
        for (int j = 0; j < kMarbles; ++j) {
            if (j == i)
                continue;
            const Marble other = GetMarble(j);
            const CQGVector2 otherCentre(other.x, other.y);
            for (int h = 0; h < kHandles; ++h) {
                // The line between the two centres is tested. The break keeps a marble parted by
                // two handles from counting twice.
                if (present[h] && SegmentsCross(centre, otherCentre, from[h], to[h])) {
                    ++separated;
                    break;
                }
            }
        }
        // More than 9 means that all 10 others are parted.
        const bool ticked = !touched && separated > kMarbles - 2;
        changed = changed || ticked != m_ticked[i] || touched != m_crossed[i];
        m_ticked[i] = ticked;
        m_crossed[i] = touched;
    }
    return changed;
}

void CAddonDividePuzzle::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    if (!layer || (!IsActive() && m_host->GetState(m_completedId) != STATE_TRUE))
        return;
    for (int h = 0; h < kHandles; ++h) {
        CQGVector2 from, to;
        if (!GetHandle(h, from, to))
            continue;
        layer->DrawGuideLine(from, to);
        for (const CAdventureObject* part : {m_parts[h], m_parts[h + kHandles]}) {
            CQGMatrix matrix;
            part->GetTransform(matrix);
            layer->DrawImageById(part->m_imageId, 0, 0, nullptr, &matrix, 255, nullptr);
        }
    }
    for (int i = 0; i < kMarbles; ++i) {
        const Marble& m = kMarbleTable[i];
        if (m_ticked[i])
            layer->DrawImageById(m_tickImage, static_cast<int>(m.x) - 10, static_cast<int>(m.y) - 18, nullptr, nullptr,
                                 255, nullptr);
        else if (m_crossed[i])
            layer->DrawImageById(m_crossImage, static_cast<int>(m.x) - 17, static_cast<int>(m.y) - 13, nullptr,
                                 nullptr, 255, nullptr);
    }
}

bool CAddonDividePuzzle::OnUpdate()
{
    if (!IsActive())
        return false;
    const bool changed = Evaluate();
    // The marks are renewed on every active update, but completion is tested once per request, so
    // the event isn't raised again on each update while solved parts stay active.
    if (m_recheck) {
        m_recheck = false;
        bool all = true;
        for (bool ticked : m_ticked)
            all = all && ticked;
        if (all) {
            Complete();
            return true;
        }
    }
    return changed;
}

void CAddonDividePuzzle::OnObjectRotated(int32_t /*objectId*/, float& degrees)
{
    m_recheck = true;
    degrees = Snap(degrees);
}

void CAddonDividePuzzle::Complete()
{
    RaiseCustomEvent(*this, m_completedId, true);
    g_needsRedraw = true;
}

bool CAddonDividePuzzle::Skip()
{
    for (int i = 0; i < kParts; ++i) {
        // Parts in table order: 1a .. 4a, then 1b .. 4b, the same order as the snap angles.
        const int32_t bits = std::bit_cast<int32_t>(kSnapAngles[i]);
        // The first field holds the float's bits in an int, so the angle stays exact: a plain
        // conversion would make 22.2 into 22. The stored position is read first to keep its other
        // fields.
        CQGConditionPosition stored = m_host->GetPosition(m_partIds[i]);
        stored.first = bits;
        m_host->SetPosition(m_partIds[i], stored);
        if (m_parts[i]) {
            // The live object needs the same angle as the stored position, as Evaluate below works
            // from the object's transform.
            m_parts[i]->m_position.first = bits;
            m_parts[i]->UpdateRotationMatrix(0);
        }
    }
    m_host->RefreshScene();
    Evaluate();
    Complete();
    return true;
}
