/*
 * Checks lookup in the resource and string tables and the message boxes of the headless backend.
 * The resource tests install process-wide tables, look entries up by type and id, and clear the
 * tables at the end so that later tests start without them. The message box test needs Init first
 * and reads the recorded boxes before Shutdown.
 */
#include "platform/Headless.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qg::platform;

TEST(Resources, LookupIsByTypeAndId)
{
    static const uint8_t png[] = {0x89, 'P', 'N', 'G'};
    static const uint8_t txt[] = {'H', ':'};
    static const ResourceEntry table[] = {
        {ResourceType::Png, 51, png, sizeof png},
        {ResourceType::Txt, 54, txt, sizeof txt},
    };
    SetResourceTable(table, 2);
    EXPECT_EQ(FindResource(ResourceType::Png, 51).size(), 4u);
    // Comparing pointers shows that the lookup returns the registered bytes themselves and not a
    // copy.
    EXPECT_EQ(FindResource(ResourceType::Txt, 54).data(), txt);
    EXPECT_TRUE(FindResource(ResourceType::Png, 54).empty()) << "the type is part of the key";
    EXPECT_TRUE(FindResource(ResourceType::Wave, 200).empty());
    // A null table must read as empty even though the count says 5.
    SetResourceTable(nullptr, 5);
    EXPECT_TRUE(FindResource(ResourceType::Png, 51).empty());
}

TEST(Resources, TheExecutablesTableHoldsItsTextsAndIcon)
{
    // Fills both the string table and the resource table, which is why both are cleared at the
    // end.
    InstallEmbeddedResources();
    struct Case {
        unsigned id;
        const char* text;
    };
    const Case cases[] = {
        {64, "Mossbrook Manor"},
        {65, "MossbrookManor"},
        {72, "Unable to initialize the game.\nPlease close any games you already have running and try again."},
        {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
        {76, "Low video memory"},
        {101, "3D Device unsupported"},
    };
    char buf[512];
    for (const Case& c : cases) {
        // The returned length leaves out the terminating zero.
        EXPECT_EQ(LoadString(c.id, buf, sizeof buf), static_cast<int>(std::strlen(c.text))) << c.id;
        EXPECT_STREQ(buf, c.text) << c.id;
    }
    for (unsigned id = 64; id <= 103; ++id)
        LoadString(id, buf, sizeof buf); // every id answers without harm
    // The pictures the engine registers at start: the corner icon (small enough for its 16 x 16
    // corner) and the engine-drawn pointers (32 x 32).
    for (int id : {51, 70, 71, 94, 92, 95, 93, 105, 104, 103, 106, 73, 72, 74, 90, 120, 123, 117, 125, 124}) {
        std::span<const uint8_t> png = FindResource(ResourceType::Png, id);
        // Guards the reads below, which go up to index 23.
        ASSERT_GT(png.size(), 24u) << id;
        EXPECT_EQ(png[1], 'P') << id;
        // A PNG stores its width big-endian at offset 16, after the 8-byte signature and the 8
        // bytes of chunk length and type. Bytes 0, 0, 0, 32 give 32.
        const uint32_t width = uint32_t(png[16]) << 24 | png[17] << 16 | png[18] << 8 | png[19];
        const uint32_t height = uint32_t(png[20]) << 24 | png[21] << 16 | png[22] << 8 | png[23];
        EXPECT_LE(width, id == 51 ? 15u : 32u) << id;
        EXPECT_LE(height, id == 51 ? 12u : 32u) << id;
    }
    std::span<const uint8_t> icon = FindResource(ResourceType::Icon, 50);
    // The two BMP headers take 14 + 40 = 54 bytes, so a longer entry also holds something after
    // them.
    ASSERT_GT(icon.size(), 54u);
    EXPECT_EQ(icon[0], 'B');
    EXPECT_EQ(icon[1], 'M');
    SetStringTable(nullptr, 0);
    SetResourceTable(nullptr, 0);
}

TEST(MessageBoxes, HeadlessRecordsAndAnswers)
{
    ASSERT_TRUE(Init(Backend::Headless));
    EXPECT_EQ(MessageBox(kNoWindow, "Unable to create the main game window.", "Mossbrook Manor", MB_ICONERROR),
              IDOK);
    EXPECT_EQ(MessageBox(kNoWindow, "Keep it?", "Mossbrook Manor", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Replaces the IDYES that the same question got before. The OK box that follows must still
    // return IDOK, not this answer.
    headless::SetMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(kNoWindow, "Keep it?", "Mossbrook Manor", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(kNoWindow, "Done.", "Mossbrook Manor", MB_OK), IDOK);
    const auto& boxes = headless::MessageBoxes();
    // Stops here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "Mossbrook Manor");
    EXPECT_EQ(boxes[0].text, "Unable to create the main game window.");
    EXPECT_EQ(boxes[0].flags, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(boxes[1].flags, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
    Shutdown();
}
