/*
 * Turns the comma-separated metrics text of bitmap fonts into glyph ranges and answers glyph
 * lookups from them, or from a per-character map while no range exists. AddRange has to come
 * before AddKerning for the same characters, because kerning is stored inside the range that holds
 * the first one. Once a single range has been added, FindGlyph and HasGlyph no longer consult the
 * map. Numbers pass through ParseValue, which limits them before they are used in sums.
 */
#include "engine/display/CQGGlyphTable.h"

#include <algorithm>

namespace {

int Saturate(int64_t v)
{
    // The limit is applied in 64 bits, before the narrowing to int could change the value.
    return int(std::clamp<int64_t>(v, -CQGGlyphTable::kMaxMetricsValue,
                                   CQGGlyphTable::kMaxMetricsValue));
}

int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    // A letter is a digit only in base 16: 'a' gives 10, which base 10 turns into -1.
    return d < base ? d : -1;
}

} // namespace

CQGGlyphTable::CQGGlyphTable(int rangeCapacity)
    : m_rangeCapacity(std::clamp(rangeCapacity, 0, kMaxMetricsValue))
{
}

int CQGGlyphTable::ParseValue(std::string_view text)
{
    // An x anywhere selects hexadecimal and reading starts behind it, so "0x41" gives 65 and a
    // sign before the x is not read.
    const size_t x = text.find_first_of("xX");
    int base = 10;
    size_t i = 0;
    bool negative = false;
    if (x != std::string_view::npos) {
        base = 16;
        i = x + 1;
    } else {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
    }
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0)
            break;
        // Capping at 2^40 after every digit keeps the next multiplication far inside 64 bits,
        // however long the number is.
        v = std::min<int64_t>(v * base + d, int64_t(1) << 40);
    }
    return Saturate(negative ? -v : v);
}

std::vector<int> CQGGlyphTable::ParseValues(std::string_view text)
{
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // Without another comma the length is huge and substr takes the rest. Empty text still
        // gives one value, 0, so callers may read values[0] unchecked.
        values.push_back(ParseValue(text.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return values;
}

bool CQGGlyphTable::AddRange(std::string_view text)
{
    if (RangeCount() >= m_rangeCapacity)
        return false;
    const std::vector<int> values = ParseValues(text);
    CQGGlyphRange range;
    range.firstChar = uint16_t(values[0]);
    // The first value is the character, the others are widths: "65,8,9" gives count 2, widths 8
    // and 9, and offsets 0 and 8.
    range.count = std::clamp(int(values.size()) - 1, 1, kMaxRangeGlyphs);
    int sum = 0;
    for (int k = 0; k < range.count; ++k) {
        const int width = size_t(k + 1) < values.size() ? values[k + 1] : 0;
        range.offsets.push_back(sum);
        range.widths.push_back(width);
        sum += width; // at most 256 x 0xFFFF
    }
    range.kerning.resize(size_t(range.count));
    m_ranges.push_back(std::move(range));
    return true;
}

bool CQGGlyphTable::AddKerning(std::string_view text)
{
    const std::vector<int> values = ParseValues(text);
    int index = 0;
    const CQGGlyphRange* found = RangeOf(values[0], index);
    if (!found)
        return false;
    auto& range = m_ranges[size_t(index)];
    // RangeOf has found the character inside the range, so the difference is a valid index into
    // the per-glyph lists.
    auto& list = range.kerning[size_t(values[0] - range.firstChar)];
    // "65,86,-2,87,-1" has five values and gives two pairs. With the last value missing there are
    // still two, the second with kerning 0.
    const size_t pairs = std::max<size_t>(1, values.size() / 2);
    for (size_t k = 0; k < pairs; ++k) {
        const size_t at = 1 + 2 * k;
        list.push_back({at < values.size() ? values[at] : 0,
                        at + 1 < values.size() ? values[at + 1] : 0});
    }
    return true;
}

const CQGGlyphRange* CQGGlyphTable::RangeOf(int c, int& index) const
{
    // Ranges are searched in the order they were added, so where two overlap the earlier one wins.
    for (size_t k = 0; k < m_ranges.size(); ++k) {
        const auto& r = m_ranges[k];
        if (c >= r.firstChar && c < r.firstChar + r.count) {
            index = int(k);
            return &r;
        }
    }
    return nullptr;
}

bool CQGGlyphTable::FindGlyph(int c, int next, CQGGlyphInfo& out) const
{
    if (m_ranges.empty()) {
        const auto it = m_map.find(uint16_t(c));
        if (it == m_map.end())
            return false;
        out = it->second;
        return true;
    }
    int index = 0;
    const CQGGlyphRange* r = RangeOf(c, index);
    if (!r)
        return false;
    const int g = c - r->firstChar;
    out.cell = index;
    out.x = r->offsets[size_t(g)];
    out.width = r->widths[size_t(g)];
    out.extra = 0;
    if (next != 0 && next != ' ') {
        // The first pair for the following character decides; later duplicates have no effect.
        for (const auto& pair : r->kerning[size_t(g)])
            if (pair.second == next) {
                out.extra = pair.kerning;
                break;
            }
    }
    return true;
}

bool CQGGlyphTable::HasGlyph(int c, bool* storedEmpty) const
{
    if (storedEmpty)
        *storedEmpty = false;
    if (c == ' ')
        return true;
    if (m_ranges.empty()) {
        const auto it = m_map.find(uint16_t(c));
        if (it == m_map.end())
            return false;
        if (storedEmpty)
            *storedEmpty = it->second.width == 0;
        return it->second.width > 0;
    }
    int index = 0;
    return RangeOf(c, index) != nullptr;
}

void CQGGlyphTable::AddGlyph(int c, const CQGGlyphInfo& info)
{
    m_map.emplace(uint16_t(c), info);
}
