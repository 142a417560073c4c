/*
 * Codes single fields for saved files, with one function serving both directions so that the
 * layouts cannot drift apart.
 */
#include "game/content/SaveFields.h"

#include "engine/base/CQGStream.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/GameFiles.h"

#include <algorithm>

void SerializeInt8(CQGStream& stream, int32_t& value)
{
    // Clamping comes before the narrowing: 200 is stored as 127, where a bare cast would give -56.
    if (stream.IsWriting())
        stream.WriteByte(static_cast<uint8_t>(static_cast<int8_t>(std::clamp(value, -128, 127))));
    else if (stream.IsReading())
        value = static_cast<int8_t>(stream.ReadByte());
}

void SerializeBool(CQGStream& stream, bool& value)
{
    if (stream.IsWriting())
        stream.WriteByte(value ? 1 : 0);
    else if (stream.IsReading())
        value = stream.ReadByte() == 1;
}

void SerializeIdName(CQGStream& stream, int32_t& id)
{
    CQGString name;
    if (stream.IsWriting())
        name = GetIdName(id);
    stream.SerializeString(name);
    if (stream.IsReading())
        id = GetResourceId(name.c_str());
}

void SerializeCount(CQGStream& stream, int32_t& count)
{
    // The caller's own count is clamped too, so a loop that then writes count items agrees with
    // the stored number.
    if (stream.IsWriting())
        count = std::clamp(count, 0, 32767);
    stream.SerializeInt16(count);
    if (stream.IsReading())
        count = std::max(count, 0);
}
