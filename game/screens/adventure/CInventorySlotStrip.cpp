/*
 * Keeps the bar's items in a fixed array of slots and works out where their icons lie, how
 * strongly they show and which one a pointer hits. An item keeps its array index while its slot
 * holds it, so indexes can be handed to callers; its place on the bar is the separate position
 * number. Position minus scroll gives the cell. A change of either starts an animation mode, and
 * StepSlotAnimation then moves the icon rectangles toward their cells, while hit tests and alphas
 * follow the rectangles as they are at that moment. The catalogue must be set before items are
 * added, because AddItem looks each new item up once.
 */
#include "game/screens/adventure/CInventorySlotStrip.h"

#include <algorithm>

#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLInventory.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"

namespace {

// Alpha, out of 255, of the icon that stays in the bar while its single copy is in the hand, so
// its place remains faintly visible.
constexpr int kHeldAlpha = 48;

} // namespace

float InventorySlot::IconScale() const
{
    // Guards the division. An icon 48 high with a hand picture 96 high gives 0.5.
    if (handHeight <= 0)
        return 1.0f;
    return static_cast<float>(iconHeight) / static_cast<float>(handHeight);
}

CInventorySlotStrip::CInventorySlotStrip(CQGLayer& bar, Listener& listener) : m_bar(bar), m_listener(listener) {}

CInventorySlotStrip::~CInventorySlotStrip() = default;

void CInventorySlotStrip::Restore(const CUserData* user)
{
    // Positions are kept here, so AddItem neither renumbers nor places icons; they are laid out
    // below, once the scroll is known.
    if (user)
        for (const CInventoryEntry& entry : user->GetInventory())
            AddItem(entry.item, false, true, entry.count);
    m_scroll = user ? user->GetInventoryScroll() : 0;
    // The lower bound is applied last because the upper one can be negative: 7 items give 7 - 10 =
    // -3, which becomes 0, while 14 items allow a scroll of up to 4.
    m_scroll = std::max(0, std::min(m_scroll, CountItems() - kVisibleCells));
    for (InventorySlot& slot : m_slots)
        if (slot.IsOccupied())
            PlaceIcon(slot);
    m_animMode = 0;
}

void CInventorySlotStrip::SaveTo(CUserData& user) const
{
    user.ClearInventory();
    const int items = CountItems();
    // Goes by position, since array order differs from bar order once an emptied slot is reused.
    // This relies on positions running from 0 to items - 1 without a gap; an item numbered beyond
    // a gap would not be written.
    for (int position = 0; position < items; ++position)
        for (const InventorySlot& slot : m_slots)
            if (slot.IsOccupied() && slot.position == position) {
                user.AddInventoryItem(slot.itemId, slot.count);
                break;
            }
    user.SetInventoryScroll(m_scroll);
}

int CInventorySlotStrip::CountItems() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [](const InventorySlot& s) { return s.IsOccupied(); }));
}

// At most one slot matches, because AddItem puts further copies on the slot that already holds the
// item.
int CInventorySlotStrip::FindSlot(int32_t itemId) const
{
    for (int i = 0; i < kInventorySlots; ++i)
        if (m_slots[size_t(i)].IsOccupied() && m_slots[size_t(i)].itemId == itemId)
            return i;
    return -1;
}

std::vector<int32_t> CInventorySlotStrip::ListItemIds() const
{
    std::vector<int32_t> ids;
    for (const InventorySlot& slot : m_slots)
        if (slot.IsOccupied())
            ids.push_back(slot.itemId);
    return ids;
}

void CInventorySlotStrip::PlaceIcon(InventorySlot& slot) const
{
    // The cell index may be negative or past the last visible cell; the icon then gets a rectangle
    // outside the row. Position 5 at scroll 3 is cell 2, and an icon 50 wide starts at 187 + 130 +
    // 7 = 324.
    const int k = slot.position - m_scroll;
    slot.iconRect.left = kCellLeft + kCellPitch * k + (kCellSize - slot.iconWidth) / 2;
    slot.iconRect.top = kCellTop + (kCellSize - slot.iconHeight) / 2;
    slot.iconRect.right = slot.iconRect.left + slot.iconWidth;
    slot.iconRect.bottom = slot.iconRect.top + slot.iconHeight;
}

int CInventorySlotStrip::AddItem(int32_t itemId, bool arriving, bool keepPositions, int32_t count)
{
    // More copies of a known item change neither its position nor the scroll, and the arriving
    // flag is set for the slot as a whole.
    if (const int found = FindSlot(itemId); found != -1) {
        m_slots[size_t(found)].count += count;
        m_slots[size_t(found)].arriving = arriving;
        return found;
    }
    auto empty = std::find_if(m_slots.begin(), m_slots.end(), [](const InventorySlot& s) { return !s.IsOccupied(); });
    if (empty == m_slots.end())
        return -1;
    if (!keepPositions)
        ClosePositions();
    // One past the highest position in use, or 0 on an empty bar.
    int position = 0;
    for (const InventorySlot& s : m_slots)
        if (s.IsOccupied())
            position = std::max(position, s.position + 1);
    InventorySlot& slot = *empty;
    slot.position = position;
    slot.count = count;
    slot.itemId = itemId;
    const CQGImageInfo icon = m_bar.GetImageInfo(itemId);
    slot.iconWidth = icon.width;
    slot.iconHeight = icon.height;
    // Without a catalogue or an entry the hand image is -1, and HandPicture falls back to the
    // icon.
    const CInventoryItemInfo* info = m_catalogue ? m_catalogue->Find(itemId) : nullptr;
    slot.handImageId = info ? info->imageId : -1;
    slot.description = info ? info->display : CQGString();
    if (slot.handImageId != -1) {
        const CQGImageInfo hand = m_bar.GetImageInfo(slot.handImageId);
        slot.handWidth = hand.width;
        slot.handHeight = hand.height;
    } else {
        // Without a catalogue entry the hand shows the icon itself, at its own size.
        slot.handWidth = slot.iconWidth;
        slot.handHeight = slot.iconHeight;
    }
    if (!keepPositions)
        PlaceIcon(slot);
    slot.arriving = arriving;
    // Has to follow the choice of handImageId, which HandPicture reads: the mask fits the picture
    // in the hand, not the icon in the bar.
    slot.hitMask = m_bar.CreateHitMaskById(slot.HandPicture());
    if (CUserData* user = GetUserData())
        user->SetState(itemId, INVENTORY);
    UpdateArrows();
    return static_cast<int>(empty - m_slots.begin());
}

// Round i takes the occupied slot with the lowest position not below i and numbers it i. Positions
// 0, 2, 5 become 0, 1, 2, and the round for 3 finds nothing and ends the loop. The relative order
// is kept, and the icons move only if a number changed.
void CInventorySlotStrip::ClosePositions()
{
    bool renumbered = false;
    for (int i = 0;; ++i) {
        InventorySlot* lowest = nullptr;
        for (InventorySlot& s : m_slots)
            if (s.IsOccupied() && s.position >= i && (!lowest || s.position < lowest->position))
                lowest = &s;
        if (!lowest)
            break;
        if (lowest->position != i) {
            lowest->position = i;
            renumbered = true;
        }
    }
    if (renumbered)
        StartSlotAnimation(1);
}

int CInventorySlotStrip::RemoveCopy(int index, int32_t itemId)
{
    if (index < 0 || index >= kInventorySlots)
        return 0;
    InventorySlot& slot = m_slots[size_t(index)];
    // An earlier removal may have emptied the slot, or a new item taken it, during the drop.
    if (!slot.IsOccupied() || slot.itemId != itemId) {
        m_listener.OnSlotLost(index);
        return 0;
    }
    const int removedPosition = slot.position;
    slot.count -= 1;
    if (slot.count <= 0) {
        // Both ids must go, since IsOccupied accepts either one.
        slot.itemId = -1;
        slot.handImageId = -1;
        slot.hitMask.reset();
        slot.count = 0;
        slot.arriving = false;
        // The slot is already empty when the listener hears of it, but the other items still have
        // their old positions.
        m_listener.OnSlotLost(index);
        ClosePositions();
        // The count is already one lower, so equality means the last item went. With 12 items at
        // scroll 2, removing position 11 leaves 11, and scroll 1 fills the ten cells again.
        if (m_scroll > 0 && removedPosition == CountItems()) {
            m_scroll -= 1;
            StartSlotAnimation(1);
        }
        UpdateArrows();
        return 0;
    }
    if (CUserData* user = GetUserData())
        user->SetState(itemId, INVENTORY);
    return slot.count;
}

// Tests the rectangle and not the position, so an icon still sliding in over the row's edge does
// not count as in view.
bool CInventorySlotStrip::IsInView(const InventorySlot& slot) const
{
    return slot.iconRect.left >= kCellLeft && slot.iconRect.right <= kRowRight;
}

// Scrolls no further than needed: a position left of the view becomes its first cell, one right of
// it the last. From scroll 0, position 12 gives 12 - 9 = 3, showing 3 to 12.
void CInventorySlotStrip::EnsureSlotVisible(int position)
{
    const int before = m_scroll;
    if (position < m_scroll)
        m_scroll = position;
    else if (position >= m_scroll + kVisibleCells)
        m_scroll = position - (kVisibleCells - 1);
    if (m_scroll != before)
        StartSlotAnimation(2);
    UpdateArrows();
}

// Just the sign of the step matters. With no room the scroll stays, yet the listener is still told
// and the next animation step returns to rest.
void CInventorySlotStrip::ScrollBy(int step)
{
    if (step < 0 && m_scroll > 0)
        m_scroll -= 1;
    else if (step > 0 && m_scroll < CountItems() - kVisibleCells)
        m_scroll += 1;
    UpdateArrows();
    StartSlotAnimation(1);
}

void CInventorySlotStrip::UpdateArrows()
{
    const int items = CountItems();
    CQGLayer* left = m_bar.FindChild(BTN_LEFTARROW);
    CQGLayer* right = m_bar.FindChild(BTN_RIGHTARROW);
    // With 13 items the right arrow works at scrolls 0 to 2 and the left one at 1 to 3; with ten
    // or fewer both are off.
    const bool scrolls = items > kVisibleCells;
    if (left)
        left->SetEnabled(scrolls && m_scroll > 0);
    if (right)
        right->SetEnabled(scrolls && m_scroll < items - kVisibleCells);
}

int CInventorySlotStrip::HitIcon(int x) const
{
    for (int i = 0; i < kInventorySlots; ++i) {
        const InventorySlot& slot = m_slots[size_t(i)];
        // A slot whose single copy is still flying in cannot be hit; with two or more copies the
        // others are already there.
        if (!slot.IsOccupied() || (slot.arriving && slot.count < 2))
            continue;
        if (x >= slot.iconRect.left && x < slot.iconRect.right)
            return i;
    }
    return -1;
}

void CInventorySlotStrip::StartSlotAnimation(int mode)
{
    m_listener.OnIconsMove();
    // A fast move is not slowed by a later request; mode 2 lasts until a step moves nothing or
    // Restore resets it.
    if (m_animMode != 2)
        m_animMode = mode;
}

bool CInventorySlotStrip::StepSlotAnimation(int elapsedMs)
{
    if (m_animMode == 0)
        return false;
    // Fast is two pixels per millisecond, slow is half a pixel: 20 ms move an icon by 40 or by 10.
    const int step = m_animMode == 2 ? elapsedMs * 2 : elapsedMs / 2;
    bool moved = false;
    for (InventorySlot& slot : m_slots) {
        if (!slot.IsOccupied())
            continue;
        // Must stay the same formula as the left edge in PlaceIcon, or icons laid out at rest
        // would drift when an animation starts.
        const int target = kCellLeft + kCellPitch * (slot.position - m_scroll) + (kCellSize - slot.iconWidth) / 2;
        const int left = slot.iconRect.left;
        if (left == target)
            continue;
        // Limited by the target, so a long frame cannot carry the icon past its cell.
        slot.iconRect.left = left < target ? std::min(target, left + step) : std::max(target, left - step);
        slot.iconRect.right = slot.iconRect.left + slot.iconWidth;
        moved = moved || slot.iconRect.left != left;
    }
    // The frame in which the last icon arrives still returns true; the next one finds nothing to
    // move and ends the animation.
    if (!moved)
        m_animMode = 0;
    return moved;
}

int CInventorySlotStrip::ShownCount(int index, int heldSlot) const
{
    return ShownCountOf(m_slots[size_t(index)], index == heldSlot);
}

int CInventorySlotStrip::IconAlpha(int index, int heldSlot) const
{
    return IconAlphaOf(m_slots[size_t(index)], index == heldSlot, m_animMode != 0);
}

int CInventorySlotStrip::EdgeAlpha(int index) const { return EdgeAlphaOf(m_slots[size_t(index)], m_animMode != 0); }

int CInventorySlotStrip::ShownCountOf(const InventorySlot& slot, bool held)
{
    // A copy in flight is not counted yet, and a held one is taken off below. A number shows from
    // two copies up: 3 copies with one held show 2, 2 copies with one held show none.
    const int n = slot.count - (slot.arriving ? 1 : 0);
    if (held)
        return n > 2 ? n - 1 : 0;
    return n > 1 ? n : 0;
}

int CInventorySlotStrip::IconAlphaOf(const InventorySlot& slot, bool held, bool iconsMoving)
{
    const int alpha = EdgeAlphaOf(slot, iconsMoving);
    // Faint only when the held copy is the single one that has landed; otherwise other copies
    // remain and the icon keeps its normal alpha.
    if (alpha > 0 && held && slot.count - (slot.arriving ? 1 : 0) == 1)
        return kHeldAlpha;
    return alpha;
}

int CInventorySlotStrip::EdgeAlphaOf(const InventorySlot& slot, bool iconsMoving)
{
    if (!slot.IsOccupied() || (slot.arriving && slot.count < 2))
        return 0;
    int alpha = 255;
    if (slot.iconRect.left < kCellLeft || slot.iconRect.right > kRowRight) {
        if (!iconsMoving)
            return 0;
        // Takes the centring back out to get the left edge of the cell, so that icons of different
        // widths fade at the same place.
        const int cellLeft = slot.iconRect.left + (slot.iconWidth - kCellSize) / 2;
        // The fade spans one cell size outside the first cell, 123 being 187 - 64, and the same
        // width before the row's right end, 773 being 837 - 64. A cell edge at 155 gives 32 * 255
        // / 64 = 127, as does one at 805.
        if (cellLeft > 123 && cellLeft <= kCellLeft)
            alpha = (cellLeft - 123) * 255 / 64;
        else if (cellLeft > 773 && cellLeft <= kRowRight)
            alpha = (kRowRight - cellLeft) * 255 / 64;
        else
            return 0;
    }
    return alpha;
}
