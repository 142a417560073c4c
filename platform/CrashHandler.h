#pragma once
// Fatal-signal handling, in place of an unhandled-exception filter. One process-wide handler for
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT runs on a static alternate stack, so a stack
// overflow still reaches it. What it hands over (registers, call stack, module of an address)
// is gathered without allocating; the lookups use the loader (dladdr, dl_iterate_phdr).
#include <cstddef>
#include <cstdint>

namespace qg::platform {

// The faulting thread's registers as the signal context holds them. Segment registers the
// context does not carry read 0.
struct CrashRegisters {
    uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    uint64_t bp = 0, sp = 0, ip = 0, flags = 0;
    uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

struct CrashContext {
    int signal = 0;
    int code = 0;                 // si_code
    uintptr_t faultAddress = 0;   // si_addr (the faulting access for SIGSEGV/SIGBUS)
    bool hasRegisters = false;    // false where the context's layout is not known
    CrashRegisters registers;
    const void* native = nullptr; // the ucontext_t, for CaptureCallStack; null in synthetic contexts
};

// Called on the alternate stack with the fatal signal's context. When it returns, the previous
// handlers are back and the signal is raised again with its default action, so the process ends.
using CrashCallback = void (*)(const CrashContext& context);

// Installs the handler and an alternate stack for the calling thread, keeping the handlers and
// stack that were there. False when a sigaction fails (nothing is left half installed).
// Installing again only replaces the callback.
bool InstallCrashHandler(CrashCallback callback);

// Restores the previous handlers and alternate stack; nothing when not installed.
void UninstallCrashHandler();

bool CrashHandlerInstalled();

// Gives another thread an alternate stack of its own (the handler runs on the faulting thread).
// The stack is leaked with the thread; false when it cannot be made.
bool InstallCrashStackForThread();

// True from the moment a fatal signal entered the handler.
bool CrashHandlerCrashed();

// One frame of a call stack: its program counter and frame address (the caller's stack
// pointer before the call).
struct CrashFrame {
    uintptr_t pc = 0;
    uintptr_t frame = 0;
};

// The call stack of the faulting thread, starting at the faulting instruction, at most max
// frames. Frames of the handler itself are left out. Async-signal-safe once a handler is
// installed (installing walks the stack once so the unwinder has loaded its state).
size_t CaptureCallStack(const CrashContext& context, CrashFrame* frames, size_t max);

// Where an address lies. module points to loader memory or to a static copy of the program's
// path; "" when unknown. segment numbers the module's loadable segments from 1 (0 when not
// found) and offset is from that segment's start. symbol is the nearest exported symbol
// (null when none) at displacement bytes before the address.
struct AddressInfo {
    const char* module = "";
    unsigned segment = 0;
    uintptr_t offset = 0;
    const char* symbol = nullptr;
    uintptr_t displacement = 0;
};
AddressInfo DescribeAddress(uintptr_t address);

// The system's text for a signal number ("Segmentation fault"); "" for an unknown one.
const char* SignalDescription(int signal);

// Facts of the running system read at installation (uname): system name, release numbers,
// version text. Empty strings before a handler was first installed.
struct SystemVersion {
    const char* name = "";
    int major = 0, minor = 0, patch = 0;
    const char* version = "";
};
SystemVersion CurrentSystemVersion();

// Seconds east of UTC of local time, read at installation so the handler needs no time zone
// lookup.
long LocalUtcOffsetSeconds();

// The running program's path, read at installation ("" before).
const char* CrashHandlerProgramPath();

// Starts program with the one argument in a process of its own, its standard input a pipe that
// holds text (cut to 64 KiB, what a pipe takes without waiting), and does not wait for it. The
// process gets the default signal mask and no descriptor of this one beyond the standard three.
// Async-signal-safe (pipe2, a fork without fork handlers, dup2, close_range, execve, write,
// close), so the crash callback may call it. False when no process could be started.
bool StartProcessWithInput(const char* program, const char* argument, const char* text, size_t length);

} // namespace qg::platform
