#pragma once
// The attribute readers every content loader uses. Each finds the attribute ignoring case (an
// attribute written without a value counts as absent) and returns false, leaving its outputs
// unchanged, when it is absent. Numbers never fail: what cannot be read gives 0.
#include "engine/base/CQGXMLElement.h"

#include <cstdint>

// Decimal as a 32-bit C run time's strtol reads it: leading blanks and a sign, stops at the
// first other character, saturates at the int32 range.
int32_t ParseInt32(const char* text, int base);
// As atof, independent of the locale.
float ParseFloat(const char* text);

// "r,g,b" (each part decimal, or hexadecimal after an "x") gives r | g << 8 | b << 16; one
// hexadecimal number is returned as it stands (so its lowest byte is red); null, "" or fewer
// than three non-empty parts give -1.
int32_t ParseColor(const char* text);

struct CQGIntRange {
    int32_t lower = 0;
    int32_t upper = 0;
};

bool ReadIntAttribute(const CQGXMLElement& element, const char* name, int32_t& value);
bool ReadFloatAttribute(const CQGXMLElement& element, const char* name, float& value);
// True only when present and "true" ignoring case.
bool IsAttributeTrue(const CQGXMLElement& element, const char* name);
// "true" or "false" ignoring case; any other text stores nothing and gives false.
bool ReadBoolAttribute(const CQGXMLElement& element, const char* name, bool& value);
// ParseColor of the value (so possibly -1); true whenever the attribute is present.
bool ReadColorAttribute(const CQGXMLElement& element, const char* name, int32_t& color);
// "a~b": a and b decimal ("2~" gives 2 and 0); without "~" both get the one value.
bool ReadIntRangeAttribute(const CQGXMLElement& element, const char* name, CQGIntRange& range);
bool ReadIntRangeAttributeSplit(const CQGXMLElement& element, const char* name, int32_t& lower, int32_t& upper);
bool ReadFloatRangeAttribute(const CQGXMLElement& element, const char* name, float& lower, float& upper);
// Always the attribute "Color": "a~b" with each side hexadecimal (optional 0x).
bool ReadColorRangeAttribute(const CQGXMLElement& element, int32_t& lower, int32_t& upper);
