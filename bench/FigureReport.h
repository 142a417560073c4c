#pragma once
// Figures of whole runs (the real program, the game's start): each the median of its repetitions
// with half their range as its noise, printed beside its goal, and added to the summary file that
// ./bench.sh prints at the end. A goal missed, or a figure no run produced, fails the report.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double median = 0, noise = 0;
};

inline Spread Of(std::vector<double> v)
{
    Spread s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.noise = (v.back() - v.front()) / 2;
    return s;
}

class Report {
public:
    Report()
    {
        if (const char* path = std::getenv("QG_BENCH_SUMMARY"))
            m_summary = std::fopen(path, "a");
    }
    ~Report()
    {
        if (m_summary)
            std::fclose(m_summary);
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // A figure with its goal (none when maxValue <= 0) and, beside it, a second figure.
    void Figure(const char* name, const char* unit, const std::vector<double>& runs, double maxValue,
                const std::string& beside = "")
    {
        char line[320];
        if (runs.empty()) {
            std::snprintf(line, sizeof line, "%-44s    --   FAILED (no run came through)\n", name);
            m_failed = true;
        } else {
            const Spread s = Of(runs);
            const bool met = maxValue <= 0 || s.median <= maxValue;
            m_failed = m_failed || !met;
            char goal[64] = "";
            if (maxValue > 0)
                std::snprintf(goal, sizeof goal, "  goal <= %.0f %s %s", maxValue, unit, met ? "met" : "NOT MET");
            std::snprintf(line, sizeof line, "%-44s %7.1f %-3s +- %.1f%s%s\n", name, s.median, unit, s.noise, goal,
                          beside.c_str());
        }
        Line(line);
    }
    // A line of its own (a failure, a note).
    void Line(const char* line)
    {
        std::fputs(line, stdout);
        if (m_summary) {
            std::fputs(line, m_summary);
            std::fflush(m_summary);
        }
        std::fflush(stdout);
    }
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }

private:
    std::FILE* m_summary = nullptr;
    bool m_failed = false;
};

} // namespace bench
