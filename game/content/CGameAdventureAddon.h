#pragma once
// The interface between a scene layer and the mini-puzzle it hosts. The scene layer creates the
// puzzle from its scene's Addon type, sets both pointers, calls OnAttach once, offers it every
// hook below before doing its own work, and calls OnClose before deleting it. Every default
// leaves the scene as if there were no puzzle: hooks that may consume input answer false.
// Coordinates are pixels of the scene layer (the 1024 x 768 logical screen).
#include <cstdint>
#include <memory>

class CAdventureAddonHost;
class CAddonInventoryBar;
class CAdventureObject;
class CQGImage;
struct EventAction;

class CGameAdventureAddon {
public:
    CGameAdventureAddon() = default;
    virtual ~CGameAdventureAddon() = default;
    CGameAdventureAddon(const CGameAdventureAddon&) = delete;
    CGameAdventureAddon& operator=(const CGameAdventureAddon&) = delete;

    // Once, after the layer applied the game state and set both pointers.
    virtual void OnAttach() {}
    // Once, when the layer closes (its closing flag already set), before it is deleted.
    virtual void OnClose() {}
    // At the end of the layer's drawing in every drawn frame.
    virtual void Draw() {}
    // The open zoom view was rendered into image, placed at (x, y) on the screen; popupId is
    // the open popup's id or -1.
    virtual void DrawPopup(CQGImage* /*image*/, int /*x*/, int /*y*/, int32_t /*popupId*/) {}
    // True: the host skips its own hover handling.
    virtual bool OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // The pointer entered (true) or left the layer.
    virtual void SetHover(bool /*inside*/, unsigned /*flags*/) {}
    // A press with nothing in hand, before the host's own handling; true consumes it.
    virtual bool OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // Never called.
    virtual bool SpareMouseHook(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // A move while the host holds the capture; true: the host leaves its dragged object.
    virtual bool OnDrag(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // The capture was released; true: the host does not finish its own drag.
    virtual bool OnDragEnd(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // At the end of the layer's update; true asks for a redraw.
    virtual bool OnUpdate() { return false; }
    // The object under the point in place of the scene's own hit test, or null.
    virtual CAdventureObject* HitTest(int /*x*/, int /*y*/) { return nullptr; }
    // Before the host draws a scene object; true: the puzzle draws it, the host does not.
    virtual bool DrawObject(int /*x*/, int /*y*/, int32_t /*objectId*/, bool /*dragged*/) { return false; }
    // A dragged object was dropped at (x, y); the puzzle may change the place the host stores.
    virtual void OnObjectMoved(int32_t /*objectId*/, int32_t& /*x*/, int32_t& /*y*/) {}
    // A turned object was released at degrees (0 up to 360); the puzzle may change it.
    virtual void OnObjectRotated(int32_t /*objectId*/, float& /*degrees*/) {}
    // A press that started no drag, took no exit and closed no zoom view, on the object (or
    // -1); true: no CLICK event.
    virtual bool OnObjectClick(int32_t /*objectId*/, int /*x*/, int /*y*/) { return false; }
    // The item in hand was put down on the scene, on the object or -1; true: no DROP event.
    virtual bool OnItemDrop(int32_t /*item*/, int32_t /*objectId*/, int /*x*/, int /*y*/) { return false; }
    // The host picked up a movable or turnable object.
    virtual void OnDragStart(int32_t /*objectId*/) {}
    // The skip button: true when the puzzle solved itself and raised its own events; false
    // makes the host raise SKIP for the scene.
    virtual bool Skip() { return false; }
    // At the start of a hint request: true when the puzzle answered it, consumed then telling
    // whether the hint is spent; false lets the host run its ordinary hint search.
    virtual bool Hint(int /*reserved*/, bool& /*consumed*/) { return false; }
    // A CUSTOM action of the event table reached the scene layers.
    virtual void OnCustomAction(const EventAction& /*action*/) {}

    CAdventureAddonHost* m_host = nullptr;        // not owned
    CAddonInventoryBar* m_inventoryBar = nullptr; // not owned
};

// The puzzle of an Addon type, compared without regard to case; null for an empty or unknown
// type. The puzzles live above the content library, so their table is installed at start-up
// (SetAdventureAddonFactory); without one every type gives null.
using AdventureAddonFactory = std::unique_ptr<CGameAdventureAddon> (*)(const char* type);
void SetAdventureAddonFactory(AdventureAddonFactory factory);
std::unique_ptr<CGameAdventureAddon> CreateAdventureAddon(const char* type);
