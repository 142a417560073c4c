#pragma once
// The content set-up of GameContentFixture with a save folder of its own below the program
// folder, the demo's distributor id and the headless backend's clock, which the test sets: the
// set-up in which the game's saved files are written and read.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CQGStream.h"
#include "engine/runtime/CQGAppNames.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/game/content/GameContentFixture.h"

class SaveFolderFixture : public GameContentFixture {
protected:
    void SetUp() override
    {
        GameContentFixture::SetUp();
        savedNames = g_appNames;
        std::filesystem::create_directories(folder.Host("Saves"));
        g_appNames.sharedFolder = folder.Path("Saves\\").c_str();
        g_appNames.distributorId = "DEMO";
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
    }
    void TearDown() override
    {
        qg::platform::Shutdown();
        g_appNames = savedNames;
        GameContentFixture::TearDown();
    }
    static void SetNow(uint32_t ms) { qg::platform::headless::SetTime(ms); }

    std::filesystem::path Saved(const std::string& name) const { return folder.Host("Saves\\" + name); }
    std::string ReadSaved(const std::string& name) const
    {
        std::ifstream in(Saved(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void WriteSaved(const std::string& name, const std::string& bytes) const { folder.Write("Saves\\" + name, bytes); }
    // The names in the save folder.
    std::set<std::string> SavedFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host("Saves")))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The bytes an object serialises to, and an object read back from bytes.
    template <class T>
    static std::string Bytes(T& object)
    {
        CQGStream stream;
        stream.OpenWriteMemory();
        object.Serialize(stream);
        return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetBufferLength());
    }
    template <class T>
    static bool ReadBytes(T& object, const std::string& bytes)
    {
        CQGStream stream;
        stream.OpenReadMemory(bytes.data(), bytes.size());
        object.Serialize(stream);
        return stream.IsChecksumValid();
    }

    CQGAppNames savedNames;
};

// Big-endian bytes for hand-built files.
class ByteWriter {
public:
    ByteWriter& U8(int v) { bytes.push_back(static_cast<char>(v & 0xFF)); return *this; }
    ByteWriter& U16(int v) { return U8(v >> 8).U8(v); }
    ByteWriter& U32(uint32_t v) { return U16(static_cast<int>(v >> 16)).U16(static_cast<int>(v & 0xFFFF)); }
    ByteWriter& Text(const std::string& s) { bytes += s; return U8(0); }
    // The standard CRC-32 of the bytes so far.
    uint32_t Crc() const { return ~CQGStream::UpdateCrc(0xFFFFFFFFu, bytes.data(), bytes.size()); }
    ByteWriter& Crc32() { return U32(Crc()); }
    std::string bytes;
};
