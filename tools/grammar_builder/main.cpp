// grammar_builder GRAMMAR OUTPUT: builds the tables of a grammar description and writes them as
// a compiled-grammar-table file (through a temporary file, so a failed run leaves no half file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

    std::filesystem::path out(argv[2]);
    std::filesystem::path temp = out;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "%s: cannot write\n", temp.string().c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
