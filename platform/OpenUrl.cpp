/*
 * Checks that a Windows-1252 address is http or https and only then hands it, as UTF-8, to the
 * current backend.
 */
#include "platform/OpenUrl.h"

#include "platform/Codepage1252.h"
#include "platform/backend/Backend.h"

namespace qg::platform {

namespace {

// Only text is folded to lower case, so prefix must already be lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(std::string_view address)
{
    size_t rest;
    if (StartsWithIgnoringCase(address, "http://"))
        rest = 7;
    else if (StartsWithIgnoringCase(address, "https://"))
        rest = 8;
    else
        return false;
    if (address.size() <= rest || address[rest] == '/')
        return false;
    for (char c : address) {
        // Unsigned, so that Windows-1252 letters from 0x80 up do not turn negative and pass for
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool OpenUrl(std::string_view address)
{
    if (!IsWebAddress(address))
        return false;
    backend::Backend* current = backend::Current();
    return current != nullptr && current->OpenUrl(Cp1252ToUtf8(address));
}

} // namespace qg::platform
