#include "game/screens/adventure/CGameAdventureUILayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/CQGEaseType.h"
#include "engine/animation/CQGEffectChainOp.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/QGGeometry.h"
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
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

constexpr int kCellLeft = 187;
constexpr int kCellPitch = 65;
constexpr int kCellSize = 64;
constexpr int kCellTop = 10;
constexpr int kVisibleCells = 10;
constexpr int kBarRight = 837;
constexpr int kHiddenTop = 768;
// Even hidden, the bar keeps this strip at the bottom of the screen: the pointer there shows it.
constexpr int kLowestHitTop = 738;
constexpr int kHeldAlpha = 48;
constexpr int kSlideMs = 800;
constexpr int kReturnMs = 350;
constexpr int kPickupMs = 100;
constexpr int kFlyInMs = 1000;
constexpr int kRemoveMs = 2000;
constexpr int kRemoveFadeMs = 500;
constexpr int kLandingShowMs = 2000;
constexpr int kFlyInHoldMs = 3000;
constexpr int kRemoveHoldMs = 1000;
constexpr int kReturnHoldMs = 1500;
constexpr int kHintHoldMs = 5000;
constexpr int kReaimMinMs = 500;
// A press released sooner than this keeps the item on the pointer.
constexpr int kCarryClickMs = 300;

void SetScale(CQGKeyframe& k, float scale) { k.scaleX = k.scaleY = scale; }

} // namespace

float InventorySlot::IconScale() const
{
    if (handHeight <= 0)
        return 1.0f;
    return static_cast<float>(iconHeight) / static_cast<float>(handHeight);
}

// ---------------------------------------------------------------------------------------------
// The arrows and the lock

void CInventoryButton::SetHover(bool hovered, unsigned flags)
{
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
    SetScale(m_pickupTable[1], 1.0f);
    m_pickupTable[1].duration = kPickupMs;
    m_returnTable[1].duration = kReturnMs;
    m_returnTable[1].xEase = EASE_QUAD_OUT;
    m_returnTable[2].visible = false;
    m_slideTable[1].duration = kSlideMs;
    m_slideTable[1].yEase = EASE_QUART_OUT;
    m_landingTable[1].duration = kLandingShowMs;
    m_landingTable[2].visible = false;
    m_landingTable[2].duration = 1;
}

CGameAdventureUILayer::~CGameAdventureUILayer() = default;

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
    box->SetChecked(false);
    return box;
}

void CGameAdventureUILayer::OnCreate()
{
    m_shownTop = GetY();
    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
    if (m_topLayer)
        m_topLayer->ShareContentFrom(this);
    m_barRect = QGRect{kCellLeft, kCellTop, kBarRight, kHiddenTop - m_shownTop};
    m_addItemParticles = dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(PE_INV_ADD_ITEM));
    m_endItemParticles = dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(PE_INV_END_ITEM));

    auto landing = std::make_unique<CQGAnimationEffect>();
    landing->SetKeyframes(m_landingTable);
    landing->SetAlignment(ALIGN_LEFT_TOP);
    m_landingEffect = top->AddFrameProcessor(std::move(landing), true);

    if (GetHost())
        m_inventoryContent =
            dynamic_cast<CXMLInventory*>(GetHost()->GetResourceManager()->GetLayerContent(kInventoryPath));

    auto hand = std::make_unique<CQGAnimationEffect>();
    hand->SetId(kInventoryHandId);
    hand->SetAlignment(ALIGN_CENTER);
    hand->SetPivotAtPosition(true);
    hand->SetKeyframes(m_pickupTable);
    m_handEffect = top->AddFrameProcessor(std::move(hand), true);

    m_barDrawnRect = QGRect{130, m_shownTop, 894, kHiddenTop};

    auto* descriptionTemplate = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_INVDESC));
    auto description = descriptionTemplate ? std::make_unique<CHintTextAniEffect>(*descriptionTemplate)
                                           : std::make_unique<CHintTextAniEffect>();
    description->SetId(ANI_INVDESC);
    description->m_style = 0;
    description->SetNotifyTarget(false, false);
    m_description = top->AddFrameProcessor(std::move(description), true);

    if (GetHost() && GetHost()->GetDisplay())
        m_countFont = GetHost()->GetDisplay()->GetFont(FONT_WHITE_TOP);
    m_lockCheckBox = dynamic_cast<CQGCheckBoxLayer*>(FindChild(CHECKBOX_LOCKED));

    auto slide = std::make_unique<CQGAnimationEffect>(true);
    slide->SetId(kInventorySlideId);
    slide->SetRecordPose(true);
    slide->SetKeyframes(m_slideTable);
    m_slideEffect = AddFrameProcessor(std::move(slide), true);

    CUserData* user = GetUserData();
    if (user && user->GetInventoryLocked()) {
        if (m_lockCheckBox)
            m_lockCheckBox->SetChecked(true);
        m_currentTop = m_shownTop;
    } else {
        MoveTo(0, kHiddenTop);
        m_currentTop = kHiddenTop;
    }
    if (user)
        for (const CInventoryEntry& entry : user->GetInventory())
            AddItem(entry.item, false, true, entry.count);
    m_scroll = user ? user->GetInventoryScroll() : 0;
    m_scroll = std::max(0, std::min(m_scroll, CountItems() - kVisibleCells));
    for (InventorySlot& slot : m_slots)
        if (slot.IsOccupied())
            PlaceIcon(slot);
    m_slotAnimMode = 0;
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
    return RectContains(m_barDrawnRect, x, y);
}

// ---------------------------------------------------------------------------------------------
// Slots

int CGameAdventureUILayer::CountItems() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [](const InventorySlot& s) { return s.IsOccupied(); }));
}

int CGameAdventureUILayer::FindSlot(int32_t itemId) const
{
    for (int i = 0; i < kInventorySlots; ++i)
        if (m_slots[size_t(i)].IsOccupied() && m_slots[size_t(i)].itemId == itemId)
            return i;
    return -1;
}

void CGameAdventureUILayer::PlaceIcon(InventorySlot& slot) const
{
    const int k = slot.position - m_scroll;
    slot.iconRect.left = kCellLeft + kCellPitch * k + (kCellSize - slot.iconWidth) / 2;
    slot.iconRect.top = kCellTop + (kCellSize - slot.iconHeight) / 2;
    slot.iconRect.right = slot.iconRect.left + slot.iconWidth;
    slot.iconRect.bottom = slot.iconRect.top + slot.iconHeight;
}

int CGameAdventureUILayer::AddItem(int32_t itemId, bool arriving, bool keepPositions, int32_t count)
{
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
    int position = 0;
    for (const InventorySlot& s : m_slots)
        if (s.IsOccupied())
            position = std::max(position, s.position + 1);
    InventorySlot& slot = *empty;
    slot.position = position;
    slot.count = count;
    slot.itemId = itemId;
    const CQGImageInfo icon = GetImageInfo(itemId);
    slot.iconWidth = icon.width;
    slot.iconHeight = icon.height;
    const CInventoryItemInfo* info = m_inventoryContent ? m_inventoryContent->Find(itemId) : nullptr;
    slot.handImageId = info ? info->imageId : -1;
    slot.description = info ? info->display : CQGString();
    if (slot.handImageId != -1) {
        const CQGImageInfo hand = GetImageInfo(slot.handImageId);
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
    slot.hitMask = CreateHitMaskById(slot.HandPicture());
    if (CUserData* user = GetUserData())
        user->SetState(itemId, INVENTORY);
    UpdateArrows();
    return static_cast<int>(empty - m_slots.begin());
}

void CGameAdventureUILayer::ClosePositions()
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

int CGameAdventureUILayer::RemoveCopy(int index, int32_t itemId)
{
    if (index < 0 || index >= kInventorySlots)
        return 0;
    InventorySlot& slot = m_slots[size_t(index)];
    // An earlier removal may have emptied the slot, or a new item taken it, during the drop.
    if (!slot.IsOccupied() || slot.itemId != itemId) {
        if (m_heldSlot == index)
            ReleaseHand();
        return 0;
    }
    const int removedPosition = slot.position;
    slot.count -= 1;
    if (slot.count <= 0) {
        slot.itemId = -1;
        slot.handImageId = -1;
        slot.hitMask.reset();
        slot.count = 0;
        slot.arriving = false;
        if (m_heldSlot == index)
            ReleaseHand();
        ClosePositions();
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

void CGameAdventureUILayer::AddItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y)
{
    const int index = AddItem(itemId, true, false, 1);
    if (index == -1)
        return;
    InventorySlot& slot = m_slots[size_t(index)];
    EnsureSlotVisible(slot.position);
    UpdateArrows();
    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;

    auto flight = std::make_unique<CInventoryFlight>();
    if (m_addItemParticles) {
        auto trail = std::make_unique<CQGParticleEngine>(*m_addItemParticles);
        flight->m_trail = top->InsertFrameProcessorBefore(std::move(trail), m_landingEffect);
    }
    flight->SetId(kInventoryFlightId);
    flight->SetDeleteWhenDone(true);
    flight->SetAlignment(ALIGN_CENTER);
    flight->SetPivotAtPosition(true);
    flight->SetRecordPose(true);
    flight->SetOffset(x, y);
    std::vector<CQGKeyframe> table(2);
    SetScale(table[0], scale);
    table[0].rotation = static_cast<float>(rotation);
    table[1].x = CellCentreX(slot) - x;
    table[1].y = m_shownTop + 42 - y;
    SetScale(table[1], 0.5f);
    table[1].duration = kFlyInMs;
    table[1].xEase = EASE_QUAD_OUT;
    flight->SetKeyframes(std::move(table));
    flight->SetImageId(slot.HandPicture(), nullptr);
    flight->SetNotifyTarget(true, false, index);
    flight->SetKeyframeEvents(true);
    if (flight->m_trail) {
        flight->Follow(&flight->m_trail->m_position, CQGVector2(0, 0));
        flight->m_trail->SetRunning(true, true);
    }
    CInventoryFlight* started = top->AddFrameProcessor(std::move(flight), true);
    started->Start();

    ShowBar();
    m_autoHideMs = kFlyInHoldMs;
    PlaySoundEffect(OGG_ITEM_TO_INVENTORY);
}

void CGameAdventureUILayer::RemoveItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y)
{
    const int index = FindSlot(itemId);
    if (index == -1)
        return;
    InventorySlot& slot = m_slots[size_t(index)];
    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
    const int startX = std::clamp(CellCentreX(slot), kCellLeft, kBarRight);
    const int startY = m_currentTop + 42;
    auto flight = std::make_unique<CQGAnimationEffect>();
    flight->SetDeleteWhenDone(true);
    flight->SetAlignment(ALIGN_CENTER);
    flight->SetPivotAtPosition(true);
    flight->SetOffset(startX, startY);
    std::vector<CQGKeyframe> table(3);
    SetScale(table[0], 0.5f);
    for (int i = 1; i < 3; ++i) {
        table[i].x = x - startX;
        table[i].y = y - startY;
        SetScale(table[i], scale);
        table[i].rotation = static_cast<float>(rotation);
    }
    table[1].duration = kRemoveMs;
    table[1].yEase = EASE_EXPON_OUT;
    table[2].alpha = 0;
    table[2].duration = kRemoveFadeMs;
    flight->SetKeyframes(std::move(table));
    flight->SetImageId(slot.HandPicture(), nullptr);
    top->AddFrameProcessor(std::move(flight), true)->Start();

    if (RemoveCopy(index, itemId) == 0)
        if (CUserData* user = GetUserData())
            user->SetState(itemId, UTILIZED);
    ShowBar();
    m_autoHideMs = kRemoveHoldMs;
}

void CGameAdventureUILayer::OnLanded(int index)
{
    if (index < 0 || index >= kInventorySlots)
        return;
    InventorySlot& slot = m_slots[size_t(index)];
    const bool inView = slot.iconRect.left >= kCellLeft && slot.iconRect.right <= kBarRight;
    if (slot.IsOccupied() && m_slotAnimMode == 0 && !m_slidingIn && !m_slidingOut && inView) {
        if (m_endItemParticles) {
            m_endItemParticles->m_position =
                CQGVector2(static_cast<float>(CellCentreX(slot)), static_cast<float>(kCellTop + 32));
            m_endItemParticles->Prewarm(true, 500, 8000);
        }
        if (m_landingEffect) {
            m_landingEffect->SetImageId(slot.itemId, nullptr);
            m_landingEffect->SetOffset(slot.iconRect.left, m_currentTop + slot.iconRect.top);
            m_landingEffect->Start();
        }
    }
    slot.arriving = false;
    g_needsRedraw = true;
}

void CGameAdventureUILayer::AddHoldItem(int32_t itemId)
{
    const bool fresh = m_heldSlot == -1 || !m_carrying;
    const int index = AddItem(itemId, false, false, 1);
    if (index == -1)
        return;
    InventorySlot& slot = m_slots[size_t(index)];
    m_heldSlot = index;
    m_handOffset = slot.handHeight / 6;
    if (m_handEffect) {
        m_handEffect->SetKeyframes(m_pickupTable);
        m_handEffect->SetImageId(slot.HandPicture(), nullptr);
        m_handEffect->SetNotifyTarget(false, false);
        m_handEffect->SetKeyframeEvents(false);
        m_handEffect->JumpToEnd();
    }
    if (fresh) {
        const QGPoint pointer = PointerPosition();
        m_handPos = m_handTarget = QGPoint{pointer.x, pointer.y - m_handOffset};
        m_handAccumulator = CQGVector2(static_cast<float>(m_handPos.x), static_cast<float>(m_handPos.y));
        BeginCarry();
        m_pickTime = GetElapsed();
        if (m_handEffect) {
            m_handEffect->SetOffset(m_handPos.x, m_handPos.y);
        }
        ShowBar();
    }
    g_needsRedraw = true;
}

void CGameAdventureUILayer::SaveToProfile()
{
    CUserData* user = GetUserData();
    if (!user)
        return;
    user->ClearInventory();
    const int items = CountItems();
    for (int position = 0; position < items; ++position)
        for (const InventorySlot& slot : m_slots)
            if (slot.IsOccupied() && slot.position == position) {
                user->AddInventoryItem(slot.itemId, slot.count);
                break;
            }
    user->SetInventoryScroll(m_scroll);
}

std::vector<int32_t> CGameAdventureUILayer::ListItemIds() const
{
    std::vector<int32_t> ids;
    for (const InventorySlot& slot : m_slots)
        if (slot.IsOccupied())
            ids.push_back(slot.itemId);
    return ids;
}

QGPoint CGameAdventureUILayer::GetItemSlotPoint(int32_t itemId)
{
    const int index = FindSlot(itemId);
    if (index == -1)
        return QGPoint{0, 0};
    const InventorySlot& slot = m_slots[size_t(index)];
    EnsureSlotVisible(slot.position);
    ShowBar();
    m_autoHideMs = kHintHoldMs;
    return QGPoint{CellCentreX(slot), m_shownTop + 42};
}

// ---------------------------------------------------------------------------------------------
// Scrolling and the icons' movement

void CGameAdventureUILayer::UpdateArrows()
{
    const int items = CountItems();
    CQGLayer* left = FindChild(BTN_LEFTARROW);
    CQGLayer* right = FindChild(BTN_RIGHTARROW);
    const bool scrolls = items > kVisibleCells;
    if (left)
        left->SetEnabled(scrolls && m_scroll > 0);
    if (right)
        right->SetEnabled(scrolls && m_scroll < items - kVisibleCells);
}

void CGameAdventureUILayer::EnsureSlotVisible(int position)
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

bool CGameAdventureUILayer::AnyFlight() const
{
    const CQGLayer* top = m_topLayer ? static_cast<const CQGLayer*>(m_topLayer) : this;
    for (auto* node = top->GetFrameProcessors().GetHead(); node; node = node->next)
        if (node->item->GetId() == kInventoryFlightId && !node->item->IsFinished())
            return true;
    return false;
}

void CGameAdventureUILayer::ReaimFlights()
{
    CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
    const int now = GetHost() ? GetHost()->GetGameTime() : 0;
    for (auto* node = top->GetFrameProcessors().GetHead(); node; node = node->next) {
        auto* flight = dynamic_cast<CInventoryFlight*>(node->item);
        if (!flight || !flight->IsRunning() || flight->GetKeyframeCount() < 2)
            continue;
        const int index = static_cast<int>(flight->GetNotifyParameter());
        if (index < 0 || index >= kInventorySlots || !m_slots[size_t(index)].IsOccupied())
            continue;
        const int target = CellCentreX(m_slots[size_t(index)]) - flight->GetOffsetX();
        if (flight->GetKeyframe(1).x == target)
            continue;
        const int left = flight->GetKeyframe(1).duration - flight->GetTimeInMove(now);
        std::vector<CQGKeyframe> table(2);
        table[0] = flight->GetKeyframe(0);
        table[0].x = static_cast<int32_t>(flight->GetCurrentPosition().x);
        table[0].y = static_cast<int32_t>(flight->GetCurrentPosition().y);
        table[0].scaleX = flight->GetCurrentPose().scaleX;
        table[0].scaleY = flight->GetCurrentPose().scaleY;
        table[0].rotation = flight->GetCurrentPose().rotation;
        table[0].duration = 0;
        table[1] = flight->GetKeyframe(1);
        table[1].x = target;
        table[1].duration = std::max(kReaimMinMs, left);
        flight->SetKeyframes(std::move(table));
        flight->Start();
    }
}

void CGameAdventureUILayer::StartSlotAnimation(int mode)
{
    if (m_endItemParticles)
        m_endItemParticles->SetRunning(false, false);
    if (m_landingEffect) {
        if (m_landingEffect->GetLayer())
            m_landingEffect->GetLayer()->ControlChainedEffects(m_landingEffect, CHAIN_STOP, 0, nullptr);
        m_landingEffect->Stop();
    }
    ReaimFlights();
    if (m_slotAnimMode != 2)
        m_slotAnimMode = mode;
}

bool CGameAdventureUILayer::StepSlotAnimation()
{
    if (m_slotAnimMode == 0)
        return false;
    const int elapsed = std::max(0, GetFrameDelta());
    const int step = m_slotAnimMode == 2 ? elapsed * 2 : elapsed / 2;
    bool moved = false;
    for (InventorySlot& slot : m_slots) {
        if (!slot.IsOccupied())
            continue;
        const int target = kCellLeft + kCellPitch * (slot.position - m_scroll) + (kCellSize - slot.iconWidth) / 2;
        const int left = slot.iconRect.left;
        if (left == target)
            continue;
        slot.iconRect.left = left < target ? std::min(target, left + step) : std::max(target, left - step);
        slot.iconRect.right = slot.iconRect.left + slot.iconWidth;
        moved = moved || slot.iconRect.left != left;
    }
    if (!moved)
        m_slotAnimMode = 0;
    return moved;
}

bool CGameAdventureUILayer::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_LEFTARROW:
    case BTN_RIGHTARROW:
        if (AnyFlight())
            return true;
        if (commandId == BTN_LEFTARROW && m_scroll > 0)
            m_scroll -= 1;
        else if (commandId == BTN_RIGHTARROW && m_scroll < CountItems() - kVisibleCells)
            m_scroll += 1;
        UpdateArrows();
        StartSlotAnimation(1);
        return true;
    case CHECKBOX_LOCKED:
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
    const QGRect& r = m_barRect;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return -1;
    for (int i = 0; i < kInventorySlots; ++i) {
        const InventorySlot& slot = m_slots[size_t(i)];
        if (!slot.IsOccupied() || (slot.arriving && slot.count < 2))
            continue;
        if (x >= slot.iconRect.left && x < slot.iconRect.right)
            return i;
    }
    return -1;
}

QGPoint CGameAdventureUILayer::PointerPosition() const
{
    QGPoint point{0, 0};
    bool outside = false;
    if (GetHost())
        GetHost()->GetCursorPosition(point, outside, false);
    return point;
}

void CGameAdventureUILayer::HideDescription()
{
    if (!m_description)
        return;
    m_description->SetNotifyTarget(false, false);
    m_description->Pause(false);
    m_descriptionShown = false;
}

void CGameAdventureUILayer::OnMouseMove(unsigned, int x, int y)
{
    if (m_carrying || m_heldSlot != -1)
        return;
    ShowBar();
    const int slot = HitSlot(x, y);
    if (slot != m_hoveredSlot) {
        HideDescription();
        if (slot == -1) {
            if (GetHost())
                GetHost()->ResetCursor();
            SetCursorKind(CURSOR_ARROW);
        } else {
            m_hoverStart = GetElapsed();
            SetCursorKind(CURSOR_HAND);
            if (GetHost()) {
                GetHost()->SetCursor(CURSOR_HAND);
                GetHost()->SetCursorLock(true);
            }
        }
        m_hoveredSlot = slot;
    }
    if (m_descriptionShown && m_description) {
        m_description->SetOffset(x, GetY() + y - 20);
        g_needsRedraw = true;
    }
}

void CGameAdventureUILayer::ShowDescription()
{
    if (m_carrying || m_heldSlot != -1 || m_hoveredSlot == -1 || m_descriptionShown || !m_description)
        return;
    if (GetElapsed() - m_hoverStart <= 10)
        return;
    const QGPoint pointer = PointerPosition();
    m_description->SetNotifyTarget(true, false, m_hoveredSlot);
    m_description->SetKeyframeEvents(true);
    m_description->SetOffset(pointer.x, pointer.y - 20);
    m_description->SetBubble(m_slots[size_t(m_hoveredSlot)].description.c_str(), 0);
    m_description->Start();
    m_description->Pause(false);
    m_descriptionShown = true;
}

void CGameAdventureUILayer::SetHover(bool hovered, unsigned)
{
    m_pointerOver = hovered;
    if (hovered || m_carrying || m_heldSlot != -1)
        return;
    if (GetHost())
        GetHost()->ResetCursor();
    SetCursorKind(CURSOR_ARROW);
    HideDescription();
    m_hoveredSlot = -1;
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

void CGameAdventureUILayer::BeginCarry()
{
    if (m_heldSlot == -1)
        return;
    const InventorySlot& slot = m_slots[size_t(m_heldSlot)];
    m_dragClamp = QGRect{m_handOffset - slot.handWidth / 2, 0, 1024 + slot.handWidth / 2,
                         768 + slot.handHeight / 2 - m_handOffset};
    if (GetHost())
        GetHost()->BeginDrag(this, 4, m_dragClamp.left, m_dragClamp.top, m_dragClamp.right, m_dragClamp.bottom);
    SetCursorKind(CURSOR_HAND);
    if (GetHost()) {
        GetHost()->SetCursor(CURSOR_HAND);
        GetHost()->SetCursorLock(true);
    }
    m_carrying = true;
}

void CGameAdventureUILayer::PickUp(int index, int x, int screenY)
{
    m_heldSlot = index;
    InventorySlot& slot = m_slots[size_t(index)];
    if (m_description)
        m_description->StopAndRewind();
    m_descriptionShown = false;
    m_hoveredSlot = -1;
    if (m_landingEffect && m_landingEffect->IsRunning() && m_landingEffect->GetImageId() == slot.itemId) {
        if (m_endItemParticles)
            m_endItemParticles->SetRunning(false, false);
        m_landingEffect->Stop();
    }
    m_handOffset = slot.handHeight / 6;
    m_handPos = m_handTarget = QGPoint{x, screenY - m_handOffset};
    m_handAccumulator = CQGVector2(static_cast<float>(m_handPos.x), static_cast<float>(m_handPos.y));
    BeginCarry();
    m_pickTime = GetElapsed();

    const float iconCentreX = (slot.iconRect.left + slot.iconRect.right) / 2.0f;
    const float iconCentreY = (slot.iconRect.top + slot.iconRect.bottom) / 2.0f + static_cast<float>(GetY());
    m_pickupTable[0].x = static_cast<int32_t>(iconCentreX) - m_handPos.x;
    m_pickupTable[0].y = static_cast<int32_t>(iconCentreY) - m_handPos.y;
    SetScale(m_pickupTable[0], slot.IconScale());
    if (m_handEffect) {
        m_handEffect->SetKeyframes(m_pickupTable);
        m_handEffect->SetImageId(slot.HandPicture(), nullptr);
        m_handEffect->SetOffset(m_handPos.x, m_handPos.y);
        m_handEffect->SetNotifyTarget(false, false);
        m_handEffect->SetKeyframeEvents(false);
        m_handEffect->Start();
    }
    g_needsRedraw = true;
}

bool CGameAdventureUILayer::OnLButtonDown(unsigned, int x, int y)
{
    if (m_sceneLayer)
        m_sceneLayer->StopHintZoom();
    m_pinned = false;
    if (m_carrying && m_heldSlot != -1) {
        if (TryDrop(x, GetY() + y) && GetHost() && GetHost()->GetDragLayer() == this)
            GetHost()->EndDrag();
        return true;
    }
    const int slot = HitSlot(x, y);
    if (slot == -1) {
        m_heldSlot = -1;
        return true;
    }
    PickUp(slot, x, GetY() + y);
    return true;
}

void CGameAdventureUILayer::OnDrag(unsigned, int x, int y)
{
    if (m_heldSlot == -1)
        return;
    const int screenY = GetY() + y;
    m_handTarget = QGPoint{x, screenY - m_handOffset};
    if (m_sceneLayer)
        m_sceneLayer->UpdateCarryRollover(x, screenY - m_handOffset);
}

void CGameAdventureUILayer::OnDragEnd(unsigned, int x, int y)
{
    if (m_heldSlot == -1 || !m_carrying)
        return;
    if (GetElapsed() - m_pickTime < kCarryClickMs || !TryDrop(x, GetY() + y))
        if (m_heldSlot != -1)
            BeginCarry();
}

bool CGameAdventureUILayer::TryDrop(int x, int screenY)
{
    const int dropped = m_heldSlot;
    const int32_t item = m_slots[size_t(dropped)].itemId;
    const bool finished = !m_sceneLayer || m_sceneLayer->DropHeldItem(x, screenY, dropped);
    CUserData* user = GetUserData();
    const bool usedUp = user && user->GetState(item) == UTILIZED;
    if (!finished) {
        if (usedUp)
            RemoveCopy(dropped, item);
        return false;
    }
    if (screenY < GetY())
        m_pointerOver = false;
    if (usedUp) {
        RemoveCopy(dropped, item);
        ReleaseHand();
        HideBarIfIdle();
    } else if (m_heldSlot != -1) {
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
    InventorySlot& slot = m_slots[size_t(m_heldSlot)];
    EnsureSlotVisible(slot.position);
    UpdateArrows();
    const int cellX = CellCentreX(slot);
    const int cellY = m_currentTop + 42;
    for (int i = 0; i < 3; ++i)
        SetScale(m_returnTable[i], 1.0f);
    m_returnTable[0].x = m_returnTable[0].y = 0;
    for (int i = 1; i < 3; ++i) {
        m_returnTable[i].x = cellX - m_handPos.x;
        m_returnTable[i].y = cellY - m_handPos.y;
        SetScale(m_returnTable[i], slot.IconScale());
    }
    if (m_handEffect) {
        m_returnPlayed = MakeKeyframeTable(m_returnTable);
        m_handEffect->SetKeyframes(m_returnPlayed);
        m_handEffect->SetOffset(m_handPos.x, m_handPos.y);
        m_handEffect->SetNotifyTarget(true, false, m_heldSlot);
        m_handEffect->SetKeyframeEvents(true);
        m_handEffect->Start();
    }
    m_carrying = false;
    m_autoHideMs = kReturnHoldMs;
}

void CGameAdventureUILayer::ReleaseHand()
{
    m_carrying = false;
    m_heldSlot = -1;
    if (m_handEffect) {
        if (m_handEffect->GetLayer())
            m_handEffect->GetLayer()->ControlChainedEffects(m_handEffect, CHAIN_STOP, 0, nullptr);
        m_handEffect->SetNotifyTarget(false, false);
        m_handEffect->Stop();
    }
}

int32_t CGameAdventureUILayer::GetHeldItem() const
{
    return m_carrying && m_heldSlot != -1 ? m_slots[size_t(m_heldSlot)].itemId : -1;
}

int32_t CGameAdventureUILayer::GetHeldImageId() const
{
    return m_carrying && m_heldSlot != -1 ? m_slots[size_t(m_heldSlot)].HandPicture() : -1;
}

void CGameAdventureUILayer::StepHandAxis(float& accumulator, int& position, int target)
{
    accumulator += static_cast<float>(target - position) * 0.25f;
    position = static_cast<int>(accumulator);
    if (position == target)
        accumulator = static_cast<float>(target);
}

bool CGameAdventureUILayer::UpdateHand()
{
    if (!m_carrying || m_heldSlot == -1)
        return false;
    const QGPoint before = m_handPos;
    StepHandAxis(m_handAccumulator.x, m_handPos.x, m_handTarget.x);
    StepHandAxis(m_handAccumulator.y, m_handPos.y, m_handTarget.y);
    if (m_handPos == before)
        return false;
    if (m_handEffect) {
        m_handEffect->SetOffset(m_handPos.x, m_handPos.y);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sliding

void CGameAdventureUILayer::Slide(int from, int to)
{
    if (!m_slideEffect)
        return;
    m_slideTable[0].y = from;
    m_slideTable[1].y = to;
    m_slideEffect->SetKeyframes(m_slideTable);
    m_slideEffect->Start();
}

void CGameAdventureUILayer::ShowBar()
{
    if (!m_slidingOut && m_currentTop != kHiddenTop)
        return;
    m_slidingOut = false;
    if (m_currentTop != m_shownTop) {
        m_slidingIn = true;
        Slide(m_currentTop, m_shownTop);
    } else {
        m_slidingIn = false;
    }
}

void CGameAdventureUILayer::HideBarIfIdle()
{
    if ((m_lockCheckBox && m_lockCheckBox->IsChecked()) || m_autoHideMs > 0)
        return;
    if (IsPointerOverBar() || m_pinned || m_carrying || m_heldSlot != -1)
        return;
    if (!m_slidingIn && m_currentTop != m_shownTop)
        return;
    m_slidingIn = false;
    if (m_currentTop == kHiddenTop) {
        m_slidingOut = false;
        return;
    }
    m_slidingOut = true;
    Slide(m_currentTop, kHiddenTop + 1);
}

bool CGameAdventureUILayer::UpdateSlide()
{
    if ((!m_slidingIn && !m_slidingOut) || !m_slideEffect)
        return false;
    bool moved = false;
    const int y = static_cast<int>(m_slideEffect->GetCurrentPosition().y);
    if (y != m_currentTop) {
        m_currentTop = y;
        MoveTo(GetX(), y);
        moved = true;
    }
    if (m_slidingIn && y <= m_shownTop) {
        m_slidingIn = false;
        m_currentTop = m_shownTop;
        MoveTo(GetX(), m_shownTop);
    } else if (m_slidingOut && m_currentTop > kHiddenTop - 1) {
        m_slidingOut = false;
        m_currentTop = kHiddenTop;
        MoveTo(GetX(), kHiddenTop);
    }
    return moved;
}

bool CGameAdventureUILayer::OnUpdate()
{
    ShowDescription();
    bool changed = UpdateHand();
    if (UpdateSlide())
        changed = true;
    if (m_autoHideMs > 0) {
        m_autoHideMs -= std::max(0, GetFrameDelta());
        if (m_autoHideMs <= 0) {
            m_autoHideMs = 0;
            HideBarIfIdle();
        }
    }
    if (m_slotAnimMode != 0) {
        StepSlotAnimation();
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
    if (senderId == kInventoryHandId && arg2 != 0 && slot == m_heldSlot && m_handEffect &&
        m_returnPlayed && m_handEffect->GetKeyframes() == m_returnPlayed) {
        ReleaseHand();
        const QGPoint pointer = PointerPosition();
        OnMouseMove(0, pointer.x, pointer.y - GetY());
    } else if (senderId == ANI_INVDESC && arg1 == 2 && slot == m_hoveredSlot && m_description) {
        m_description->Pause(true);
    } else if (senderId == kInventoryFlightId && arg2 != 0) {
        OnLanded(slot);
        // The trail of the flight that landed stops following it.
        CQGLayer* top = m_topLayer ? static_cast<CQGLayer*>(m_topLayer) : this;
        for (auto* node = top->GetFrameProcessors().GetHead(); node; node = node->next)
            if (auto* flight = dynamic_cast<CInventoryFlight*>(node->item);
                flight && flight->GetNotifyParameter() == parameter && !flight->IsRunning() && flight->m_trail) {
                flight->m_trail->m_emitting = false;
                flight->Follow(nullptr, CQGVector2(0, 0));
                flight->m_trail = nullptr;
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CGameAdventureUILayer::ShownCount(int index) const
{
    return ShownCountOf(m_slots[size_t(index)], index == m_heldSlot);
}

int CGameAdventureUILayer::IconAlpha(int index) const
{
    return IconAlphaOf(m_slots[size_t(index)], index == m_heldSlot, m_slotAnimMode != 0);
}

int CGameAdventureUILayer::EdgeAlpha(int index) const { return EdgeAlphaOf(m_slots[size_t(index)], m_slotAnimMode != 0); }

int CGameAdventureUILayer::ShownCountOf(const InventorySlot& slot, bool held)
{
    const int n = slot.count - (slot.arriving ? 1 : 0);
    if (held)
        return n > 2 ? n - 1 : 0;
    return n > 1 ? n : 0;
}

int CGameAdventureUILayer::IconAlphaOf(const InventorySlot& slot, bool held, bool iconsMoving)
{
    const int alpha = EdgeAlphaOf(slot, iconsMoving);
    if (alpha > 0 && held && slot.count - (slot.arriving ? 1 : 0) == 1)
        return kHeldAlpha;
    return alpha;
}

int CGameAdventureUILayer::EdgeAlphaOf(const InventorySlot& slot, bool iconsMoving)
{
    if (!slot.IsOccupied() || (slot.arriving && slot.count < 2))
        return 0;
    int alpha = 255;
    if (slot.iconRect.left < kCellLeft || slot.iconRect.right > kBarRight) {
        if (!iconsMoving)
            return 0;
        const int cellLeft = slot.iconRect.left + (slot.iconWidth - kCellSize) / 2;
        if (cellLeft > 123 && cellLeft <= kCellLeft)
            alpha = (cellLeft - 123) * 255 / 64;
        else if (cellLeft > 773 && cellLeft <= kBarRight)
            alpha = (kBarRight - cellLeft) * 255 / 64;
        else
            return 0;
    }
    return alpha;
}

void CGameAdventureUILayer::Draw()
{
    CQGLayerTextTarget target(this);
    for (int i = 0; i < kInventorySlots; ++i) {
        const int alpha = EdgeAlpha(i);
        if (alpha <= 0)
            continue;
        const InventorySlot& slot = m_slots[size_t(i)];
        DrawImageById(slot.itemId, slot.iconRect.left, slot.iconRect.top, nullptr, nullptr, IconAlpha(i), nullptr);
        if (const int count = ShownCount(i); count > 0 && m_countFont) {
            CQGString text;
            text.Format("x%d", count);
            m_countFont->DrawText(&target, slot.iconRect.right - 10, 62, ALIGN_LEFT_TOP, text.c_str(), -1, alpha);
        }
    }
    m_barDrawnRect.top = std::min(m_currentTop, kLowestHitTop);
}

void CGameAdventureUILayer::DrawAfterChildren() { SetOwnDrawnRect(m_barDrawnRect); }

void CGameAdventureUILayer::PinShown()
{
    m_pinned = true;
    ShowBar();
}

void CGameAdventureUILayer::Unpin() { m_pinned = false; }
