#pragma once
// One wire piece of the fuse box: its kind, its quarter turns and whether current reaches it
// from the start or from the end. Directions are 0 up, 1 right, 2 down, 3 left.
#include "engine/base/CQGSerializable.h"

#include <cstdint>
#include <vector>

enum PipeKind : int32_t {
    PIPE_STRAIGHT = 0, // up, down
    PIPE_CORNER = 1,   // up, right
    PIPE_TEE = 2,      // up, right, left
    PIPE_CAP = 3,      // up
    PIPE_BLOCKED = 4,  // none
};

inline int OppositeDirection(int direction) { return (direction + 2) % 4; }

class CPipePiece : public CQGSerializable {
public:
    // The openings at the present rotation, at most three.
    std::vector<int> GetOpenings() const;
    bool HasOpening(int direction) const;
    // Sets the flag on this piece and on every piece it reaches through openings that meet.
    void Flood(bool CPipePiece::*flag);
    // The kind that joins in and out (straight when opposite, else corner), turned a quarter at
    // a time from its present rotation until it opens both ways.
    void FitTurn(int in, int out);
    // Kind and rotation as a byte each, column and row as 16-bit values.
    void Serialize(CQGStream& stream) override;

    int32_t m_column = 0;
    int32_t m_row = 0;
    int32_t m_kind = PIPE_STRAIGHT;
    int32_t m_rotation = 0;
    bool m_litFromStart = false;
    bool m_litFromEnd = false;
    CPipePiece* m_neighbours[4] = {}; // up, right, down, left; null at the edge
};
