/*
 * Writes hieroglyph saves to memory, reads them back and checks which ones the reader refuses. A
 * save holds a word set, a letter grid with its placed words, and the found words, selections and
 * cells, all tied to a profile number and closed by a checksum. MakeSave supplies a valid save;
 * the tests then change a field before writing or a byte after it, so both the content rules and
 * the damage checks are reached. Stored sample files cover the layout apart from the writer.
 */
#include "game/puzzles/CHieroglyphSave.h"

#include "engine/base/CQGStream.h"
#include "engine/base/RandomNumbers.h"

#include <gtest/gtest.h>

#include "platform/File.h"

#include <functional>
#include <string>

namespace {

CHieroglyphSave MakeSave()
{
    CHieroglyphSave save;
    save.m_wordSet = 3;
    // Fill draws its letters from the random numbers, so a fixed seed gives the same grid on each
    // call.
    SeedRandomNumbers(11);
    save.m_grid = std::make_unique<CWordGrid>("ABCDEFGHIJKLMNOPQRSTUVWXYZ", nullptr);
    save.m_grid->m_diagonal = true;
    save.m_grid->TryPlace(0, 0, "GRIB", 0, WORD_RIGHT);
    save.m_grid->TryPlace(8, 8, "GAMES", 4, WORD_UP_RIGHT);
    save.m_grid->Fill();
    std::vector<CQGString> placed{"GRIB", "GAMES"};
    // The placed words go in through the stored form, as a reader sees them.
    CQGStream out;
    out.OpenWriteMemory();
    int32_t nine = 9, count = 2;
    out.SerializeInt16(nine);
    out.SerializeInt16(nine);
    // Rows are the outer loop, so the letter at (c, r) is byte 9 * r + c of the block: (0, 1) is
    // the tenth byte. Writing the current letters back means the read below leaves them as they
    // were and brings in the word list.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            out.WriteByte(static_cast<uint8_t>(save.m_grid->GetLetter(c, r)));
    out.SerializeInt16(count);
    for (CQGString& w : placed)
        out.SerializeString(w);
    out.WriteByte(0);
    out.WriteByte(1);
    CQGStream in;
    in.OpenReadMemory(out.GetBuffer(), out.GetBufferLength());
    save.m_grid->Serialize(in);
    // An index into the placed words, here GRIB. With two words placed, 0 and 1 are the valid
    // values.
    save.m_foundWords = {0};
    // Start (0, 0), end (3, 0), direction, column and row step (1, 0), length 4. The fields must
    // agree with each other: end is start + (length - 1) * step, so 0 + 3 * 1 = 3.
    save.m_foundSelections = {{0, 0, 3, 0, WORD_RIGHT, 1, 0, 4}};
    save.m_foundCells = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    return save;
}

// Returns a copy of the stream's buffer, so the bytes outlive the local stream and can be damaged
// or cut short by the caller.
std::vector<uint8_t> Bytes(CHieroglyphSave& save, int32_t profile)
{
    CQGStream out;
    out.OpenWriteMemory();
    save.Write(out, profile);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetBufferLength());
}

TEST(CHieroglyphSave, RoundTrip)
{
    CHieroglyphSave save = MakeSave();
    const std::vector<uint8_t> bytes = Bytes(save, 4);
    CHieroglyphSave back;
    // Asserted rather than expected, because the grid is dereferenced below and a refused read
    // leaves it null.
    ASSERT_TRUE(back.Read(bytes.data(), bytes.size(), 4));
    EXPECT_EQ(back.m_wordSet, 3);
    EXPECT_EQ(back.m_foundWords, save.m_foundWords);
    EXPECT_EQ(back.m_foundSelections, save.m_foundSelections);
    EXPECT_EQ(back.m_foundCells, save.m_foundCells);
    EXPECT_EQ(back.m_grid->GetPlacedWords(), save.m_grid->GetPlacedWords());
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(back.m_grid->GetLetter(c, r), save.m_grid->GetLetter(c, r));
}

// Files written byte by byte from the layout, not by this reader's writer.
TEST(CHieroglyphSave, ReadsTheLayoutAsWritten)
{
    const std::string dir = std::string(QG_SOURCE_DIR) + "/fuzz/corpus/hieroglyph_save/";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(qg::platform::ReadWholeNativeFile(dir + "valid_one_found", bytes));
    CHieroglyphSave save;
    ASSERT_TRUE(save.Read(bytes.data(), bytes.size(), 1));
    EXPECT_EQ(save.m_wordSet, 3);
    EXPECT_EQ(save.m_grid->GetPlacedWords(), (std::vector<CQGString>{"GRIB", "GAMES"}));
    EXPECT_EQ(save.m_grid->GetLetter(0, 0), 'G');
    EXPECT_EQ(save.m_grid->GetLetter(0, 1), 'Q'); // row by row: the tenth byte starts row 1
    EXPECT_TRUE(save.m_grid->m_diagonal);
    EXPECT_FALSE(save.m_grid->m_reversed);
    EXPECT_EQ(save.m_foundSelections, (std::vector<WordSelection>{{0, 0, 3, 0, WORD_RIGHT, 1, 0, 4}}));
    EXPECT_EQ(save.m_foundCells.size(), 4u);
    ASSERT_TRUE(qg::platform::ReadWholeNativeFile(dir + "valid_reset_profile", bytes));
    // Reads into an object that already holds a save, so a second read must work as well as a
    // first one.
    EXPECT_TRUE(save.Read(bytes.data(), bytes.size(), -1));
    for (const char* refused : {"bad_checksum", "grid_65_columns", "direction_9", "seven_words", "truncated"}) {
        ASSERT_TRUE(qg::platform::ReadWholeNativeFile(dir + refused, bytes));
        CHieroglyphSave other;
        EXPECT_FALSE(other.Read(bytes.data(), bytes.size(), 1)) << refused;
    }
}

// The profile is compared by its low 16 bits: -1 gives 65535, so both numbers open the same save,
// while 1 does not.
TEST(CHieroglyphSave, ResetProfileMatchesOnItsLow16Bits)
{
    CHieroglyphSave save = MakeSave();
    const std::vector<uint8_t> bytes = Bytes(save, -1);
    CHieroglyphSave back;
    EXPECT_TRUE(back.Read(bytes.data(), bytes.size(), -1));
    EXPECT_TRUE(back.Read(bytes.data(), bytes.size(), 65535));
    EXPECT_FALSE(back.Read(bytes.data(), bytes.size(), 1));
}

TEST(CHieroglyphSave, EachRefusal)
{
    struct Case {
        const char* what;
        std::function<void(CHieroglyphSave&)> change;
    };
    // The return type is spelled out because a plain lambda would return a copy, and the changes
    // below would be lost.
    auto selection = [](CHieroglyphSave& s) -> WordSelection& { return s.m_foundSelections[0]; };
    // Each entry breaks a valid save in one place. With start 0, step 1 and length 4 the end must
    // be 3, so an end column of 5 is off the line. The selection starting at -1 still ends
    // correctly at 2, so it takes the bounds rule to refuse it.
    const Case cases[] = {
        {"word set 5", [](CHieroglyphSave& s) { s.m_wordSet = 5; }},
        {"direction 9", [&](CHieroglyphSave& s) { selection(s).direction = 9; }},
        {"direction -1", [&](CHieroglyphSave& s) { selection(s).direction = -1; }},
        {"steps against the direction", [&](CHieroglyphSave& s) { selection(s).rowStep = 1; }},
        {"step 2", [&](CHieroglyphSave& s) { selection(s).columnStep = 2; }},
        {"length 0", [&](CHieroglyphSave& s) { selection(s).length = 0; }},
        {"length 10", [&](CHieroglyphSave& s) { selection(s).length = 10; }},
        {"end off the line", [&](CHieroglyphSave& s) { selection(s).endColumn = 5; }},
        {"start off the grid", [&](CHieroglyphSave& s) { selection(s) = {-1, 0, 2, 0, WORD_RIGHT, 1, 0, 4}; }},
        {"found word past the placed", [](CHieroglyphSave& s) { s.m_foundWords = {2}; }},
        {"negative found word", [](CHieroglyphSave& s) { s.m_foundWords = {-1}; }},
        {"cell off the grid", [](CHieroglyphSave& s) { s.m_foundCells.insert({9, 0}); }},
        {"no placed word", [](CHieroglyphSave& s) { s.m_grid = std::make_unique<CWordGrid>("", nullptr); }},
    };
    for (const Case& c : cases) {
        // A new save for each case keeps the changes from adding up. The change is made before
        // writing, so the checksum covers the changed content and it is the content that gets
        // refused.
        CHieroglyphSave save = MakeSave();
        c.change(save);
        const std::vector<uint8_t> bytes = Bytes(save, 2);
        CHieroglyphSave back;
        EXPECT_FALSE(back.Read(bytes.data(), bytes.size(), 2)) << c.what;
        // A refused read must leave no half-loaded state behind: there is no grid and no found
        // word.
        EXPECT_EQ(back.m_grid, nullptr) << c.what;
        EXPECT_TRUE(back.m_foundWords.empty()) << c.what;
    }
}

TEST(CHieroglyphSave, DamagedBytesAreRefused)
{
    CHieroglyphSave save = MakeSave();
    const std::vector<uint8_t> good = Bytes(save, 2);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // These changes are made after writing, so the stored checksum no longer matches either.
    // Flipping the lowest bit of the last byte makes it differ whatever its value was.
    const Case cases[] = {
        {"signature", 0, 'X'},
        {"version", 2, 2},
        {"profile", 4, 3},
        {"grid columns", 7, 8},
        {"a letter (checksum)", 20, '#'},
        {"the checksum itself", good.size() - 1, static_cast<uint8_t>(good.back() ^ 1)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        CHieroglyphSave back;
        EXPECT_FALSE(back.Read(bytes.data(), bytes.size(), 2)) << c.what;
    }
    // An empty input, a cut in the header, one in the middle and one that lacks just the last
    // byte. The length passed in is all that tells the reader where the data ends.
    for (size_t cut : {size_t{0}, size_t{3}, good.size() / 2, good.size() - 1}) {
        CHieroglyphSave back;
        EXPECT_FALSE(back.Read(good.data(), cut, 2)) << "cut at " << cut;
    }
    // Seven placed words.
    CHieroglyphSave many = MakeSave();
    CQGStream out;
    out.OpenWriteMemory();
    int32_t nine = 9, seven = 7;
    out.SerializeInt16(nine);
    out.SerializeInt16(nine);
    for (int i = 0; i < 81; ++i)
        out.WriteByte('A');
    out.SerializeInt16(seven);
    for (int i = 0; i < 7; ++i) {
        CQGString w("AA");
        out.SerializeString(w);
    }
    out.WriteByte(0);
    out.WriteByte(1);
    CQGStream in;
    in.OpenReadMemory(out.GetBuffer(), out.GetBufferLength());
    many.m_grid->Serialize(in);
    // The grid's own reader takes seven words without complaint, which shows that the refusal at
    // the end comes from the save's reader.
    ASSERT_EQ(many.m_grid->GetPlacedWords().size(), 7u);
    const std::vector<uint8_t> bytes = Bytes(many, 2);
    CHieroglyphSave back;
    EXPECT_FALSE(back.Read(bytes.data(), bytes.size(), 2));
}

} // namespace
