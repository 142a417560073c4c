// grammar_builder GRAMMAR OUTPUT: builds the tables of a grammar description and writes them as
// a compiled-grammar-table file (through a temporary file, so a failed run leaves no half file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/File.h"
#include "tools/grammar_builder/GrammarBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRAMMAR OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    qg::grammar::BuiltTables tables;
    std::string error;
    if (!qg::grammar::BuildGrammar(text.str(), tables, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = qg::grammar::WriteCgt(tables);

    if (!qg::platform::WriteNativeFileAtomic(argv[2], bytes, qg::platform::FileAccess::Shared)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
