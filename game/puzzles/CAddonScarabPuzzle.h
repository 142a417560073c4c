#pragma once
// The floor mosaic of scene BMG: a board of 4 x 4 scarabs, each pointing in one of eight
// directions, with eight numbered markers around it. Twelve scarabs are fixed; four stand on
// turntables that a click turns by an eighth. A marker glows while exactly its number of scarabs
// point at it along a straight line; all eight glowing solves the board. The turntables'
// directions live in the state table (direction + 1). The markers are checked every frame while
// the first turntable answers clicks, so the completion repeats until the event table stops it.
#include "game/content/CGameAdventureAddon.h"

#include <array>
#include <cstdint>

class CAdventureObject;

class CAddonScarabPuzzle : public CGameAdventureAddon {
public:
    static constexpr int kSize = 4;
    static constexpr int kDirections = 8;
    static constexpr int kTurntables = 4;
    static constexpr int kMarkers = 8;
    // Cell (u, v) is at index 4u + v; direction d steps by kSteps[d] = (du, dv).
    using Board = std::array<int, kSize * kSize>;
    static constexpr int kSteps[kDirections][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                   {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    static constexpr Board kStartBoard = {4, 4, 3, 7, 1, 0, 6, 2, 7, 1, 4, 0, 1, 7, 3, 5};
    struct Turntable {
        int u, v;
        int solved; // the direction of the solution
    };
    static constexpr Turntable kTurntableCells[kTurntables] = {{3, 0, 7}, {1, 1, 4}, {2, 2, 5}, {0, 3, 2}};
    struct Marker {
        int u, v;
        int number;
    };
    static constexpr Marker kMarkerCells[kMarkers] = {{1, -1, 2}, {2, -1, 3}, {4, -1, 1}, {-1, 2, 1},
                                                      {4, 3, 3},  {0, 4, 3},  {1, 4, 1},  {2, 4, 2}};

    void OnAttach() override;
    void Draw() override;
    bool OnUpdate() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;
    void OnCustomAction(const EventAction& action) override;

    // The scarabs of the board pointing back at (u, v) along the eight lines out of it.
    static int CountPointingAt(const Board& board, int u, int v);
    const Board& GetBoard() const { return m_board; }
    // The turntables answer clicks and the markers are checked.
    bool IsOpen() const;

private:
    void Turn(int turntable);
    // Lights and puts out the glows; raises the completion when all eight are satisfied.
    // True when a glow changed.
    bool CheckMarkers();

    int32_t m_imageIds[kDirections] = {};
    int32_t m_stateIds[kTurntables] = {};
    int32_t m_completedId = -1;
    int32_t m_maskIds[kTurntables] = {};
    int32_t m_glowIds[kMarkers] = {};
    CAdventureObject* m_turntables[kTurntables] = {};
    CAdventureObject* m_masks[kTurntables] = {};
    CAdventureObject* m_glows[kMarkers] = {};
    int32_t m_instructionsId = -1;
    int32_t m_helpTextId = -1;
    int32_t m_soundId = -1;
    Board m_board = kStartBoard;
};
