#pragma once
// What a scene puzzle asks of the scene layer that hosts it, and of that layer's inventory bar.
// The scene layer implements both; puzzle tests use a small in-memory stand-in. A puzzle reaches
// its scene, the state table and the event table only through these, never by the layer's
// fields. Window thread only.
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"

#include <cstdint>
#include <vector>

class CAdventureObject;
class CQGImageText;
class CQGLayer;

class CAddonInventoryBar {
public:
    virtual ~CAddonInventoryBar() = default;
    // The item in the player's hand, -1 when none.
    virtual int32_t GetHeldItem() const = 0;
    // One more copy of the item in the bar (a new slot or one more on its slot), put in hand.
    virtual void AddHoldItem(int32_t item) = 0;
};

class CAdventureAddonHost {
public:
    virtual ~CAdventureAddonHost() = default;

    // --- The scene.
    // The scene object of an identifier, null when the scene has none; valid while the scene
    // layer lives.
    virtual CAdventureObject* FindObject(int32_t id) = 0;
    // Re-applies the game state to the scene after a change.
    virtual void RefreshScene() = 0;
    // True once the scene layer has begun to close.
    virtual bool IsClosing() const = 0;

    // --- The profile's state table and event table.
    virtual int32_t GetState(int32_t id) const = 0; // 0 when absent
    virtual void SetState(int32_t id, int32_t value) = 0;
    // Raises an event into the event table with the host's closing flag; true when a state or
    // position changed or an inventory action ran.
    virtual bool FireEvent(int32_t type, int32_t target, int32_t held) = 0;
    virtual int32_t GetProfileNumber() const = 0;
    // The current player's name, empty when none.
    virtual CQGString GetProfileName() const = 0;
    // The stored position of an object (an offset, or a turned object's angle bits first).
    virtual CQGConditionPosition GetPosition(int32_t id) const = 0;
    virtual void SetPosition(int32_t id, CQGConditionPosition position) = 0;
    // The scene save file of a scene index for the current profile.
    virtual CQGString GetSaveFilePath(int sceneIndex) const = 0;

    // --- The hand.
    // The item now in the hand stays there when the drop being handled ends.
    virtual void KeepItemInHand() = 0;

    // --- Help and sound.
    // The string constant of the id in the scene's puzzle-help box; late starts it 1000 ms on.
    virtual void ShowPuzzleHelp(int32_t textId, bool late) = 0;
    virtual void PlaySound(int32_t soundId) = 0;
    virtual void PlaySoundDelayed(int32_t soundId, int delayMs) = 0;

    // --- Clocks.
    // The scene layer's own clock in ms.
    virtual int GetElapsed() const = 0;
    // The system's millisecond tick count.
    virtual uint32_t GetTickCount() const = 0;

    // --- Pointer capture: moves reach the puzzle's OnDrag and the release its OnDragEnd; the
    // pointer is kept inside the rectangle.
    virtual void BeginDrag(const QGRect& clamp) = 0;
    virtual void EndDrag() = 0;

    // --- Drawing and the layer's content.
    // The layer a puzzle draws through and adds its effects to; null where nothing is drawn.
    virtual CQGLayer* GetLayer() = 0;
    // The text of a string constant of the layer's content (global content first); null when
    // absent.
    virtual const char* GetConstantText(int32_t id) const = 0;
    // The texts of a string-array constant of the layer's content (global content first);
    // empty when absent.
    virtual std::vector<CQGString> GetConstantTexts(int32_t id) const = 0;
    // A point constant of the layer's content (global content first); (0, 0) when absent.
    virtual QGPoint GetConstantPoint(int32_t id) const = 0;
    // A rectangle constant of the layer's content (global content first); all zero when absent.
    virtual QGRect GetConstantRect(int32_t id) const = 0;
    // The size of a registered image (or packed cell) of the id; false when unknown.
    virtual bool GetImageSize(int32_t imageId, int& width, int& height) = 0;
    // The registered font of the id, or null.
    virtual CQGImageText* GetFont(int32_t fontId) = 0;
};
