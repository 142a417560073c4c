// Reads arbitrary bytes as the deciphered body of a player's profile. Nothing may crash or
// hang, and what was read must write a body that reads back to the same body again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/CQGStream.h"
#include "fuzz/driver/SaveFolder.h"
#include "game/content/CUserData.h"

namespace {

std::string Written(CUserData& profile)
{
    CQGStream stream;
    stream.OpenWriteMemory();
    profile.Serialize(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetBufferLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzSaveFolder();
    CUserData first;
    {
        CQGStream stream;
        stream.OpenReadMemory(data, size);
        first.Serialize(stream);
        (void)stream.IsChecksumValid();
    }
    const std::string body = Written(first);
    CUserData second;
    CQGStream stream;
    stream.OpenReadMemory(body.data(), body.size());
    second.Serialize(stream);
    if (!stream.IsChecksumValid() || Written(second) != body)
        std::abort();
    return 0;
}
