/*
 * Evaluates the map's hubs and scenes once on creation, then draws and selects from those stored
 * results. OnCreate writes flags into the hub records, MarkScenes fills the sets of visited and
 * active scenes, and Draw reads both without evaluating a condition again. Mouse movement records
 * the hovered hub, and a click selects that hub, which decides the blueprint shown and where the
 * travel button stands. The map hint runs apart from this: OnCreate raises a flag, and OnTimer
 * shows one zoom for each of two timer ids.
 */
#include "game/screens/map_journal/CAdventureMapLayer.h"

#include <algorithm>

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerItem.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLActiveItems.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

// The travel button stands this far left of its hub's anchor.
constexpr int kTaxiOffsetX = 65;
// The map hint's zooms: how far each zooms in.
constexpr float kFirstHintScale = 1.1f;
constexpr float kSecondHintScale = 1.4f;

bool HoldsScene(const CMapHub& hub, int sceneIndex)
{
    return std::find(hub.scenes.begin(), hub.scenes.end(), sceneIndex) != hub.scenes.end();
}

// States of an active item that always leave something to do.
bool IsPlainActiveState(int32_t state)
{
    // ACTIVE_PUZZLE falls to the default, since HasSomethingToDo counts it only when the event
    // table allows an interaction.
    switch (state) {
    case ACTIVE:
    case ACTIVE_CAMERA:
    case ACTIVE_POINT:
    case ACTIVE_HIDDEN:
    case ACTIVE_POSITION:
    case ACTIVE_ROTATE:
        return true;
    default:
        return false;
    }
}

} // namespace

CAdventureMapLayer::CAdventureMapLayer(const char* layerFile, int sceneIndex, const std::vector<int32_t>& items,
                                       CHintZoomLayer* hintZoom)
    : CQGLayer(layerFile), m_sceneIndex(sceneIndex), m_items(items), m_hintZoom(hintZoom)
{
}

void CAdventureMapLayer::OnCreate()
{
    CUserData* user = GetUserData();
    m_map = GetGameContent<CXMLAdventureMap>(kAdventureMapPath);
    m_eventTable = GetGameContent<CXMLEventTable>(kEventTablePath);
    // Built before the hub loop and MarkScenes, which both evaluate conditions with it. Without a
    // profile it stays null, and each hub then counts as locked.
    if (user)
        m_context = std::make_unique<CQGConditionContext>(user->GetConditionContext());

    if (const char* text = GetConstantString(STRING_MAP_YOU_ARE_HERE))
        m_youAreHere = text;
    m_titlePoint = GetConstantPoint(POINT_BLUEPRINT_TITLE);
    // Texts and focus points are separate arrays matched by index: entry 0 belongs to the first
    // zoom, entry 1 to the second. OnTimer checks both lengths, so a missing array just leaves the
    // zoom out.
    if (GetContent()) {
        if (auto* texts = GetContent()->GetConstantCollectionAs<CQGLayerConstantStringArray>(true, STRING_MAP_HINT_TEXT))
            m_hintTexts = texts->values;
        if (auto* points = GetContent()->GetConstantCollectionAs<CQGLayerConstantPOINTArray>(true,
                                                                                          POINTARRAY_MAP_HINT_FOCUSES))
            m_hintFocuses = points->values;
    }

    // Every hub the file holds gets its flags now, so none keeps what an earlier game state
    // left in the shared records.
    if (m_map) {
        for (const auto& hub : m_map->GetHubs()) {
            hub->unlocked = m_eventTable && m_context && m_eventTable->EvaluateCondition(hub->unlockedConditionId, *m_context);
            hub->labelsShown =
                m_eventTable && m_context && m_eventTable->EvaluateCondition(hub->blueprintConditionId, *m_context);
            hub->hasSomethingToDo = false;
        }
    }

    // Hidden at the start because the selection begins with the player's own hub, or with none;
    // SelectHub shows it for another hub.
    m_taxiButton = FindChild(BTN_TAXI);
    if (m_taxiButton)
        m_taxiButton->SetVisible(false);
    m_selectedHub = GetHereHub();
    // Has to follow the loop above, which clears hasSomethingToDo; the other way round, the marks
    // set here would be lost.
    MarkScenes();

    if (m_map && user) {
        // Counts the flags just written. With a single hub unlocked the hint is left for a later
        // opening of the map.
        const auto unlocked = std::count_if(m_map->GetHubs().begin(), m_map->GetHubs().end(),
                                            [](const auto& hub) { return hub->unlocked; });
        // Written before the zooms run, so the hint shows once even if the map closes first.
        if (unlocked >= 2 && user->GetState(ID_MAP_HINT) != STATE_TRUE) {
            m_showMapHint = true;
            user->SetState(ID_MAP_HINT, STATE_TRUE);
        }
    }
}

// Walks the scene table, records each visited scene, asks HasSomethingToDo about it and flags the
// hub that holds it. Unvisited scenes are skipped, so m_activeScenes stays a subset of
// m_visitedScenes.
void CAdventureMapLayer::MarkScenes()
{
    CUserData* user = GetUserData();
    const CXMLActiveItems* activeItems = GetGameContent<CXMLActiveItems>(kActiveItemsPath);
    if (!user)
        return;
    const std::map<int32_t, int32_t>& states = user->GetStates();
    const int32_t sceneGlobal = GetResourceId("SCENE");
    for (int index = 0; index < kSceneCount; ++index) {
        const auto visited = states.find(GetSceneVisitedIdByIndex(index));
        if (visited == states.end() || visited->second != STATE_TRUE)
            continue;
        m_visitedScenes.insert(index);
        if (!activeItems)
            continue;
        // Conditions and the dry run read SCENE as the scene being looked at.
        const int32_t savedScene = user->GetGlobal(sceneGlobal);
        user->SetGlobal(sceneGlobal, GetResourceId(GetSceneCode(index)));
        if (HasSomethingToDo(index, *activeItems)) {
            m_activeScenes.insert(index);
            if (m_map)
                for (const auto& hub : m_map->GetHubs())
                    if (HoldsScene(*hub, index)) {
                        hub->hasSomethingToDo = true;
                        // The first hub in file order takes the mark, the same rule GetHereHub
                        // follows when two hubs hold one scene.
                        break;
                    }
        }
        // Put back whether or not the scene was active; otherwise the profile would go on with the
        // last visited scene as its SCENE.
        user->SetGlobal(sceneGlobal, savedScene);
    }
}

bool CAdventureMapLayer::HasSomethingToDo(int sceneIndex, const CXMLActiveItems& activeItems)
{
    CUserData* user = GetUserData();
    if (!user || !m_context)
        return false;
    for (const CContentCondition& condition : activeItems.GetConditions(sceneIndex))
        if (condition.Holds(*m_context))
            return true;
    for (int32_t item : activeItems.GetItems(sceneIndex)) {
        const int32_t popup = activeItems.GetItemPopup(item);
        // An item without a popup (-1) goes straight to the state test. One whose popup cannot be
        // reached from this scene is passed over, whatever its state.
        if (popup != -1 && !user->IsPopupReachable(popup, sceneIndex))
            continue;
        const int32_t state = user->GetState(item);
        if (IsPlainActiveState(state))
            return true;
        // A puzzle item counts only if CanInteract accepts it with the carried items. The call
        // needs a variable for dropped, whose value is not read here.
        int32_t dropped = -1;
        if (state == ACTIVE_PUZZLE && m_eventTable && m_eventTable->CanInteract(*user, item, m_items, dropped))
            return true;
    }
    return false;
}

// Callers have to cope with null: Draw then leaves out the you-are-here marker, and SelectHub
// treats no hub as the player's own.
CMapHub* CAdventureMapLayer::GetHereHub() const
{
    if (!m_map)
        return nullptr;
    for (const auto& hub : m_map->GetHubs())
        if (HoldsScene(*hub, m_sceneIndex))
            return hub.get();
    return nullptr;
}

// Null is accepted: it clears the selection and hides the button.
void CAdventureMapLayer::SelectHub(CMapHub* hub)
{
    m_selectedHub = hub;
    if (m_taxiButton) {
        if (!hub || hub == GetHereHub()) {
            m_taxiButton->SetVisible(false);
        } else {
            // With buttonX at 400 the button lands at x 335. It is moved before it is shown, so it
            // does not appear at the previous hub's place.
            m_taxiButton->MoveTo(hub->buttonX - kTaxiOffsetX, hub->buttonY);
            m_taxiButton->SetVisible(true);
        }
    }
    g_needsRedraw = true;
}

// The result may point into hub.prefixText, so it is good only while the hub record and that text
// stay unchanged.
const char* CAdventureMapLayer::GetHubName(const CMapHub& hub) const
{
    const char* name = LookupStringMap(STRING_ADVENTURE_MAP_LOCATIONS, hub.prefixText.c_str());
    return name ? name : hub.prefixText.c_str();
}

// ---------------------------------------------------------------------------------------------
// Input

void CAdventureMapLayer::OnActivate()
{
    if (!GetHost())
        return;
    // Once in each list, however often the layer is activated.
    GetHost()->AddMouseMoveLayer(this);
    GetHost()->AddHoverLayer(this);
    GetHost()->AddMouseButtonLayer(this);
    // The map hint's timers run in the layer's update.
    RegisterForUpdates();
}

CMapHub* CAdventureMapLayer::HubAt(int x, int y)
{
    if (!m_map)
        return nullptr;
    // File order decides where pictures overlap, though the later one is drawn on top.
    for (const auto& hub : m_map->GetHubs())
        if (hub->unlocked && HitTestImage(hub->imageId, x - hub->x, y - hub->y, 0))
            return hub.get();
    return nullptr;
}

// Selects the hub that OnMouseMove last stored and ignores the press's own coordinates. A press
// stops the hint zoom even when it hits no hub, but it is reported as handled only when a hub was
// hovered.
bool CAdventureMapLayer::OnLButtonDown(unsigned, int, int)
{
    if (m_hintZoom)
        m_hintZoom->StopZoom();
    if (!m_hoveredHub)
        return false;
    SelectHub(m_hoveredHub);
    return true;
}

void CAdventureMapLayer::OnMouseMove(unsigned, int x, int y)
{
    if (CMapHub* hub = HubAt(x, y)) {
        m_hoveredHub = hub;
        SetCursorKind(CURSOR_HAND);
        if (GetHost()) {
            GetHost()->SetCursor(CURSOR_HAND);
            // ResetCursor releases this lock, so both ways off a hub, moving to an empty part of
            // the map and leaving the layer, have to go through it.
            GetHost()->SetCursorLock(true);
        }
        g_needsRedraw = true;
        return;
    }
    if (m_hoveredHub) {
        m_hoveredHub = nullptr;
        g_needsRedraw = true;
    }
    ResetCursor();
}

// Drops the hovered hub when the mouse leaves; if it were kept, a later press reaching this layer
// would still select it. Entering needs no work, since OnMouseMove looks up the hub.
void CAdventureMapLayer::SetHover(bool hovered, unsigned)
{
    if (hovered)
        return;
    if (m_hoveredHub) {
        m_hoveredHub = nullptr;
        g_needsRedraw = true;
    }
    ResetCursor();
}

void CAdventureMapLayer::ResetCursor()
{
    // With the arrow already set there is no hand cursor of this layer's to undo, so the host's
    // cursor and lock are left alone.
    if (GetCursorKind() == CURSOR_ARROW)
        return;
    SetCursorKind(CURSOR_ARROW);
    if (!GetHost())
        return;
    // The host's cursor changes only while this layer is the hovered one, so the cursor of another
    // hovered layer is not overwritten. The lock is released either way.
    if (GetHost()->GetHoveredLayer() == this)
        GetHost()->SetCursor(CURSOR_ARROW);
    GetHost()->SetCursorLock(false);
}

bool CAdventureMapLayer::OnTimer(int timerId, int, int)
{
    // Any id but kMapHintFirst gives index 1, so the id test below is what keeps other timers from
    // showing the second text.
    const size_t index = timerId == kMapHintFirst ? 0 : 1;
    if ((timerId == kMapHintFirst || timerId == kMapHintSecond) && m_hintZoom && index < m_hintTexts.size() &&
        index < m_hintFocuses.size()) {
        const float scale = index == 0 ? kFirstHintScale : kSecondHintScale;
        // The timer's id goes along as the zoom's code; CAdventureMapScreen compares it when a
        // zoom ends to decide whether the second one follows.
        m_hintZoom->ShowZoom(false, m_hintTexts[index].c_str(), timerId, scale, scale, false, m_hintFocuses[index].x,
                             m_hintFocuses[index].y);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing

// A dark box a few pixels larger than a label, so that it reads on every picture of the map.
void CAdventureMapLayer::DrawTextBacking(const QGRect& text)
{
    constexpr int kBackingAlpha = 160, kMargin = 4;
    // The margin is 4 pixels at the sides and 2 above and below: a text at (100, 50) to (180, 70)
    // gets a box from (96, 48) to (184, 72).
    FillRectAlpha(QGRect{text.left - kMargin, text.top - kMargin / 2, text.right + kMargin, text.bottom + kMargin / 2},
                  kBackingAlpha, 0);
}

// Paints the plan, the title, the section icons and then the labels, each over what came before.
// Without a font only the title is missing.
void CAdventureMapLayer::DrawSelectedHub(const CMapHub& hub)
{
    CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
    CQGLayerTextTarget target(this);
    // The plan first: drawn over the title, its blue would cover it.
    DrawGroupMembers(*this, hub.blueprintGroupId);
    if (CQGImageText* font = display ? display->GetFont(FONT_WHITE_TOP) : nullptr)
        font->DrawText(&target, m_titlePoint.x, m_titlePoint.y, ALIGN_CENTER, GetHubName(hub), -1, 255);
    for (const auto& section : hub.sections) {
        const auto among = [&](const std::set<int32_t>& scenes) {
            return std::any_of(section->scenes.begin(), section->scenes.end(),
                               [&](int32_t scene) { return scenes.count(scene) != 0; });
        };
        int32_t icon = -1;
        // Work to do wins over the question mark, which needs a section with no visited scene at
        // all. A section with scenes 4 and 7, of which only 4 was visited and is finished, gets no
        // icon.
        if (among(m_activeScenes))
            icon = IMG_ICON_ACTIVE_BLUEPRINT;
        else if (!among(m_visitedScenes))
            icon = IMG_ICON_QUESTION_BLUEPRINT;
        if (icon != -1) {
            const CQGImageInfo info = GetImageInfo(icon);
            // The section stores the icon's centre: a 32 by 32 icon with its centre at (200, 100)
            // is drawn from (184, 84).
            DrawImageById(icon, section->iconX - info.width / 2, section->iconY - info.height / 2, nullptr, nullptr,
                          255, nullptr);
        }
    }
    if (hub.labelsShown)
        DrawGroupMembers(*this, hub.blueprintLabelsGroupId);
}

void CAdventureMapLayer::Draw()
{
    if (!m_map)
        return;
    const CMapHub* here = GetHereHub();
    for (const auto& hub : m_map->GetHubs()) {
        if (!hub->unlocked)
            continue;
        DrawImageById(hub->imageId, hub->x, hub->y, nullptr, nullptr, 255, nullptr);
        // The two markers share one position but cannot meet: hasSomethingToDo is set only through
        // a visited scene of the hub, and the question mark needs a hub with none. The player's
        // own hub gets neither, as its place is used by the you-are-here marker.
        if (hub.get() != here) {
            if (hub->hasSomethingToDo)
                DrawImageById(IMG_ICON_ACTIVE, hub->iconX, hub->iconY, nullptr, nullptr, 255, nullptr);
            if (std::none_of(hub->scenes.begin(), hub->scenes.end(),
                             [&](int32_t scene) { return m_visitedScenes.count(scene) != 0; }))
                DrawImageById(IMG_ICON_QUESTION, hub->iconX, hub->iconY, nullptr, nullptr, 255, nullptr);
        }
        if (hub.get() == m_selectedHub)
            DrawSelectedHub(*hub);
    }

    CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
    CQGLayerTextTarget target(this);
    if (CQGImageText* font = display ? display->GetFont(FONT_BEIGE_SMALL) : nullptr) {
        // The names take a second pass over the hubs, so that no hub picture or blueprint drawn
        // above covers them.
        for (const auto& hub : m_map->GetHubs()) {
            if (!hub->unlocked)
                continue;
            const char* name = GetHubName(*hub);
            // Centres the name on the title point: with titleX 300 and a name 80 wide, the text
            // runs from 260 to 340. The backing uses the same corner, so both must change
            // together.
            const int left = hub->titleX - font->MeasureWidth(name) / 2, top = hub->titleY - font->lineHeight / 2;
            DrawTextBacking(QGRect{left, top, left + font->MeasureWidth(name), top + font->lineHeight});
            font->DrawText(&target, left, top, ALIGN_LEFT_TOP, name, -1, 255);
        }
    }
    if (here) {
        DrawImageById(IMG_ICON_YOU_ARE_HERE, here->iconX, here->iconY, nullptr, nullptr, 255, nullptr);
        CQGImageText* font = display ? display->GetFont(FONT_WHITE_TOP) : nullptr;
        if (font && !m_youAreHere.IsEmpty()) {
            const int width = font->MeasureWidth(m_youAreHere.c_str());
            const int x = here->iconX + 10, y = here->iconY - 10;
            // Taking width - width / 2 on the right keeps an odd width whole: 81 gives 40 pixels
            // left of x and 41 right of it.
            DrawTextBacking(QGRect{x - width / 2, y - font->lineHeight / 2, x + width - width / 2, y + font->lineHeight / 2});
            font->DrawText(&target, x, y, ALIGN_CENTER, m_youAreHere.c_str(), -1, 255);
        }
    }
}
