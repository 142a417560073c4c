#pragma once
// Windows-1252, the single-byte code page of all engine text, and its conversions to and from
// Unicode for the platform edges (window titles, clipboard, fonts, file names).
// Characters the code page lacks become '?'. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, both ways.
#include <cstddef>
#include <string>
#include <string_view>

namespace qg::platform {

char32_t Cp1252ToUnicode(unsigned char byte);
// '?' for code points outside the code page.
char UnicodeToCp1252(char32_t codePoint);

// Converts count UTF-16 code units into at most count bytes at out (no NUL added); a surrogate
// pair gives one '?', as does a lone surrogate. Returns the number of bytes written.
size_t Utf16ToCp1252(const char16_t* text, size_t count, char* out);

// Malformed UTF-8 sequences give one '?' per bad byte.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view text);

// Letters and digits of the code page, as the system's character classes count them (what
// word jumps and word selection treat as word characters).
bool IsAlphaNumeric1252(unsigned char c);

// The code page's letters folded to lower case (A-Z, the accented capitals, and the four
// capitals 0x8A, 0x8C, 0x8E, 0x9F); every other byte as it is.
unsigned char FoldCase1252(unsigned char c);
// Equal after FoldCase1252 byte by byte: the one comparison of names that ignores case.
bool SameIgnoringCase1252(std::string_view a, std::string_view b);

} // namespace qg::platform
