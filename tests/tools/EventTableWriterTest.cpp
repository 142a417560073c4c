/*
 * Compiles a small three-scene story and compares the event table files it yields, line by line,
 * with the expected XML. The compiler's output is looked up by path, and each file found is cut
 * into trimmed lines, so the checks cover content and order but not indentation or the two opening
 * lines.
 */
#include "tools/story_compiler/EventTableWriter.h"

#include "tests/tools/StoryFixture.h"

namespace {

// The lines of a generated file without indentation and without its first two lines (the
// declaration and the note).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (int n = 0; start < text.size(); ++n) {
        // On a last line with no newline, end is npos; end - start is then still huge, so substr
        // takes the rest of the text.
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        // A line that is blank or all spaces becomes empty but is still kept, so a stray blank
        // line in the output fails the comparison.
        line.erase(0, line.find_first_not_of(' '));
        if (n >= 2)
            lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(EventTableWriter, DefinitionsComeFirstThenEachSceneInSceneOrder)
{
    StoryCompiler compiler;
    // OSA is passed before BMB, yet the includes below are expected with BMB first, so the order
    // cannot come from the order of input.
    ASSERT_TRUE(CompileStory(compiler,
                             {{"story/OSA.story", "scene OSA \"Conservatory\"\nobject OSA_BACK 0 0\n"
                                                  "on ENTER_SCREEN OSA if COND_LETTER: fn FN_GREET\n"},
                              {"story/BMB.story", "scene BMB \"Hall\"\nobject BMB_BACK 0 0\non CLICK/DROP BMB_BACK: keep\n"},
                              {"story/PAB.story", "scene PAB \"Study\"\nobject PAB_BACK 0 0\n"}},
                             "story \"Test\"\nflag BMB_LETTER_READ\ncond COND_LETTER \"BMB_LETTER_READ == TRUE\"\n"
                             "fn FN_GREET: text \"Hello\"\n"))
        << Problems(compiler);
    const std::string* main = compiler.Output().Find(EventTableWriter::kPath);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Lines(*main), (std::vector<std::string>{
                                "<EventTable>", "<Conditions>",
                                R"(<Item ID="COND_LETTER" Condition="BMB_LETTER_READ == TRUE"/>)", "</Conditions>",
                                "<Functions>", R"(<Item ID="FN_GREET">)", R"(<Action Type="SHOW_TEXT" Value="Hello"/>)",
                                "</Item>", "</Functions>", R"(<Include Src="Data\Scripts\Events\BMB.xml"/>)",
                                R"(<Include Src="Data\Scripts\Events\OSA.xml"/>)", "</EventTable>"}));
    const std::string* osa = compiler.Output().Find("Data\\Scripts\\Events\\OSA.xml");
    ASSERT_NE(osa, nullptr);
    // The event names its condition and function by ID; their bodies stand once, in the main
    // table.
    EXPECT_EQ(Lines(*osa), (std::vector<std::string>{"<EventTable>",
                                                     R"(<Event Type="ENTER_SCREEN" TargetID="OSA" ConditionID="COND_LETTER">)",
                                                     R"(<Function ID="FN_GREET"/>)", "</Event>", "</EventTable>"}));
    EXPECT_EQ(compiler.Output().Find("Data\\Scripts\\Events\\PAB.xml"), nullptr); // no events, no include
    // The path is all lower case here, so this also checks that Find ignores case.
    EXPECT_NE(compiler.Output().Find("data\\scripts\\events\\bmb.xml"), nullptr);
}

} // namespace
