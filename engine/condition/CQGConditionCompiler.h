#pragma once
// Compiles condition texts into CQGCondition trees. The syntax comes from grammar tables (the
// content file "Data\condition.cgt"); the compiler builds nodes on the parser's reductions with
// a node stack and two pending operand slots. Every failure returns no tree, keeps a short
// diagnostic (shown to nobody) and leaves the compiler ready for the next text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/base/ConditionAttribute.h"
#include "engine/condition/CQGCondition.h"
#include "engine/condition/CQGGrammarParser.h"
#include "engine/condition/CQGGrammarTables.h"

class CQGConditionCompiler : public CQGConditionCompilerService {
public:
    // The path of the grammar tables under the program folder.
    static constexpr const char* kTablePath = "Data\\condition.cgt";

    // Reads the tables through the engine's resource manager (archive, then disk); without a
    // manager or a readable, valid file the compiler has no grammar.
    static CQGConditionCompiler* CreateFromContent();
    // Makes CreateFromContent the factory of the process-wide compiler behind
    // ReadConditionAttribute, SetConditionConstants and SetConditionGlobals. Start-up calls it
    // before any content with conditions is read.
    static void Install();

    // Over tables read from the bytes of a table file; with bytes that do not load, the
    // compiler has no grammar and every compile fails.
    CQGConditionCompiler(const void* tableBytes, size_t length);
    ~CQGConditionCompiler() override;
    CQGConditionCompiler(const CQGConditionCompiler&) = delete;
    CQGConditionCompiler& operator=(const CQGConditionCompiler&) = delete;

    bool HasGrammar() const { return m_parser != nullptr; }

    // Named constants (exact case) compile to their values; they replace the previous map.
    void SetConstants(const std::map<CQGString, int32_t>& constants) override;
    // Names (exact case) that compile to condition globals; they replace the previous set.
    void SetGlobals(const std::set<CQGString>& globals) override;

    // A new tree owned by the caller, or null on any error (also for a null text).
    CQGCondition* Compile(const char* source) override;
    // The same for text that need not end in a NUL (it may hold NULs, which match no token).
    CQGCondition* Compile(std::string_view source);

    // Trees deeper than this fail to compile: evaluating and deleting them recurse per level.
    static constexpr int kMaxDepth = 1000;

    // The diagnostic of the last failed compile ("" for a syntax error).
    const std::string& LastError() const { return m_lastError; }

    // The compiler's token filter: a block comment start skips up to and including the first
    // "*/" (with none, the rest of the text); everything else goes to the default filter.
    static bool FilterToken(CQGGrammarParser& parser, int16_t kind, const std::string& name, int16_t index);

private:
    CQGCondition* FailCompile(const char* message);
    // Builds what the reduction to head builds; false (with m_lastError) stops the compile.
    bool Reduce(int head);
    bool PlaceOperand(CConditionValue* operand);
    bool FinishCompare(int32_t op);
    CConditionValue* MakeNameOperand(const std::string& name);
    CConditionValue* MakeAttributeOperand(const std::string& name, const std::string& attribute);
    bool PopNode(std::unique_ptr<CQGCondition>& node, int& depth);
    bool PushNode(CQGCondition* node, int depth);
    const std::string& RuleText(int offset) const;
    void ResetParser();

    std::unique_ptr<CQGGrammarTables> m_tables;
    std::unique_ptr<CQGGrammarParser> m_parser;
    struct NodeEntry {
        std::unique_ptr<CQGCondition> node;
        int depth;
    };
    std::vector<NodeEntry> m_nodes;
    std::unique_ptr<CConditionValue> m_operandA;
    std::unique_ptr<CConditionValue> m_operandB;
    std::map<std::string, int32_t> m_constants;
    std::set<std::string> m_globals;
    std::string m_lastError;
    bool m_complete = false;
    bool m_reportedNoGrammar = false;
};
