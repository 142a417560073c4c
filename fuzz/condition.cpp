// Compiling arbitrary text with the real condition tables must return a tree or none, never
// crash or hang; a tree must evaluate against any context.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/condition/CQGConditionCompiler.h"

namespace {

CQGConditionCompiler& Compiler()
{
    static CQGConditionCompiler* compiler = [] {
        std::ifstream in(QG_CONDITION_TABLES, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* c = new CQGConditionCompiler(bytes.data(), bytes.size());
        c->SetConstants({{"VISIBLE", 3}, {"HIDDEN", 2}, {"NOTHING", -1}});
        c->SetGlobals({"HELD", "SCENE"});
        return c;
    }();
    return *compiler;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQGConditionCompiler& compiler = Compiler();
    if (!compiler.HasGrammar())
        __builtin_trap(); // the tables the build writes must load
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    std::unique_ptr<CQGCondition> tree(compiler.Compile(text));
    if (tree) {
        std::map<int32_t, int32_t> variables{{65536, 3}}, globals{{65537, 65536}};
        std::map<int32_t, CQGConditionPosition> positions{{65538, {CQGConditionContext::AngleWord(-0.5f), 7}}};
        CQGConditionContext context(variables, globals, positions);
        tree->Evaluate(context);
    }
    // Whatever came before, the compiler must be ready for the next text.
    std::unique_ptr<CQGCondition> again(compiler.Compile("SCENE == 1 and not HELD != NOTHING"));
    if (!again)
        __builtin_trap();
    return 0;
}
