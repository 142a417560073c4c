/*
 * Catches fatal signals, hands a callback the details of the crash and then lets the process die
 * of the same signal. InstallCrashHandler does beforehand what does not belong in a signal
 * handler: it reads the system facts into static storage and makes the unwinder and loader load
 * their state. Handler then fills a CrashContext and runs the callback, for which
 * CaptureCallStack, DescribeAddress and StartProcessWithInput can gather and pass on a report.
 * Handlers are process-wide but an alternate stack belongs to one thread, so other threads need
 * InstallCrashStackForThread.
 */
#include "platform/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/utsname.h>
#include <ctime>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

namespace qg::platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// The handler's own stack lives in static storage: a thread whose stack is exhausted can still
// run it. Large enough for the unwinder and the loader lookups with sanitizer frames.
constexpr size_t kAltStackSize = 256 * 1024;
alignas(64) unsigned char s_altStack[kAltStackSize];

// What was in force before installation, put back on uninstall, on a failed install and after a
// crash.
struct sigaction s_previous[kSignalCount];
stack_t s_previousStack;
bool s_installed = false;
std::atomic<CrashCallback> s_callback{nullptr};
std::atomic<bool> s_crashed{false};

char s_exePath[4096];
char s_sysName[65];
char s_sysVersion[65];
SystemVersion s_systemVersion;
long s_utcOffset = 0;

void RestorePrevious()
{
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &s_previous[i], nullptr);
}

void FillRegisters(CrashContext& context, void* native)
{
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(native);
    const greg_t* g = uc->uc_mcontext.gregs;
    CrashRegisters& r = context.registers;
    r.ax = static_cast<uint64_t>(g[REG_RAX]);
    r.bx = static_cast<uint64_t>(g[REG_RBX]);
    r.cx = static_cast<uint64_t>(g[REG_RCX]);
    r.dx = static_cast<uint64_t>(g[REG_RDX]);
    r.si = static_cast<uint64_t>(g[REG_RSI]);
    r.di = static_cast<uint64_t>(g[REG_RDI]);
    r.bp = static_cast<uint64_t>(g[REG_RBP]);
    r.sp = static_cast<uint64_t>(g[REG_RSP]);
    r.ip = static_cast<uint64_t>(g[REG_RIP]);
    r.flags = static_cast<uint64_t>(g[REG_EFL]);
    // cs, gs, fs and (when the kernel says it saved it) ss share one slot, 16 bits each.
    const auto segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    // For example 0x002B000000000033 gives cs 0x33, gs 0, fs 0 and, when the flag is set, ss 0x2B.
    r.cs = static_cast<uint16_t>(segments);
    r.gs = static_cast<uint16_t>(segments >> 16);
    r.fs = static_cast<uint16_t>(segments >> 32);
    constexpr unsigned long kSavedSs = 0x2;
    if (uc->uc_flags & kSavedSs)
        r.ss = static_cast<uint16_t>(segments >> 48);
    context.hasRegisters = true;
#else
    (void)context;
    (void)native;
#endif
}

void Handler(int signal, siginfo_t* info, void* native)
{
    // exchange returns the old value, so just one entry sees false and reports, even when two
    // threads crash together. The flag is not cleared again.
    if (s_crashed.exchange(true)) {
        // A fault while reporting: end at once with the default action.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(signal, &dfl, nullptr);
        raise(signal);
        _exit(128 + signal);
    }
    CrashContext context;
    context.signal = signal;
    context.code = info != nullptr ? info->si_code : 0;
    context.faultAddress = info != nullptr ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    context.native = native;
    if (native != nullptr)
        FillRegisters(context, native);
    if (CrashCallback callback = s_callback.load())
        callback(context);

    // The other signals get their former handlers back, this one the default action. It is blocked
    // while Handler runs, so without the unblocking raise would leave it pending and _exit would
    // end the process with a plain code, 139 for SIGSEGV, in place of death by signal.
    RestorePrevious();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(signal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

struct UnwindState {
    CrashFrame* frames;
    size_t max;
    size_t count;
};

// Called by _Unwind_Backtrace for each frame, innermost first. A result other than _URC_NO_REASON
// ends the walk, here on a full array or a zero pc.
_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* arg)
{
    auto* state = static_cast<UnwindState*>(arg);
    if (state->count >= state->max)
        return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    const uintptr_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (pc == 0)
        return _URC_END_OF_STACK;
    state->frames[state->count++] = CrashFrame{pc, static_cast<uintptr_t>(_Unwind_GetCFA(context))};
    return _URC_NO_REASON;
}

struct SegmentSearch {
    uintptr_t address;
    AddressInfo* info;
    bool found;
};

// Called by dl_iterate_phdr for each loaded module; 1 ends the search, 0 goes on. Segments are
// PT_LOAD headers counted from 1: with a module at 0x7F0000000000 whose second one starts at
// 0x1000, address 0x7F0000001234 gives segment 2, offset 0x234.
int FindSegment(dl_phdr_info* module, size_t, void* arg)
{
    auto* search = static_cast<SegmentSearch*>(arg);
    unsigned loadIndex = 0;
    for (ElfW(Half) i = 0; i < module->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = module->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ++loadIndex;
        const uintptr_t start = module->dlpi_addr + header.p_vaddr;
        // Subtracting before comparing avoids an overflow in start + p_memsz.
        if (search->address >= start && search->address - start < header.p_memsz) {
            const char* name = module->dlpi_name;
            // The loader reports the main program with an empty name.
            search->info->module = (name == nullptr || name[0] == '\0') ? s_exePath : name;
            search->info->segment = loadIndex;
            search->info->offset = search->address - start;
            search->found = true;
            return 1;
        }
    }
    return 0;
}

void ReadSystemFacts()
{
    if (s_exePath[0] == '\0') {
        // readlink adds no NUL, so one byte is held back for it; failure leaves an empty path.
        const ssize_t n = readlink("/proc/self/exe", s_exePath, sizeof(s_exePath) - 1);
        s_exePath[n > 0 ? n : 0] = '\0';
    }
    utsname names {};
    if (uname(&names) == 0) {
        std::snprintf(s_sysName, sizeof(s_sysName), "%s", names.sysname);
        std::snprintf(s_sysVersion, sizeof(s_sysVersion), "%s", names.version);
        // A release of "5.15.0-91" gives 5, 15 and 0. Parsing stops at a number with no dot after
        // it, and parts not reached stay 0.
        int parts[3] = {0, 0, 0};
        const char* p = names.release;
        for (int& part : parts) {
            while (*p >= '0' && *p <= '9')
                part = part * 10 + (*p++ - '0');
            if (*p != '.')
                break;
            ++p;
        }
        s_systemVersion = SystemVersion{s_sysName, parts[0], parts[1], parts[2], s_sysVersion};
    }
    // localtime_r may take locks and read zone data, so the offset is worked out now rather than
    // in a signal handler.
    const time_t now = time(nullptr);
    tm local {};
    if (localtime_r(&now, &local) != nullptr)
        s_utcOffset = local.tm_gmtoff;
}

// The unwinder and the loader load their state on first use, which may allocate; do it here,
// outside any signal.
void WarmUp()
{
    CrashFrame frames[4];
    UnwindState state{frames, 4, 0};
    _Unwind_Backtrace(CollectFrame, &state);
    (void)DescribeAddress(reinterpret_cast<uintptr_t>(&WarmUp));
    (void)SignalDescription(SIGSEGV);
}

} // namespace

bool InstallCrashHandler(CrashCallback callback)
{
    // Stored first, so a call on an installed handler just swaps the callback.
    s_callback.store(callback);
    if (s_installed)
        return true;
    ReadSystemFacts();
    WarmUp();

    // The stack has to be in place before a handler with SA_ONSTACK can run on it. sigaltstack
    // affects the calling thread alone.
    stack_t stack {};
    stack.ss_sp = s_altStack;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, &s_previousStack) != 0)
        return false;

    struct sigaction action {};
    action.sa_sigaction = Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < kSignalCount; ++i) {
        // A sanitizer may keep its own handler in place while reporting success: check.
        struct sigaction now {};
        if (sigaction(kSignals[i], &action, &s_previous[i]) != 0 ||
            sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_sigaction != Handler) {
            // All or nothing: this signal, those before it and the stack are put back.
            sigaction(kSignals[i], &s_previous[i], nullptr);
            for (size_t j = 0; j < i; ++j)
                sigaction(kSignals[j], &s_previous[j], nullptr);
            sigaltstack(&s_previousStack, nullptr);
            return false;
        }
    }
    s_installed = true;
    return true;
}

void UninstallCrashHandler()
{
    if (!s_installed)
        return;
    // Handlers go first, so that none of ours is left to run on a stack being taken away.
    RestorePrevious();
    // The previous stack comes back only when ours is still the current one.
    stack_t current {};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == s_altStack) {
        if (s_previousStack.ss_sp != nullptr && !(s_previousStack.ss_flags & SS_DISABLE)) {
            s_previousStack.ss_flags = 0;
            sigaltstack(&s_previousStack, nullptr);
        } else {
            stack_t off {};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
    }
    s_installed = false;
    s_callback.store(nullptr);
}

bool CrashHandlerInstalled() { return s_installed; }

bool InstallCrashStackForThread()
{
    // Without an alternate stack of its own, a thread that has used up its normal stack could not
    // run Handler. On success the block stays allocated, because the kernel goes on using it for
    // this thread.
    stack_t stack {};
    stack.ss_size = kAltStackSize;
    stack.ss_sp = std::malloc(kAltStackSize);
    if (stack.ss_sp == nullptr)
        return false;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(stack.ss_sp);
        return false;
    }
    return true;
}

bool CrashHandlerCrashed() { return s_crashed.load(); }

size_t CaptureCallStack(const CrashContext& context, CrashFrame* frames, size_t max)
{
    if (max == 0)
        return 0;
    const uintptr_t ip = context.registers.ip;
    if (context.native != nullptr) {
        // The walk starts inside the handler; keep what follows the faulting instruction.
        static CrashFrame scratch[256];
        // scratch is static to spare the signal stack, so calls must not overlap.
        UnwindState state{scratch, sizeof(scratch) / sizeof(scratch[0]), 0};
        _Unwind_Backtrace(CollectFrame, &state);
        // The interrupted frame carries the exact faulting pc, so the match with ip marks the
        // first frame to keep. The frames before it belong to the handler and what it called.
        for (size_t i = 0; i < state.count; ++i) {
            if (scratch[i].pc != ip)
                continue;
            size_t n = 0;
            for (size_t j = i; j < state.count && n < max; ++j)
                frames[n++] = scratch[j];
            return n;
        }
    }
    // The walk did not meet ip: give the faulting frame alone, or nothing when ip is unknown or 0.
    if (!context.hasRegisters || ip == 0)
        return 0;
    frames[0] = CrashFrame{ip, static_cast<uintptr_t>(context.registers.sp)};
    return 1;
}

AddressInfo DescribeAddress(uintptr_t address)
{
    AddressInfo info;
    SegmentSearch search{address, &info, false};
    dl_iterate_phdr(FindSegment, &search);
    Dl_info symbol {};
    // dladdr knows dynamic symbols only; when it finds none, the symbol fields keep their
    // defaults.
    if (dladdr(reinterpret_cast<void*>(address), &symbol) != 0 && symbol.dli_sname != nullptr &&
        symbol.dli_saddr != nullptr) {
        info.symbol = symbol.dli_sname;
        info.displacement = address - reinterpret_cast<uintptr_t>(symbol.dli_saddr);
    }
    return info;
}

const char* SignalDescription(int signal)
{
    // sigdescr_np does not translate, unlike strsignal, and gives null for an unknown number.
    const char* text = sigdescr_np(signal);
    return text != nullptr ? text : "";
}

SystemVersion CurrentSystemVersion() { return s_systemVersion; }

long LocalUtcOffsetSeconds() { return s_utcOffset; }

const char* CrashHandlerProgramPath() { return s_exePath; }

bool StartProcessWithInput(const char* program, const char* argument, const char* text, size_t length)
{
    // Success below means that the fork worked; a failed execve shows only as the child's exit
    // code 127. The child is not waited for.
    if (program == nullptr || program[0] == '\0')
        return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // _Fork runs no fork handlers (they may take locks the interrupted thread holds).
    const pid_t pid = _Fork();
    if (pid == 0) {
        if (dup2(fds[0], STDIN_FILENO) < 0)
            _exit(127);
        // Keeps the caller's open files out of the new program. The loop covers kernels without
        // close_range, up to descriptor 4095.
        if (close_range(3, ~0u, 0) != 0)
            for (int fd = 3; fd < 4096; ++fd)
                close(fd);
        // The signal mask survives fork and execve: when called from Handler, the new program
        // would otherwise start with the fatal signals blocked.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
        execve(program, argv, environ);
        _exit(127);
    }
    close(fds[0]);
    bool started = pid > 0;
    if (started) {
        // Never wait on a full pipe: what does not fit is left out.
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        size_t done = 0;
        while (done < length) {
            const ssize_t n = write(fds[1], text + done, length - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
    }
    // Closing the write end gives the reader its end of input.
    close(fds[1]);
    return started;
}

} // namespace qg::platform
