#pragma once
// The clipboard's text, in place of CF_TEXT. Text is Windows-1252; the SDL backend converts.
#include <string>
#include <string_view>

namespace qg::platform {

// False when the clipboard holds no text.
bool GetClipboardText(std::string& text1252);
bool SetClipboardText(std::string_view text1252);

} // namespace qg::platform
