#pragma once
// The one formatter of the texts that content gives as printf-style formats: "Welcome, %s!",
// "Time played: %d:%02d", "%d%% complete", a button label "%d". Content is outside input, so
// its conversions are checked against the arguments given before anything is formatted: a
// format with a malformed conversion, a conversion that does not fit its argument, or more
// conversions than arguments is shown as it stands. Arguments after the last conversion are
// ignored, so a text may leave out what it does not show.
//
// A conversion is "%%", or '%', any of the flags "-+ #0", a width and a precision of at most two
// digits each, then one of d i u x X o c (a number) or s (a text). No '*', no length modifier.
#include <cstdint>
#include <initializer_list>

#include "engine/base/CQGString.h"

// One argument: a number or a text (null reads as "").
class CContentFormatArg {
public:
    CContentFormatArg(int32_t number) : m_isText(false), m_number(number) {}
    CContentFormatArg(const char* text) : m_isText(true), m_text(text ? text : "") {}
    CContentFormatArg(const CQGString& text) : m_isText(true), m_text(text.c_str()) {}

    bool IsText() const { return m_isText; }
    int32_t GetNumber() const { return m_number; }
    const char* GetText() const { return m_text; }

private:
    bool m_isText;
    int32_t m_number = 0;
    const char* m_text = "";
};

// Formats into out; false when the format did not fit the arguments and out holds the format
// itself. A null format gives "".
bool FormatContentText(CQGString& out, const char* format, std::initializer_list<CContentFormatArg> args);
CQGString FormatContentText(const char* format, std::initializer_list<CContentFormatArg> args);
