// Reading arbitrary bytes as grammar tables must load or fail cleanly; tables that load must
// drive the tokenizer and parser over any text without a crash.
#include <cstdint>
#include <string>

#include "engine/condition/CQGGrammarParser.h"
#include "engine/condition/CQGGrammarTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto tables = CQGGrammarTables::Load(data, size);
    if (!tables)
        return 0;
    CQGGrammarParser parser(*tables);
    static const std::string texts[] = {"a + a", "DOOR == 1 and not (X.R < 0x1F) // c\r\n/* d */", "", "\xff\x01 ("};
    for (const std::string& text : texts) {
        parser.Reset();
        parser.SetInput(text.data(), text.size());
        for (int step = 0; step < 10000; ++step) {
            int result = parser.Parse();
            if (result <= 0)
                break;
            parser.StackText(parser.FirstSymbolIndex());
        }
    }
    return 0;
}
