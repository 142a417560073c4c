/*
 * Turns pointer input, commands and per-frame updates into work for five parts that own the bar's
 * state: slots, flights, hand, slide and description. OnCreate sets the parts up and restores the
 * profile's items, and OnActivate then registers the layer for input and updates. A press fills
 * the hand, a drag moves it, and a release or second press goes through TryDrop, where the scene
 * layer's answer and the item's profile state decide whether the item is removed, returned or
 * still carried. Flights and returns finish in OnNotify, when their animations report back.
 * Requests to hide meet in HideBarIfIdle, which holds the conditions for staying up.
 */
#include "game/screens/adventure/CGameAdventureUILayer.h"

#include <algorithm>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLInventory.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/shared/CHintTextAniEffect.h"

namespace {

constexpr int kHiddenTop = CInventorySlide::kHiddenTop;
// Even hidden, the bar keeps this strip at the bottom of the screen: the pointer there shows it.
constexpr int kLowestHitTop = 738;
// How long the bar stays up after each event, in milliseconds. HideBarIfIdle refuses while such a
// hold runs, and OnUpdate asks again once it has run out.
constexpr int kFlyInHoldMs = 3000;
constexpr int kRemoveHoldMs = 1000;
constexpr int kReturnHoldMs = 1500;
constexpr int kHintHoldMs = 5000;

} // namespace

// ---------------------------------------------------------------------------------------------
// The arrows and the lock

void CInventoryButton::SetHover(bool hovered, unsigned flags)
{
    // The base class handles the hover first; only then is the bar asked to hide. Moving from one
    // of the bar's widgets to another, or back onto the bar, must not hide it, hence the check of
    // the pointer's place.
    CQGButtonLayer::SetHover(hovered, flags);
    if (auto* bar = dynamic_cast<CGameAdventureUILayer*>(GetParent()); bar && !hovered && !bar->IsPointerOverBar())
        bar->HideBarIfIdle();
}

void CInventoryCheckBox::SetHover(bool hovered, unsigned flags)
{
    CQGCheckBoxLayer::SetHover(hovered, flags);
    if (auto* bar = dynamic_cast<CGameAdventureUILayer*>(GetParent()); bar && !hovered && !bar->IsPointerOverBar())
        bar->HideBarIfIdle();
}

// ---------------------------------------------------------------------------------------------
// Life

CGameAdventureUILayer::CGameAdventureUILayer(CGameAdventureLayer* sceneLayer, CGameTopLayer* topLayer)
    : CQGLayer("Data\\GameAdventureUI.xml"), m_sceneLayer(sceneLayer), m_topLayer(topLayer)
{
    // What flies, the hand's picture and the item's name are drawn above the bar and the buttons.
    CQGLayer& top = m_topLayer ? static_cast<CQGLayer&>(*m_topLayer) : *this;
    // The listener is a private base, so the conversion has to be made here inside the class;
    // make_unique could not make it from *this.
    CInventorySlotStrip::Listener& listener = *this;
    // The strip is built first because the flights and the hand take a reference to it. Members
    // are destroyed in reverse order of declaration, so it also outlives them.
    m_slots = std::make_unique<CInventorySlotStrip>(*this, listener);
    m_flights = std::make_unique<CInventoryFlights>(*this, top, *m_slots);
    m_hand = std::make_unique<CInventoryHand>(*this, top, *m_slots);
    m_slide = std::make_unique<CInventorySlide>(*this);
    m_description = std::make_unique<CInventoryDescription>(*this, top);
}

CGameAdventureUILayer::~CGameAdventureUILayer() = default;

// Only the two arrows become the button class that reports the pointer leaving to the bar; other
// widgets keep the base layer's buttons.
std::unique_ptr<CQGButtonLayer> CGameAdventureUILayer::CreateButton(int widgetId, int imageId, int frameCount,
                                                                    int stripDirection)
{
    if (widgetId != BTN_LEFTARROW && widgetId != BTN_RIGHTARROW)
        return CQGLayer::CreateButton(widgetId, imageId, frameCount, stripDirection);
    auto button = std::make_unique<CInventoryButton>(imageId, frameCount, stripDirection, false);
    button->SetId(widgetId);
    return button;
}

std::unique_ptr<CQGCheckBoxLayer> CGameAdventureUILayer::CreateCheckBox(int widgetId, int imageId, int frameCount,
                                                                        int stripDirection)
{
    if (widgetId != CHECKBOX_LOCKED)
        return CQGLayer::CreateCheckBox(widgetId, imageId, frameCount, stripDirection);
    auto box = std::make_unique<CInventoryCheckBox>(imageId, frameCount, stripDirection);
    box->SetId(widgetId);
    // The box starts unchecked; OnCreate checks it afterwards if the profile says the bar is
    // locked.
    box->SetChecked(false);
    return box;
}

void CGameAdventureUILayer::OnCreate()
{
    // The layer's y at creation is taken as the shown position, so it is read before the slide is
    // set up.
    const int shownTop = GetY();
    m_slide->SetShownTop(shownTop);
    if (m_topLayer)
        m_topLayer->ShareContentFrom(this);
    // The bottom edge is a screen y turned into a bar-local one by subtracting the shown top. The
    // rectangle therefore stays valid wherever the bar has slid.
    m_barRect = QGRect{CInventorySlotStrip::kCellLeft, CInventorySlotStrip::kCellTop, CInventorySlotStrip::kRowRight,
                       kHiddenTop - shownTop};
    m_flights->Create();
    // The catalogue is handed over before Restore fills the slots below. The cast yields null if
    // the content under that path is of another type.
    if (GetHost())
        m_slots->UseCatalogue(
            dynamic_cast<CXMLInventory*>(GetHost()->GetResourceManager()->GetLayerContent(kInventoryPath)));
    m_hand->Create();
    // Unlike the row's rectangle this one is in screen coordinates, and Draw moves its top along
    // with the bar.
    m_barDrawnRect = QGRect{130, shownTop, 894, kHiddenTop};
    m_description->Create();
    if (GetHost() && GetHost()->GetDisplay())
        m_countFont = GetHost()->GetDisplay()->GetFont(FONT_WHITE_TOP);
    m_lockCheckBox = dynamic_cast<CQGCheckBoxLayer*>(FindChild(CHECKBOX_LOCKED));

    CUserData* user = GetUserData();
    const bool locked = user && user->GetInventoryLocked();
    m_slide->Create(locked);
    if (locked && m_lockCheckBox)
        m_lockCheckBox->SetChecked(true);
    // Restore is called even without a profile, with a null pointer. The arrows are refreshed
    // after it because they depend on the restored contents and scroll.
    m_slots->Restore(user);
    UpdateArrows();
}

void CGameAdventureUILayer::OnActivate()
{
    if (!GetHost())
        return;
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
    GetHost()->AddHoverLayer(this);
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddMouseMoveLayer(this);
    RegisterForUpdates();
}

bool CGameAdventureUILayer::HitTest(int x, int y)
{
    // The point is compared with a screen rectangle, so it must be in screen coordinates, whereas
    // the mouse handlers below receive bar-local ones.
    return RectContains(m_barDrawnRect, x, y);
}

// ---------------------------------------------------------------------------------------------
// Items

int CGameAdventureUILayer::CountItems() const { return m_slots->CountItems(); }

int CGameAdventureUILayer::FindSlot(int32_t itemId) const { return m_slots->FindSlot(itemId); }

int CGameAdventureUILayer::AddItem(int32_t itemId, bool arriving, bool keepPositions, int32_t count)
{
    return m_slots->AddItem(itemId, arriving, keepPositions, count);
}

void CGameAdventureUILayer::AddItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y)
{
    // The slot is added as arriving and stays so until OnLanded marks it arrived at the end of the
    // flight.
    const int index = m_slots->AddItem(itemId, true, false, 1);
    if (index == -1)
        return;
    // Scrolling comes before the flight starts, so that the flight is aimed at the cell where the
    // item will rest. It aims at the shown top, not the current one, because the bar may still be
    // sliding up.
    m_slots->EnsureSlotVisible(m_slots->Get(index).position);
    UpdateArrows();
    m_flights->FlyIn(index, rotation, scale, x, y, m_slide->GetShownTop());
    ShowBar();
    m_slide->HoldFor(kFlyInHoldMs);
    PlaySoundEffect(OGG_ITEM_TO_INVENTORY);
}

void CGameAdventureUILayer::RemoveItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y)
{
    const int index = m_slots->FindSlot(itemId);
    if (index == -1)
        return;
    // The flight is started while the slot still holds the item, since the removal below may empty
    // it. It leaves from the bar's current top, where the icon is seen now.
    m_flights->FlyOut(index, rotation, scale, x, y, m_slide->GetCurrentTop());
    // Only the last copy marks the item as used up. With two copies, the first removal leaves one
    // and the state untouched; the second leaves 0 and sets UTILIZED.
    if (m_slots->RemoveCopy(index, itemId) == 0)
        if (CUserData* user = GetUserData())
            user->SetState(itemId, UTILIZED);
    ShowBar();
    m_slide->HoldFor(kRemoveHoldMs);
}

void CGameAdventureUILayer::OnLanded(int index)
{
    // The index comes from an animation's notification parameter, so it is checked before it is
    // used on the slots.
    if (index < 0 || index >= kInventorySlots)
        return;
    m_flights->Land(index, m_slide->IsSliding(), m_slide->GetCurrentTop());
    m_slots->MarkArrived(index);
    g_needsRedraw = true;
}

void CGameAdventureUILayer::AddHoldItem(int32_t itemId)
{
    // The item is added as already arrived, as no flight will land it. If there is no room for it,
    // the hand keeps what it holds.
    const int index = m_slots->AddItem(itemId, false, false, 1);
    if (index == -1)
        return;
    if (m_hand->Hold(index)) {
        // No mouse press began this carry, so it starts from the pointer's present position.
        m_hand->StartCarry(PointerPosition());
        ShowBar();
    }
    g_needsRedraw = true;
}

void CGameAdventureUILayer::SaveToProfile()
{
    if (CUserData* user = GetUserData())
        m_slots->SaveTo(*user);
}

std::vector<int32_t> CGameAdventureUILayer::ListItemIds() const { return m_slots->ListItemIds(); }

QGPoint CGameAdventureUILayer::GetItemSlotPoint(int32_t itemId)
{
    const int index = m_slots->FindSlot(itemId);
    if (index == -1)
        return QGPoint{0, 0};
    // The cell's centre is computed only after the scroll below, which can move the cell. The y
    // uses the shown top, so the point is right even while the bar is still sliding: a shown top
    // of 660 gives 702.
    const InventorySlot& slot = m_slots->Get(index);
    m_slots->EnsureSlotVisible(slot.position);
    ShowBar();
    m_slide->HoldFor(kHintHoldMs);
    return QGPoint{m_slots->CellCentreX(slot), m_slide->GetShownTop() + 42};
}

void CGameAdventureUILayer::UpdateArrows() { m_slots->UpdateArrows(); }

void CGameAdventureUILayer::OnIconsMove()
{
    // The strip calls this when its icons move. A landing effect would be left at the old place
    // and flights would head for the old cells, so the one is stopped and the others are aimed
    // anew.
    m_flights->StopLanding();
    m_flights->Reaim();
}

void CGameAdventureUILayer::OnSlotLost(int slot)
{
    // The hand refers to its item by slot index, so it must let go when that slot is lost.
    if (m_hand->GetHeldSlot() == slot)
        m_hand->Release();
}

bool CGameAdventureUILayer::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_LEFTARROW:
    case BTN_RIGHTARROW:
        // Scrolling waits until nothing is in flight, but the command still counts as handled.
        if (m_flights->AnyInFlight())
            return true;
        m_slots->ScrollBy(commandId == BTN_LEFTARROW ? -1 : 1);
        return true;
    case CHECKBOX_LOCKED:
        // Only the choice is stored here; HideBarIfIdle reads the check box itself.
        if (CUserData* user = GetUserData(); user && m_lockCheckBox)
            user->SetInventoryLocked(m_lockCheckBox->IsChecked());
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Hover and the item's name

int CGameAdventureUILayer::HitSlot(int x, int y) const
{
    // The rectangle settles the y, so the strip needs only the x to find the icon.
    if (!RectContains(m_barRect, x, y))
        return -1;
    return m_slots->HitIcon(x);
}

QGPoint CGameAdventureUILayer::PointerPosition() const
{
    QGPoint point{0, 0};
    bool outside = false;
    if (GetHost())
        GetHost()->GetCursorPosition(point, outside, false);
    return point;
}

void CGameAdventureUILayer::OnMouseMove(unsigned, int x, int y)
{
    // While the hand holds something, hovering neither names items nor changes the cursor.
    // OnNotify calls this method again once a returned item is released, to catch up.
    if (!m_hand->IsEmpty())
        return;
    ShowBar();
    const int slot = HitSlot(x, y);
    // The cursor and the name's wait change only when the pointer reaches another slot; moves
    // within one icon merely let the name follow.
    if (slot != m_description->GetHoveredSlot()) {
        m_description->Hide();
        if (slot == -1) {
            if (GetHost())
                GetHost()->ResetCursor();
            SetCursorKind(CURSOR_ARROW);
        } else {
            SetCursorKind(CURSOR_HAND);
            if (GetHost()) {
                GetHost()->SetCursor(CURSOR_HAND);
                GetHost()->SetCursorLock(true);
            }
        }
        m_description->Hover(slot);
    }
    m_description->Follow(x, GetY() + y);
}

void CGameAdventureUILayer::ShowDescription()
{
    // Called on every update. The slot is looked up without a check of its own, so this relies on
    // IsDue being true only while a slot is hovered.
    if (!m_hand->IsEmpty() || !m_description->IsDue())
        return;
    m_description->Show(PointerPosition(), m_slots->Get(m_description->GetHoveredSlot()).description.c_str());
}

void CGameAdventureUILayer::SetHover(bool hovered, unsigned)
{
    // The flag is kept current even during a carry, because IsPointerOverBar needs it afterwards;
    // the rest of the clean-up is skipped then.
    m_pointerOver = hovered;
    if (hovered || !m_hand->IsEmpty())
        return;
    if (GetHost())
        GetHost()->ResetCursor();
    SetCursorKind(CURSOR_ARROW);
    m_description->Hide();
    m_description->Hover(-1);
    if (!IsPointerOverBar())
        HideBarIfIdle();
}

bool CGameAdventureUILayer::IsPointerOverBar() const
{
    if (m_pointerOver)
        return true;
    // The arrows and the lock belong to the bar too. The bar hears that the pointer left it before
    // the engine names the widget it moved onto, so the pointer's place counts as well as the hover.
    const CQGLayer* hovered = GetHost() ? GetHost()->GetHoveredLayer() : nullptr;
    const QGPoint pointer = PointerPosition();
    for (const int32_t id : {BTN_LEFTARROW, BTN_RIGHTARROW, CHECKBOX_LOCKED}) {
        const CQGLayer* widget = FindChild(id);
        if (widget && (widget == hovered || (widget->IsShown() && RectContains(widget->GetDrawnRect(), pointer.x, pointer.y))))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Taking, carrying and dropping

void CGameAdventureUILayer::PickUp(int index, int x, int screenY)
{
    m_description->Stop();
    // A landing effect of the same item would go on playing in the slot while the icon is already
    // in the hand.
    m_flights->StopLandingOf(m_slots->Get(index).itemId);
    m_hand->PickUp(index, x, screenY);
    g_needsRedraw = true;
}

bool CGameAdventureUILayer::OnLButtonDown(unsigned, int x, int y)
{
    if (m_sceneLayer)
        m_sceneLayer->StopHintZoom();
    m_slide->Unpin();
    // With an item already on the pointer, this press is the drop. Only a finished drop ends the
    // drag; otherwise the item stays carried.
    if (m_hand->IsCarryingItem()) {
        if (TryDrop(x, GetY() + y) && GetHost() && GetHost()->GetDragLayer() == this)
            GetHost()->EndDrag();
        return true;
    }
    const int slot = HitSlot(x, y);
    if (slot == -1) {
        m_hand->ForgetSlot();
        return true;
    }
    PickUp(slot, x, GetY() + y);
    return true;
}

void CGameAdventureUILayer::OnDrag(unsigned, int x, int y)
{
    if (m_hand->GetHeldSlot() == -1)
        return;
    const int screenY = GetY() + y;
    m_hand->Follow(x, screenY);
    // The scene is tested where the picture is drawn, not at the pointer: with the pointer at y
    // 500 and an offset of 40, it gets 460.
    if (m_sceneLayer)
        m_sceneLayer->UpdateCarryRollover(x, screenY - m_hand->GetOffset());
}

void CGameAdventureUILayer::OnDragEnd(unsigned, int x, int y)
{
    if (m_hand->GetHeldSlot() == -1 || !m_hand->IsCarrying())
        return;
    // A quick click skips TryDrop altogether and goes on to carrying. A longer press tries the
    // drop, and if that is not finished the carry continues, provided the drop has not emptied the
    // hand.
    if (m_hand->IsClick() || !TryDrop(x, GetY() + y))
        if (m_hand->GetHeldSlot() != -1)
            m_hand->BeginCarry();
}

bool CGameAdventureUILayer::TryDrop(int x, int screenY)
{
    // Slot and item id are noted before the scene is asked, because the drop may change the slot
    // or the hand.
    const int dropped = m_hand->GetHeldSlot();
    const int32_t item = m_slots->Get(dropped).itemId;
    // Without a scene layer the drop counts as finished, so the item simply goes back to its slot.
    const bool finished = !m_sceneLayer || m_sceneLayer->DropHeldItem(x, screenY, dropped);
    CUserData* user = GetUserData();
    // Read after the drop, so that a change of state made by the scene is seen.
    const bool usedUp = user && user->GetState(item) == UTILIZED;
    if (!finished) {
        // An item can be used up although the scene reports the drop as unfinished; its copy goes,
        // and the caller is still told that the drop did not end.
        if (usedUp)
            m_slots->RemoveCopy(dropped, item);
        return false;
    }
    // A drop above the bar's top means the pointer has left the bar. Clearing the flag here keeps
    // a stale hover from holding the bar up.
    if (screenY < GetY())
        m_pointerOver = false;
    if (usedUp) {
        m_slots->RemoveCopy(dropped, item);
        // The hand is emptied first, since HideBarIfIdle does nothing while it holds an item.
        m_hand->Release();
        HideBarIfIdle();
    } else if (m_hand->GetHeldSlot() != -1) {
        ReturnHeldItem();
    }
    if (GetHost())
        GetHost()->ResetCursor();
    SetCursorKind(CURSOR_ARROW);
    g_needsRedraw = true;
    return true;
}

void CGameAdventureUILayer::ReturnHeldItem()
{
    // The hand must hold a slot here. The slot is scrolled into view before its centre is taken as
    // the target. The hand stays occupied during the flight back and is released in OnNotify.
    m_slots->EnsureSlotVisible(m_slots->Get(m_hand->GetHeldSlot()).position);
    UpdateArrows();
    const InventorySlot& slot = m_slots->Get(m_hand->GetHeldSlot());
    m_hand->Return(m_slots->CellCentreX(slot), m_slide->GetCurrentTop() + 42);
    m_slide->HoldFor(kReturnHoldMs);
}

int32_t CGameAdventureUILayer::GetHeldItem() const { return m_hand->GetHeldItem(); }

int32_t CGameAdventureUILayer::GetHeldImageId() const { return m_hand->GetHeldImageId(); }

// ---------------------------------------------------------------------------------------------
// The bar's place

void CGameAdventureUILayer::ShowBar() { m_slide->Show(); }

void CGameAdventureUILayer::HideBarIfIdle()
{
    // The lock, a running hold, the pointer over the bar, a pin or an item in the hand each keep
    // the bar up. Callers can therefore ask at any moment without checking these first.
    if ((m_lockCheckBox && m_lockCheckBox->IsChecked()) || m_slide->IsHolding())
        return;
    if (IsPointerOverBar() || m_slide->IsPinned() || !m_hand->IsEmpty())
        return;
    m_slide->SlideAway();
}

void CGameAdventureUILayer::PinShown()
{
    m_slide->Pin();
    ShowBar();
}

void CGameAdventureUILayer::Unpin() { m_slide->Unpin(); }

bool CGameAdventureUILayer::OnUpdate()
{
    ShowDescription();
    // Hand and slide are updated in separate statements so that a change in one never skips the
    // other. The result tells whether anything moved.
    bool changed = m_hand->Update();
    if (m_slide->Update())
        changed = true;
    // When a hold runs out the bar only asks to hide; the other conditions still apply. Negative
    // frame times are clamped to 0.
    if (m_slide->CountDown(std::max(0, GetFrameDelta())))
        HideBarIfIdle();
    if (m_slots->GetAnimMode() != 0) {
        m_slots->StepSlotAnimation(std::max(0, GetFrameDelta()));
        changed = true;
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void CGameAdventureUILayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    if (event != NOTIFY_KEYFRAME_REACHED)
        return;
    const int slot = static_cast<int>(parameter);
    if (senderId == kInventoryHandId && arg2 != 0 && m_hand->IsReturnEnd(slot)) {
        // The release must come first, because OnMouseMove ignores the pointer while the hand is
        // full. The pointer's screen y is made bar-local for that call.
        m_hand->Release();
        const QGPoint pointer = PointerPosition();
        OnMouseMove(0, pointer.x, pointer.y - GetY());
    } else if (senderId == ANI_INVDESC && arg1 == 2) {
        m_description->Wait(slot);
    } else if (senderId == kInventoryFlightId && arg2 != 0) {
        OnLanded(slot);
        m_flights->DropTrail(parameter);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CGameAdventureUILayer::ShownCount(int index) const { return m_slots->ShownCount(index, m_hand->GetHeldSlot()); }

int CGameAdventureUILayer::IconAlpha(int index) const { return m_slots->IconAlpha(index, m_hand->GetHeldSlot()); }

int CGameAdventureUILayer::EdgeAlpha(int index) const { return m_slots->EdgeAlpha(index); }

void CGameAdventureUILayer::Draw()
{
    CQGLayerTextTarget target(this);
    for (int i = 0; i < kInventorySlots; ++i) {
        // The edge alpha decides whether a slot is drawn at all and also serves the count; the
        // icon takes its own alpha, which considers the held slot too.
        const int alpha = EdgeAlpha(i);
        if (alpha <= 0)
            continue;
        const InventorySlot& slot = m_slots->Get(i);
        DrawImageById(slot.itemId, slot.iconRect.left, slot.iconRect.top, nullptr, nullptr, IconAlpha(i), nullptr);
        if (const int count = ShownCount(i); count > 0 && m_countFont) {
            CQGString text;
            text.Format("x%d", count);
            m_countFont->DrawText(&target, slot.iconRect.right - 10, 62, ALIGN_LEFT_TOP, text.c_str(), -1, alpha);
        }
    }
    // The smaller y wins: a bar top of 700 is used as it is, while 760 becomes 738, so the strip
    // at the bottom still reacts when the bar is away.
    m_barDrawnRect.top = std::min(m_slide->GetCurrentTop(), kLowestHitTop);
}

// Sets the layer's own drawn area to the hit area that Draw has just brought up to date.
void CGameAdventureUILayer::DrawAfterChildren() { SetOwnDrawnRect(m_barDrawnRect); }
