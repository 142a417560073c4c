/*
 * Checks the fixed table of resource names and ids, first by reading its rows directly and then
 * through the name registry it fills. Rows must be unique both ways and stay below the range from
 * which the registry numbers unknown names. Some families of names must also have ids without
 * gaps, so that a member can be reached by adding an offset to the first id.
 */
#include "game/content/ResourceIdTable.h"

#include "engine/base/ResourceNameRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Searches the table itself and not the registry, which would give an unknown name a fresh id. The
// -1 for a missing name makes the comparison in ExpectConsecutive fail.
int32_t TableId(const std::string& name)
{
    for (size_t i = 0; i < ResourceIdTableSize; ++i)
        if (name == ResourceIdTable[i].name)
            return ResourceIdTable[i].id;
    return -1;
}

// Names whose ids must run consecutively from first, in this order.
void ExpectConsecutive(const std::vector<std::string>& names, int32_t first)
{
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(TableId(names[i]), first + static_cast<int32_t>(i)) << names[i];
}

} // namespace

TEST(ResourceIdTable, RowsAreUniqueAndBelowTheFreshIds)
{
    EXPECT_EQ(ResourceIdTableSize, 1263u);
    std::set<std::string> names;
    std::set<int32_t> ids;
    for (size_t i = 0; i < ResourceIdTableSize; ++i) {
        const ResourceIdTableRow& row = ResourceIdTable[i];
        // insert() reports false in second when the value is already present, which marks a
        // repeated name or id.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_LT(row.id, kFirstFreshResourceId) << row.name;
        // These two ids must not occur as rows; the registry test below still resolves both names,
        // to 200 and 201.
        EXPECT_NE(row.id, IDR_WAVE_BUTTON_CLICK);
        EXPECT_NE(row.id, IDS_3DHARDWARE_CONFIRM);
    }
    // The set is sorted, so its last element is the highest id in the table.
    EXPECT_EQ(*ids.rbegin(), 1714);
    EXPECT_EQ(ID_AUTOHINTS, 362);
    EXPECT_EQ(STATE_TABLE_LOADED, 363);
    EXPECT_EQ(ID_MAP_HINT, 1700);
    EXPECT_EQ(ID_LAST_JOURNAL_SCENE, 1701);
    EXPECT_EQ(ID_STORY_COMPLETED, 1702);
}

TEST(ResourceIdTable, FamiliesAddressedByOffsetAreConsecutive)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back("LINE_OBJECT" + std::to_string(i));
    // LINE_OBJECT1 is 590, so LINE_OBJECT12 must be 590 + 11 = 601.
    ExpectConsecutive(lines, 590);

    std::vector<std::string> summary;
    for (int i = 1; i <= 7; ++i)
        summary.push_back("SUMMARY_TITLE_" + std::to_string(i));
    for (const char* s : {"TITLE_BEST_POINTS", "TITLE_BEST_TIME", "POINTS", "QUICK_FIND_BONUS", "TIME_BONUS",
                          "UNUSED_COINS_BONUS", "TOTAL_POINTS", "BEST_POINTS", "YOUR_TIME", "BEST_TIME", "NEW_TOTAL"})
        summary.push_back(std::string("SUMMARY_") + s);
    // Seven titles and eleven further names run from 1162 to 1179.
    ExpectConsecutive(summary, 1162);
    EXPECT_EQ(summary.size(), 18u);

    std::vector<std::string> pieces;
    // Nine places with two kinds each make 18 names. The kind changes fastest, so
    // MASK_TOPLEFT_KNOB is 693 and MASK_TOPLEFT_HOLE is 694.
    for (const char* where : {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "TOPSIDE", "BOTTOMSIDE", "LEFTSIDE",
                              "RIGHTSIDE", "MIDDLE"})
        for (const char* kind : {"_KNOB", "_HOLE"})
            pieces.push_back(std::string(where) + kind);
    // The families follow each other directly: 693 + 18 = 711 and 711 + 18 = 729.
    for (auto [family, first] : {std::pair{"MASK_", 693}, {"OVERLAY_", 711}, {"SHADOW_", 729}}) {
        std::vector<std::string> names;
        for (const std::string& p : pieces)
            names.push_back(family + p);
        ExpectConsecutive(names, first);
    }
}

TEST(ResourceIdTable, FillsTheRegistry)
{
    // The order matters: empty the registry, install the table as its source, then fill it.
    ResetResourceNameRegistry();
    InstallResourceIdTable();
    FillResourceNameRegistry();
    EXPECT_EQ(GetResourceId("BTN_CONTINUE"), 301);
    EXPECT_EQ(GetResourceId("BTN_CONTINUE"), BTN_CONTINUE);
    EXPECT_EQ(GetResourceId("MUSIC_MAINMENU"), 203);
    EXPECT_EQ(GetResourceId("IDR_WAVE_BUTTON_CLICK"), 200);
    EXPECT_EQ(GetResourceId("IDS_3DHARDWARE_CONFIRM"), 201);
    EXPECT_EQ(GetResourceName(BTN_OK), "BTN_OK");
    // Names are case-sensitive, so this one is new. It gets the first fresh id only because the
    // names looked up before it were already known.
    const int32_t fresh = GetResourceId("btn_continue");
    EXPECT_EQ(fresh, kFirstFreshResourceId);
    EXPECT_EQ(GetResourceId("btn_continue"), fresh);
    EXPECT_EQ(GetResourceId(""), -1);
    // Removes the table as well as the names, so that later tests start without either.
    SetResourceIdTableFill(nullptr);
    ResetResourceNameRegistry();
}
