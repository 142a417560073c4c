/*
 * Writes a text report when the process crashes and passes it to a separate dialog process. Facts
 * about the program, screen and driver are stored in fixed static buffers while the program is
 * healthy, so that the crash handler only has to read them. CrashFilter then builds the report
 * line by line; each line goes both to the file and to the dialog text. Finally it starts the
 * dialog program with the message and the report as its input, which RunCrashDialog reads and
 * shows at the other end. The handler must be installed and the facts set beforehand; whatever was
 * not set is left out, printed empty or replaced by a default.
 */
#include "engine/base/CQGCrashReporter.h"

#include "platform/CrashDialog.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

using qg::platform::CrashContext;

namespace {

constexpr size_t kPathSize = 4096;
constexpr size_t kLineSize = 1024;
constexpr size_t kDialogTextSize = 10000;
constexpr size_t kValueSize = 260;
constexpr size_t kMaxFrames = 64;
// A segmentation fault this close to the stack pointer is the stack running out.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;

char s_reportPath[kPathSize];
char s_dialogText[kDialogTextSize + 1];
size_t s_dialogLength = 0;

struct StoredVersion {
    char fileName[kValueSize] = {};
    int parts[4] = {0, 0, 0, 0};
};
StoredVersion s_program, s_libraries[2];
// The compile date and time of this file stand until SetCrashReportFacts replaces them.
char s_buildDate[32] = __DATE__;
char s_buildTime[32] = __TIME__;
int s_screenWidth = 0, s_screenHeight = 0, s_screenBits = 0;
char s_downloadUrl[kValueSize], s_supportUrl[kValueSize];
char s_driver[kValueSize], s_driverDescription[kValueSize], s_driverDate[kValueSize];
char s_videoDriver[kValueSize], s_renderer[kValueSize];
// Empty until SetCrashDialogProgram is called, and then CrashFilter ends after the file is
// written.
char s_dialogProgram[kPathSize];
std::atomic<bool> s_crashed{false};

// Cuts text that does not fit and terminates it in either case; null gives an empty string. The
// size must be at least 1, as the terminator is written unconditionally.
void CopyText(char* to, size_t size, const char* from)
{
    size_t n = 0;
    if (from != nullptr)
        for (; from[n] != '\0' && n + 1 < size; ++n)
            to[n] = from[n];
    to[n] = '\0';
}

template <size_t N>
void CopyText(char (&to)[N], const char* from) { CopyText(to, N, from); }

// One report line, built without printf: the handler may not allocate or take locale locks.
class ReportLine {
public:
    ReportLine& Text(const char* text)
    {
        for (; text != nullptr && *text != '\0'; ++text)
            Put(*text);
        return *this;
    }
    // Digits come out lowest first and are then put in reverse. The width is a minimum filled with
    // zeros: 0x1F with 4 digits gives 001F, and with 0 digits 1F.
    ReportLine& Hex(uint64_t value, int digits)
    {
        char buf[16];
        int n = 0;
        do {
            buf[n++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0 && n < 16);
        for (int i = n; i < digits; ++i)
            Put('0');
        while (n > 0)
            Put(buf[--n]);
        return *this;
    }
    // Address-sized hexadecimal: 16 digits on a 64-bit system.
    ReportLine& Address(uint64_t value) { return Hex(value, static_cast<int>(sizeof(uintptr_t) * 2)); }
    // The width counts digits without the sign, so -5 with 2 digits gives -05.
    ReportLine& Dec(int64_t value, int digits = 0)
    {
        // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating
        // it directly would overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        char buf[20];
        int n = 0;
        do {
            buf[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            Put('-');
        for (int i = n; i < digits; ++i)
            Put('0');
        while (n > 0)
            Put(buf[--n]);
        return *this;
    }
    // Ends the line with CRLF, writes it to the file and appends it to the dialog text.
    void Emit(int fd)
    {
        // These two always fit: Put stops at kLineSize, and the buffer has two bytes more.
        buf_[length_++] = '\r';
        buf_[length_++] = '\n';
        if (fd >= 0) {
            size_t done = 0;
            while (done < length_) {
                // A write may take only part of the line, so the loop goes on from where it
                // stopped. On an error the rest of the line is missing from the file, but the
                // dialog text below still gets it.
                const ssize_t n = write(fd, buf_ + done, length_ - done);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
        }
        // Text beyond the limit is dropped; the array's one extra byte leaves room for the
        // terminator.
        for (size_t i = 0; i < length_ && s_dialogLength < kDialogTextSize; ++i)
            s_dialogText[s_dialogLength++] = buf_[i];
        s_dialogText[s_dialogLength] = '\0';
        length_ = 0;
    }

private:
    void Put(char c)
    {
        // An overlong line is cut here without notice, so a long symbol or path can cost the text
        // that follows it.
        if (length_ < kLineSize)
            buf_[length_++] = c;
    }
    char buf_[kLineSize + 2];
    size_t length_ = 0;
};

void EmptyLine(int fd) { ReportLine().Emit(fd); }

void WriteFileVersion(int fd, const StoredVersion& version)
{
    // An empty name means that no version was stored, and the line is left out.
    if (version.fileName[0] == '\0')
        return;
    ReportLine line;
    line.Text(version.fileName).Text(" v.");
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            line.Text(".");
        line.Dec(version.parts[i]);
    }
    line.Emit(fd);
}

// The fault module line's address part: section (segment) and offset, then the module path.
void WriteModule(ReportLine& line, const qg::platform::AddressInfo& where, int segmentDigits)
{
    line.Hex(where.segment, segmentDigits).Text(":").Address(where.offset).Text(" ").Text(
        where.module[0] != '\0' ? where.module : "Unknown");
}

void WriteCallStack(int fd, const CrashContext& context)
{
    EmptyLine(fd);
    ReportLine().Text("Call stack:").Emit(fd);
    ReportLine().Text("Address   Frame").Emit(fd);
    // Static, so that the array takes no room on the stack of the crashed thread.
    static qg::platform::CrashFrame frames[kMaxFrames];
    const size_t count = qg::platform::CaptureCallStack(context, frames, kMaxFrames);
    // A frame address of zero ends the list even before count is reached.
    for (size_t i = 0; i < count && frames[i].frame != 0; ++i) {
        const qg::platform::AddressInfo where = qg::platform::DescribeAddress(frames[i].pc);
        ReportLine line;
        line.Address(frames[i].pc).Text("  ").Address(frames[i].frame).Text("  ");
        if (where.symbol != nullptr)
            line.Text(where.symbol).Text("+0x").Hex(where.displacement, 0).Text(" ");
        WriteModule(line, where, 4);
        line.Emit(fd);
    }
}

void WriteRegisters(int fd, const qg::platform::CrashRegisters& r)
{
    EmptyLine(fd);
    ReportLine().Text("Registers:").Emit(fd);
    const struct {
        const char* name;
        uint64_t value;
    } general[] = {{"RAX:", r.ax}, {"RBX:", r.bx}, {"RCX:", r.cx}, {"RDX:", r.dx}, {"RSI:", r.si}, {"RDI:", r.di}};
    for (const auto& reg : general)
        ReportLine().Text(reg.name).Address(reg.value).Emit(fd);
    ReportLine().Text("CS:RIP:").Hex(r.cs, 4).Text(":").Address(r.ip).Emit(fd);
    ReportLine().Text("SS:RSP:").Hex(r.ss, 4).Text(":").Address(r.sp).Text("  RBP:").Address(r.bp).Emit(fd);
    ReportLine()
        .Text("DS:").Hex(r.ds, 4).Text("  ES:").Hex(r.es, 4)
        .Text("  FS:").Hex(r.fs, 4).Text("  GS:").Hex(r.gs, 4)
        .Emit(fd);
    ReportLine().Text("Flags:").Hex(r.flags, 8).Emit(fd);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last, and
    // month lengths follow one formula.
    days += 719468;
    // Eras are 400 years or 146097 days long. The adjustment makes the division round down for
    // negative days too.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. Day 11016, for example, is shifted to
    // 730484, which is era 4, day 146096 and year 399 of that era.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from 0 for March to 11 for February. The example has day 365 of its year, hence
    // month 11 and day 29; as February belongs to the next civil year, the result is 29 February
    // 2000.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void WriteDate(int fd, int64_t localMilliseconds)
{
    int64_t ms = localMilliseconds % 1000;
    int64_t seconds = localMilliseconds / 1000;
    // Division truncates toward zero, so times before 1970 leave negative remainders that must
    // borrow from the next unit. For -1 ms that gives 999 ms, second 86399 and day -1, printed as
    // 19691231 23:59:59.999.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    ReportLine()
        .Text("Date: ").Dec(year, 4).Dec(month, 2).Dec(day, 2).Text(" ")
        .Dec(secondOfDay / 3600, 2).Text(":").Dec(secondOfDay / 60 % 60, 2).Text(":").Dec(secondOfDay % 60, 2)
        .Text(".").Dec(ms, 3)
        .Emit(fd);
}

struct CodeName {
    uint32_t code;
    const char* name;
};
// Windows exception codes with their names. ExceptionCodeForSignal yields only some of them; the
// others serve callers that look up a code directly.
constexpr CodeName kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

void CrashHandlerCallback(const CrashContext& context) { CrashFilter(context); }

// The second step names what this build needs: SDL 2 draws and plays, libvorbis decodes the music.
const char kApology[] =
    "We are sorry, but an unexpected error has occured. Please try running the game again.\n\n"
    "If problems persist, please try the following:\n\n"
    "1. Upgrade your computer's video card driver by identifying the video card type\n"
    "    and following instructions on the manufacturer's website; and\n\n"
    "2. Install the latest version of the SDL 2 graphics and sound library and of libvorbis\n"
    "    by following the instructions at:\n"
    "    ";
const char kApologySupport[] = "\n\nIf you continue experiencing problems, please visit our support page at:\n";
const char kApologyEnd[] = ". Please copy the information below and include it\nwith your support request.";
// Room for the three texts and two links of full length, so CrashDialogMessage never has to cut
// anything.
constexpr size_t kApologySize = sizeof(kApology) + sizeof(kApologySupport) + sizeof(kApologyEnd) + 2 * kValueSize;

} // namespace

bool InstallCrashReporter()
{
    // The path is put together now, since building a std::string inside the handler could
    // allocate.
    const std::string path = qg::platform::ProgramFolder() + "Error.txt";
    CopyText(s_reportPath, path.c_str());
    return qg::platform::InstallCrashHandler(CrashHandlerCallback);
}

void UninstallCrashReporter() { qg::platform::UninstallCrashHandler(); }

void SetCrashReportFacts(const CQGCrashReportFacts& facts)
{
    auto store = [](StoredVersion& to, const CQGFileVersion& from) {
        CopyText(to.fileName, from.fileName);
        std::memcpy(to.parts, from.parts, sizeof(to.parts));
    };
    store(s_program, facts.program);
    store(s_libraries[0], facts.libraries[0]);
    store(s_libraries[1], facts.libraries[1]);
    CopyText(s_buildDate, facts.buildDate != nullptr ? facts.buildDate : __DATE__);
    CopyText(s_buildTime, facts.buildTime != nullptr ? facts.buildTime : __TIME__);
    s_screenWidth = facts.screenWidth;
    s_screenHeight = facts.screenHeight;
    s_screenBits = facts.screenBits;
    CopyText(s_downloadUrl, facts.downloadUrl);
    CopyText(s_supportUrl, facts.supportUrl);
}

// Null or an empty folder leaves the bare file name, which is relative to the working directory. A
// path that does not fit is ignored, and the previous one stays in force.
void SetCrashReportFolder(const char* nativeFolder)
{
    std::string path = nativeFolder != nullptr ? nativeFolder : "";
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Error.txt";
    if (path.size() < kPathSize)
        CopyText(s_reportPath, path.c_str());
}

const char* GetCrashReportPath() { return s_reportPath; }

void SetCrashReportVideo(const char* videoDriver, const char* renderer)
{
    CopyText(s_videoDriver, videoDriver);
    CopyText(s_renderer, renderer);
}

void ReadCrashReportDriver(const char* settingsKeyPath, bool defaultsForced)
{
    // Cleared first, so that an early return leaves no values from an earlier call.
    // WriteCrashReport then falls back on the names given to SetCrashReportVideo.
    s_driver[0] = s_driverDescription[0] = s_driverDate[0] = '\0';
    if (defaultsForced || settingsKeyPath == nullptr)
        return;
    using namespace qg::platform;
    SettingsKey key = OpenSettingsKey(SettingsRoot::CurrentUser, settingsKeyPath);
    if (key == nullptr)
        return;
    std::string value;
    if (QuerySettingsString(key, "Driver", value))
        CopyText(s_driver, value.c_str());
    if (QuerySettingsString(key, "DriverDescription", value))
        CopyText(s_driverDescription, value.c_str());
    if (QuerySettingsString(key, "DriverDate", value))
        CopyText(s_driverDate, value.c_str());
    CloseSettingsKey(key);
}

void SetCrashDialogProgram(const char* program) { CopyText(s_dialogProgram, program); }

bool IsCrashDialogSwitch(const char* argument)
{
    return argument != nullptr && strcasecmp(argument, kCrashDialogSwitch) == 0;
}

bool CrashDialogWanted(int argc, char** argv)
{
    // Starts at 1 because the first argument is the program's own name. The switch is matched
    // without regard to case and overrules whether a dialog could be shown.
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && strcasecmp(argv[i], kNoCrashDialogSwitch) == 0)
            return false;
    return qg::platform::CrashDialogCanShow();
}

bool CrashReporterCrashed() { return s_crashed.load(); }

const char* ExceptionCodeName(uint32_t code)
{
    for (const CodeName& entry : kCodeNames)
        if (entry.code == code)
            return entry.name;
    // Small values are plain signal numbers, as ExceptionCodeForSignal returns them for signals it
    // has no code for. Anything else unknown gives an empty name.
    if (code > 0 && code < static_cast<uint32_t>(NSIG))
        return qg::platform::SignalDescription(static_cast<int>(code));
    return "";
}

// Translates a signal and its detail code into the Windows-style code that the report prints.
uint32_t ExceptionCodeForSignal(const CrashContext& context)
{
    switch (context.signal) {
    case SIGSEGV: {
        const uintptr_t sp = context.registers.sp;
        const uintptr_t fault = context.faultAddress;
        // Taken as an absolute distance, since the fault can lie on either side of the stack
        // pointer. With the pointer at 0x7FFE0000, a fault at 0x7FFDFFF8 is 8 bytes away and
        // counts as a stack overflow, while one at address 0 is an access violation.
        const uintptr_t distance = fault > sp ? fault - sp : sp - fault;
        if (context.hasRegisters && sp != 0 && distance < kStackOverflowReach)
            return 0xC00000FD;
        return 0xC0000005;
    }
    case SIGBUS:
        return context.code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return context.code == ILL_PRVOPC || context.code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (context.code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        case FPE_FLTSUB: return 0xC000008C;
        default: break;
        }
        break;
    default:
        break;
    }
    // Other signals, and arithmetic faults without a match above, keep their own number: SIGABRT
    // is reported as 00000006 with the system's description.
    return static_cast<uint32_t>(context.signal);
}

void WriteCrashReport(int fd, const CrashContext& context, int64_t localMilliseconds)
{
    ReportLine().Text("=====================================================").Emit(fd);
    const uint32_t code = ExceptionCodeForSignal(context);
    ReportLine().Text("Exception code: ").Hex(code, 8).Text(" ").Text(ExceptionCodeName(code)).Emit(fd);
    // Without saved registers the address that faulted stands in for the instruction pointer.
    const uintptr_t faultPc = context.hasRegisters ? context.registers.ip : context.faultAddress;
    {
        ReportLine line;
        line.Text("Fault address:  ").Address(faultPc).Text(" ");
        WriteModule(line, qg::platform::DescribeAddress(faultPc), 2);
        line.Emit(fd);
    }
    WriteDate(fd, localMilliseconds);
    EmptyLine(fd);
    WriteFileVersion(fd, s_program);
    ReportLine().Text("Build Date: ").Text(s_buildDate).Text(" ").Text(s_buildTime).Emit(fd);
    EmptyLine(fd);
    const qg::platform::SystemVersion system = qg::platform::CurrentSystemVersion();
    if (system.name[0] != '\0') {
        ReportLine()
            .Text(system.name).Text(" v.").Dec(system.major).Text(".").Dec(system.minor)
            .Text(" ").Text(system.version).Text(" Build ").Dec(system.patch)
            .Emit(fd);
    }
    if (s_screenWidth > 0 && s_screenHeight > 0)
        ReportLine().Text("Screen: ").Dec(s_screenWidth).Text(" X ").Dec(s_screenHeight).Text(" Bits: ").Dec(s_screenBits).Emit(fd);
    // Without the capability test's driver values, what the graphics library reports.
    ReportLine()
        .Text("Video Driver: ").Text(s_driver[0] != '\0' ? s_driver : s_videoDriver).Text(" - ")
        .Text(s_driverDescription[0] != '\0' ? s_driverDescription : s_renderer)
        .Text(" (").Text(s_driverDate).Text(")")
        .Emit(fd);
    WriteFileVersion(fd, s_libraries[0]);
    WriteFileVersion(fd, s_libraries[1]);
    WriteCallStack(fd, context);
    if (context.hasRegisters)
        WriteRegisters(fd, context.registers);
}

void CrashFilter(const CrashContext& context)
{
    // Set before anything that could fail, so CrashReporterCrashed answers true even if no report
    // gets written.
    s_crashed.store(true);
    // Emit appends to the dialog text, so lines from an earlier report would otherwise come first.
    ClearCrashDialogText();
    // O_APPEND keeps reports of separate runs whole; the lock keeps two crashing copies apart.
    const int fd = open(s_reportPath, O_WRONLY | O_CREAT | O_APPEND | O_SYNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        flock(fd, LOCK_EX);
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        // The offset is in seconds and is added before scaling to milliseconds; WriteDate does no
        // time zone conversion of its own.
        const int64_t local = (static_cast<int64_t>(now.tv_sec) + qg::platform::LocalUtcOffsetSeconds()) * 1000 +
                              now.tv_nsec / 1000000;
        WriteCrashReport(fd, context, local);
        flock(fd, LOCK_UN);
        close(fd);
    }
    // The windows go with the process; the dialog is another process's, so nothing here waits
    // on a lock the interrupted thread may hold (the display connection's, the heap's).
    if (s_dialogProgram[0] == '\0')
        return;
    // The dialog's input: the message, a NUL, the report.
    static char input[kApologySize + 1 + kDialogTextSize];
    size_t n = 0;
    auto append = [&](const char* part, size_t length) {
        for (size_t i = 0; i < length && n < sizeof(input); ++i)
            input[n++] = part[i];
    };
    const char* message = CrashDialogMessage();
    // The extra byte is the message's terminator, which RunCrashDialog uses to tell message and
    // report apart.
    append(message, std::strlen(message) + 1);
    append(s_dialogText, s_dialogLength);
    qg::platform::StartProcessWithInput(s_dialogProgram, kCrashDialogSwitch, input, n);
}

const char* GetCrashDialogText() { return s_dialogText; }

void ClearCrashDialogText()
{
    s_dialogLength = 0;
    s_dialogText[0] = '\0';
}

const char* CrashDialogMessage()
{
    // Static, as the handler's stack may be nearly full.
    static char text[kApologySize];
    size_t n = 0;
    auto append = [&](const char* part) {
        for (; part != nullptr && *part != '\0' && n + 1 < sizeof(text); ++part)
            text[n++] = *part;
    };
    append(kApology);
    append(s_downloadUrl);
    append(kApologySupport);
    append(s_supportUrl);
    append(kApologyEnd);
    text[n] = '\0';
    return text;
}

int RunCrashDialog()
{
    // The crashed process wrote the message, a NUL and the report.
    std::string input;
    char buffer[4096];
    // Reads until the writing side closes its end. An interrupted read is tried again; on another
    // error the text received so far is still shown.
    for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof(buffer))) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        input.append(buffer, size_t(n));
    }
    const size_t split = input.find('\0');
    const std::string message = input.substr(0, split);
    // Without a separator the whole input counts as the message and the report stays empty.
    const std::string report = split == std::string::npos ? std::string() : input.substr(split + 1);
    if (qg::platform::CrashDialogCanShow())
        qg::platform::ShowCrashDialog("Fatal Error!", message, report);
    return 0;
}
