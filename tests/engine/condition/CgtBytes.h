/*
 * Builds a table file in memory through chained calls: the constructor writes the header, Record
 * opens a record, and each following call appends one entry behind its type letter. Record trusts
 * the entry count it is given, so a test can also announce a wrong one.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/condition/CQGGrammarTables.h"

// Writes table files record by record, so a test can make exactly the fault it wants.
class CgtBytes {
public:
    explicit CgtBytes(const std::string& header = "GOLD Parser Tables/v1.0") { RawString(header); }

    CgtBytes& Record(char kind, int entries)
    {
        bytes.push_back('M');
        // The kind byte is an entry too, so Record('T', 5) announces 6.
        Raw16(entries + 1);
        bytes.push_back('b');
        bytes.push_back(uint8_t(kind));
        return *this;
    }
    CgtBytes& I(int v)
    {
        bytes.push_back('I');
        Raw16(v);
        return *this;
    }
    CgtBytes& S(const std::string& s)
    {
        bytes.push_back('S');
        RawString(s);
        return *this;
    }
    CgtBytes& B(bool v)
    {
        bytes.push_back('B');
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    CgtBytes& E()
    {
        bytes.push_back('E');
        return *this;
    }

    void Raw16(int v)
    {
        // Low byte first; -1 becomes FF FF.
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t((v >> 8) & 0xFF));
    }
    void RawString(const std::string& s)
    {
        for (char c : s)
            Raw16(uint8_t(c));
        Raw16(0);
    }

    std::unique_ptr<CQGGrammarTables> Load() const { return CQGGrammarTables::Load(bytes.data(), bytes.size()); }

    std::vector<uint8_t> bytes;
};
