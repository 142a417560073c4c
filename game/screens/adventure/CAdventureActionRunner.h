#pragma once
// The runner of an adventure scene's event actions: each action the profile's event table
// sends is carried out (texts, zoom locks, inventory, animations, movies, timers, sounds,
// subtitles, hint zooms, journal entries, scene changes through the screen ...), and the ends
// of what it started are raised as end events. An id in a pending set still owes its end
// event, which leaving the scene raises.
#include <cstdint>
#include <set>

class CGameAdventureLayer;
class CGameTopLayer;
class CHintZoomLayer;
class CJournalElementLayer;
struct EventAction;

// The action timer of START_TIMER; its parameter is the action's item.
inline constexpr int kActionTimerId = 1703;

class CAdventureActionRunner {
public:
    CAdventureActionRunner(CGameAdventureLayer& scene, CGameTopLayer* topLayer, CHintZoomLayer* hintZoomLayer,
                           CJournalElementLayer* journalElementLayer);

    void Run(const EventAction& action);
    // A report of an animation's keyframe or end, of particles or a movie finished, or of a
    // subtitle's end turned into its end event; false when it is none of those.
    bool HandleEndReport(int senderId, int event, intptr_t arg2);
    // The action timer of the item fired.
    void OnTimerFired(int32_t item);
    // The end events still owed, raised as the scene is left.
    void RaisePendingEnds();

private:
    // The actions beyond the scene itself: journal entries, the goals, the map, other scenes.
    void RunStoryAction(const EventAction& action);
    void ShowSkipButton();
    // A hint zoom the story asks for, which may keep the inventory bar up.
    void ShowHintZoom(const EventAction& action);
    void StartAnimation(const EventAction& action);
    void StopAnimation(int32_t id, bool clear);
    void EndAnimation(int32_t id);
    void StartMovie(const EventAction& action);
    void StartTimer(const EventAction& action);
    void ClearTimer(int32_t id);
    void StartSubtitle(const EventAction& action);
    void GameOver();

    CGameAdventureLayer& m_scene;
    CGameTopLayer* m_topLayer;
    CHintZoomLayer* m_hintZoomLayer;
    CJournalElementLayer* m_journalElementLayer;
    std::set<int32_t> m_pendingAnimations;
    std::set<int32_t> m_pendingMovies;
    std::set<int32_t> m_pendingTimers;
    std::set<int32_t> m_pendingSubtitles;
};
