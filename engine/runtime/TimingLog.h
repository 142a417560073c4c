#pragma once
// Moments of the program's own run (its first present, the phases of each screen switch), written
// only when the environment's QG_TIMING_LOG names a file: the benchmarks that exec the real
// program read them. One line a moment: its name, the monotonic clock and the process's CPU time
// in milliseconds, and a detail (the screen's type).
#include <cstdio>

class TimingLog {
public:
    // Appends one line when the log is on; does nothing otherwise.
    static void Note(const char* moment, const char* detail = "");

private:
    static std::FILE* File();
};
