#pragma once
// The slots of the inventory bar and the row of cells they show in: up to 100 items kept in the
// bar's order, ten cells visible from the scroll position, two arrows that scroll by one cell.
// A new item joins the end of the order; an emptied slot closes the order up. After a scroll or
// a renumbering the icons move to their new cells over a few frames. The strip keeps the item
// states of the profile in step with its copies and restores and saves its contents there.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/display/CQGBitMask.h"

class CQGLayer;
class CUserData;
class CXMLInventory;

inline constexpr int kInventorySlots = 100;

struct InventorySlot {
    int32_t position = 0;
    int32_t count = 0;
    int32_t itemId = -1;
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    int32_t handImageId = -1; // the catalogue's ImageID
    int32_t handWidth = 0;    // of the picture the hand shows (the icon's without a catalogue entry)
    int32_t handHeight = 0;
    CQGString description;
    std::unique_ptr<CQGBitMask> hitMask;
    bool arriving = false;
    QGRect iconRect{}; // bar-local

    bool IsOccupied() const { return itemId != -1 || handImageId != -1; }
    // The picture of the hand and the flights: the catalogue's, else the icon.
    int32_t HandPicture() const { return handImageId != -1 ? handImageId : itemId; }
    // Icon height over hand height: the hand picture's scale where it meets the icon.
    float IconScale() const;
};

class CInventorySlotStrip {
public:
    // The row of cells, bar-local.
    static constexpr int kCellLeft = 187;
    static constexpr int kCellPitch = 65;
    static constexpr int kCellSize = 64;
    static constexpr int kCellTop = 10;
    static constexpr int kRowRight = 837;
    static constexpr int kVisibleCells = 10;

    // What the strip tells the bar that holds it.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The icons are about to move to new cells.
        virtual void OnIconsMove() = 0;
        // The slot no longer holds the item a removal meant; a hand holding it lets go.
        virtual void OnSlotLost(int slot) = 0;
    };

    // The bar gives the icons' sizes and hit masks and owns the arrows.
    CInventorySlotStrip(CQGLayer& bar, Listener& listener);
    ~CInventorySlotStrip();

    // The item catalogue: hand pictures and names. Null leaves every item without an entry.
    void UseCatalogue(const CXMLInventory* catalogue) { m_catalogue = catalogue; }
    // The profile's contents and scroll (none: an empty bar), the icons laid out at rest.
    void Restore(const CUserData* user);
    // The contents in bar order and the scroll into the profile.
    void SaveTo(CUserData& user) const;

    const std::array<InventorySlot, kInventorySlots>& GetSlots() const { return m_slots; }
    const InventorySlot& Get(int slot) const { return m_slots[size_t(slot)]; }
    int CountItems() const;
    int FindSlot(int32_t itemId) const;
    // Item ids of the occupied slots in slot order.
    std::vector<int32_t> ListItemIds() const;

    // n copies: on the item's slot, else on a new slot at the end of the bar. The slot's index,
    // or -1 when all slots hold other items.
    int AddItem(int32_t itemId, bool arriving, bool keepPositions, int32_t count);
    // One copy of the item on the slot goes; the remaining count.
    int RemoveCopy(int slot, int32_t itemId);
    // The copy that flew in has arrived and shows.
    void MarkArrived(int slot) { m_slots[size_t(slot)].arriving = false; }

    int GetScroll() const { return m_scroll; }
    // The screen x of the slot's cell centre.
    int CellCentreX(const InventorySlot& slot) const { return 219 + kCellPitch * (slot.position - m_scroll); }
    // The slot's icon lies within the row.
    bool IsInView(const InventorySlot& slot) const;
    // Scrolls the position into view; the icons move fast.
    void EnsureSlotVisible(int position);
    // One cell back (-1) or on (+1) where there is room; the icons move slowly.
    void ScrollBy(int step);
    void UpdateArrows();
    // The first slot in slot order whose icon spans x and shows, or -1.
    int HitIcon(int x) const;

    // 0 while the icons rest, 1 moving slowly, 2 fast.
    int GetAnimMode() const { return m_animMode; }
    // The icons start toward their cells; fast wins over slow until they arrive.
    void StartSlotAnimation(int mode);
    // One frame of that movement; false (and at rest) when no icon moved.
    bool StepSlotAnimation(int elapsedMs);

    // The alpha an icon is drawn at (0: not drawn), the alpha of its count (faded at the row's
    // edges, never the held item's faintness) and the count shown beside it (0: none).
    int IconAlpha(int slot, int heldSlot) const;
    int EdgeAlpha(int slot) const;
    int ShownCount(int slot, int heldSlot) const;
    // The same for a slot that is or is not the held one, while the icons move or rest.
    static int IconAlphaOf(const InventorySlot& slot, bool held, bool iconsMoving);
    static int EdgeAlphaOf(const InventorySlot& slot, bool iconsMoving);
    static int ShownCountOf(const InventorySlot& slot, bool held);

private:
    void PlaceIcon(InventorySlot& slot) const;
    void ClosePositions();

    CQGLayer& m_bar;
    Listener& m_listener;
    const CXMLInventory* m_catalogue = nullptr;
    std::array<InventorySlot, kInventorySlots> m_slots;
    int m_scroll = 0;
    int m_animMode = 0;
};
