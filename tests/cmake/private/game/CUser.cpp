#include "game/CUser.h"

#include <memory>

namespace {

// A game record with a member named like the open part's: its writes are its own.
struct CTally {
    int m_count = 0;
};

// Still an engine part underneath.
class CGamePart : public COpenPart {};

COpenPart* Lookup();

} // namespace

void Count(CTally& tally, CPartSize& size)
{
    tally.m_count = 2;
    size.m_size = 3;
    auto part = std::make_unique<CGamePart>();
    part->m_size = 4;      // the record's member name does not hide the engine part's
    Lookup()->m_count++;   // no declaration to go by: the name decides
}
