#pragma once
// A font's glyph lookup. Bitmap fonts fill it with ranges, one per "S:" line of their
// metrics text (consecutive characters on one row of the glyph sheet) with per-glyph kerning
// lists from the "K:" lines; TrueType fonts leave the ranges empty (map mode) and store every
// glyph they render, and every character found missing, in the map.

#include "engine/display/CQGGlyphInfo.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

struct CQGKerningPair {
    int32_t second = 0;  // the following character
    int32_t kerning = 0; // pixels
};

struct CQGGlyphRange {
    uint16_t firstChar = 0;
    int32_t count = 0;
    std::vector<int32_t> offsets; // x of each glyph in its row: the widths before it
    std::vector<int32_t> widths;
    std::vector<std::vector<CQGKerningPair>> kerning; // per glyph, in the order given
};

class CQGGlyphTable {
public:
    // Most widths one "S:" line may give; the rest of a longer line is dropped.
    static constexpr int kMaxRangeGlyphs = 256;
    // Metrics values are saturated to this magnitude, so sums over a line of text cannot
    // overflow.
    static constexpr int kMaxMetricsValue = 0xFFFF;

    // rangeCapacity: how many ranges may be added (0: a map-mode table).
    explicit CQGGlyphTable(int rangeCapacity = 0);

    // One "S:" line's values (the text after "S:"): the first character code, then one width
    // per glyph, at least one (an empty width is 0). False when the table is full.
    bool AddRange(std::string_view values);
    // One "K:" line's values: the first character code, then pairs of second code and
    // kerning, at least one pair. False (and nothing kept) when no range holds the character.
    bool AddKerning(std::string_view values);
    // Map mode: c's stored record. Range mode: the glyph of the first range holding c, with
    // extra = the kerning of (c, next) when next is neither 0 nor a space.
    bool FindGlyph(int c, int next, CQGGlyphInfo& out) const;
    // The space always; map mode: stored with a width above 0 (storedEmpty tells whether it
    // is stored with width 0); range mode: some range holds c.
    bool HasGlyph(int c, bool* storedEmpty = nullptr) const;
    // Keeps the first record of a character.
    void AddGlyph(int c, const CQGGlyphInfo& info);
    // Whether c has been stored (map mode).
    bool IsStored(int c) const { return m_map.count(uint16_t(c)) != 0; }

    int RangeCount() const { return int(m_ranges.size()); }
    int RangeCapacity() const { return m_rangeCapacity; }
    const std::vector<CQGGlyphRange>& Ranges() const { return m_ranges; }
    const std::map<uint16_t, CQGGlyphInfo>& Map() const { return m_map; }

    // A value of the metrics text: decimal, or hexadecimal when it holds an x or X (the
    // digits after the first one); saturated to +-kMaxMetricsValue.
    static int ParseValue(std::string_view text);
    // The comma-separated values of a line's value part.
    static std::vector<int> ParseValues(std::string_view text);

private:
    const CQGGlyphRange* RangeOf(int c, int& index) const;

    int m_rangeCapacity = 0;
    std::vector<CQGGlyphRange> m_ranges;
    std::map<uint16_t, CQGGlyphInfo> m_map;
};
