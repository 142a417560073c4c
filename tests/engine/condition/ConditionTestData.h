#pragma once
// The condition grammar's tables as the build writes them into the program folder.
#include <fstream>
#include <iterator>
#include <vector>

inline const std::vector<char>& ConditionTableBytes()
{
    static const std::vector<char> bytes = [] {
        std::ifstream in(QG_PROGRAM_DIR "/Data/condition.cgt", std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}
