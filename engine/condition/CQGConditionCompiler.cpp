/*
 * Turns a condition text into a tree by acting on the parser's reductions. Compile calls Parse in
 * a loop and hands each reported head to Reduce. Names and numbers fill the two operand slots, a
 * comparison moves both into a node on the stack, and AND, OR and NOT replace the top nodes with
 * their parent, so the root is left at the end. Names are resolved during the compile, so
 * constants and globals must be set beforehand. Success and failure both empty the slots, the
 * stack and the parser, because the same instance serves the next text.
 */
#include "engine/condition/CQGConditionCompiler.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "engine/base/CQGString.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"

namespace {

// Nonterminal numbers of the condition grammar that build nodes.
enum Reduction {
    // Parse returns the head's index in the tables' symbol list, so these numbers must agree with
    // the loaded grammar. Tables with another numbering would send reductions to the wrong case or
    // to the default.
    REDUCE_AND = 19,
    REDUCE_ATTRIBUTE = 20,
    REDUCE_EQUAL = 22,
    REDUCE_GREATER = 23,
    REDUCE_GREATER_EQUAL = 24,
    REDUCE_NAME = 25,
    REDUCE_NUMBER = 26,
    REDUCE_LESS = 27,
    REDUCE_LESS_EQUAL = 28,
    REDUCE_NOT = 29,
    REDUCE_NOT_EQUAL = 30,
    REDUCE_OR = 31,
    REDUCE_CONDITION = 37,
};

// NextToken returns 0 after the hook whatever the hook does, so an empty one leaves the end of
// input to the parse tables.
void IgnoreEndOfInput(CQGGrammarParser&) {}

// RuleText returns a reference, so its fallback needs storage that outlives the call.
const std::string kNoText;

int32_t NameId(const std::string& name)
{
    return GetResourceId(name.c_str());
}

} // namespace

CQGConditionCompiler::CQGConditionCompiler(const void* tableBytes, size_t length)
{
    // The parser keeps a reference to these tables; m_tables is declared before m_parser and is
    // therefore destroyed after it. When Load yields nothing, m_parser stays null, which is what
    // Compile tests.
    m_tables = CQGGrammarTables::Load(tableBytes, length);
    if (m_tables) {
        m_parser = std::make_unique<CQGGrammarParser>(*m_tables);
        m_parser->SetTokenFilter(&CQGConditionCompiler::FilterToken);
    }
}

CQGConditionCompiler::~CQGConditionCompiler() = default;

CQGConditionCompiler* CQGConditionCompiler::CreateFromContent()
{
    CQGResourceManager* resources = CQGResourceManager::GetEngineManager();
    if (!resources)
        return new CQGConditionCompiler(nullptr, 0);
    CQGString path = CQGString::ConcatText(GetProgramFolder(), kTablePath);
    uint32_t count = 0;
    uint8_t* bytes = resources->ReadFile(path, &count);
    auto* compiler = new CQGConditionCompiler(bytes, count);
    // Released only now because the constructor loads the tables from these bytes.
    CQGResourceManager::FreeBuffer(bytes);
    return compiler;
}

void CQGConditionCompiler::Install()
{
    SetConditionCompilerFactory([]() -> CQGConditionCompilerService* { return CreateFromContent(); });
}

// Affects later compiles only: a finished tree already holds the constant's value, not its name.
void CQGConditionCompiler::SetConstants(const std::map<CQGString, int32_t>& constants)
{
    m_constants.clear();
    for (const auto& [name, value] : constants)
        m_constants.emplace(std::string(name.c_str(), size_t(name.GetLength())), value);
}

void CQGConditionCompiler::SetGlobals(const std::set<CQGString>& globals)
{
    m_globals.clear();
    for (const CQGString& name : globals)
        m_globals.emplace(name.c_str(), size_t(name.GetLength()));
}

bool CQGConditionCompiler::FilterToken(CQGGrammarParser& parser, int16_t kind, const std::string& name, int16_t index)
{
    if (kind != SYMBOL_COMMENT_START)
        return CQGGrammarParser::DefaultFilterToken(parser, kind, name, index);
    std::string_view rest(parser.Input() + parser.Position(), parser.InputLength() - parser.Position());
    size_t end = rest.find("*/");
    if (end == std::string_view::npos) {
        // At the end position NextToken reports the end of input, so a condition completed before
        // the open comment can still compile.
        parser.SetPosition(parser.InputLength());
        parser.SetCurrentSymbol(0);
    } else {
        parser.SetPosition(parser.Position() + end + 2);
    }
    return false;
}

CQGCondition* CQGConditionCompiler::Compile(const char* source)
{
    if (!source)
        return nullptr;
    return Compile(std::string_view(source));
}

CQGCondition* CQGConditionCompiler::Compile(std::string_view source)
{
    if (!m_parser) {
        // Printed once per compiler; later calls still fail and set m_lastError.
        if (!m_reportedNoGrammar) {
            std::fprintf(stderr, "condition compiler: no grammar tables loaded, conditions cannot compile\n");
            m_reportedNoGrammar = true;
        }
        m_lastError = "no grammar tables";
        return nullptr;
    }

    // No reset is needed first, because the parser's constructor and each way out of the loop
    // below leave it in its initial state.
    m_parser->SetInput(source.data(), source.size());
    m_parser->SetEndOfInputHook(&IgnoreEndOfInput);
    m_complete = false;
    for (;;) {
        int result = m_parser->Parse();
        if (result == -1)
            return FailCompile("");
        if (result == 0) {
            // Parse returns 0 both on accept and on an end of input that no action takes. Only an
            // earlier REDUCE_CONDITION tells a finished condition from one that breaks off.
            if (!m_complete)
                return FailCompile("unexpected end of condition source code");
            std::unique_ptr<CQGCondition> root;
            if (!m_nodes.empty())
                root = std::move(m_nodes.back().node);
            m_nodes.clear();
            m_operandA.reset();
            m_operandB.reset();
            ResetParser();
            m_lastError.clear();
            return root.release();
        }
        // Cleared first so that a Reduce that fails without a message doesn't report an older one.
        m_lastError.clear();
        if (!Reduce(result))
            return FailCompile(m_lastError.c_str());
    }
}

bool CQGConditionCompiler::Reduce(int head)
{
    switch (head) {
    case REDUCE_AND:
    case REDUCE_OR: {
        std::unique_ptr<CQGCondition> left, right;
        int leftDepth, rightDepth;
        // The right side was pushed last and so comes off first. Swapping the two would change
        // which side is evaluated first and can short-circuit the other.
        if (!PopNode(right, rightDepth) || !PopNode(left, leftDepth))
            return false;
        CQGCondition* node;
        if (head == REDUCE_AND)
            node = new CAndCondition(left.release(), right.release());
        else
            node = new COrCondition(left.release(), right.release());
        // Depths 1 and 3 give 4. Comparisons chained down one side add a level each, so 1000 of
        // them fit within kMaxDepth and 1001 do not.
        return PushNode(node, std::max(leftDepth, rightDepth) + 1);
    }
    case REDUCE_NOT: {
        std::unique_ptr<CQGCondition> child;
        int depth;
        if (!PopNode(child, depth))
            return false;
        return PushNode(new CNotCondition(child.release()), depth + 1);
    }
    case REDUCE_ATTRIBUTE: {
        // Offsets 0 and 2 are the name and the attribute; the symbol between them is not read.
        CConditionValue* operand = MakeAttributeOperand(RuleText(0), RuleText(2));
        return operand && PlaceOperand(operand);
    }
    case REDUCE_NAME:
        return PlaceOperand(MakeNameOperand(RuleText(0)));
    case REDUCE_NUMBER:
        return PlaceOperand(new CConditionConst(CQGString(RuleText(0).c_str()).ToInt()));
    case REDUCE_EQUAL: return FinishCompare(COMPARE_EQUAL);
    case REDUCE_NOT_EQUAL: return FinishCompare(COMPARE_NOT_EQUAL);
    case REDUCE_LESS: return FinishCompare(COMPARE_LESS);
    case REDUCE_GREATER: return FinishCompare(COMPARE_GREATER);
    case REDUCE_LESS_EQUAL: return FinishCompare(COMPARE_LESS_EQUAL);
    case REDUCE_GREATER_EQUAL: return FinishCompare(COMPARE_GREATER_EQUAL);
    case REDUCE_CONDITION:
        m_complete = true;
        return true;
    default:
        return true; // chain rules build nothing
    }
}

// Drops everything half built. An operand left in slot A by a failed text would otherwise become
// the left side of the next text's first comparison.
CQGCondition* CQGConditionCompiler::FailCompile(const char* message)
{
    std::string text = message; // may point into m_lastError
    m_lastError = text;
    m_nodes.clear();
    m_operandA.reset();
    m_operandB.reset();
    ResetParser();
    return nullptr;
}

// The parser still points at the old text afterwards, but doesn't read it before the next Compile
// sets new input.
void CQGConditionCompiler::ResetParser()
{
    m_parser->Reset();
    m_parser->SetTokenFilter(&CQGConditionCompiler::FilterToken);
}

// Valid only while the reduction is pending: the next Parse replaces these stack entries with the
// head, whose text is empty.
const std::string& CQGConditionCompiler::RuleText(int offset) const
{
    const std::string* text = m_parser->StackText(m_parser->FirstSymbolIndex() + offset);
    return text ? *text : kNoText;
}

bool CQGConditionCompiler::PopNode(std::unique_ptr<CQGCondition>& node, int& depth)
{
    if (m_nodes.empty())
        return false;
    node = std::move(m_nodes.back().node);
    depth = m_nodes.back().depth;
    m_nodes.pop_back();
    return true;
}

bool CQGConditionCompiler::PushNode(CQGCondition* node, int depth)
{
    // Takes ownership before the depth check, so a node that is too deep is deleted with its whole
    // subtree.
    std::unique_ptr<CQGCondition> owned(node);
    if (depth > kMaxDepth) {
        m_lastError = "condition nested too deeply";
        return false;
    }
    m_nodes.push_back({std::move(owned), depth});
    return true;
}

// Owns the operand in every case. Slots fill in the order of reduction, so the first operand
// becomes the left side and the second the right.
bool CQGConditionCompiler::PlaceOperand(CConditionValue* operand)
{
    if (!m_operandA) {
        m_operandA.reset(operand);
        return true;
    }
    if (!m_operandB) {
        m_operandB.reset(operand);
        return true;
    }
    delete operand; // a third operand: tables this compiler does not understand
    return false;
}

bool CQGConditionCompiler::FinishCompare(int32_t op)
{
    if (!m_operandA || !m_operandB)
        return false;
    // Must be read before the release calls below empty both slots.
    bool global = m_operandA->IsGlobal() || m_operandB->IsGlobal();
    auto node = std::make_unique<CCompareCondition>(op, m_operandA.release(), m_operandB.release(), global);
    // In global mode a plain name yields its id, so an ordering would rank ids rather than values.
    // The node already owns both operands and frees them on this return.
    if (global && op != COMPARE_EQUAL && op != COMPARE_NOT_EQUAL) {
        m_lastError = "illegal comparison for global variable";
        return false;
    }
    return PushNode(node.release(), 1);
}

CConditionValue* CQGConditionCompiler::MakeNameOperand(const std::string& name)
{
    // Constants are looked up first, so a name that is both a constant and a global compiles to
    // the constant.
    auto constant = m_constants.find(name);
    if (constant != m_constants.end())
        return new CConditionConst(constant->second);
    if (m_globals.count(name))
        return new CConditionGlobal(NameId(name));
    return new CConditionVar(NameId(name));
}

CConditionValue* CQGConditionCompiler::MakeAttributeOperand(const std::string& name, const std::string& attribute)
{
    if (m_constants.count(name)) {
        m_lastError = "attributes not allowed on constants";
        return nullptr;
    }
    if (m_globals.count(name)) {
        m_lastError = "attributes not allowed on globals";
        return nullptr;
    }
    int32_t kind;
    // Attribute letters match in either case, unlike the constant and global names above.
    if (strcasecmp(attribute.c_str(), "R") == 0)
        kind = ATTRIBUTE_R;
    else if (strcasecmp(attribute.c_str(), "X") == 0)
        kind = ATTRIBUTE_X;
    else if (strcasecmp(attribute.c_str(), "Y") == 0)
        kind = ATTRIBUTE_Y;
    else {
        m_lastError = "invalid attribute name";
        return nullptr;
    }
    return new CConditionVarAttribute(NameId(name), kind);
}
