#pragma once
// The travel map's main layer ("Data\AdventureMapScreenFront.xml"). When it is created it
// works out, from the live game state, which hubs of "Data\AdventureMap.xml" are unlocked and
// show their blueprint labels, which scenes were visited and which visited scenes still hold
// something to do (an active item of "Data\ActiveItems.xml" that counts, or one of the scene's
// conditions); none of that changes while the map is open. It draws the unlocked hubs with
// their markers, the selected hub's blueprint and the you-are-here marker; a click on an
// unlocked hub selects it and shows the travel button beside any hub but the player's own.
//
// The hub records belong to the content cache; the layer writes their runtime flags each time
// it is created, for every hub the file holds.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"
#include "engine/layers/CQGLayer.h"

class CHintZoomLayer;
class CXMLActiveItems;
class CXMLAdventureMap;
class CXMLEventTable;
struct CMapHub;

// The map hint's two zooms, one after the other (the timers' ids and the zooms' end codes).
inline constexpr int kMapHintFirst = 1;
inline constexpr int kMapHintSecond = 2;

class CAdventureMapLayer : public CQGLayer {
public:
    // items: the carried items, which outlive the layer (the screen's list); hintZoom: the
    // screen's zoom layer, or null.
    CAdventureMapLayer(const char* layerFile, int sceneIndex, const std::vector<int32_t>& items,
                       CHintZoomLayer* hintZoom);

    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void SetHover(bool hovered, unsigned flags) override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;

    // Shows the hub's blueprint; the travel button stands beside it unless it is the player's.
    void SelectHub(CMapHub* hub);
    // The first hub whose scenes hold the scene the map was opened from; null when none does.
    CMapHub* GetHereHub() const;
    // The first unlocked hub whose picture is opaque at the layer point, or null.
    CMapHub* HubAt(int x, int y);
    // Whether a visited scene still holds something to do, with SCENE set to it.
    bool HasSomethingToDo(int sceneIndex, const CXMLActiveItems& activeItems);
    // The hub's name on the map: its entry in STRING_ADVENTURE_MAP_LOCATIONS, else its code.
    const char* GetHubName(const CMapHub& hub) const;

    int m_sceneIndex;
    const std::vector<int32_t>& m_items;
    CXMLEventTable* m_eventTable = nullptr; // the content cache's
    std::unique_ptr<CQGConditionContext> m_context; // over the profile's live state
    QGPoint m_titlePoint{};
    CQGString m_youAreHere;
    std::vector<CQGString> m_hintTexts;
    std::vector<QGPoint> m_hintFocuses;
    CXMLAdventureMap* m_map = nullptr; // the content cache's
    CMapHub* m_selectedHub = nullptr;
    CMapHub* m_hoveredHub = nullptr;
    CQGLayer* m_taxiButton = nullptr; // a child
    std::set<int32_t> m_visitedScenes;
    std::set<int32_t> m_activeScenes;
    CHintZoomLayer* m_hintZoom;
    bool m_showMapHint = false;

private:
    void DrawTextBacking(const QGRect& text);
    void MarkScenes();
    void ResetCursor();
    void DrawSelectedHub(const CMapHub& hub);
};
