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
    EXPECT_EQ(FindResource(ResourceType::Txt, 54).data(), txt);
    EXPECT_TRUE(FindResource(ResourceType::Png, 54).empty()) << "the type is part of the key";
    EXPECT_TRUE(FindResource(ResourceType::Wave, 200).empty());
    SetResourceTable(nullptr, 5);
    EXPECT_TRUE(FindResource(ResourceType::Png, 51).empty());
}

TEST(Resources, TheExecutablesTableHoldsItsTextsAndIcon)
{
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
        EXPECT_EQ(LoadString(c.id, buf, sizeof buf), static_cast<int>(std::strlen(c.text))) << c.id;
        EXPECT_STREQ(buf, c.text) << c.id;
    }
    for (unsigned id = 64; id <= 103; ++id)
        LoadString(id, buf, sizeof buf); // every id answers without harm
    std::span<const uint8_t> icon = FindResource(ResourceType::Icon, 50);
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
    headless::SetMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(kNoWindow, "Keep it?", "Mossbrook Manor", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(kNoWindow, "Done.", "Mossbrook Manor", MB_OK), IDOK);
    const auto& boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "Mossbrook Manor");
    EXPECT_EQ(boxes[0].text, "Unable to create the main game window.");
    EXPECT_EQ(boxes[0].flags, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(boxes[1].flags, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
    Shutdown();
}
