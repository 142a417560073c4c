// Reads a saved record from arbitrary bytes: from memory, from a plain file and from an
// enciphered file. Nothing may crash or hang, and whatever was read must survive a write and a
// second read unchanged.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/CQGStream.h"
#include "engine/base/CQGVector2.h"
#include "platform/File.h"

namespace {

uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

struct Record : CQGSerializable {
    int32_t signature = 0;
    int32_t version = 0;
    uint32_t value = 0;
    QGPoint point;
    CQGString name;
    std::set<int32_t> ids;
    CQGVector2 position;
    CQGString note;
    std::set<int32_t> more;

    void Serialize(CQGStream& s) override
    {
        s.SerializeInt16(signature);
        s.SerializeInt16(version);
        s.SerializeInt32(value);
        s.SerializePoint16(point);
        s.SerializeString(name);
        s.SerializeIntSet(ids);
        position.Serialize(s);
        s.SerializePadding(2);
        s.SerializeString(note);
        s.SerializeIntSet(more);
        s.SerializeChecksum();
    }

    bool operator==(const Record& o) const
    {
        return signature == o.signature && version == o.version && value == o.value && point == o.point &&
               name == o.name && ids == o.ids && Bits(position.x) == Bits(o.position.x) &&
               Bits(position.y) == Bits(o.position.y) &&
               note == o.note && more == o.more;
    }
};

void CheckRoundTrip(const Record& read)
{
    Record copy = read;
    CQGStream w;
    w.OpenWriteMemory();
    copy.Serialize(w);
    Record again;
    CQGStream r;
    r.OpenReadMemory(w.GetBuffer(), w.GetBufferLength());
    again.Serialize(r);
    if (!(again == read) || !r.IsChecksumValid())
        std::abort();
}

// One file of this process, removed again after every read so that no run leaves it behind.
const std::string& ScratchPath()
{
    static const std::string path =
        ScratchBase() + "/fuzz_stream_read_" + std::to_string(::getpid());
    return path;
}

void ReadFile(const uint8_t* data, size_t size, bool cipher)
{
    if (!qg::platform::WriteNativeFileAtomic(ScratchPath(), std::span<const uint8_t>(data, size)))
        return;
    CQGStream s;
    if (cipher)
        s.SetCipher(QGBuiltInFileCipherKey());
    const bool opened = s.OpenRead(ScratchPath().c_str());
    std::remove(ScratchPath().c_str());
    if (!opened)
        return;
    Record r;
    r.Serialize(s);
    (void)s.IsChecksumValid();
    s.Close();
    CheckRoundTrip(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        CQGStream s;
        s.OpenReadMemory(data, size);
        Record r;
        r.Serialize(s);
        CheckRoundTrip(r);
    }
    ReadFile(data, size, false);
    ReadFile(data, size, true);
    return 0;
}
