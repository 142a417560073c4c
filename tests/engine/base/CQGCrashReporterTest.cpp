/*
 * Checks the crash reporter in two ways: by feeding it a made-up fault in this process and reading
 * back the text, and by letting a child process really crash. The fixture points the program
 * folder at a temporary folder, installs the reporter and sets the facts the report prints, then
 * undoes this in TearDown because it is state shared by the whole process. Expected lines are
 * compared with the report file, with the dialog text kept in memory and with what the dialog
 * program receives. Crashing children are judged by their wait status and the files they leave
 * behind.
 */
#include "engine/base/CQGCrashReporter.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/platform/CrashChild.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using qg::platform::CrashContext;

namespace {

// The first line of a report, so counting it in a file tells how many reports the file holds.
const std::string kRule(53, '=');

// Reads in binary mode so that CRLF reaches the checks unchanged. A file that cannot be opened
// gives an empty string, which callers see as a report without lines.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at CRLF; a bare LF anywhere fails the test.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end in CRLF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos);
        // Skips both CR and LF. "a\r\nb\r\n" gives "a" and "b", and since start then equals the
        // size, no empty last line is added.
        start = end + 2;
    }
    return lines;
}

size_t Count(const std::vector<std::string>& lines, const std::string& line)
{
    size_t n = 0;
    for (const auto& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

// True when text starts with pattern, where each 'X' in pattern stands for one hexadecimal digit.
bool Matches(const std::string& text, const std::string& pattern)
{
    if (text.size() < pattern.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[i];
        // Digits must be upper case: 'X' accepts 'A' to 'F' but not 'a' to 'f'. A literal 'X'
        // therefore cannot be asked for in a pattern.
        if (pattern[i] == 'X' ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) : c != pattern[i])
            return false;
    }
    return true;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.Path().empty());
        qg::platform::SetProgramFolderForTest(folder.Path());
        ASSERT_TRUE(InstallCrashReporter());
        CQGCrashReportFacts facts;
        facts.program = {"Game", {1, 2, 3, 4}};
        facts.libraries[0] = {"Display", {2, 26, 5, 0}};
        facts.buildDate = "Dec  5 2026";
        facts.buildTime = "10:11:12";
        facts.screenWidth = 1920;
        facts.screenHeight = 1080;
        facts.screenBits = 32;
        facts.downloadUrl = "https://example.org/graphics";
        facts.supportUrl = "https://example.org/support";
        SetCrashReportFacts(facts);
        // A null key with defaults forced leaves driver name, description and date empty, giving
        // "Video Driver:  -  ()".
        ReadCrashReportDriver(nullptr, true);
        // Reports pile up in the dialog text within a process, so it has to start empty for a test
        // that compares it with a single report.
        ClearCrashDialogText();
    }
    void TearDown() override
    {
        UninstallCrashReporter();
        SetCrashReportFacts(CQGCrashReportFacts());
        qg::platform::SetProgramFolderForTest("");
    }

    // A synthetic fault: a write to address 0x10 with known registers.
    static CrashContext NullWriteContext()
    {
        CrashContext c;
        c.signal = SIGSEGV;
        c.code = SEGV_MAPERR;
        c.faultAddress = 0x10;
        c.hasRegisters = true;
        auto& r = c.registers;
        r.ax = 0x11;
        r.bx = 0x22;
        r.cx = 0x33;
        r.dx = 0x44;
        r.si = 0x55;
        r.di = 0x66;
        r.bp = 0x7FFE0000;
        r.sp = 0x7FFF0000;
        // The entry point of a libc function gives the reporter an address it can resolve: the
        // module is libc and the offset within the symbol is 0.
        r.ip = reinterpret_cast<uintptr_t>(&::getpid);
        r.flags = 0x10246;
        r.cs = 0x33;
        r.ss = 0x2B;
        return c;
    }

    // Writes one report through a file descriptor and reads it back. O_TRUNC lets a test call this
    // repeatedly and get one report each time, while the dialog text in memory keeps growing.
    std::string Report(const CrashContext& context, int64_t localMs)
    {
        const std::string path = folder / "report.txt";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        WriteCrashReport(fd, context, localMs);
        close(fd);
        return ReadFile(path);
    }

    TempFolder folder;
};

TEST_F(CrashReporterTest, ReportHasEveryLineInOrder)
{
    // 2026-12-15 13:45:07.123 as local milliseconds since 1970.
    const int64_t localMs = 1797342307123LL;
    const std::string text = Report(NullWriteContext(), localMs);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 25u);

    size_t i = 0;
    EXPECT_EQ(lines[i++], kRule);
    EXPECT_EQ(lines[i++], "Exception code: C0000005 ACCESS_VIOLATION");
    // The line locates the instruction pointer, not the data address 0x10: the latter lies in no
    // module, while the path expected here contains "libc".
    EXPECT_TRUE(Matches(lines[i], "Fault address:  XXXXXXXXXXXXXXXX XX:XXXXXXXXXXXXXXXX /")) << lines[i];
    EXPECT_NE(lines[i].find("libc"), std::string::npos) << lines[i];
    ++i;
    EXPECT_EQ(lines[i++], "Date: 20261215 13:45:07.123");
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "Game v.1.2.3.4");
    EXPECT_EQ(lines[i++], "Build Date: Dec  5 2026 10:11:12");
    EXPECT_EQ(lines[i++], "");
    EXPECT_TRUE(StartsWith(lines[i], "Linux v.")) << lines[i];
    EXPECT_NE(lines[i++].find(" Build "), std::string::npos);
    EXPECT_EQ(lines[i++], "Screen: 1920 X 1080 Bits: 32");
    EXPECT_EQ(lines[i++], "Video Driver:  -  ()");
    EXPECT_EQ(lines[i++], "Display v.2.26.5.0");
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "Call stack:");
    EXPECT_EQ(lines[i++], "Address   Frame");
    // Without a live context the stack is the faulting instruction alone.
    const std::string frame = lines[i++];
    char expectedStart[64];
    std::snprintf(expectedStart, sizeof(expectedStart), "%016lX  %016lX  ",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&::getpid)), 0x7FFF0000UL);
    EXPECT_TRUE(StartsWith(frame, expectedStart)) << frame;
    EXPECT_NE(frame.find("+0x0 "), std::string::npos) << frame;
    EXPECT_NE(frame.find("libc"), std::string::npos) << frame;
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "Registers:");
    EXPECT_EQ(lines[i++], "RAX:0000000000000011");
    EXPECT_EQ(lines[i++], "RBX:0000000000000022");
    EXPECT_EQ(lines[i++], "RCX:0000000000000033");
    EXPECT_EQ(lines[i++], "RDX:0000000000000044");
    EXPECT_EQ(lines[i++], "RSI:0000000000000055");
    EXPECT_EQ(lines[i++], "RDI:0000000000000066");
    EXPECT_TRUE(StartsWith(lines[i++], "CS:RIP:0033:"));
    EXPECT_EQ(lines[i++], "SS:RSP:002B:000000007FFF0000  RBP:000000007FFE0000");
    EXPECT_EQ(lines[i++], "DS:0000  ES:0000  FS:0000  GS:0000");
    EXPECT_EQ(lines[i++], "Flags:00010246");
    // By now i is 28, so a report with anything after the flags line fails here.
    EXPECT_EQ(i, lines.size());

    // The dialog text holds the same lines.
    EXPECT_EQ(std::string(GetCrashDialogText()), text);
}

TEST_F(CrashReporterTest, OptionalLinesAreLeftOutWhenUnknown)
{
    SetCrashReportFacts(CQGCrashReportFacts());
    CrashContext c = NullWriteContext();
    c.hasRegisters = false;
    c.faultAddress = 0;
    const std::vector<std::string> lines = Lines(Report(c, 0));
    EXPECT_EQ(lines[3], "Date: 19700101 00:00:00.000");
    // Program version line, screen line and library lines are gone; the build date is this one's.
    EXPECT_TRUE(StartsWith(lines[5], "Build Date: ")) << lines[5];
    for (const auto& l : lines) {
        EXPECT_FALSE(StartsWith(l, "Screen:")) << l;
        EXPECT_FALSE(StartsWith(l, "RAX:")) << l;
    }
    EXPECT_EQ(Count(lines, "Registers:"), 0u);
    // The stack headings stay even with no frame to list, and they end the report since no
    // register block follows.
    EXPECT_EQ(lines.back(), "Address   Frame");
    EXPECT_NE(lines[2].find("Unknown"), std::string::npos) << lines[2];
}

TEST_F(CrashReporterTest, DriverLineComesFromTheSettingsUnlessDefaultsAreForced)
{
    using namespace qg::platform;
    SetSettingsFiles(folder / "user.ini", folder / "machine.ini");
    const char* key = "Software\\Maker\\Product\\3DSettings";
    SettingsKey k = CreateSettingsKey(SettingsRoot::CurrentUser, key);
    ASSERT_NE(k, nullptr);
    SetSettingsString(k, "Driver", "gpu.so");
    SetSettingsString(k, "DriverDescription", "Some Renderer");
    SetSettingsString(k, "DriverDate", "2026-01-02");
    CloseSettingsKey(k);

    // Without recorded values the line shows what the graphics library reports of itself.
    struct Case {
        // Passed on as the second argument of ReadCrashReportDriver: false lets the settings win
        // even over recorded values, true ignores them and shows the recorded driver and renderer,
        // with an empty date.
        bool forced;
        const char* videoDriver;
        const char* renderer;
        const char* line;
    } cases[] = {
        {false, "", "", "Video Driver: gpu.so - Some Renderer (2026-01-02)"},
        {false, "x11", "opengl", "Video Driver: gpu.so - Some Renderer (2026-01-02)"},
        {true, "", "", "Video Driver:  -  ()"},
        {true, "x11", "opengl", "Video Driver: x11 - opengl ()"},
    };
    for (const Case& c : cases) {
        SetCrashReportVideo(c.videoDriver, c.renderer);
        ReadCrashReportDriver(key, c.forced);
        EXPECT_EQ(Count(Lines(Report(NullWriteContext(), 0)), c.line), 1u) << c.forced << c.videoDriver;
    }
    // Neither SetUp nor TearDown resets these two, so the test has to clear them for the ones that
    // run after it.
    SetCrashReportVideo("", "");
    SetSettingsFiles("", "");
}

TEST(CrashReporterNames, ExceptionCodesAndTheirNames)
{
    struct Case {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0xC0000005, "ACCESS_VIOLATION"}, {0x80000001, "GUARD_PAGE"},  {0xC00000FD, "STACK_OVERFLOW"},
        {0xC0000094, "INT_DIVIDE_BY_ZERO"}, {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
        {SIGABRT, "Aborted"},   // outside the table: the system's text
        {0x12345678, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ExceptionCodeName(c.code), c.name) << std::hex << c.code;
}

TEST(CrashReporterNames, SignalsMapToFaultCodes)
{
    // In the overflow case the fault 0x7FFEFFF8 is 8 bytes below the stack pointer 0x7FFF0000 and
    // becomes C00000FD, while a fault at 0, far from it, stays an access violation. SIGABRT has no
    // fault code of its own, so the signal number itself is returned.
    struct Case {
        int signal, code;
        uintptr_t fault, sp;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, 0x7FFF0000, 0xC0000005},
        {SIGSEGV, SEGV_ACCERR, 0x7FFEFFF8, 0x7FFF0000, 0xC00000FD},
        {SIGBUS, BUS_ADRALN, 0x1001, 0x7FFF0000, 0x80000002},
        {SIGBUS, BUS_ADRERR, 0x1000, 0x7FFF0000, 0xC0000006},
        {SIGILL, ILL_ILLOPN, 0, 0x7FFF0000, 0xC000001D},
        {SIGILL, ILL_PRVOPC, 0, 0x7FFF0000, 0xC0000096},
        {SIGFPE, FPE_INTDIV, 0, 0x7FFF0000, 0xC0000094},
        {SIGFPE, FPE_FLTINV, 0, 0x7FFF0000, 0xC0000090},
        {SIGABRT, 0, 0, 0x7FFF0000, SIGABRT},
    };
    for (const Case& c : cases) {
        CrashContext ctx;
        ctx.signal = c.signal;
        ctx.code = c.code;
        ctx.faultAddress = c.fault;
        ctx.hasRegisters = true;
        ctx.registers.sp = c.sp;
        EXPECT_EQ(ExceptionCodeForSignal(ctx), c.expected) << c.signal << " " << c.code;
    }
}

TEST_F(CrashReporterTest, ReportMovesFromTheProgramFolderToTheSharedFolder)
{
    EXPECT_EQ(std::string(GetCrashReportPath()), folder.Path() + "Error.txt");
    // With or without the trailing slash the path comes out the same, with one separator before
    // "Error.txt".
    for (const std::string& shared : {folder / "shared", folder / "shared/"}) {
        SetCrashReportFolder(shared.c_str());
        EXPECT_EQ(std::string(GetCrashReportPath()), folder / "shared/Error.txt");
    }
}

TEST_F(CrashReporterTest, TheDialogTextIsTheApologyAndTheCappedReport)
{
    // Far more than the dialog holds: the text stops at 10,000 characters, whole lines first.
    for (int n = 0; n < 20; ++n)
        WriteCrashReport(-1, NullWriteContext(), 0);
    // The writes above went to descriptor -1, so the text is collected even when no file takes the
    // report.
    const std::string dialog = GetCrashDialogText();
    EXPECT_EQ(dialog.size(), 10000u);
    EXPECT_TRUE(StartsWith(dialog, kRule + "\r\n"));

    // The message is built from the facts given in SetUp, hence the two addresses expected below.
    // It breaks lines with a bare LF where the report uses CRLF.
    const std::string t = CrashDialogMessage();
    EXPECT_TRUE(StartsWith(t, "We are sorry, but an unexpected error has occured.")) << t.substr(0, 80);
    // What to install is what this build uses, not a Windows component.
    EXPECT_EQ(t.find("DirectX"), std::string::npos) << t;
    EXPECT_NE(t.find("Install the latest version of the SDL 2 graphics and sound library and of libvorbis"),
              std::string::npos) << t;
    EXPECT_NE(t.find("instructions at:\n    https://example.org/graphics\n\nIf you continue"), std::string::npos);
    EXPECT_NE(t.find("support page at:\nhttps://example.org/support. Please copy"), std::string::npos);
    EXPECT_TRUE(t.ends_with("with your support request.")) << t;
}

// A stand-in for the dialog program: it stores its argument and its input beside itself.
std::string MakeDialogStandIn(const std::string& folder)
{
    // The input goes into dialog.part and is renamed to dialog.in as the last step, so whoever
    // sees dialog.in finds it complete and dialog.arg already written.
    const std::string script = folder + "dialog.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "cat > \"$(dirname \"$0\")/dialog.part\"\n"
                             "echo \"$1\" > \"$(dirname \"$0\")/dialog.arg\"\n"
                             "mv \"$(dirname \"$0\")/dialog.part\" \"$(dirname \"$0\")/dialog.in\"\n";
    // The stream above was a temporary and is closed by now, so the script is no longer open for
    // writing; it still needs execute permission to be started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// The stand-in's input once it has finished (it outlives the crashed process), or "<none>".
std::string DialogInput(const std::string& folder)
{
    // Waits at most 200 times 20 ms, 4 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder + "dialog.in"); ++i)
        usleep(20000);
    if (!std::filesystem::exists(folder + "dialog.in"))
        return "<none>";
    std::string input = ReadFile(folder + "dialog.in");
    // Removed so that a later look for dialog.in finds one only if the dialog was started again.
    std::filesystem::remove(folder + "dialog.in");
    return input;
}

// One way to crash and what it must lead to: the signal that ends the child and the report's
// second line.
struct ChildCase {
    const char* name;
    void (*crash)();
    int signal;
    const char* codeLine;
};

// Printed by name, so the test's listed name carries no bytes of the case.
void PrintTo(const ChildCase& c, std::ostream* out) { *out << c.name; }

class CrashReporterChildTest : public CrashReporterTest, public ::testing::WithParamInterface<ChildCase> {};

// The child installs the reporter, points it at the shared folder and the dialog stand-in, and
// crashes.
int CrashChild(const std::string& shared, void (*crash)(), const std::string& dialogProgram)
{
    // RunInChild hands back the wait status. Exit code 3 is a normal exit, so a child that could
    // not install the reporter cannot pass for one that died by a signal.
    return RunInChild([&] {
        if (!InstallCrashReporter())
            _exit(3);
        SetCrashReportFolder(shared.c_str());
        SetCrashDialogProgram(dialogProgram.c_str());
        crash();
    });
}

// Crashes twice into the same shared folder. The first child has a dialog program and must leave
// one report and pass the same bytes on; the second has none and must append to the file. Both
// must still die by the original signal, so reporting does not hide the crash from whoever waits
// for the process.
TEST_P(CrashReporterChildTest, CrashWritesOneReportAndASecondAppends)
{
    const ChildCase& c = GetParam();
    const std::string shared = folder / "shared/";
    ASSERT_TRUE(qg::platform::CreateFolder(shared));
    const std::string dialog = MakeDialogStandIn(folder.Path());

    EXPECT_TRUE(DiedBySignal(CrashChild(shared, c.crash, dialog), c.signal));
    std::vector<std::string> lines = Lines(ReadFile(shared + "Error.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kRule);
    EXPECT_EQ(Count(lines, kRule), 1u);
    EXPECT_EQ(lines[1], c.codeLine);
    EXPECT_TRUE(StartsWith(lines[2], "Fault address:  "));
    EXPECT_TRUE(StartsWith(lines[3], "Date: "));
    EXPECT_EQ(Count(lines, "Call stack:"), 1u);
    EXPECT_EQ(Count(lines, "Registers:"), 1u);
    EXPECT_EQ(lines.back().rfind("Flags:", 0), 0u);
    // At least the faulting frame and one caller between the two headings.
    size_t stackAt = 0, registersAt = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "Address   Frame")
            stackAt = i;
        if (lines[i] == "Registers:")
            registersAt = i;
    }
    // With the heading at index k, two frames take k + 1 and k + 2, the blank line k + 3 and
    // "Registers:" k + 4, hence a distance of at least 4.
    EXPECT_GE(registersAt - stackAt, 4u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Error.txt")) << "went to the program folder";

    // The dialog process got the switch, the message, a NUL and the report.
    const std::string input = DialogInput(folder.Path());
    EXPECT_EQ(ReadFile(folder / "dialog.arg"), std::string(kCrashDialogSwitch) + "\n");
    const size_t nul = input.find('\0');
    ASSERT_NE(nul, std::string::npos) << input;
    EXPECT_EQ(input.substr(0, nul), CrashDialogMessage());
    EXPECT_EQ(input.substr(nul + 1), ReadFile(shared + "Error.txt"));

    // Without a dialog program none is started; the second report is appended.
    EXPECT_TRUE(DiedBySignal(CrashChild(shared, c.crash, ""), c.signal));
    lines = Lines(ReadFile(shared + "Error.txt"));
    EXPECT_EQ(Count(lines, kRule), 2u);
    EXPECT_EQ(Count(lines, c.codeLine), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "dialog.in"));
}

// SIGABRT is 6 and has no entry in the code table, so its line carries the signal number and the
// system's text. The stack overflow can be reported only by a handler that runs on a stack other
// than the one that is full.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashReporterChildTest,
    ::testing::Values(ChildCase{"NullWrite", crash_kinds::NullWrite, SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION"},
                      ChildCase{"Abort", crash_kinds::Abort, SIGABRT, "Exception code: 00000006 Aborted"},
                      ChildCase{"StackOverflow", crash_kinds::StackOverflow, SIGSEGV,
                                "Exception code: C00000FD STACK_OVERFLOW"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashReporterTest, CrashBeforeTheFoldersAreBuiltWritesBesideTheProgram)
{
    // No report folder is set in this child, so the report has to land in the program folder
    // chosen in SetUp.
    const int status = RunInChild([] {
        if (!InstallCrashReporter())
            _exit(3);
        crash_kinds::NullWrite();
    });
    EXPECT_TRUE(DiedBySignal(status, SIGSEGV));
    const std::vector<std::string> lines = Lines(ReadFile(folder / "Error.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], kRule);
}

} // namespace

namespace {

// The filter run directly in a child, where its sticky crashed flag harms nobody.
TEST_F(CrashReporterTest, UnopenableReportStillStartsTheDialogWithAnEmptyReport)
{
    const std::string missing = folder / "missing/";
    const std::string dialog = MakeDialogStandIn(folder.Path());
    const int status = RunInChild([&] {
        SetCrashReportFolder(missing.c_str());
        SetCrashDialogProgram(dialog.c_str());
        // Returns here instead of ending the process, so the child can turn the crashed flag into
        // its exit code: 0 when set, 3 when not.
        CrashFilter(NullWriteContext());
        _exit(CrashReporterCrashed() ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The message and the NUL arrive even without a report. std::string(1, '\0') is needed because
    // a "\0" literal would be taken as an empty string.
    EXPECT_EQ(DialogInput(folder.Path()), CrashDialogMessage() + std::string(1, '\0'));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CrashReporterSwitches, TheDialogIsWantedOnlyWithADisplayAndWithoutTheSwitch)
{
    EXPECT_TRUE(IsCrashDialogSwitch("-crashdialog"));
    EXPECT_FALSE(IsCrashDialogSwitch("-no3d"));
    EXPECT_FALSE(IsCrashDialogSwitch(nullptr));
    // The pointers from getenv may become stale once setenv runs, so the values are copied;
    // afterwards the pointers serve just to tell an unset variable from an empty one.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    char program[] = "mossbrook", no3d[] = "-no3d", off[] = "-NOCRASHDIALOG";
    char* plain[] = {program, no3d};
    char* switched[] = {program, no3d, off};
    setenv("DISPLAY", ":7", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_TRUE(CrashDialogWanted(2, plain));
    EXPECT_FALSE(CrashDialogWanted(3, switched));
    // DISPLAY is still set, so the video driver alone turns the dialog down.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(CrashDialogWanted(2, plain)) << "nothing would show it";
    // The environment belongs to the whole process, so both variables go back to what they were,
    // including being unset.
    for (const auto& [name, was, value] : {std::tuple{"DISPLAY", display != nullptr, saved},
                                           std::tuple{"SDL_VIDEODRIVER", driver != nullptr, savedDriver}}) {
        if (was)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
}

} // namespace
