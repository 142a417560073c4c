// Reads arbitrary bytes as a state import file for three player names. Nothing may crash or
// hang, no name may be entered into the registry, and a file that reads as complete must code
// again, through the tool's coder, to a file with the same pairs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/ResourceNameRegistry.h"
#include "fuzz/driver/SaveFolder.h"
#include "game/content/ObjectState.h"
#include "game/content/StateImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzSaveFolder();
    const int32_t fresh = GetResourceId("FUZZ_PROBE_NAME");
    for (const char* name : {"", "T", "Tess"}) {
        std::vector<StateImportPair> pairs;
        if (ParseStateImport(data, size, name, pairs) != kStateImportComplete) {
            if (!pairs.empty())
                std::abort();
            continue;
        }
        std::vector<std::string> lines;
        for (const StateImportPair& pair : pairs)
            lines.push_back(std::string(GetResourceName(pair.id).c_str()) + ":" + GetObjectStateName(pair.state));
        const std::vector<uint8_t> again = EncodeStateImport(name, lines);
        std::vector<StateImportPair> reread;
        if (ParseStateImport(again.data(), again.size(), name, reread) != kStateImportComplete ||
            reread.size() != pairs.size())
            std::abort();
        for (size_t i = 0; i < pairs.size(); ++i)
            if (reread[i].id != pairs[i].id || reread[i].state != pairs[i].state)
                std::abort();
    }
    if (GetResourceId("FUZZ_PROBE_NAME_2") != fresh + 1)
        std::abort();
    return 0;
}
