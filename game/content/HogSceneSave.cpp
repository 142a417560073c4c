/*
 * Turns a hidden-object scene's progress into bytes and back, with thin wrappers that move those
 * bytes through the save folder. Encoding and decoding must visit the same fields in the same
 * order, as nothing in the stream labels them. Decoding gathers everything in local variables and
 * touches the scene and slots only after the last check has passed.
 */
#include "game/content/HogSceneSave.h"

#include "engine/base/CQGStream.h"
#include "game/content/CSaveFolder.h"

#include <span>

namespace {

constexpr int kNoSlot = 0xFFFF;

int ReadU16(CQGStream& stream)
{
    // The mask undoes sign extension: a stored 0xFFFF that arrives as -1 becomes 65535 and so
    // equals kNoSlot.
    int32_t value = 0;
    stream.SerializeInt16(value);
    return value & 0xFFFF;
}

} // namespace

std::vector<uint8_t> EncodeHogSceneSave(int32_t profile, const CXMLGameScene& scene, const CHogFindSlots& slots)
{
    CQGStream stream;
    stream.OpenWriteMemory();
    int32_t magic = kHogSaveMagic;
    stream.SerializeInt16(magic);
    stream.WriteByte(kHogSaveVersion);
    stream.SerializeInt16(profile);
    scene.SaveState(stream);
    for (const CSceneObject* object : slots) {
        // Objects are saved by list position, since pointers mean nothing in a later run; an
        // object that is not in the scene's list is written as an empty slot.
        const int index = scene.IndexOfObject(object);
        int32_t value = index < 0 ? kNoSlot : index;
        stream.SerializeInt16(value);
    }
    stream.SerializeChecksum();
    std::vector<uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetBufferLength());
    stream.Close();
    return bytes;
}

bool DecodeHogSceneSave(const uint8_t* data, size_t size, int32_t profile, CXMLGameScene& scene,
                        CHogFindSlots& slots)
{
    if (data == nullptr || size > kMaxHogSaveBytes)
        return false;
    CQGStream stream;
    stream.OpenReadMemory(data, size);
    const int magic = ReadU16(stream);
    const int version = stream.ReadByte();
    int32_t owner = 0;
    stream.SerializeInt16(owner);
    // The profile is narrowed the way the 16-bit field narrowed it on writing: 40000 is compared
    // as -25536.
    if (magic != kHogSaveMagic || version != kHogSaveVersion || owner != static_cast<int16_t>(profile))
        return false;

    // The block is read into a separate state object, so a later failure leaves the scene
    // untouched.
    CHogSceneState state;
    if (!scene.ReadState(stream, state))
        return false;
    // One flag per scene object, set for a nonzero record; bonus placeholders and objects without
    // a record stay false and cannot fill a slot.
    std::vector<bool> toFind(static_cast<size_t>(scene.GetObjectCount()), false);
    for (const CHogSceneState::Record& record : state.records)
        if (!scene.GetObjectAt(record.index)->m_bonusPlaceholder)
            toFind[static_cast<size_t>(record.index)] = record.value != 0;

    int indices[kHogFindSlotCount];
    for (int& index : indices) {
        index = ReadU16(stream);
        if (index == kNoSlot)
            continue;
        // A slot holds a name's first instance that the block marks to find, and only once.
        const CSceneObject* object = scene.GetObjectAt(index);
        // The null test must come first, because it keeps an index with no object from reaching
        // toFind.
        if (object == nullptr || object->m_bonusPlaceholder || object->m_instance > 1 ||
            !toFind[static_cast<size_t>(index)])
            return false;
        // Clearing the flag makes a second slot with the same index fail the test above.
        toFind[static_cast<size_t>(index)] = false;
    }
    stream.SerializeChecksum();
    if (!stream.IsChecksumValid())
        return false;
    // Nothing may follow the check value.
    stream.ReadByte();
    // This read is meant to fail: if it still finds a byte, the file is longer than its format
    // allows.
    if (!stream.ReadPastEnd())
        return false;

    scene.ApplyState(state);
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = indices[i] == kNoSlot ? nullptr : scene.GetObjectAt(indices[i]);
    return true;
}

bool WriteHogSceneSave(const char* path, int32_t profile, const CXMLGameScene& scene, const CHogFindSlots& slots)
{
    const std::vector<uint8_t> bytes = EncodeHogSceneSave(profile, scene, slots);
    return GameSaveFolder().Write(CQGString(path ? path : ""), std::span<const uint8_t>(bytes), "scene save");
}

bool ReadHogSceneSave(const char* path, int32_t profile, CXMLGameScene& scene, CHogFindSlots& slots)
{
    std::vector<uint8_t> bytes;
    if (path == nullptr || !GameSaveFolder().Read(CQGString(path), bytes))
        return false;
    return DecodeHogSceneSave(bytes.data(), bytes.size(), profile, scene, slots);
}
