// The LALR(1) parser: the LR(0) automaton, then the lookaheads of every item as the least
// fixpoint of spontaneous generation and propagation (which gives the LALR(1) sets).
#include <algorithm>
#include <map>

#include "tools/grammar_builder/GrammarBuilder.h"

namespace qg::grammar {

namespace {

// An LR(0) item: a rule with dot symbols of its right side already recognised. The ordering lets
// sorted item lists serve as map keys.
struct Item {
    int rule; // rules.size() is the added rule "start' ::= start"
    int dot;
    bool operator<(const Item& o) const { return rule != o.rule ? rule < o.rule : dot < o.dot; }
    bool operator==(const Item& o) const { return rule == o.rule && dot == o.dot; }
};

using Lookahead = std::vector<bool>;

// Computes everything from the grammar it refers to, which must outlive it. The constructor
// prepares the FIRST sets; Build then runs its three steps in a fixed order, as lookaheads need
// finished states and actions need finished lookaheads. Build appends to states_, so call it once
// per object.
class Lalr {
public:
    Lalr(const GrammarDescription& grammar) : grammar_(grammar), symbolCount_(grammar.symbols.size())
    {
        rules_ = grammar.rules;
        // Added at the end so that the grammar's own rules keep their numbers: with 5 rules, it
        // becomes rule 5. Its head -1 equals no symbol, so no closure ever pulls it in.
        rules_.push_back({-1, {grammar.startSymbol}});
        augmented_ = int(rules_.size()) - 1;
        ComputeFirst();
    }

    bool Build(std::vector<std::vector<Action>>& out, std::string& error)
    {
        BuildStates();
        ComputeLookaheads();
        return MakeActions(out, error);
    }

private:
    struct State {
        std::vector<Item> items;   // kernel first, then closure, each once
        std::map<int, int> next;   // symbol -> state
        std::vector<Lookahead> la; // per item
    };

    bool IsNonterminal(int s) const { return grammar_.symbols[size_t(s)].kind == kNonterminal; }

    // Repeats over the rules until nothing changes, since recursive rules depend on each other's
    // results. With <A> ::= <B> x and an empty <B>, FIRST of A takes in FIRST of B and then also
    // x, because B is nullable.
    void ComputeFirst()
    {
        first_.assign(symbolCount_, Lookahead(symbolCount_));
        nullable_.assign(symbolCount_, false);
        for (size_t s = 0; s < symbolCount_; ++s)
            if (!IsNonterminal(int(s)))
                first_[s][s] = true;
        for (bool changed = true; changed;) {
            changed = false;
            for (const Rule& r : grammar_.rules) {
                bool allNullable = true;
                for (int s : r.symbols) {
                    changed |= Merge(first_[size_t(r.head)], first_[size_t(s)]);
                    if (!nullable_[size_t(s)]) {
                        allNullable = false;
                        break;
                    }
                }
                // An empty rule skips the loop above, so allNullable is still true and the head
                // becomes nullable.
                if (allNullable && !nullable_[size_t(r.head)]) {
                    nullable_[size_t(r.head)] = true;
                    changed = true;
                }
            }
        }
    }

    // Set union that reports whether anything was added; the fixpoint loops end when a whole pass
    // adds nothing.
    static bool Merge(Lookahead& into, const Lookahead& from)
    {
        bool changed = false;
        for (size_t i = 0; i < into.size(); ++i) {
            if (from[i] && !into[i]) {
                into[i] = true;
                changed = true;
            }
        }
        return changed;
    }

    // The list grows while it is scanned, so items added here are expanded in turn; the index
    // stays valid when the vector reallocates. Kernel items keep their places at the front. The
    // duplicate check makes the loop end on recursive rules.
    std::vector<Item> Closure(std::vector<Item> items) const
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const Rule& r = rules_[size_t(items[i].rule)];
            if (items[i].dot >= int(r.symbols.size()))
                continue;
            int x = r.symbols[size_t(items[i].dot)];
            if (!IsNonterminal(x))
                continue;
            for (size_t p = 0; p < grammar_.rules.size(); ++p) {
                Item added{int(p), 0};
                if (grammar_.rules[p].head == x && std::find(items.begin(), items.end(), added) == items.end())
                    items.push_back(added);
            }
        }
        return items;
    }

    // Builds the states reachable from the start item, numbered in order of discovery. A state is
    // identified by its kernel alone, because the closure follows from it.
    void BuildStates()
    {
        std::map<std::vector<Item>, int> byKernel;
        std::vector<Item> kernel{{augmented_, 0}};
        byKernel.emplace(kernel, 0);
        states_.push_back({Closure(kernel), {}, {}});
        // states_ grows inside this loop and may reallocate, so it is indexed afresh each time; do
        // not hold a reference to a state across push_back.
        for (size_t s = 0; s < states_.size(); ++s) {
            for (size_t x = 0; x < symbolCount_; ++x) {
                std::vector<Item> moved;
                for (const Item& it : states_[s].items) {
                    const Rule& r = rules_[size_t(it.rule)];
                    if (it.dot < int(r.symbols.size()) && r.symbols[size_t(it.dot)] == int(x))
                        moved.push_back({it.rule, it.dot + 1});
                }
                if (moved.empty())
                    continue;
                // Sorting gives equal kernels the same key whatever order their items were found
                // in; otherwise the same state would be created twice.
                std::sort(moved.begin(), moved.end());
                auto found = byKernel.find(moved);
                int target;
                if (found == byKernel.end()) {
                    target = int(states_.size());
                    byKernel.emplace(moved, target);
                    states_.push_back({Closure(moved), {}, {}});
                } else {
                    target = found->second;
                }
                states_[s].next[int(x)] = target;
            }
        }
    }

    // The item must be present; a missing one would yield the size of the list, which is not a
    // valid index.
    int ItemIndex(const State& s, const Item& item) const
    {
        return int(std::find(s.items.begin(), s.items.end(), item) - s.items.begin());
    }

    // Passes lookaheads along transitions and into closure items until a whole pass changes
    // nothing. Sets only ever grow and are bounded by the symbol count, so this terminates.
    void ComputeLookaheads()
    {
        for (State& s : states_)
            s.la.assign(s.items.size(), Lookahead(symbolCount_));
        // Item 0 of state 0 is the added rule, and symbol 0 is EOF.
        states_[0].la[0][0] = true; // end of input after the start symbol
        for (bool changed = true; changed;) {
            changed = false;
            for (State& s : states_) {
                for (size_t i = 0; i < s.items.size(); ++i) {
                    const Item item = s.items[i];
                    const Rule& r = rules_[size_t(item.rule)];
                    if (item.dot >= int(r.symbols.size()))
                        continue;
                    int x = r.symbols[size_t(item.dot)];
                    State& t = states_[size_t(s.next.at(x))];
                    // Moving the dot over x keeps the lookahead. States reached from several
                    // places collect the union, which is what distinguishes LALR(1) from full
                    // LR(1).
                    changed |= Merge(t.la[size_t(ItemIndex(t, {item.rule, item.dot + 1}))], s.la[i]);
                    if (!IsNonterminal(x))
                        continue;
                    // FIRST of what follows x, plus the item's own lookahead when that is nullable.
                    Lookahead follow(symbolCount_);
                    bool restNullable = true;
                    // For <S> ::= . <A> <B> c with a nullable B, follow becomes FIRST(B) plus c.
                    // The loop stops at c, so the item's own lookahead is not added.
                    for (size_t k = size_t(item.dot) + 1; k < r.symbols.size() && restNullable; ++k) {
                        Merge(follow, first_[size_t(r.symbols[k])]);
                        restNullable = nullable_[size_t(r.symbols[k])];
                    }
                    if (restNullable)
                        Merge(follow, s.la[i]);
                    // Items with the dot at 0 and head x are those Closure added for x; kernel
                    // items never match, as their dot is past 0 or their head is -1.
                    for (size_t j = 0; j < s.items.size(); ++j)
                        if (s.items[j].dot == 0 && rules_[size_t(s.items[j].rule)].head == x)
                            changed |= Merge(s.la[j], follow);
                }
            }
        }
    }

    std::string RuleText(int rule) const
    {
        const Rule& r = rules_[size_t(rule)];
        std::string text = "<" + grammar_.symbols[size_t(r.head)].name + "> ::=";
        for (int s : r.symbols)
            text += " " + grammar_.symbols[size_t(s)].name;
        return text;
    }

    bool MakeActions(std::vector<std::vector<Action>>& out, std::string& error)
    {
        out.assign(states_.size(), {});
        for (size_t si = 0; si < states_.size(); ++si) {
            const State& s = states_[si];
            std::map<int, Action> actions;
            // Shifts and gotos go in first, so a reduction on the same terminal is then found as a
            // conflict. Lookaheads contain no nonterminals, so a goto can never clash.
            for (const auto& [x, target] : s.next)
                actions[x] = {x, IsNonterminal(x) ? kGoto : kShift, target};
            for (size_t i = 0; i < s.items.size(); ++i) {
                const Item& item = s.items[i];
                if (item.dot < int(rules_[size_t(item.rule)].symbols.size()))
                    continue;
                for (size_t a = 0; a < symbolCount_; ++a) {
                    if (!s.la[i][a])
                        continue;
                    // The added rule's lookahead stays EOF alone, so accept appears only at the
                    // end of input.
                    Action act = item.rule == augmented_ ? Action{int(a), kAccept, 0}
                                                         : Action{int(a), kReduce, item.rule};
                    auto existing = actions.find(int(a));
                    // No precedence is applied: a second action for a symbol is an error, never a
                    // silent choice.
                    if (existing != actions.end()) {
                        const Action& e = existing->second;
                        std::string what = e.kind == kShift ? "shift-reduce" : "reduce-reduce";
                        error = what + " conflict in state " + std::to_string(si) + " on " +
                                grammar_.symbols[a].name + ": " +
                                (e.kind == kReduce ? RuleText(e.target) + " or " : std::string()) +
                                RuleText(item.rule);
                        return false;
                    }
                    actions[int(a)] = act;
                }
            }
            // The map is ordered by symbol number, which gives each state's actions their order.
            for (const auto& [x, act] : actions)
                out[si].push_back(act);
        }
        return true;
    }

    const GrammarDescription& grammar_;
    size_t symbolCount_;
    std::vector<Rule> rules_;
    int augmented_ = 0;
    std::vector<Lookahead> first_;
    std::vector<bool> nullable_;
    std::vector<State> states_;
};

} // namespace

// Expects a grammar that ParseGrammarDescription accepted, since the start symbol and the rules'
// symbols are used as indices unchecked.
bool BuildLalr(BuiltTables& tables, std::string& error)
{
    Lalr lalr(tables.grammar);
    return lalr.Build(tables.lalr, error);
}

bool BuildGrammar(const std::string& description, BuiltTables& tables, std::string& error)
{
    // Clears earlier results; after a failure the tables may be partly filled and must not be
    // used.
    tables = BuiltTables();
    if (!ParseGrammarDescription(description, tables.grammar, error))
        return false;
    if (tables.grammar.symbols.size() > 32767) {
        error = "too many symbols";
        return false;
    }
    if (!BuildLexer(tables, error) || !BuildLalr(tables, error))
        return false;
    // These sizes are known only once both parts are built. 32767 is the largest signed 16-bit
    // value.
    if (tables.charSets.size() > 32767 || tables.dfa.size() > 32767 || tables.lalr.size() > 32767 ||
        tables.grammar.rules.size() > 32767) {
        error = "tables too large for 16-bit indices";
        return false;
    }
    return true;
}

} // namespace qg::grammar
