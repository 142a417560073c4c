#pragma once
// The star chart of scene BPJ: a figure of 22 dots joined by 27 lines, to be drawn in one stroke.
// After a start dot is chosen, each click on a neighbouring dot (or the line to it) draws that
// line and moves on; a line is drawn once only. A player who is stuck gets the figure reset, and
// a handle resets it on demand. Everything lives in object states: a drawn line is VISIBLE, the
// current dot's mask COUNTER_1, what can be clicked next ACTIVE_POINT.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonStarPathPuzzle : public CGameAdventureAddon {
public:
    static constexpr int kDots = 22;
    static constexpr int kLines = 27;
    static constexpr int kMaxNeighbours = 5;
    struct Step {
        int dot, line; // from 0; -1 ends a row
    };
    // Each dot's neighbours with the line to each, in the order they are offered.
    static const Step kFigure[kDots][kMaxNeighbours + 1];

    void OnAttach() override;
    void Draw() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;
    void OnCustomAction(const EventAction& action) override;

    // The first dot (from 0) whose mask is COUNTER_1, -1 after a reset.
    int CurrentDot() const;
    bool IsLineDrawn(int line) const;
    bool AllLinesDrawn() const;
    // The line between two dots, -1 when they are no neighbours.
    static int LineBetween(int a, int b);

private:
    void MoveTo(int dot);
    void Reset();
    void Set(CAdventureObject* object, int32_t id, int32_t state);

    CAdventureObject* m_lineMasks[kLines] = {};
    CAdventureObject* m_lines[kLines] = {};
    CAdventureObject* m_dots[kDots] = {};
    CAdventureObject* m_dotMasks[kDots] = {};
    int32_t m_lineMaskIds[kLines] = {};
    int32_t m_lineIds[kLines] = {};
    int32_t m_dotIds[kDots] = {};
    int32_t m_dotMaskIds[kDots] = {};
    CAdventureObject* m_rollover = nullptr;
    int32_t m_finishResetId = -1;
    int32_t m_resetId = -1;
    int32_t m_jiggleId = -1;
    int32_t m_completedId = -1;
    int32_t m_soundId = -1;
};
