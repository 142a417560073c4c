/*
 * Walks the format once, copying plain characters and passing one checked conversion at a time to
 * snprintf with the next argument. The first conversion that fails its check ends the work, and
 * the untouched format is given out in place of the partial result.
 */
#include "game/content/ContentTextFormat.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFieldDigits = 2;

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// strchr also finds the terminating zero of its list, so '\0' has to be ruled out separately.
bool IsNumberConversion(char c) { return std::strchr("diuxXoc", c) != nullptr && c != '\0'; }

// Reads at most kMaxFieldDigits digits at p; false when more follow.
bool SkipField(const char*& p)
{
    // No digits at all is fine; with "123" the third digit makes it fail.
    int digits = 0;
    while (IsDigit(*p)) {
        if (++digits > kMaxFieldDigits)
            return false;
        ++p;
    }
    return true;
}

} // namespace

bool FormatContentText(CQGString& out, const char* format, std::initializer_list<CContentFormatArg> args)
{
    if (!format) {
        out = "";
        return true;
    }
    std::string result;
    const CContentFormatArg* next = args.begin();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            result += *p++;
            continue;
        }
        const char* directive = p++;
        if (*p == '%') {
            // Uses up no argument. Only a directly doubled sign counts: "%5%" goes on to the
            // conversion check and is refused there.
            result += '%';
            ++p;
            continue;
        }
        while (IsFlag(*p))
            ++p;
        bool fits = SkipField(p);
        if (fits && *p == '.') {
            ++p;
            fits = SkipField(p);
        }
        const char conversion = *p;
        // A format that ends inside a conversion fails here, as does one that has run out of
        // arguments. For "%d:%02d" with 7 and 5, the second conversion skips flag 0 and width 2,
        // stops at d and adds "05", giving "7:05".
        if (fits && conversion != '\0' && next != args.end()) {
            if (conversion == 's')
                fits = next->IsText();
            else
                fits = IsNumberConversion(conversion) && !next->IsText();
        } else {
            fits = false;
        }
        if (!fits) {
            out = format;
            return false;
        }
        ++p;
        // The conversion has been checked, so this one piece may go to the C library. Width
        // and precision are at most 99, so the text's length plus that bounds the result.
        const std::string piece(directive, static_cast<size_t>(p - directive));
        // A text "abc" under "%99s" needs 99 characters and gets 131 bytes; a number under "%99d"
        // gets 144.
        const size_t room = (next->IsText() ? std::strlen(next->GetText()) : 16) + 128;
        std::vector<char> buffer(room);
        const int n = next->IsText() ? std::snprintf(buffer.data(), room, piece.c_str(), next->GetText())
                                     : std::snprintf(buffer.data(), room, piece.c_str(), next->GetNumber());
        // An empty text yields 0 and an error a negative count; neither adds anything.
        if (n > 0)
            result.append(buffer.data(), static_cast<size_t>(n));
        ++next;
    }
    out = result.c_str();
    return true;
}

CQGString FormatContentText(const char* format, std::initializer_list<CContentFormatArg> args)
{
    // Drops the success flag, so a caller who must know about a mismatch needs the other overload.
    CQGString out;
    FormatContentText(out, format, args);
    return out;
}
