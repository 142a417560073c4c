#pragma once
// Modal message boxes, in place of MessageBoxA and MessageBeep. Text and caption are
// Windows-1252. Headless: nothing is shown; each box is recorded (Headless.h) and answered.
#include "platform/Messages.h"

#include <cstdint>
#include <string_view>

namespace qg::platform {

enum : uint32_t {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows the box (over owner when given) and waits for the answer: IDOK, IDCANCEL, IDYES, IDNO.
// When no box can be shown, the text goes to stderr and the answer is IDOK / IDYES.
int MessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags);

// A short alert sound where the backend has one; nothing otherwise.
void MessageBeep(uint32_t type);

} // namespace qg::platform
