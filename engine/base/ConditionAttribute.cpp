/*
 * Keeps one compiler, built lazily by the installed factory, and hands it condition text,
 * constants and globals. The factory must be installed before those calls; until then conditions
 * read as null and constants or globals are dropped.
 */
#include "engine/base/ConditionAttribute.h"

namespace {

CQGConditionCompilerFactory g_factory = nullptr;
CQGConditionCompilerService* g_compiler = nullptr;

CQGConditionCompilerService* Compiler()
{
    if (g_compiler == nullptr && g_factory != nullptr)
        g_compiler = g_factory();
    return g_compiler;
}

} // namespace

void SetConditionCompilerFactory(CQGConditionCompilerFactory factory)
{
    // A compiler already made stays in use; the new factory counts only after
    // DestroyConditionCompiler.
    g_factory = factory;
}

CQGConditionCompilerFactory GetConditionCompilerFactory() { return g_factory; }

CQGCondition* ReadConditionAttribute(const CQGXMLElement& element)
{
    CQGConditionCompilerService* compiler = Compiler();
    const char* source = element.GetAttribute("Condition");
    if (compiler == nullptr || source == nullptr || *source == '\0')
        return nullptr;
    return compiler->Compile(source);
}

void SetConditionConstants(const std::map<CQGString, int32_t>& constants)
{
    if (CQGConditionCompilerService* compiler = Compiler())
        compiler->SetConstants(constants);
}

void SetConditionGlobals(const std::set<CQGString>& globals)
{
    if (CQGConditionCompilerService* compiler = Compiler())
        compiler->SetGlobals(globals);
}

void DestroyConditionCompiler()
{
    delete g_compiler;
    // Cleared so that the next use builds a new compiler instead of calling the deleted one.
    g_compiler = nullptr;
}
