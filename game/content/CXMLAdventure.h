#pragma once
// An adventure scene, "Data\Adventures\<code>_Scene.xml" (root "Adventure"): its objects, zoom
// views (popups), exits, ambient animations and the type of its puzzle, in file order; and the
// queries that apply the game state to it and answer the scene layer's questions. Loaded once
// per run through the content cache, so one model serves every visit: its lists never change
// after loading, and every query writes only runtime fields (states, positions, matrices, the
// open popup, exit and animation flags, hit masks, glints).
//
// Each query walks its list from a fixed end, which decides the winner when several records
// qualify. The walks keep their place in local iterators, so a query that raises events which
// refresh the scene (or one that walks a list inside a walk of it) answers as a plain walk would.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionContext.h"
#include "game/content/CAdventureNavigation.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ContentCondition.h"
#include "game/content/HintKind.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CAdventureSceneView;
class CQGBitMask;
class CQGImage;
class CUserData;
class CXMLEventTable;

// A scene's file: "Data\Adventures\" + code + "_Scene.xml".
CQGString GetAdventureScenePath(const char* code);

// A frame processor of the scene layer that runs while its condition holds.
struct CAdventureAnimation {
    int32_t m_id = -1;
    CContentCondition m_condition;
    bool m_notify = false;
    bool m_enabled = false; // the last value of the condition
};

class CXMLAdventure : public CQGXMLBase {
public:
    CXMLAdventure();
    ~CXMLAdventure() override;

    // Keeps the shared event table and reads the tree; always true.
    bool Load(const CQGXMLElement& root) override;

    // Every object's right and bottom from the size of its picture (0 x 0 when unknown). The
    // scene layer calls it once, before the first refresh.
    void ComputeObjectRects(CAdventureSceneView& view);
    // The first object of the file with the id, or null.
    CAdventureObject* FindObject(int32_t id) const;

    // --- Applying the game state.
    // Objects, then popups, head to tail: states, positions, matrices and info flags from the
    // profile. A first object without a state becomes VISIBLE in the profile; every other one
    // without a state stays hidden. The last VISIBLE popup is the open one.
    void RefreshFromState(CUserData& profile);
    // Exits, then animations, tail to head: each takes its condition's value; an animation
    // starts or stops the layer's processor of its id.
    void UpdateConditions(CAdventureSceneView& view, const CQGConditionContext& context);
    // Exits tail to head: raises NAV_ACTIVE or NAV_INACTIVE (target the destination's id) for
    // each whose liveness differs from what was last announced; only the last enabled
    // hidden-object exit of the file is live. True when a raised event changed the game state.
    bool FireNavigationEvents(CUserData& profile, bool closing);

    // --- Drawing.
    // Objects head to tail that lie in no popup, have a visible parent, a drawable state and
    // are no mask.
    void Draw(CAdventureSceneView& view);
    // The open zoom view drawn into a new image: its first drawable object is the backdrop,
    // whose size (300 x 300, 266 x 500, 640 x 480, 500 x 480) chooses the frame placed 4 pixels
    // up and left of it; frame, frameImageId and wide receive the frame. Null, the outputs
    // untouched, without an open popup or drawable object, for a backdrop of any other size and
    // when the frame picture is unknown.
    std::unique_ptr<CQGImage> RenderPopup(CAdventureSceneView& view, QGRect& frame, int32_t& frameImageId,
                                          bool& wide);

    // --- Hit tests.
    // Objects tail to head: the first in view, active, with a visible parent, that covers the
    // point with an opaque pixel (masks included).
    CAdventureObject* HitTestObject(CAdventureSceneView& view, int x, int y);
    // The drop target under a hand picture whose top left corner is at (hx, hy): objects tail
    // to head, in view, active, with a visible parent, neither moved nor turned, whose mask
    // overlaps the hand's mask.
    CAdventureObject* FindObjectUnderMask(const CQGBitMask& handMask, CAdventureSceneView& view, int hx, int hy);
    // Exits tail to head: the first enabled one containing the point; of the enabled
    // hidden-object exits only the last of the file counts.
    CAdventureNavigation* FindNavigationAt(int x, int y);
    // The last enabled hidden-object exit of the file, or null.
    CAdventureNavigation* FindHogNavigation();
    // The last enabled adventure exit of the file with direction PUZZLE, or null.
    CAdventureNavigation* FindPuzzleNavigation();

    // --- Hints.
    // What a hint points at, in passes over the objects in file order (the first match ends the
    // search): PICKUP, USE (a click or one of items makes progress; item receives it), ZOOM (an
    // opener whose click shows a popup with something to do; only while no zoom view is open),
    // PUZZLE, ZOOM (camera), ZOOM (unread info), USE (talk). Null when none.
    CAdventureObject* FindHintTarget(CUserData& profile, const std::vector<int32_t>& items, bool& chargeable,
                                     int32_t& item, HintKind& kind);
    // Adds the first popup of the file that each opener's click (ACTIVE_ZOOM, visible parent)
    // would show.
    void CollectZoomTargets(CUserData& profile, std::set<int32_t>& popups);
    // Sparkles on the objects a player can use, while the profile's auto hints are on and no
    // zoom view is open; others lose theirs.
    void UpdateGlints(CAdventureSceneView& view, CUserData& profile);
    // Every object lets go of its glint and the model of the view that made them.
    void ForgetGlints();

    // --- The records, in file order.
    const std::vector<std::unique_ptr<CAdventureObject>>& GetObjects() const { return m_objects; }
    const std::vector<std::unique_ptr<CAdventurePopup>>& GetPopups() const { return m_popups; }
    const std::vector<std::unique_ptr<CAdventureNavigation>>& GetNavigations() const { return m_navigations; }
    const std::vector<std::unique_ptr<CAdventureAnimation>>& GetAnimations() const { return m_animations; }
    CAdventurePopup* GetOpenPopup() const { return m_openPopup; }
    const CQGString& GetAddonType() const { return m_addonType; }
    const CXMLEventTable* GetEventTable() const { return m_eventTable; }

private:
    void ParseNode(const CQGXMLElement& element, CAdventureObject* parentObject, CAdventurePopup* parentPopup);
    void ReadNavigation(const CQGXMLElement& element);
    // In view: in the open popup, or in none while none is open.
    bool IsInView(const CAdventureObject& object) const { return object.m_parentPopup == m_openPopup; }
    // The first popup of the file that a click on the object would show; null when none.
    CAdventurePopup* FindRevealedPopup(CUserData& profile, const CAdventureObject& object) const;
    bool PopupHasTarget(CUserData& profile, const CAdventurePopup& popup, const std::vector<int32_t>& items) const;
    bool CanInteract(CUserData& profile, const CAdventureObject& object, const std::vector<int32_t>& items,
                     int32_t& item) const;
    void BindGlintView(CAdventureSceneView& view);

    std::vector<std::unique_ptr<CAdventureNavigation>> m_navigations;
    std::vector<std::unique_ptr<CAdventureObject>> m_objects;
    std::vector<std::unique_ptr<CAdventurePopup>> m_popups;
    std::vector<std::unique_ptr<CAdventureAnimation>> m_animations;
    CXMLEventTable* m_eventTable = nullptr; // the shared one, not owned
    CAdventurePopup* m_openPopup = nullptr;
    CQGString m_addonType;
    CAdventureSceneView* m_glintView = nullptr; // the view whose glints the objects hold
};

// True when an element of values is in the set; false for no values.
bool SetContainsAny(const std::vector<int32_t>& values, const std::set<int32_t>& set);
// True when no element of values is in the set; true for no values.
bool SetContainsNone(const std::vector<int32_t>& values, const std::set<int32_t>& set);
