/*
 * Normalises words for comparison and hands out pointers to their written forms in random order.
 */
#include "game/puzzles/CWordList.h"

#include "game/puzzles/AddonHelpers.h"

#include <cctype>

CQGString NormalizeWord(const char* text)
{
    CQGString out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Goes through unsigned char because isspace and toupper are undefined for negative values
        // other than EOF.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isspace(c))
            out.AppendChar(static_cast<char>(std::toupper(c)));
    }
    return out;
}

CWordList::CWordList(const std::vector<CQGString>& words) : m_words(words)
{
    for (const CQGString& word : m_words)
        m_normalized.push_back(NormalizeWord(word.c_str()));
}

void CWordList::GetCandidates(std::vector<const CQGString*>& out) const
{
    for (const CQGString& word : m_words) {
        // The pointers lead to the caller's own strings, which must stay in place while out is in
        // use.
        if (word.GetLength() <= kMaxCandidateLength)
            out.push_back(&word);
    }
    ShuffleWithRandomNumbers(out);
}
