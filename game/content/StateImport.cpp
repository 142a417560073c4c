/*
 * Carries name and state pairs from an XOR-coded file into a player's profile.
 * CUserData::ImportStateFile finds the file, ReadStateImportFile loads it, and ParseStateImport
 * decodes and checks it into a list; the profile is touched only when that list is complete. The
 * content tables must be read before parsing, because the parser looks identifiers up without
 * adding them. EncodeStateImport goes the other way with the same key.
 */
#include "game/content/StateImport.h"

#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/GameContent.h"
#include "game/content/GameFiles.h"
#include "game/content/ObjectState.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdio>

uint8_t StateImportKey(const CQGString& name)
{
    // The order of the letters does not matter and equal bytes cancel: "AB" gives 0x41 ^ 0x42 =
    // 0x03, "AA" gives 0.
    uint8_t key = 0;
    for (int i = 0; i < name.GetLength(); ++i)
        key ^= static_cast<uint8_t>(name[i]);
    return key;
}

std::vector<uint8_t> EncodeStateImport(const CQGString& name, const std::vector<std::string>& lines)
{
    std::string text = name.c_str();
    for (const std::string& line : lines)
        text += "\r\n" + line;
    text += "\r\n";
    const uint8_t key = StateImportKey(name);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // XOR with the same key undoes itself, so the parser decodes with this very step. A text byte
    // equal to the key is stored as 0, so the result must be handled by its size and not as a C
    // string.
    for (uint8_t& b : bytes)
        b ^= key;
    return bytes;
}

StateImportResult ParseStateImport(const uint8_t* data, size_t size, const CQGString& name,
                                   std::vector<StateImportPair>& pairs)
{
    pairs.clear();
    if (data == nullptr || size == 0)
        return kStateImportNothingRead;
    // The text ends at its first 0 byte, as a C string would.
    const uint8_t key = StateImportKey(name);
    std::string decoded(size, '\0');
    std::transform(data, data + size, decoded.begin(), [key](uint8_t b) { return static_cast<char>(b ^ key); });
    const CQGString text(decoded.c_str());

    int pos = 0;
    if (!(text.NextLine(pos) == name))
        return kStateImportOtherPlayer;
    // The first empty line ends the list. A file with only the player's name is therefore complete
    // with no pairs.
    for (CQGString line = text.NextLine(pos); !line.IsEmpty(); line = text.NextLine(pos)) {
        int at = 0;
        const CQGString id = line.NextToken(':', at);
        const CQGString state = line.NextToken(':', at);
        const int32_t known = FindResourceId(id.c_str());
        if (known == kNoResourceId || !IsObjectStateName(state.c_str())) {
            // Pairs collected from earlier lines are dropped too, so the caller never sees half a
            // file.
            pairs.clear();
            return kStateImportMalformed;
        }
        pairs.push_back({known, ParseObjectState(state.c_str())});
    }
    return kStateImportComplete;
}

StateImportResult ReadStateImportFile(const char* path, CUserData& profile)
{
    std::vector<uint8_t> data;
    if (!LoadResourceFile(path, data))
        return kStateImportNothingRead;
    // The identifiers a file may name are those of the game's content: reading it enters them.
    GetGameContent<CXMLStateTable>(kInitialStatesPath);
    GetGameContent<CXMLEventTable>(kEventTablePath);
    std::vector<StateImportPair> pairs;
    const StateImportResult result = ParseStateImport(data.data(), data.size(), profile.GetName(), pairs);
    if (result != kStateImportComplete)
        return result;
    // Deleted first: a file that stays would be applied again at every load.
    if (!qg::platform::DeleteFile(path ? path : "")) {
        std::fprintf(stderr, "state import: %s cannot be deleted, so it is not applied\n", path);
        return kStateImportNotDeleted;
    }
    // Applied in file order, so for an identifier named twice the later state stands. The
    // inventory is looked up afresh for each pair, which keeps a repeated INVENTORY line from
    // adding the item twice.
    for (const StateImportPair& pair : pairs) {
        profile.SetState(pair.id, pair.state);
        const auto& inventory = profile.GetInventory();
        if (pair.state == INVENTORY &&
            std::none_of(inventory.begin(), inventory.end(), [&](const CInventoryEntry& e) { return e.item == pair.id; }))
            profile.AddInventoryItem(pair.id, 1);
    }
    return kStateImportComplete;
}

void CUserData::ImportStateFile()
{
    // The result is not passed on: whichever check stops the import, the profile's states and
    // inventory are left as they were.
    const CQGString path = CQGString::ConcatText(GetProgramFolder(), kStateImportFileName);
    if (qg::platform::FileExists(path.c_str()))
        ReadStateImportFile(path.c_str(), *this);
}
