#pragma once
// Opening a web address in the user's browser, in place of the shell's "open" verb. Only
// http and https addresses are opened: an address taken from a setting or from content must
// never start a local program or open a local file. Headless: nothing is opened; every
// address that passed the check is recorded.
#include <string>
#include <string_view>
#include <vector>

namespace qg::platform {

// True for "http://" or "https://" (any case) followed by a host, with no blank or control
// character anywhere.
bool IsWebAddress(std::string_view address);

// Opens the address (Windows-1252) when it is a web address; false when it was refused or could not be opened.
bool OpenUrl(std::string_view address);

namespace headless {
// The addresses OpenUrl accepted since the last clear.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();
} // namespace headless

} // namespace qg::platform
