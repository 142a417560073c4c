// The clipboard's text for the text entries, through the platform (Windows-1252 both ways).
#include <string>

#include "engine/base/CQGString.h"
#include "engine/runtime/CQGEngine.h"
#include "platform/Clipboard.h"

bool CQGEngine::GetClipboardText(CQGString& out)
{
    std::string text;
    if (!qg::platform::GetClipboardText(text))
        return false;
    out = text.c_str();
    return true;
}

bool CQGEngine::SetClipboardText(const char* text)
{
    return qg::platform::SetClipboardText(text ? text : "");
}
