#pragma once
// The observer of achievement progress that the story hidden-object layer embeds. Every hook
// does nothing: profiles keep their achievement block, but this game earns none.
#include <cstdint>

class CAchievementTracker {
public:
    virtual ~CAchievementTracker() = default;
    // After a found object's flight.
    virtual void OnObjectFound(int32_t) {}
    // When no bonus object is left in the scene.
    virtual void OnNoBonusLeft(int32_t) {}
};
