// The DFA tokenizer: a Thompson NFA of every terminal, then the subset construction over bytes.
#include <algorithm>
#include <map>

#include "tools/grammar_builder/GrammarBuilder.h"

namespace qg::grammar {

namespace {

// accept holds the symbol number of the terminal that ends here, or -1. Only the end node of a
// whole terminal gets one.
struct NfaNode {
    std::vector<std::pair<CharSet, int>> edges;
    std::vector<int> epsilon;
    int accept = -1;
};

// Each fragment has one start and one end node and is joined to others by epsilon edges. Nodes are
// addressed by number, not by reference, because NewNode may reallocate the vector.
class Nfa {
public:
    std::vector<NfaNode> nodes;

    int NewNode()
    {
        nodes.emplace_back();
        return int(nodes.size()) - 1;
    }

    // Builds the fragment of r from a new start node; returns {start, end}.
    std::pair<int, int> Build(const Regex& r, bool foldCase)
    {
        switch (r.kind) {
        case Regex::Chars: {
            int s = NewNode(), e = NewNode();
            CharSet chars = r.chars;
            // Moves upper-case letters to lower case, so [A-C] becomes a, b, c. No edge then
            // carries A to Z, and input has to be lowered the same way before it is matched.
            if (foldCase) {
                for (int c = 'A'; c <= 'Z'; ++c) {
                    if (chars.test(size_t(c))) {
                        chars.reset(size_t(c));
                        chars.set(size_t(c - 'A' + 'a'));
                    }
                }
            }
            // Keeps byte 0 off the edges even when a set names it, matching the subset
            // construction below, which starts at byte 1.
            chars.reset(0);
            nodes[size_t(s)].edges.push_back({chars, e});
            return {s, e};
        }
        case Regex::Concat: {
            // Chains the parts from end to start: for 'ab' the end of a gets an epsilon edge to
            // the start of b, and the result runs from the start of a to the end of b.
            auto first = Build(*r.parts[0], foldCase);
            int end = first.second;
            for (size_t i = 1; i < r.parts.size(); ++i) {
                auto next = Build(*r.parts[i], foldCase);
                nodes[size_t(end)].epsilon.push_back(next.first);
                end = next.second;
            }
            return {first.first, end};
        }
        case Regex::Alternate: {
            int s = NewNode(), e = NewNode();
            for (const auto& part : r.parts) {
                auto f = Build(*part, foldCase);
                nodes[size_t(s)].epsilon.push_back(f.first);
                nodes[size_t(f.second)].epsilon.push_back(e);
            }
            return {s, e};
        }
        case Regex::Star:
        case Regex::Plus:
        case Regex::Optional: {
            int s = NewNode(), e = NewNode();
            auto f = Build(*r.parts[0], foldCase);
            nodes[size_t(s)].epsilon.push_back(f.first);
            nodes[size_t(f.second)].epsilon.push_back(e);
            // Star gets both extra edges: the bypass allows zero repetitions and the edge back
            // allows more. Plus lacks the bypass, Optional lacks the edge back.
            if (r.kind != Regex::Plus)
                nodes[size_t(s)].epsilon.push_back(e);
            if (r.kind != Regex::Optional)
                nodes[size_t(f.second)].epsilon.push_back(f.first);
            return {s, e};
        }
        }
        return {NewNode(), NewNode()};
    }

    // Returns all nodes reachable by epsilon edges, sorted so that equal sets compare equal as map
    // keys. Duplicates in the argument would be kept; there are none, as each node has at most one
    // incoming byte edge.
    std::vector<int> Closure(std::vector<int> set) const
    {
        std::vector<bool> seen(nodes.size());
        std::vector<int> work = set;
        for (int n : set)
            seen[size_t(n)] = true;
        while (!work.empty()) {
            int n = work.back();
            work.pop_back();
            for (int t : nodes[size_t(n)].epsilon) {
                if (!seen[size_t(t)]) {
                    seen[size_t(t)] = true;
                    set.push_back(t);
                    work.push_back(t);
                }
            }
        }
        std::sort(set.begin(), set.end());
        return set;
    }
};

} // namespace

bool BuildLexer(BuiltTables& tables, std::string& error)
{
    const GrammarDescription& grammar = tables.grammar;
    Nfa nfa;
    int start = nfa.NewNode();
    for (size_t i = 0; i < grammar.symbols.size(); ++i) {
        const Symbol& s = grammar.symbols[i];
        // EOF, Error and nonterminals have no regex and take no part in the lexer.
        if (!s.regex)
            continue;
        auto f = nfa.Build(*s.regex, !grammar.caseSensitive);
        nfa.nodes[size_t(start)].epsilon.push_back(f.first);
        nfa.nodes[size_t(f.second)].accept = int(i);
    }

    std::map<std::vector<int>, int> index;
    std::vector<std::vector<int>> sets;
    std::map<std::string, int> charSetIndex;
    tables.dfa.clear();
    tables.charSets.clear();

    // Finds or creates the DFA state for a node set. sets and tables.dfa grow together, so one
    // number indexes both.
    auto stateOf = [&](const std::vector<int>& set) {
        auto it = index.find(set);
        if (it != index.end())
            return it->second;
        int n = int(sets.size());
        index.emplace(set, n);
        sets.push_back(set);
        tables.dfa.emplace_back();
        return n;
    };
    stateOf(nfa.Closure({start}));

    // Serves as the work list: stateOf appends new sets while this runs, and the loop ends when no
    // unseen set turns up.
    for (size_t d = 0; d < sets.size(); ++d) {
        // The accepted terminal: a plain literal beats a pattern; any other tie is an error.
        std::vector<int> accepts;
        for (int n : sets[d])
            if (nfa.nodes[size_t(n)].accept >= 0)
                accepts.push_back(nfa.nodes[size_t(n)].accept);
        if (!accepts.empty()) {
            // An accepting initial state means a terminal such as [a]* that matches without
            // consuming anything.
            if (d == 0) {
                error = "terminal " + grammar.symbols[size_t(accepts[0])].name + " matches the empty text";
                return false;
            }
            // If both 'if' and a pattern of letters end in this state, only the literal stays in
            // best and wins. Two literals or two patterns leave two entries and fail below.
            bool anyLiteral = false;
            for (int a : accepts)
                anyLiteral = anyLiteral || grammar.symbols[size_t(a)].literal;
            std::vector<int> best;
            for (int a : accepts)
                if (grammar.symbols[size_t(a)].literal == anyLiteral && std::find(best.begin(), best.end(), a) == best.end())
                    best.push_back(a);
            if (best.size() > 1) {
                error = "terminals " + grammar.symbols[size_t(best[0])].name + " and " +
                        grammar.symbols[size_t(best[1])].name + " match the same text";
                return false;
            }
            tables.dfa[d].acceptSymbol = best[0];
        }

        // Group the bytes by the state they lead to; one edge per target.
        std::map<int, std::string> byTarget;
        // Keeps targets in order of their lowest byte. With 'if' and [a-z]+ in state 0, a comes
        // first, so the edge for a to h and j to z precedes the edge for i, which leads to a state
        // of its own.
        std::vector<int> order;
        for (int c = 1; c < 256; ++c) {
            std::vector<int> moved;
            for (int n : sets[d])
                for (const auto& edge : nfa.nodes[size_t(n)].edges)
                    if (edge.first.test(size_t(c)))
                        moved.push_back(edge.second);
            if (moved.empty())
                continue;
            int target = stateOf(nfa.Closure(moved));
            if (!byTarget.count(target))
                order.push_back(target);
            // Bytes arrive in ascending order, so equal sets always give equal strings.
            byTarget[target].push_back(char(c));
        }
        for (int target : order) {
            const std::string& chars = byTarget[target];
            // Identical sets are stored once and shared by the edges of all states.
            auto it = charSetIndex.find(chars);
            int set;
            if (it == charSetIndex.end()) {
                set = int(tables.charSets.size());
                tables.charSets.push_back(chars);
                charSetIndex.emplace(chars, set);
            } else {
                set = it->second;
            }
            tables.dfa[d].edges.push_back({set, target});
        }
    }
    return true;
}

} // namespace qg::grammar
