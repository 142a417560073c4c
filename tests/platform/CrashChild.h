#pragma once
// Runs a function in a forked child that is expected to die by a signal, for the crash tests.
// The child makes no core file. Returns the raw wait status.
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

template <typename Body>
int RunInChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        body();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

inline bool DiedBySignal(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// Ways to die, kept out of line so the compiler cannot see through them.
namespace crash_kinds {

// Written in assembly where possible, so the sanitizers' own checks do not catch them first.
[[gnu::noinline]] inline void NullWrite()
{
#if defined(__x86_64__)
    asm volatile("movl $1, (%0)" : : "r"(static_cast<int*>(nullptr)) : "memory");
#else
    raise(SIGSEGV);
#endif
}

[[gnu::noinline]] inline void Abort() { std::abort(); }

[[gnu::noinline]] inline int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    int (*volatile self)(int) = Recurse;
    return self(depth + 1) + frame[0];
}

[[gnu::noinline]] inline void StackOverflow() { (void)Recurse(0); }

[[gnu::noinline]] inline void DivideByZero()
{
#if defined(__x86_64__)
    int zero = 0, result = 0;
    asm volatile("cltd; idivl %1" : "=a"(result) : "r"(zero), "a"(7) : "edx");
    (void)result;
#else
    raise(SIGFPE);
#endif
}

[[gnu::noinline]] inline void Trap() { __builtin_trap(); }

} // namespace crash_kinds
