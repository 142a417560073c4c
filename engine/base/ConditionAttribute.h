#pragma once
// Condition attributes of content: compiled by the one process-wide condition compiler, which is
// made on first use and destroyed with the resource manager. The compiler lives in the condition
// library above the engine's base, which installs its factory at start-up; without one every
// condition attribute reads as no condition.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLElement.h"

#include <cstdint>
#include <map>
#include <set>

class CQGCondition;

class CQGConditionCompilerService {
public:
    virtual ~CQGConditionCompilerService() = default;
    // A new tree owned by the caller, or null on any error.
    virtual CQGCondition* Compile(const char* source) = 0;
    virtual void SetConstants(const std::map<CQGString, int32_t>& constants) = 0;
    virtual void SetGlobals(const std::set<CQGString>& globals) = 0;
};

using CQGConditionCompilerFactory = CQGConditionCompilerService* (*)();
void SetConditionCompilerFactory(CQGConditionCompilerFactory factory);
// The installed factory, null when none.
CQGConditionCompilerFactory GetConditionCompilerFactory();

// The element's "Condition" compiled; null when absent, empty, or it does not compile.
CQGCondition* ReadConditionAttribute(const CQGXMLElement& element);
// Replace the compiler's named constants or global names with copies of these.
void SetConditionConstants(const std::map<CQGString, int32_t>& constants);
void SetConditionGlobals(const std::set<CQGString>& globals);
// Deletes the compiler (the resource manager's teardown).
void DestroyConditionCompiler();
