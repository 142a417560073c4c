#pragma once
// Field codings the game's saved files share, on top of CQGStream's integers and strings. Each
// works in both directions by the stream's mode.
#include <cstdint>

class CQGStream;

// One signed byte. Written clamped to -128..127 (never wrapped), read back sign-extended.
void SerializeInt8(CQGStream& stream, int32_t& value);
// One byte, 1 or 0; read as true only when it is 1.
void SerializeBool(CQGStream& stream, bool& value);
// An identifier stored as its name and a 0 byte; read back through the name registry, so an
// empty name reads as -1.
void SerializeIdName(CQGStream& stream, int32_t& id);
// A 16-bit count of what follows: written clamped to 0..32767; a negative stored count reads
// as 0.
void SerializeCount(CQGStream& stream, int32_t& count);
