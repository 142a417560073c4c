/*
 * Works out which sides a pipe piece opens to and spreads a flag between pieces whose openings
 * meet. Openings are derived from kind and rotation on each call, so a change to either counts at
 * once, while the lit flags stay as they are until set again.
 */
#include "game/puzzles/CPipePiece.h"

#include "engine/base/CQGStream.h"

namespace {

std::vector<int> BaseOpenings(int32_t kind)
{
    switch (kind) {
    case PIPE_STRAIGHT:
        return {0, 2};
    case PIPE_CORNER:
        return {0, 1};
    case PIPE_TEE:
        return {0, 1, 3};
    case PIPE_CAP:
        return {0};
    default:
        return {};
    }
}

} // namespace

std::vector<int> CPipePiece::GetOpenings() const
{
    std::vector<int> openings = BaseOpenings(m_kind);
    // A corner opens to 0 and 1; at rotation 3 that becomes 3 and 0, left and up.
    for (int& d : openings)
        d = (d + m_rotation) % 4;
    return openings;
}

bool CPipePiece::HasOpening(int direction) const
{
    for (int d : GetOpenings()) {
        if (d == direction)
            return true;
    }
    return false;
}

void CPipePiece::Flood(bool CPipePiece::*flag)
{
    if (this->*flag)
        return;
    // Set before the recursion, so a closed ring of pieces ends it.
    this->*flag = true;
    for (int d = 0; d < 4; ++d) {
        CPipePiece* next = m_neighbours[d];
        if (next && HasOpening(d) && next->HasOpening(OppositeDirection(d)))
            next->Flood(flag);
    }
}

void CPipePiece::FitTurn(int in, int out)
{
    m_kind = OppositeDirection(in) == out ? PIPE_STRAIGHT : PIPE_CORNER;
    // Three turns reach all four rotations. With in 3 and out 2, a corner at rotation 0 opens to 0
    // and 1, then 1 and 2, then 2 and 3, and stops at rotation 2.
    for (int check = 0; check < 3; ++check) {
        if (HasOpening(in) && HasOpening(out))
            return;
        m_rotation = (m_rotation + 1) % 4;
    }
}

void CPipePiece::Serialize(CQGStream& stream)
{
    if (stream.IsWriting()) {
        stream.WriteByte(static_cast<uint8_t>(m_kind));
        stream.WriteByte(static_cast<uint8_t>(m_rotation));
    } else if (stream.IsReading()) {
        m_kind = stream.ReadByte();
        m_rotation = stream.ReadByte();
    }
    stream.SerializeInt16(m_column);
    stream.SerializeInt16(m_row);
}
