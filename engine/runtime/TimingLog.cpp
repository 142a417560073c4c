/*
 * Appends timestamped lines to a log file that is looked up once per process.
 */
#include "engine/runtime/TimingLog.h"

#include <time.h>

#include <cstdlib>

namespace {

double ClockMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // 2 s and 500000000 ns give 2500.0.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

std::FILE* TimingLog::File()
{
    // Opened once, on the first moment; left open to the end of the process.
    static std::FILE* file = [] {
        // An unset or empty variable and a failed open all give null, which stays for the run.
        const char* path = std::getenv("QG_TIMING_LOG");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

void TimingLog::Note(const char* moment, const char* detail)
{
    std::FILE* file = File();
    if (!file)
        return;
    std::fprintf(file, "%s %.3f %.3f %s\n", moment, ClockMs(CLOCK_MONOTONIC), ClockMs(CLOCK_PROCESS_CPUTIME_ID),
                 detail);
    // Flushed per line, so an abrupt exit keeps earlier moments.
    std::fflush(file);
}
