/*
 * Passes x, then y through the stream as raw bit patterns, storing the bits back after each call.
 */
#include "engine/base/CQGVector2.h"

#include <bit>
#include <cstdint>

#include "engine/base/CQGStream.h"

void CQGVector2::Serialize(CQGStream& stream)
{
    uint32_t bits = std::bit_cast<uint32_t>(x);
    stream.SerializeInt32(bits);
    x = std::bit_cast<float>(bits);
    bits = std::bit_cast<uint32_t>(y);
    stream.SerializeInt32(bits);
    y = std::bit_cast<float>(bits);
}
