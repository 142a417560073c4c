/*
 * Checks how a text, loaded whole from disk or from a built-in resource, is handed out line by
 * line. The caller keeps the read position and passes it to each ReadLine call, which moves it
 * forward and returns false when nothing is left. The disk tests write their input into a
 * temporary program folder and create a resource manager before loading.
 */
#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGTextFile.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& bytes)
{
    TempProgramFolder folder;
    CQGResourceManager manager(nullptr, nullptr);
    folder.Write("list.txt", bytes);
    CQGTextFile file;
    EXPECT_TRUE(file.Load("list.txt"));
    std::vector<std::string> lines;
    CQGString line;
    int pos = 0;
    while (file.ReadLine(line, pos))
        lines.emplace_back(line.c_str(), static_cast<size_t>(line.GetLength()));
    // Breaks at the end must be consumed too, so the position has to finish exactly at the file
    // size.
    EXPECT_EQ(pos, file.GetSize());
    return lines;
}

} // namespace

TEST(CQGTextFile, ReadLine)
{
    using V = std::vector<std::string>;
    struct Case {
        // A std::string and not a pointer, so that a case can hold a 0 byte; that row passes its
        // length of 5 explicitly.
        std::string bytes;
        V lines;
    };
    // A run of breaks ends only one line. In "\r\n\r\n\n" the run ends an empty first line and is
    // used up whole, which leaves a single empty line.
    const Case cases[] = {
        {"one\ntwo", V{"one", "two"}},                       // no final break
        {"a\r\nb\r\nc\r\n", V{"a", "b", "c"}},               // CR LF pairs
        {"\r\n\r\n\n", V{""}},                               // only breaks
        {"\nfirst", V{"", "first"}},                         // a leading break
        {"x\n\n\r\ry", V{"x", "y"}},                         // empty lines in the middle vanish
        {std::string("ab\0cd", 5), V{"ab", "cd"}},           // a 0 byte ends a line
        {"  spaced \t", V{"  spaced \t"}},                   // no trimming
        {"", V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Lines(c.bytes), c.lines);
    }
}

TEST(CQGTextFile, LoadPrefixesTheProgramFolderOnce)
{
    TempProgramFolder folder;
    CQGResourceManager manager(nullptr, nullptr);
    folder.Write("Data\\Distributor.txt", "partner\r\n");
    CQGTextFile relative, full, missing;
    EXPECT_TRUE(relative.Load("Data\\Distributor.txt"));
    // This path already begins with the program folder and must not be prefixed again.
    EXPECT_TRUE(full.Load(folder.Path("Data\\Distributor.txt").c_str()));
    // Seven letters of "partner" plus CR and LF: the size counts raw bytes.
    EXPECT_EQ(full.GetSize(), 9);
    EXPECT_FALSE(missing.Load("Data\\none.txt"));
    CQGString line;
    int pos = 0;
    // A failed load leaves an object that can still be read and simply has no lines.
    EXPECT_FALSE(missing.ReadLine(line, pos));

    // The folder in another letter case does not count as the folder, so it is prefixed.
    std::string upper = folder.Path("Data\\Distributor.txt");
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    CQGTextFile other;
    EXPECT_FALSE(other.Load(upper.c_str()));
}

TEST(CQGTextFile, BuiltInResource54)
{
    CQGTextFile none;
    // Relies on no lookup being installed yet, which is why the test removes its own at the end.
    EXPECT_FALSE(none.LoadResource54());
    // Static, so the lambda can use it without a capture and the bytes outlive the lookup call.
    static const char kMetrics[] = "H:12\nS:4";
    SetBuiltInResourceLookup([](const char* type, int id, const uint8_t** data, size_t* size) {
        if (std::string(type) != "TXT" || id != 54)
            return false;
        *data = reinterpret_cast<const uint8_t*>(kMetrics);
        *size = sizeof(kMetrics) - 1;
        return true;
    });
    CQGTextFile file;
    ASSERT_TRUE(file.LoadResource54());
    CQGString line;
    int pos = 0;
    ASSERT_TRUE(file.ReadLine(line, pos));
    EXPECT_EQ(line, "H:12");
    ASSERT_TRUE(file.ReadLine(line, pos));
    EXPECT_EQ(line, "S:4");
    EXPECT_FALSE(file.ReadLine(line, pos));
    SetBuiltInResourceLookup(nullptr);
}
