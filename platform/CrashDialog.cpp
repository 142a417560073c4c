/*
 * Computes where the parts of the crash dialog go, and tells from the environment whether a window
 * can appear. The layout sets aside the fixed height (margins, gaps, button) first and shares the
 * rest between message and report, so these never run into the button. Nothing is drawn and no
 * state is kept.
 */
#include "platform/CrashDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qg::platform {

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kScrollBarWidth = 14;
constexpr int kReportPadding = 4; // inside the report box's border, above and below the text
constexpr int kReportLines = 14;
constexpr int kMinReportLines = 3;

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

CrashDialogLayout LayoutCrashDialog(int areaWidth, int areaHeight, int lineHeight,
                                    const std::function<int(int width)>& messageLines)
{
    CrashDialogLayout l;
    // The floor keeps room for the button and its margins even in a narrower area.
    l.width = std::max(std::min(kCrashDialogWidth, areaWidth), kButtonWidth + 2 * kMargin);
    const int textWidth = l.width - 2 * kMargin;
    const int fixed = 2 * kMargin + 2 * kGap + kButtonHeight;
    int messageHeight = std::max(messageLines(textWidth), 0) * lineHeight;
    int reportHeight = kReportLines * lineHeight + 2 * kReportPadding;
    l.height = std::min(fixed + messageHeight + reportHeight, std::max(areaHeight, fixed));
    // Too tall: the report box gives way down to a few lines, then the message.
    const int room = l.height - fixed;
    const int minReport = kMinReportLines * lineHeight + 2 * kReportPadding;
    // With 16-pixel lines, 3 message lines and an area 200 high, room is 134: the report drops
    // from 232 to 86 and the message keeps its 48. With 10 message lines the report stops at 56
    // and the message is cut to 78.
    reportHeight = std::max(std::min(reportHeight, room - messageHeight), std::min(minReport, room));
    messageHeight = std::min(messageHeight, room - reportHeight);

    l.message = {kMargin, kMargin, textWidth, messageHeight};
    l.report = {kMargin, l.message.Bottom() + kGap, textWidth, reportHeight};
    l.scrollBar = {l.report.Right() - 1 - kScrollBarWidth, l.report.y + 1, kScrollBarWidth,
                   std::max(reportHeight - 2, 0)};
    l.button = {l.width - kMargin - kButtonWidth, l.height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
    return l;
}

bool CrashDialogCanShow()
{
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return false;
    // An unset driver leaves the choice to SDL and counts as able to show.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

} // namespace qg::platform
