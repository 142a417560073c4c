// Formats arbitrary content texts: the first byte chooses the kinds of up to four arguments
// (bit set: a text), the rest up to a NUL is the format and what follows is the text argument.
// A format that does not fit must come back unchanged.
#include "game/content/ContentTextFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned kinds = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    const std::string format = rest.substr(0, nul);
    const std::string text = nul == std::string::npos ? "" : rest.substr(nul + 1);
    auto arg = [&](int i) { return (kinds >> i & 1) ? CContentFormatArg(text.c_str()) : CContentFormatArg(i * 1000 - 1); };
    const unsigned count = (kinds >> 4) % 5;
    CQGString out;
    bool fits = false;
    switch (count) {
    case 0: fits = FormatContentText(out, format.c_str(), {}); break;
    case 1: fits = FormatContentText(out, format.c_str(), {arg(0)}); break;
    case 2: fits = FormatContentText(out, format.c_str(), {arg(0), arg(1)}); break;
    case 3: fits = FormatContentText(out, format.c_str(), {arg(0), arg(1), arg(2)}); break;
    default: fits = FormatContentText(out, format.c_str(), {arg(0), arg(1), arg(2), arg(3)}); break;
    }
    if (!fits && format != out.c_str())
        std::abort();
    return 0;
}
