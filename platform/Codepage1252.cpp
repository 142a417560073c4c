/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, and classifies and compares 1252 bytes.
 * The string converters hand characters outside ASCII to the two single-character functions, so
 * kHigh is the one table behind both directions. No state is kept and no error is reported: what
 * cannot be converted becomes '?' and the loop goes on.
 */
#include "platform/Codepage1252.h"

#include <cstdint>
#include <cstring>

namespace qg::platform {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsUndefinedHigh(char32_t c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Writes one to three bytes; three are enough because kHigh and Latin-1 stay below 0x10000. The
// euro sign 0x20AC comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

char UnicodeToCp1252(char32_t c)
{
    // These keep their value. Another code point in 0x80..0x9F, such as 0x80 itself, matches no
    // table entry below and ends as '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || IsUndefinedHigh(c))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c && !IsUndefinedHigh(c))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

size_t Utf16ToCp1252(const char16_t* text, size_t count, char* out)
{
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i; // a character beyond the basic plane is never in the code page
        out[written++] = (u >= 0xD800 && u <= 0xDFFF) ? '?' : UnicodeToCp1252(u);
    }
    return written;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            // A run of ASCII is the same in both.
            size_t end = i + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
                ++end;
            out.append(utf8, i, end - i);
            i = end;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // The lead byte gives the number of continuation bytes, its own payload bits and the
        // smallest code point that needs this length. C0, C1, F5 and above, and a stray
        // continuation byte cannot start a sequence.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, c = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, c = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, c = b & 0x07, minimum = 0x10000;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text, or the loop would read past its
        // end.
        bool ok = i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(utf8[i + k]);
            if ((t & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (t & 0x3F);
        }
        // Refuses overlong forms, values past Unicode and encoded surrogates. Just the lead byte
        // is skipped, so a final E2 82 gives '?' twice: for the cut sequence and for the stray 82.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += '?';
            ++i;
            continue;
        }
        out += UnicodeToCp1252(c);
        i += extra + 1;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Runs of ASCII, nearly all of a path or a name, are the same in both and copied whole;
    // they are found eight bytes at a time.
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        // A set top bit in one of the eight bytes stops the fast scan, whatever the byte order;
        // memcpy allows the unaligned read. The byte loop below then finds the exact end.
        for (uint64_t eight = 0; end + 8 <= text.size(); end += 8) {
            std::memcpy(&eight, text.data() + end, 8);
            if ((eight & 0x8080808080808080u) != 0)
                break;
        }
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        out.append(text, i, end - i);
        if (end == text.size())
            break;
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(text[end])));
        i = end + 1;
    }
    return out;
}

bool IsAlphaNumeric1252(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    default:
        // From 0xC0 up, all but the multiplication and division signs are letters.
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

unsigned char FoldCase1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // 0xD7 is left out because adding 32 would turn the multiplication sign into the division sign
    // 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool SameIgnoringCase1252(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase1252(static_cast<unsigned char>(a[i])) != FoldCase1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace qg::platform
