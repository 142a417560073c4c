/*
 * Crashes forked children in several ways and checks what the crash callback saw, then checks
 * uninstalling, address lookup, system facts and the start of a separate process. In the crash
 * tests the child installs Report and dies; Report sends one Seen through a pipe, which the parent
 * reads once the child has been reaped. The remaining tests install handlers in the test process
 * itself, so they have to uninstall them again before they end.
 */
#include "platform/CrashHandler.h"
#include "platform/Folders.h"
#include "tests/platform/CrashChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace qg::platform;

namespace {

// What the child's callback saw, sent back whole through a pipe.
struct Seen {
    // Only plain values, because the struct crosses the pipe as raw bytes; an address in it can be
    // compared in the parent but not followed.
    int signal = 0;
    int code = 0;
    uintptr_t faultAddress = 0;
    bool hasRegisters = false;
    uintptr_t ip = 0, sp = 0;
    size_t frames = 0;
    uintptr_t firstPc = 0;
    bool onAltStack = false;
    bool crashedFlag = false;
};

// Write end of the pipe, set in the child before the handler goes in. It is a global because the
// callback receives nothing but the context.
int s_pipe = -1;

// Runs in the dying child, inside the signal handler. It fills one Seen on the stack and sends it
// with a single write, without stdio, whose state can't be relied on after a crash.
void Report(const CrashContext& context)
{
    Seen seen;
    seen.signal = context.signal;
    seen.code = context.code;
    seen.faultAddress = context.faultAddress;
    seen.hasRegisters = context.hasRegisters;
    seen.ip = context.registers.ip;
    seen.sp = context.registers.sp;
    CrashFrame frames[16];
    seen.frames = CaptureCallStack(context, frames, 16);
    seen.firstPc = seen.frames > 0 ? frames[0].pc : 0;
    stack_t stack{};
    // With a null first argument sigaltstack changes nothing and only reports; SS_ONSTACK is set
    // while the caller runs on the alternate stack.
    seen.onAltStack = sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_ONSTACK);
    seen.crashedFlag = CrashHandlerCrashed();
    (void)!write(s_pipe, &seen, sizeof(seen));
}

struct CrashCase {
    const char* name;
    void (*crash)();
    int signal;
    int code; // 0: any
};

// Printed by name, so the test's listed name carries no bytes of the case.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class CrashHandlerChildTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashHandlerChildTest, CallbackSeesTheFaultAndTheProcessDiesByTheSignal)
{
    const CrashCase& c = GetParam();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // This returns only after the child has ended, so the record waits in the pipe until then. It
    // must stay smaller than the pipe's buffer, or the child would block in write and the parent
    // in waitpid.
    const int status = RunInChild([&] {
        close(fds[0]);
        s_pipe = fds[1];
        // Exit code 3 is a normal exit, so a failed installation fails the DiedBySignal check
        // below.
        if (!InstallCrashHandler(Report))
            _exit(3);
        c.crash();
    });
    // The parent's write end must be closed before the read. Otherwise, if the callback did not
    // run, the read would wait forever instead of returning 0.
    close(fds[1]);
    Seen seen;
    const ssize_t n = read(fds[0], &seen, sizeof(seen));
    close(fds[0]);

    EXPECT_TRUE(DiedBySignal(status, c.signal)) << "status " << status;
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof(seen))) << "the callback did not run";
    EXPECT_EQ(seen.signal, c.signal);
    if (c.code != 0) {
        EXPECT_EQ(seen.code, c.code);
    }
    // The stack overflow case depends on this: no room is left on the normal stack for a handler
    // to run.
    EXPECT_TRUE(seen.onAltStack);
    EXPECT_TRUE(seen.crashedFlag);
#if defined(__x86_64__)
    EXPECT_TRUE(seen.hasRegisters);
    EXPECT_NE(seen.ip, 0u);
    EXPECT_NE(seen.sp, 0u);
    // The walk starts at the faulting instruction and reaches its callers.
    EXPECT_EQ(seen.firstPc, seen.ip);
    EXPECT_GT(seen.frames, 1u);
#endif
    if (c.crash == crash_kinds::NullWrite) {
        EXPECT_EQ(seen.faultAddress, 0u);
    }
    if (c.crash == crash_kinds::StackOverflow) {
        // The addresses are unsigned, so the smaller is taken from the larger. Each Recurse frame
        // is a little over 1 KB, so the fault lies close to the stack pointer.
        const uintptr_t d = seen.faultAddress > seen.sp ? seen.faultAddress - seen.sp : seen.sp - seen.faultAddress;
        EXPECT_LT(d, 64u * 1024u) << "the fault lies at the stack's end";
    }
}

// Only DivideByZero names a signal code; the 0 of the others switches that check off.
INSTANTIATE_TEST_SUITE_P(Kinds, CrashHandlerChildTest,
                         ::testing::Values(CrashCase{"NullWrite", crash_kinds::NullWrite, SIGSEGV, 0},
                                           CrashCase{"Abort", crash_kinds::Abort, SIGABRT, 0},
                                           CrashCase{"StackOverflow", crash_kinds::StackOverflow, SIGSEGV, 0},
                                           CrashCase{"DivideByZero", crash_kinds::DivideByZero, SIGFPE, FPE_INTDIV},
                                           CrashCase{"Trap", crash_kinds::Trap, SIGILL, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Serves as a handler address that can be recognised again later.
void Dummy(int) {}

TEST(CrashHandlerTest, UninstallRestoresThePreviousHandlersAndStack)
{
    struct sigaction mine{};
    mine.sa_handler = Dummy;
    struct sigaction saved[2];
    // The earlier handlers are kept for the end of the test, because signal handlers belong to the
    // whole process. Two handlers of our own then show that uninstalling restores what was there
    // instead of resetting to the default.
    ASSERT_EQ(sigaction(SIGBUS, &mine, &saved[0]), 0);
    ASSERT_EQ(sigaction(SIGILL, &mine, &saved[1]), 0);
    stack_t stackBefore{};
    ASSERT_EQ(sigaltstack(nullptr, &stackBefore), 0);

    ASSERT_TRUE(InstallCrashHandler(nullptr));
    EXPECT_TRUE(CrashHandlerInstalled());
    struct sigaction now{};
    sigaction(SIGBUS, nullptr, &now);
    EXPECT_NE(now.sa_handler, Dummy);
    EXPECT_TRUE(now.sa_flags & SA_ONSTACK);
    stack_t stackDuring{};
    sigaltstack(nullptr, &stackDuring);
    EXPECT_GE(stackDuring.ss_size, 64u * 1024u);

    UninstallCrashHandler();
    EXPECT_FALSE(CrashHandlerInstalled());
    for (int signal : {SIGBUS, SIGILL}) {
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, Dummy) << signal;
    }
    stack_t stackAfter{};
    sigaltstack(nullptr, &stackAfter);
    EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp);
    // SS_DISABLE tells whether there was an alternate stack at all, so the test holds with or
    // without one beforehand.
    EXPECT_EQ(stackAfter.ss_flags & SS_DISABLE, stackBefore.ss_flags & SS_DISABLE);

    sigaction(SIGBUS, &saved[0], nullptr);
    sigaction(SIGILL, &saved[1], nullptr);
}

// noinline and the empty asm keep this a real function with an address inside the program's own
// code.
[[gnu::noinline]] void LocalFunction() { asm volatile(""); }

TEST(CrashHandlerTest, DescribeAddressFindsModuleSegmentAndExportedSymbol)
{
    // A libc export: its module, a loadable segment and the symbol itself.
    const auto libcGetpid = reinterpret_cast<uintptr_t>(&::getpid);
    // One byte past the start must still find the symbol, with the distance given as the
    // displacement.
    AddressInfo lib = DescribeAddress(libcGetpid + 1);
    EXPECT_NE(std::string(lib.module).find("libc"), std::string::npos) << lib.module;
    EXPECT_GE(lib.segment, 1u);
    ASSERT_NE(lib.symbol, nullptr);
    EXPECT_EQ(lib.displacement, 1u);

    // Code of the program itself is named by the program's path.
    ASSERT_TRUE(InstallCrashHandler(nullptr));
    AddressInfo self = DescribeAddress(reinterpret_cast<uintptr_t>(&LocalFunction));
    UninstallCrashHandler();
    EXPECT_EQ(std::string(self.module), ExecutablePath());
    EXPECT_GE(self.segment, 1u);
    EXPECT_GT(self.offset, 0u);

    // An address in no module gives an empty module name but a null symbol, so the symbol has to
    // be checked before use.
    AddressInfo nowhere = DescribeAddress(0);
    EXPECT_STREQ(nowhere.module, "");
    EXPECT_EQ(nowhere.segment, 0u);
    EXPECT_EQ(nowhere.symbol, nullptr);
}

TEST(CrashHandlerTest, SystemFactsAndSignalTexts)
{
    ASSERT_TRUE(InstallCrashHandler(nullptr));
    UninstallCrashHandler();
    SystemVersion v = CurrentSystemVersion();
    EXPECT_STREQ(v.name, "Linux");
    EXPECT_GT(v.major, 0);
    EXPECT_STRNE(v.version, "");
    EXPECT_STREQ(SignalDescription(SIGABRT), "Aborted");
    EXPECT_STREQ(SignalDescription(10000), "");
}

// The started process: its argument, its input, its open descriptors and its blocked signals,
// written beside the script once it has read all of its input.
TEST(CrashHandlerTest, AProcessStartsWithItsInputAndNothingElseOfOurs)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/qgstartXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    const std::string script = dir + "probe.sh";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The mask is read first and by the shell's builtins alone: a shell may block every
        // signal for a moment while it starts a command, which a command reading its
        // parent's mask could see.
        std::fputs("#!/bin/sh\n"
                   "while read -r line; do case $line in SigBlk*) echo \"$line\" > \"${0%/*}/blocked\";; esac; "
                   "done < /proc/$$/status\n"
                   "d=$(dirname \"$0\")\n"
                   "cat > \"$d/input\"\n"
                   "echo \"$1\" > \"$d/arg\"\n"
                   "ls /proc/$$/fd | wc -l > \"$d/fds\"\n"
                   "touch \"$d/done\"\n",
                   f);
        // Closing writes out the buffered script, and Linux refuses to run a file that is still
        // open for writing.
        std::fclose(f);
        chmod(script.c_str(), 0700);
    }
    // A missing file reads as an empty string. The "0" put before the descriptor count below keeps
    // std::stoi from throwing on that; a count of 4 becomes "04" and still reads as 4.
    auto read = [&](const char* name) {
        std::string text;
        if (FILE* f = std::fopen((dir + name).c_str(), "r")) {
            char buf[256];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                text.append(buf, n);
            std::fclose(f);
        }
        return text;
    };

    // Descriptors without close-on-exec and a blocked signal, as a crashing process has them.
    const int leaked = dup(STDOUT_FILENO);
    sigset_t block, previous;
    sigemptyset(&block);
    sigaddset(&block, SIGSEGV);
    // A blocked signal is inherited through fork and exec, so the mask stays clear in the new
    // process only if the start clears it.
    pthread_sigmask(SIG_BLOCK, &block, &previous);
    // The zero byte in the middle shows that the input goes by its length. sizeof text - 1 drops
    // the literal's own terminator, which leaves 7 + 1 + 6 = 14 bytes.
    const char text[] = "message\0report";
    EXPECT_TRUE(StartProcessWithInput(script.c_str(), "-Switch", text, sizeof text - 1));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(leaked);
    // Waits at most 250 * 20 ms = 5 seconds. The script makes "done" last, so once it exists the
    // other files are complete.
    for (int i = 0; i < 250 && access((dir + "done").c_str(), F_OK) != 0; ++i)
        usleep(20000);

    EXPECT_EQ(read("input"), std::string(text, sizeof text - 1));
    EXPECT_EQ(read("arg"), "-Switch\n");
    // ls itself holds one more (its directory); the standard three are the rest.
    EXPECT_LE(std::stoi("0" + read("fds")), 4);
    EXPECT_EQ(read("blocked"), "SigBlk:\t0000000000000000\n");
    EXPECT_FALSE(StartProcessWithInput("", "-Switch", text, 1));
    EXPECT_FALSE(StartProcessWithInput(nullptr, "-Switch", text, 1));
    std::system(("rm -rf " + dir).c_str());
}

} // namespace
