#include "platform/OpenUrl.h"

#include <SDL.h>

#include "platform/Codepage1252.h"
#include "platform/Platform.h"

namespace qg::platform {

namespace {

std::vector<std::string>& Opened()
{
    static std::vector<std::string> opened;
    return opened;
}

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
    if (CurrentBackend() == Backend::Headless) {
        Opened().emplace_back(address);
        return true;
    }
    return SDL_OpenURL(Cp1252ToUtf8(address).c_str()) == 0;
}

namespace headless {

const std::vector<std::string>& OpenedUrls() { return Opened(); }

void ClearOpenedUrls() { Opened().clear(); }

} // namespace headless

} // namespace qg::platform
