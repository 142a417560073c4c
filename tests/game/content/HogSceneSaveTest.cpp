/*
 * Checks that a hidden-object scene's progress survives being encoded, written and read back, and
 * that a damaged save changes nothing. The set-up deals a scene, marks some objects as found,
 * empties a slot, and keeps both a snapshot and the encoded bytes of that state. Each test then
 * deals again, so that the scene differs from the snapshot, decodes, and compares a new snapshot
 * with the saved one or with the fresh deal. All deals act on the same scene object, so object
 * pointers stay comparable throughout.
 */
#include "game/content/HogSceneSave.h"

#include "engine/base/CQGStream.h"
#include "engine/base/RandomNumbers.h"
#include "engine/runtime/CQGAppNames.h"
#include "platform/File.h"
#include "tests/game/content/HogSceneFixture.h"

#include <functional>
#include <tuple>

namespace {

class HogSceneSaveTest : public HogSceneFixture {
protected:
    void SetUp() override
    {
        HogSceneFixture::SetUp();
        // Sixteen entries (one of them a pair of twins), a coin, a popup with two objects.
        std::string xml;
        for (int i = 0; i < 15; ++i)
            xml += "<Object ID=\"N" + std::to_string(i) + "\" x=\"0\" y=\"0\" Display=\"N " + std::to_string(i) + "\"/>";
        xml += R"(<Object ID="T1" x="0" y="0" Display="Twin"/><Object ID="T2" x="0" y="0" Display="Twin"/>
                  <Object ID="BONUS_COIN" x="0" y="0"/>
                  <PopupScene ID="BOX" x="0" y="0" PopupX="0" PopupY="0">
                    <Object ID="P1" x="0" y="0" Display="P 1"/><Object ID="P2" x="0" y="0" Display="P 2"/>
                  </PopupScene>
                  <Object ID="BACK" x="0" y="0"/>)";
        scene = Scene(xml);
        ASSERT_TRUE(scene);
        // A fixed seed makes the deal the same in every run, which the fixed slot numbers below
        // rely on.
        SeedRandomNumbers(17);
        scene->DealObjects(profile, 9, 0, slots);
        scene->PlaceHintCoin(0, 1);
        scene->HideUnusedObjects(50, 50, 50);
        // Two slots whose objects are already found, so the save must carry visibility as well as
        // the choice of objects.
        slots[2]->m_visible = false;
        slots[7]->m_visible = false;
        slots[11] = nullptr; // an empty slot
        // The snapshot and the bytes must be taken from the same state, with no change to the
        // scene between them.
        saved = Capture();
        bytes = EncodeHogSceneSave(4, *scene, slots);
    }

    // Everything a restore is expected to bring back, with a memberwise comparison. The slots
    // compare by pointer, which works because the scene's objects outlive each deal.
    struct State {
        std::vector<std::tuple<int32_t, bool, bool, int>> objects; // id, visible, to find, next
        CHogFindSlots slots{};
        friend bool operator==(const State&, const State&) = default;
    };
    State Capture() const
    {
        State state;
        for (int i = 0; i < scene->GetObjectCount(); ++i) {
            const CSceneObject& o = *scene->GetObjectAt(i);
            // The link is stored as a list index. An object that is not to be found gets -2
            // instead, so whatever link it still holds cannot make two snapshots differ.
            state.objects.emplace_back(o.m_id, o.m_visible, o.m_toFind,
                                       o.m_toFind ? scene->IndexOfObject(o.m_nextInstance) : -2);
        }
        state.slots = slots;
        return state;
    }
    // A fresh deal, so that a restore shows.
    void Redeal()
    {
        SeedRandomNumbers(1234);
        scene->DealObjects(profile, 9, 1, slots);
    }
    // The bytes with the check value recomputed, for damage that the check value would hide.
    static std::vector<uint8_t> Resigned(std::vector<uint8_t> data)
    {
        CQGStream stream;
        stream.OpenWriteMemory();
        // Copies all but the last four bytes, the old check value, and then appends a new one.
        // Data of four bytes or fewer leaves only the new check value.
        for (size_t i = 0; i + 4 < data.size(); ++i)
            stream.WriteByte(data[i]);
        stream.SerializeChecksum();
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetBufferLength());
    }
    // Where the twelve slots begin: after the header and the state block.
    size_t SlotsAt() const { return bytes.size() - 4 - 2 * kHogFindSlotCount; }

    std::unique_ptr<CXMLGameScene> scene;
    CHogFindSlots slots{};
    State saved;
    std::vector<uint8_t> bytes;
};

TEST_F(HogSceneSaveTest, ASaveWrittenAndReadBackRestoresTheSceneAndTheSlots)
{
    // The layout: header, records, end marker, twelve slots with the empty one as none, check.
    ASSERT_GE(bytes.size(), 5u + 2 + 24 + 4);
    EXPECT_EQ(bytes[0], 0x53);
    EXPECT_EQ(bytes[1], 0x59);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[SlotsAt() - 2], 0xFF);
    EXPECT_EQ(bytes[SlotsAt() - 1], 0xFF);
    // Slot 11, emptied in the set-up, starts at 11 * 2 = 22 within the slot block.
    EXPECT_EQ(bytes[SlotsAt() + 22], 0xFF);
    EXPECT_EQ(bytes[SlotsAt() + 23], 0xFF);

    // Written, as every save is, into the save folder: here the program folder's own.
    const CQGString savedFolder = g_appNames.sharedFolder;
    g_appNames.sharedFolder = folder.Path("").c_str();
    const std::string path = folder.Path("4_A9.sav");
    // The result is held until the shared folder is put back, since a failing ASSERT returns at
    // once and would leave the changed folder to later tests.
    const bool written = WriteHogSceneSave(path.c_str(), 4, *scene, slots);
    g_appNames.sharedFolder = savedFolder;
    ASSERT_TRUE(written);
    Redeal();
    // Without this a restore that did nothing could pass.
    ASSERT_NE(Capture(), saved);
    ASSERT_TRUE(ReadHogSceneSave(path.c_str(), 4, *scene, slots));
    EXPECT_EQ(Capture(), saved);
    EXPECT_EQ(slots[11], nullptr); // not object 0
    EXPECT_TRUE(scene->HasCoin());

    // No file: nothing read, nothing changed.
    Redeal();
    const State dealt = Capture();
    EXPECT_FALSE(ReadHogSceneSave(folder.Path("missing.sav").c_str(), 4, *scene, slots));
    EXPECT_EQ(Capture(), dealt);
}

TEST_F(HogSceneSaveTest, ADamagedSaveIsRefusedWholeAndTheSceneKeepsItsDeal)
{
    const size_t records = 5; // the first record's index
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Whether to recompute the check value after the damage. With true, the check value
        // matches and the decoder has to notice the damage itself; with false, the check value or
        // the length is what is wrong.
        bool resign;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 0x54; }, true},
        {"version", [](auto& b) { b[2] = 2; }, true},
        {"profile", [](auto& b) { b[4] = 5; }, true},
        {"check value", [](auto& b) { b.back() ^= 1; }, false},
        {"a byte of the block", [](auto& b) { b[records + 2] ^= 1; }, false},
        {"an index beyond the list", [](auto& b) { b[records] = 0x7F; }, true},
        {"records out of order", [this](auto& b) {
             // The second record's index becomes the first's.
             const size_t second = records + (scene->GetObjectAt(b[records + 1])->m_bonusPlaceholder ? 5 : 4);
             b[second] = b[records];
             b[second + 1] = b[records + 1];
         }, true},
        {"a record of an object the scene never writes", [](auto& b) { b[records] = 0, b[records + 1] = 0; }, true},
        {"a visible flag that is not 0 or 1", [](auto& b) { b[records + 2] = 2; }, true},
        {"no end marker", [this](auto& b) {
             // The two marker bytes stand directly before the slots. The offset from the undamaged
             // bytes fits, as each case starts from a full copy of them.
             const auto marker = b.begin() + static_cast<long>(SlotsAt()) - 2;
             b.erase(marker, marker + 2);
         }, true},
        {"a slot beyond the list", [this](auto& b) { b[SlotsAt()] = 0x7F; }, true},
        {"a slot of an object not to find", [this](auto& b) {
             const int back = scene->IndexOfObject(Find(*scene, "BACK"));
             // The index is stored high byte first; this scene has far fewer than 256 objects, so
             // the high byte is 0.
             b[SlotsAt()] = 0, b[SlotsAt() + 1] = static_cast<uint8_t>(back);
         }, true},
        {"a slot twice", [this](auto& b) { b[SlotsAt() + 2] = b[SlotsAt()], b[SlotsAt() + 3] = b[SlotsAt() + 1]; },
         true},
        {"a byte after the check value", [](auto& b) { b.push_back(0); }, false},
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }, false},
        {"empty", [](auto& b) { b.clear(); }, false},
    };
    // Undamaged, it restores.
    Redeal();
    // Shows that the refusals below come from the damage and not from the save itself.
    ASSERT_TRUE(DecodeHogSceneSave(bytes.data(), bytes.size(), 4, *scene, slots));
    ASSERT_EQ(Capture(), saved);
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        if (c.resign)
            damaged = Resigned(damaged);
        // Each case starts from a new deal that differs from the save, so even a partly applied
        // restore would show.
        Redeal();
        const State dealt = Capture();
        EXPECT_FALSE(DecodeHogSceneSave(damaged.data(), damaged.size(), 4, *scene, slots)) << c.what;
        EXPECT_EQ(Capture(), dealt) << c.what;
    }
}

TEST_F(HogSceneSaveTest, ACoinPlaceholderKeepsItsSixteenBitValueWhenFoundAndRestored)
{
    // The placeholder carries the hint coin's kind as its id now.
    CSceneObject* coin = nullptr;
    for (int i = 0; i < scene->GetObjectCount(); ++i)
        if (scene->GetObjectAt(i)->m_bonusPlaceholder)
            coin = scene->GetObjectAt(i);
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->CarriesBonusKind());
    coin->m_visible = false; // picked up
    const State picked = Capture();
    const std::vector<uint8_t> data = EncodeHogSceneSave(4, *scene, slots);
    Redeal();
    ASSERT_TRUE(DecodeHogSceneSave(data.data(), data.size(), 4, *scene, slots));
    // Both the hidden coin and its id must come back, although the deal in between set the coin
    // object up anew.
    EXPECT_EQ(Capture(), picked);
    EXPECT_FALSE(scene->HasCoin());
    EXPECT_EQ(coin->m_id, HOG_BONUS_HINT_COIN);
}

} // namespace
