#pragma once
// The mini-puzzle an adventure scene may host. The scene layer offers it every input, drawing
// and scene-play hook before doing its own work; each hook's default leaves the layer to do
// what it always does. A puzzle draws through its host layer, keeps its lasting state in the
// profile's state table and reaches the story only through CUSTOM events.
//
// The puzzles themselves live above the screens (game/puzzles); they make themselves known
// through the factory below, which the program installs at start-up. Without a factory no
// scene has a puzzle.
#include <cstdint>
#include <memory>

#include "engine/base/QGGeometry.h"

class CAdventureObject;
class CGameAdventureLayer;
class CGameAdventureUILayer;
class CQGImage;
struct EventAction;

class CGameAdventureAddon {
public:
    CGameAdventureAddon() = default;
    virtual ~CGameAdventureAddon() = default;
    CGameAdventureAddon(const CGameAdventureAddon&) = delete;
    CGameAdventureAddon& operator=(const CGameAdventureAddon&) = delete;

    // Once, after the layer registered with the profile, refreshed and set both pointers.
    virtual void OnAttach() {}
    // Once, when the layer closes (its closing flag already set); it is deleted right after.
    virtual void OnClose() {}
    virtual void Draw() {}
    // The open zoom view was rendered into image, whose top-left is at (x, y) on the screen.
    virtual void DrawPopup(CQGImage* /*image*/, int /*x*/, int /*y*/, int32_t /*popupId*/) {}
    // The hooks that return a bool consume what they handle (true).
    virtual bool OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual void SetHover(bool /*inside*/, unsigned /*flags*/) {}
    virtual bool OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool SpareMouseHook(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnDrag(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnDragEnd(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    // True asks for a redraw.
    virtual bool OnUpdate() { return false; }
    // An object returned here is the object under the point; the scene's own test is skipped.
    virtual CAdventureObject* HitTest(int /*x*/, int /*y*/) { return nullptr; }
    // True: the puzzle draws the object, the layer does not.
    virtual bool DrawObject(int /*x*/, int /*y*/, int32_t /*objectId*/, bool /*dragged*/) { return false; }
    // The dropped position or angle, which the puzzle may change before it is stored.
    virtual void OnObjectMoved(int32_t /*objectId*/, QGPoint& /*position*/) {}
    virtual void OnObjectRotated(int32_t /*objectId*/, float& /*angle*/) {}
    virtual bool OnObjectClick(int32_t /*objectId*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnItemDrop(int32_t /*itemId*/, int32_t /*objectId*/, int /*x*/, int /*y*/) { return false; }
    virtual void OnDragStart(int32_t /*objectId*/) {}
    // True: the puzzle solved itself; false lets the layer raise SKIP for the scene.
    virtual bool Skip() { return false; }
    // True: the puzzle answered the hint; consumed says whether the hint is spent.
    virtual bool Hint(int /*reserved*/, bool& /*consumed*/) { return false; }
    virtual void OnCustomAction(const EventAction& /*action*/) {}

    CGameAdventureLayer* m_host = nullptr;
    CGameAdventureUILayer* m_inventoryBar = nullptr;
};

// Makes the puzzle of a scene's Addon type (compared ignoring case), or null for an empty or
// unknown type.
using AdventureAddonFactory = std::unique_ptr<CGameAdventureAddon> (*)(const char* type);
void SetAdventureAddonFactory(AdventureAddonFactory factory);
// The installed factory's answer; null without a factory or type.
std::unique_ptr<CGameAdventureAddon> CreateAdventureAddon(const char* type);
