#pragma once
// The candidate words of a word search: the six words of the chosen set, as written and in
// their normalised form.
#include "engine/base/CQGString.h"

#include <vector>

// The text without white space, upper-cased.
CQGString NormalizeWord(const char* text);

class CWordList {
public:
    static constexpr int kMaxCandidateLength = 1000;

    // Keeps the words (owned by the caller, who outlives the list).
    explicit CWordList(const std::vector<CQGString>& words);

    // Appends every word of at most 1000 characters, then shuffles what was appended with the
    // rest of out.
    void GetCandidates(std::vector<const CQGString*>& out) const;
    const std::vector<CQGString>& GetNormalized() const { return m_normalized; }

private:
    const std::vector<CQGString>& m_words;
    std::vector<CQGString> m_normalized;
};
