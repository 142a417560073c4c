/*
 * Turns attribute text into integers, floats, flags, colours and ranges. A reader fetches the text
 * with GetAttribute, stops before touching its outputs when that is null, and otherwise passes it
 * to ParseInt32, ParseFloat, ParseColor or EqualsNoCase. Range readers first cut the text at "~"
 * and parse both sides alike. Nothing is kept between calls, so they need no order.
 */
#include "engine/base/XMLAttributes.h"

#include "engine/base/CQGString.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

int32_t ParseInt32(const char* text, int base)
{
    if (text == nullptr)
        return 0;
    // The host's long may be wider than the content's platform; saturate as a 32-bit one would.
    long long value = std::strtoll(text, nullptr, base);
    // "3000000000" gives 2147483647, and so does hexadecimal "FFFFFFFF", which does not wrap to
    // -1.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ParseFloat(const char* text)
{
    if (text == nullptr)
        return 0.0f;
    // from_chars accepts neither leading blanks nor a plus sign, so both are consumed by hand.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
        // from_chars takes a minus itself, so without this check "+-5" would read as -5 instead of
        // 0.
        if (*text == '+' || *text == '-')
            return 0.0f;
    }
    // from_chars reads the same decimal forms as atof but never looks at the locale.
    double value = 0.0;
    const char* end = text + std::strlen(text);
    // Text with no number leaves value at its initial 0, so the result needs no check.
    std::from_chars(text, end, value, std::chars_format::general);
    return static_cast<float>(negative ? -value : value);
}

int32_t ParseColor(const char* text)
{
    if (text == nullptr || *text == '\0')
        return -1;
    // Without a comma the highest byte pair is blue: "FF8000" is blue 255, green 128, red 0.
    if (std::strchr(text, ',') == nullptr)
        return ParseInt32(text, 16);
    const CQGString s(text);
    int pos = 0;
    int32_t parts[3];
    for (int32_t& part : parts) {
        if (pos >= s.GetLength())
            return -1;
        CQGString token = s.NextToken(',', pos);
        if (token.IsEmpty())
            return -1;
        // The mask keeps a part from spilling into its neighbour: 300 becomes 44. It also keeps
        // the sum non-negative, so a complete triple never looks like the -1 of a failure.
        // "255,128,0" gives 255 + 32768 = 33023.
        part = token.ToInt() & 0xFF;
    }
    return parts[0] | parts[1] << 8 | parts[2] << 16;
}

bool ReadIntAttribute(const CQGXMLElement& element, const char* name, int32_t& value)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    // Text that is no number still replaces the caller's default: "abc" stores 0 and returns true.
    value = ParseInt32(v, 10);
    return true;
}

bool ReadFloatAttribute(const CQGXMLElement& element, const char* name, float& value)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    value = ParseFloat(v);
    return true;
}

namespace {

bool EqualsNoCase(const char* a, const char* b)
{
    // The cast matters because tolower is undefined for negative char values.
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Equal only when both strings ended together, so "true" does not match "trueish".
    return *a == *b;
}

// The text before the first "~" and after it; without "~" both are the whole value.
void SplitRange(const char* value, std::string& lower, std::string& upper)
{
    const char* tilde = std::strchr(value, '~');
    if (tilde == nullptr) {
        lower = upper = value;
        return;
    }
    // Only the first "~" divides: "1~2~3" gives "1" and "2~3", and number parsing then stops at
    // the second "~", leaving 1 and 2.
    lower.assign(value, tilde);
    upper = tilde + 1;
}

} // namespace

bool IsAttributeTrue(const CQGXMLElement& element, const char* name)
{
    const char* v = element.GetAttribute(name);
    return v != nullptr && EqualsNoCase(v, "true");
}

bool ReadBoolAttribute(const CQGXMLElement& element, const char* name, bool& value)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    if (EqualsNoCase(v, "true")) {
        value = true;
        return true;
    }
    if (EqualsNoCase(v, "false")) {
        value = false;
        return true;
    }
    // The caller cannot tell unreadable text from a missing attribute; its default survives in
    // both cases.
    return false;
}

bool ReadColorAttribute(const CQGXMLElement& element, const char* name, int32_t& color)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    color = ParseColor(v);
    return true;
}

bool ReadIntRangeAttribute(const CQGXMLElement& element, const char* name, CQGIntRange& range)
{
    return ReadIntRangeAttributeSplit(element, name, range.lower, range.upper);
}

bool ReadIntRangeAttributeSplit(const CQGXMLElement& element, const char* name, int32_t& lower, int32_t& upper)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    std::string a, b;
    SplitRange(v, a, b);
    // An empty side parses as 0, so "~7" gives 0 and 7.
    lower = ParseInt32(a.c_str(), 10);
    upper = ParseInt32(b.c_str(), 10);
    return true;
}

bool ReadFloatRangeAttribute(const CQGXMLElement& element, const char* name, float& lower, float& upper)
{
    const char* v = element.GetAttribute(name);
    if (v == nullptr)
        return false;
    std::string a, b;
    SplitRange(v, a, b);
    lower = ParseFloat(a.c_str());
    upper = ParseFloat(b.c_str());
    return true;
}

bool ReadColorRangeAttribute(const CQGXMLElement& element, int32_t& lower, int32_t& upper)
{
    const char* v = element.GetAttribute("Color");
    if (v == nullptr)
        return false;
    std::string a, b;
    SplitRange(v, a, b);
    // Each side is one hexadecimal number, not the comma form of ParseColor: "255,0,0" stops at
    // the comma and gives hexadecimal 255, which is 597, for both.
    lower = ParseInt32(a.c_str(), 16);
    upper = ParseInt32(b.c_str(), 16);
    return true;
}
