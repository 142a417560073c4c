#pragma once
// Turns a grammar description (GrammarDescription.h) into tables: a DFA whose edges are labelled by
// character sets, and LALR(1) actions; and writes them as a compiled-grammar-table file with the
// header "GOLD Parser Tables/v1.0".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/grammar_builder/GrammarDescription.h"

namespace qg::grammar {

struct DfaState {
    int acceptSymbol = -1;                 // -1: not accepting
    std::vector<std::pair<int, int>> edges; // {character set index, target state}
};

enum ActionKind { kShift = 1, kReduce = 2, kGoto = 3, kAccept = 4 };

struct Action {
    int symbol = 0;
    int kind = 0;
    int target = 0; // state for shift and goto, rule for reduce, 0 for accept
    bool operator==(const Action&) const = default;
};

struct BuiltTables {
    GrammarDescription grammar;
    std::vector<std::string> charSets; // bytes of each set, ascending, never NUL
    std::vector<DfaState> dfa;         // state 0 is the initial state
    std::vector<std::vector<Action>> lalr; // state 0 is the initial state; actions by symbol
};

// Builds the DFA of the grammar's terminals. Fails on a terminal that matches the empty text and
// on a token that two equally ranked terminals both match.
bool BuildLexer(BuiltTables& tables, std::string& error);
// Builds the LALR(1) states. Fails on shift-reduce and reduce-reduce conflicts, naming them.
bool BuildLalr(BuiltTables& tables, std::string& error);
// Parses the description and builds both parts.
bool BuildGrammar(const std::string& description, BuiltTables& tables, std::string& error);

std::vector<uint8_t> WriteCgt(const BuiltTables& tables);

} // namespace qg::grammar
