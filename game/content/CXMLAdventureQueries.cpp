// The runtime queries of the adventure scene model. Every walk runs over the record vectors,
// which never change after loading, by index or iterator of its own.
#include "game/content/CXMLAdventure.h"

#include "engine/base/QGGeometry.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGImage.h"
#include "game/content/CAdventureSceneView.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/EventVocabulary.h"
#include "game/content/FrameProcessorControl.h"
#include "game/content/ObjectState.h"

namespace {

bool IsDrawableState(int32_t state) { return IsVisibleState(state) || IsActiveState(state); }

// The zoom frames by the size of a popup's backdrop.
struct ZoomFrame {
    // Both sides must match the backdrop exactly; they also give the size of the placed frame.
    int32_t width;
    int32_t height;
    const char* imageName;
    bool wide;
};

const ZoomFrame kZoomFrames[] = {
    {300, 300, "IMG_ZOOM_CIRCLE", false},
    {266, 500, "IMG_ZOOM_VERT_RECT", true},
    {640, 480, "IMG_ZOOM_HORIZ_640_RECT", true},
    {500, 480, "IMG_ZOOM_HORIZ_500_RECT", true},
};

const ZoomFrame* FindZoomFrame(int32_t width, int32_t height)
{
    for (const ZoomFrame& frame : kZoomFrames)
        if (frame.width == width && frame.height == height)
            return &frame;
    return nullptr;
}

CQGMatrix Translation(int x, int y)
{
    CQGMatrix matrix;
    matrix.Translate(static_cast<float>(x), static_cast<float>(y));
    return matrix;
}

} // namespace

void CXMLAdventure::RefreshFromState(CUserData& profile)
{
    if (!m_objects.empty()) {
        // Written to the profile before the loop, so that the loop reads VISIBLE back for this
        // object in the same pass.
        const int32_t first = m_objects.front()->m_id;
        if (profile.GetState(first) == UNDEFINED)
            profile.SetState(first, VISIBLE);
    }
    for (const auto& object : m_objects) {
        object->m_state = profile.GetState(object->m_id);
        // Position, matrix and info flag are refreshed only in the states that use them. In any
        // other state they keep an old value, so test the state before reading them.
        if (IsDraggableState(object->m_state))
            object->m_position = profile.GetPosition(object->m_id);
        if (IsRotationState(object->m_state))
            object->UpdateRotationMatrix(0);
        if (object->m_state == ACTIVE_INFO)
            object->m_infoSeen = profile.IsInfoSeen(object->m_id);
    }
    // Cleared first, so that no popup counts as open once the last visible one is gone. The walk
    // does not stop at a match: of two visible popups the later in the file wins.
    m_openPopup = nullptr;
    for (const auto& popup : m_popups) {
        popup->m_state = profile.GetState(popup->m_id);
        if (popup->m_state == VISIBLE)
            m_openPopup = popup.get();
    }
}

// The exit queries read only the stored m_enabled and never the condition itself, so after a
// change of game state this has to run before they can give a current answer.
void CXMLAdventure::UpdateConditions(CAdventureSceneView& view, const CQGConditionContext& context)
{
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it)
        (*it)->m_enabled = (*it)->m_condition.Holds(context);
    for (auto it = m_animations.rbegin(); it != m_animations.rend(); ++it) {
        CAdventureAnimation& animation = **it;
        animation.m_enabled = animation.m_condition.Holds(context);
        // An Animation without an ID names no processor (a processor without one has id -1 too).
        if (animation.m_id == -1)
            continue;
        if (CQGFrameProcessor* processor = view.FindFrameProcessor(animation.m_id))
            SetFrameProcessorRunning(*processor, animation.m_enabled, animation.m_notify);
    }
}

bool CXMLAdventure::FireNavigationEvents(CUserData& profile, bool closing)
{
    bool changed = false;
    bool hogLive = false;
    // The test looks at i before lowering it, so the body sees size - 1 down to 0, and an empty
    // list ends at once although size_t cannot go below zero.
    for (size_t i = m_navigations.size(); i-- > 0;) {
        CAdventureNavigation& navigation = *m_navigations[i];
        // An adventure exit needs only to be enabled; a hidden-object exit also needs that no
        // later one was live. With enabled hidden-object exits at positions 1 and 4, the walk
        // meets 4 first, and 1 then counts as inactive.
        const bool live = navigation.m_enabled && (navigation.m_isAdventure || !hogLive);
        if (live && !navigation.m_isAdventure)
            hogLive = true;
        const int32_t announcement = live ? NAV_ANNOUNCED_ACTIVE : NAV_ANNOUNCED_INACTIVE;
        // Unchanged exits raise nothing, so a repeated call is silent. hogLive must be set before
        // this skip; otherwise a live exit announced earlier would let another one in front of it
        // count as live too.
        if (navigation.m_lastAnnounced == announcement)
            continue;
        // Recorded before the event runs: a refresh that the event causes, walking the exits
        // again, then sees this one as announced.
        navigation.m_lastAnnounced = announcement;
        const int32_t target = GetResourceId(navigation.m_destination);
        if (profile.FireEvent(live ? EVENT_NAV_ACTIVE : EVENT_NAV_INACTIVE, target, -1, closing))
            changed = true;
    }
    return changed;
}

void CXMLAdventure::Draw(CAdventureSceneView& view)
{
    for (const auto& owned : m_objects) {
        const CAdventureObject& object = *owned;
        if (object.m_parentPopup != nullptr || !object.IsParentVisible() || !IsDrawableState(object.m_state) ||
            object.m_mask)
            continue;
        // A moved object is drawn at its offset from the place in the file: left 200 with position
        // -15 gives 185. A turned one takes its whole placement from the matrix, so no coordinates
        // are passed.
        if (IsPositionState(object.m_state))
            view.DrawSceneObject(object, object.m_rect.left + object.m_position.first,
                                 object.m_rect.top + object.m_position.second);
        else if (IsRotationState(object.m_state))
            view.DrawImage(object.m_imageId, object.m_drawMatrix, 255);
        else
            view.DrawSceneObject(object, object.m_rect.left, object.m_rect.top);
    }
}

std::unique_ptr<CQGImage> CXMLAdventure::RenderPopup(CAdventureSceneView& view, QGRect& frame, int32_t& frameImageId,
                                                    bool& wide)
{
    if (m_openPopup == nullptr || m_openPopup->m_state != VISIBLE)
        return nullptr;
    // Collected before drawing, because the first one has to be measured to choose the frame. File
    // order is kept, so later objects are painted over earlier ones.
    std::vector<const CAdventureObject*> shown;
    for (const auto& object : m_objects)
        if (object->m_parentPopup == m_openPopup && object->IsParentVisible() && IsDrawableState(object->m_state) &&
            !object->m_mask)
            shown.push_back(object.get());
    if (shown.empty())
        return nullptr;
    // The size comes from ComputeObjectRects; before that call it is 0 x 0, which matches no
    // frame.
    const QGRect& back = shown.front()->m_rect;
    const ZoomFrame* zoom = FindZoomFrame(back.right - back.left, back.bottom - back.top);
    if (zoom == nullptr)
        return nullptr;
    const int32_t imageId = GetResourceId(zoom->imageName);
    std::unique_ptr<CQGImage> image = view.CreateImageCopy(imageId);
    if (image == nullptr)
        return nullptr;
    // The frame's area in scene coordinates: a 300 x 300 backdrop at (100, 60) gives {96, 56, 396,
    // 356}. Its top left corner is the origin of the image, so subtracting it turns scene
    // coordinates into image ones, and an unmoved backdrop lands at (4, 4).
    const QGRect placed{back.left - 4, back.top - 4, back.left - 4 + zoom->width, back.top - 4 + zoom->height};
    for (const CAdventureObject* object : shown) {
        CQGMatrix matrix;
        if (IsPositionState(object->m_state)) {
            matrix = Translation(object->m_rect.left + object->m_position.first - placed.left,
                                 object->m_rect.top + object->m_position.second - placed.top);
        } else if (IsRotationState(object->m_state)) {
            // The matrix already holds the placement in the scene, so only the frame's origin is
            // taken off. This is done on a copy, which leaves the object's own matrix as it was.
            matrix = object->m_drawMatrix;
            matrix.Translate(static_cast<float>(-placed.left), static_cast<float>(-placed.top));
        } else {
            matrix = Translation(object->m_rect.left - placed.left, object->m_rect.top - placed.top);
        }
        view.DrawImageIntoImage(*image, object->m_imageId, matrix, 255);
    }
    frame = placed;
    frameImageId = imageId;
    wide = zoom->wide;
    return image;
}

CAdventureObject* CXMLAdventure::HitTestObject(CAdventureSceneView& view, int x, int y)
{
    // Backwards because drawing runs head to tail: the object painted last lies on top and has to
    // be hit first.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CAdventureObject& object = **it;
        if (!IsInView(object) || !object.IsActive() || !object.IsParentVisible())
            continue;
        // The rectangle and the picture know nothing of a move or a turn, so the point is carried
        // back to them instead. With an offset of (30, 0), a click at x 130 is tested as x 100. An
        // angle of 0 needs no mapping.
        int px = x, py = y;
        if (object.m_state == ACTIVE_ROTATE && object.GetAngle() != 0.0f) {
            const CQGVector2 mapped = object.m_hitMatrix.TransformPoint(static_cast<float>(x), static_cast<float>(y));
            px = static_cast<int>(mapped.x);
            py = static_cast<int>(mapped.y);
        } else if (object.m_state == ACTIVE_POSITION) {
            px -= object.m_position.first;
            py -= object.m_position.second;
        }
        // A miss on the picture does not end the walk, so a click on a transparent part can still
        // reach an object underneath.
        if (RectContains(object.m_rect, px, py) &&
            view.HitTestImage(object.m_imageId, px - object.m_rect.left, py - object.m_rect.top, 5))
            return &object;
    }
    return nullptr;
}

CAdventureObject* CXMLAdventure::FindObjectUnderMask(const CQGBitMask& handMask, CAdventureSceneView& view, int hx,
                                                     int hy)
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CAdventureObject& object = **it;
        if (!IsInView(object) || !object.IsActive() || !object.IsParentVisible() || IsDraggableState(object.m_state))
            continue;
        // Made on first need and kept with the object, whose picture id stays the same after
        // loading. If the view returns no mask, the object is passed over and the next call tries
        // again.
        if (object.m_hitMask == nullptr)
            object.m_hitMask = view.CreateHitMask(object.m_imageId);
        if (object.m_hitMask == nullptr)
            continue;
        // The object's place relative to the hand picture: left 300 with the hand at 260 gives dx
        // 40. When dx reaches the hand mask's width, the object lies wholly to the right and the
        // masks need no comparison.
        const int dx = object.m_rect.left - hx;
        const int dy = object.m_rect.top - hy;
        if (dx < handMask.width && CQGBitMask::Overlaps(dx, dy, *object.m_hitMask, handMask))
            return &object;
    }
    return nullptr;
}

CAdventureNavigation* CXMLAdventure::FindNavigationAt(int x, int y)
{
    bool hogTested = false;
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it) {
        CAdventureNavigation& navigation = **it;
        if (!navigation.m_enabled)
            continue;
        if (!navigation.m_isAdventure) {
            if (hogTested)
                continue;
            // Set before the point is tested: the last enabled hidden-object exit uses up the turn
            // even when the point misses it, so an earlier one never answers. FireNavigationEvents
            // picks its live exit by the same rule, and the two must stay alike.
            hogTested = true;
        }
        if (RectContains(navigation.m_rect, x, y))
            return &navigation;
    }
    return nullptr;
}

CAdventureNavigation* CXMLAdventure::FindHogNavigation()
{
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it)
        if ((*it)->m_enabled && !(*it)->m_isAdventure)
            return it->get();
    return nullptr;
}

CAdventureNavigation* CXMLAdventure::FindPuzzleNavigation()
{
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it)
        if ((*it)->m_enabled && (*it)->m_isAdventure && (*it)->m_direction == NAVIGATE_PUZZLE)
            return it->get();
    return nullptr;
}

bool CXMLAdventure::CanInteract(CUserData& profile, const CAdventureObject& object, const std::vector<int32_t>& items,
                                int32_t& item) const
{
    return m_eventTable != nullptr && m_eventTable->CanInteract(profile, object.m_id, items, item);
}

CAdventurePopup* CXMLAdventure::FindRevealedPopup(CUserData& profile, const CAdventureObject& object) const
{
    if (m_eventTable == nullptr)
        return nullptr;
    // The click is simulated with no item (-1), and the ids it would show are gathered in a set. A
    // set has no file order, so the popups are walked to find the first of the file.
    std::set<int32_t> revealed;
    m_eventTable->Simulate(object.m_id, -1, profile.GetConditionContext(), &revealed);
    for (const auto& popup : m_popups)
        if (revealed.count(popup->m_id) != 0)
            return popup.get();
    return nullptr;
}

bool CXMLAdventure::PopupHasTarget(CUserData& profile, const CAdventurePopup& popup,
                                   const std::vector<int32_t>& items) const
{
    for (const auto& owned : m_objects) {
        const CAdventureObject& object = *owned;
        // The parent is compared directly instead of through IsInView, because the popup asked
        // about is usually still closed.
        if (object.m_parentPopup != &popup || !object.IsParentVisible())
            continue;
        // ACTIVE_ZOOM falls to the default, so an object that merely opens another view does not
        // count as something to do.
        switch (object.m_state) {
        case ACTIVE:
        case ACTIVE_POINT:
        case ACTIVE_TALK:
        case ACTIVE_CAMERA:
        case ACTIVE_POSITION:
        case ACTIVE_ROTATE:
            return true;
        case ACTIVE_INFO:
            if (!object.m_infoSeen)
                return true;
            break;
        case ACTIVE_PUZZLE: {
            // Required by the call but dropped afterwards: only whether the object can be used
            // matters here.
            int32_t item = -1;
            if (CanInteract(profile, object, items, item))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

CAdventureObject* CXMLAdventure::FindHintTarget(CUserData& profile, const std::vector<int32_t>& items,
                                                bool& chargeable, int32_t& item, HintKind& kind)
{
    // Preset so that a null result leaves false and -1. kind is written only together with a found
    // object, so it means nothing after null.
    chargeable = false;
    item = -1;
    // An object in view with a visible parent and the state.
    const auto shownIn = [this](const CAdventureObject& object, int32_t state) {
        return object.m_state == state && IsInView(object) && object.IsParentVisible();
    };
    const auto found = [&](CAdventureObject& object, HintKind k, bool charge) {
        kind = k;
        chargeable = charge;
        return &object;
    };
    // Each kind has a pass of its own because the kind outranks the place in the file: an ACTIVE
    // object at the end still beats an ACTIVE_TALK one at the start. A single merged pass would
    // return whichever came first.
    for (const auto& object : m_objects)
        if (shownIn(*object, ACTIVE))
            return found(*object, HINT_PICKUP, true);
    for (const auto& object : m_objects) {
        // A local, so that the caller's item is changed only by the object that wins.
        int32_t use = -1;
        if (shownIn(*object, ACTIVE_PUZZLE) && CanInteract(profile, *object, items, use)) {
            item = use;
            return found(*object, HINT_USE, true);
        }
    }
    if (m_openPopup == nullptr)
        for (const auto& object : m_objects) {
            if (object->m_state != ACTIVE_ZOOM || !object->IsParentVisible())
                continue;
            // An opener whose popup has no target is skipped, so the hint does not lead to a view
            // with nothing to do. The result is not chargeable, unlike the camera and info hints
            // of the same kind below.
            const CAdventurePopup* popup = FindRevealedPopup(profile, *object);
            if (popup != nullptr && PopupHasTarget(profile, *popup, items))
                return found(*object, HINT_ZOOM, false);
        }
    for (const auto& object : m_objects)
        if (shownIn(*object, ACTIVE_POSITION) || shownIn(*object, ACTIVE_ROTATE))
            return found(*object, HINT_PUZZLE, true);
    for (const auto& object : m_objects)
        if (shownIn(*object, ACTIVE_CAMERA))
            return found(*object, HINT_ZOOM, true);
    for (const auto& object : m_objects)
        if (shownIn(*object, ACTIVE_INFO) && !object->m_infoSeen)
            return found(*object, HINT_ZOOM, true);
    // Reached only when no other pass found anything; it leaves item at -1 and is not chargeable.
    for (const auto& object : m_objects)
        if (shownIn(*object, ACTIVE_TALK))
            return found(*object, HINT_USE, false);
    return nullptr;
}

void CXMLAdventure::CollectZoomTargets(CUserData& profile, std::set<int32_t>& popups)
{
    for (const auto& object : m_objects) {
        if (object->m_state != ACTIVE_ZOOM || !object->IsParentVisible())
            continue;
        // Two openers of the same popup add one id. The set is not cleared here, so whatever the
        // caller had in it stays.
        if (const CAdventurePopup* popup = FindRevealedPopup(profile, *object))
            popups.insert(popup->m_id);
    }
}

void CXMLAdventure::UpdateGlints(CAdventureSceneView& view, CUserData& profile)
{
    // Must come before the loop: on a change of view it clears the objects' glint pointers, so the
    // loop does not hand a glint of the old view to the new one.
    BindGlintView(view);
    const bool autoHints = profile.GetAutoHints();
    for (const auto& owned : m_objects) {
        CAdventureObject& object = *owned;
        const bool eligible = autoHints && m_openPopup == nullptr && object.m_parentPopup == nullptr &&
                              object.IsParentVisible() && IsGlintState(object.m_state, object.m_infoSeen);
        if (!eligible) {
            // Only hidden: the pointer stays, and the same glint is shown again once the object
            // qualifies.
            if (object.m_glint != nullptr)
                view.HideGlint(*object.m_glint);
            continue;
        }
        // Taken afresh on each call and passed on for an existing glint too, so that the view gets
        // the object's current rectangle. If no glint could be made, the pointer stays null and
        // the next call tries again.
        QGRect rect;
        object.GetScreenRect(rect);
        if (object.m_glint == nullptr)
            object.m_glint = view.CreateGlint(rect, object.m_imageId);
        if (object.m_glint != nullptr)
            view.ShowGlint(*object.m_glint, rect, object.m_imageId);
    }
}
