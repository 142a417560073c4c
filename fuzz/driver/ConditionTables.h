#pragma once
// The condition grammar's tables that the build writes (QG_CONDITION_TABLES), read once, and the
// condition compiler factory over them for the targets that load game content.
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/condition/CQGConditionCompiler.h"

inline const std::vector<char>& ConditionTables()
{
    static const std::vector<char> bytes = [] {
        std::ifstream in(QG_CONDITION_TABLES, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

inline void InstallConditionTablesCompiler()
{
    SetConditionCompilerFactory([]() -> CQGConditionCompilerService* {
        return new CQGConditionCompiler(ConditionTables().data(), ConditionTables().size());
    });
}
