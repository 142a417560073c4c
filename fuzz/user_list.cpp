// Reads arbitrary bytes as "list.usr". Nothing may crash or hang, and what was read must write
// a file that passes its check and reads back to the same file again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/CQGStream.h"
#include "game/content/CUserListData.h"

namespace {

std::string Written(CUserListData& list)
{
    CQGStream stream;
    stream.OpenWriteMemory();
    list.Serialize(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetBufferLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUserListData first;
    {
        CQGStream stream;
        stream.OpenReadMemory(data, size);
        first.Serialize(stream);
    }
    // The queries hold on whatever was read.
    const int32_t current = first.GetCurrentUser();
    if (current != -1 && first.GetCurrentIndex() < 0)
        std::abort();
    (void)first.HasUserName(first.GetUserName(current));
    const int32_t added = first.AddUser("new");
    if (added < 0 || first.GetUserName(added) != "new")
        std::abort();
    first.RemoveUser(added);

    const std::string bytes = Written(first);
    CUserListData second;
    CQGStream stream;
    stream.OpenReadMemory(bytes.data(), bytes.size());
    second.Serialize(stream);
    if (!stream.IsChecksumValid() || Written(second) != bytes)
        std::abort();
    return 0;
}
