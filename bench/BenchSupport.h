#pragma once
// What every benchmark here shares: pixel buffers with guard zones (a run that writes outside
// its target fails), and the reporter that prints each pair's ours / peer ratio with its goal
// and adds one line per pair to the summary that ./bench.sh prints at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A 32-bit pixel buffer surrounded by guard bytes: whole guard rows above and below, and guard
// columns left and right of every row, all holding a fixed pseudo-random pattern. Pixel 0, 0 of
// the target is at Bytes(); the stride includes the guard columns.
class GuardedBuffer {
public:
    GuardedBuffer(int width, int height, int guardPixels = 32)
        : width_(width), height_(height), guard_(guardPixels), stride_((width + 2 * guardPixels) * 4),
          storage_(size_t(stride_) * size_t(height + 2 * guardPixels))
    {
        for (size_t i = 0; i < storage_.size(); ++i)
            storage_[i] = Pattern(i);
        Fill(0);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    uint8_t* Bytes() { return storage_.data() + size_t(guard_) * stride_ + size_t(guard_) * 4; }
    const uint8_t* Bytes() const { return storage_.data() + size_t(guard_) * stride_ + size_t(guard_) * 4; }
    uint32_t Pixel(int x, int y) const
    {
        uint32_t v;
        std::memcpy(&v, Bytes() + size_t(y) * stride_ + size_t(x) * 4, 4);
        return v;
    }
    void SetPixel(int x, int y, uint32_t v) { std::memcpy(Bytes() + size_t(y) * stride_ + size_t(x) * 4, &v, 4); }
    void Fill(uint32_t value)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                SetPixel(x, y, value);
    }

    // How many guard bytes differ from the pattern (0 when nothing outside the target changed).
    size_t DamagedGuardBytes() const
    {
        size_t damaged = 0;
        const size_t rows = size_t(height_ + 2 * guard_);
        for (size_t r = 0; r < rows; ++r) {
            const bool guardRow = r < size_t(guard_) || r >= size_t(guard_ + height_);
            for (size_t b = 0; b < size_t(stride_); ++b) {
                const bool guardColumn = b < size_t(guard_) * 4 || b >= size_t(guard_ + width_) * 4;
                const size_t i = r * size_t(stride_) + b;
                if ((guardRow || guardColumn) && storage_[i] != Pattern(i))
                    ++damaged;
            }
        }
        return damaged;
    }
    bool GuardsIntact() const { return DamagedGuardBytes() == 0; }

private:
    static uint8_t Pattern(size_t i)
    {
        uint32_t x = uint32_t(i) * 2654435761u + 0x9E3779B9u;
        x ^= x >> 15;
        return uint8_t(x * 2246822519u >> 24);
    }

    int width_, height_, guard_, stride_;
    std::vector<uint8_t> storage_;
};

// Marks the benchmark failed when any buffer's guard zone changed.
inline void CheckGuards(benchmark::State& state, std::initializer_list<const GuardedBuffer*> buffers)
{
    for (const GuardedBuffer* b : buffers)
        if (!b->GuardsIntact()) {
            state.SkipWithError("wrote outside its target (guard zone changed)");
            return;
        }
}

// The goal of a pair: ours / peer at most this.
struct PairGoal {
    std::string base;  // benchmark name before "/ours" and "/<peer>"
    std::string peer;  // "pixman", "libpng", "expat"
    double maxRatio;
};

// A single figure: a time in milliseconds, with a goal of at most maxMs when maxMs > 0.
struct TimeGoal {
    std::string name;
    std::string label;
    double maxMs;
    bool judgedOnCpu = false; // the goal holds for the CPU time rather than the wall time
};

// Prints the usual table, then ours / peer for every pair (medians when repetitions ran), and
// appends the same lines to the file named by QG_BENCH_SUMMARY for ./bench.sh's closing table.
// A run with an error (a guard zone, differing outputs) or a goal missed makes the program fail.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter(std::vector<PairGoal> pairs, std::vector<TimeGoal> times = {})
        : pairs_(std::move(pairs)), timeGoals_(std::move(times))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.error_occurred) {
                failed_ = true;
                errors_[name] = run.error_message;
                continue;
            }
            // A median beats a single run of the same benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median_[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
                cpu_[name] = run.GetAdjustedCPUTime() * Scale(run.time_unit);
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "stddev") {
                noise_[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
            } else if (run.run_type == Run::RT_Iteration) {
                single_[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
                cpu_.emplace(name, run.GetAdjustedCPUTime() * Scale(run.time_unit));
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE* summary = nullptr;
        if (const char* path = std::getenv("QG_BENCH_SUMMARY"))
            summary = std::fopen(path, "a");
        for (const PairGoal& p : pairs_) {
            if (!Ran(p.base + "/ours") && !Ran(p.base + "/" + p.peer))
                continue; // left out by a filter
            const double ours = Time(p.base + "/ours"), peer = Time(p.base + "/" + p.peer);
            char line[256];
            if (ours > 0 && peer > 0) {
                const double ratio = ours / peer;
                std::snprintf(line, sizeof line, "%-44s ours / %-6s %6.2f   goal <= %.2f   %s\n", p.base.c_str(),
                              p.peer.c_str(), ratio, p.maxRatio, ratio <= p.maxRatio ? "met" : "NOT MET");
                failed_ = failed_ || ratio > p.maxRatio;
            } else {
                failed_ = true;
                std::snprintf(line, sizeof line, "%-44s ours / %-6s    --    goal <= %.2f   FAILED %s\n",
                              p.base.c_str(), p.peer.c_str(), p.maxRatio, Error(p.base).c_str());
            }
            Emit(line, summary);
        }
        for (const TimeGoal& t : timeGoals_) {
            if (!Ran(t.name))
                continue;
            const double ms = Time(t.name) * 1e3;
            // Wall time with the spread of the repetitions, then CPU time.
            const double noise = noise_.count(t.name) ? noise_.at(t.name) * 1e3 : 0;
            const double cpu = cpu_.count(t.name) ? cpu_.at(t.name) * 1e3 : 0;
            char line[256];
            if (ms > 0 && t.maxMs <= 0)
                std::snprintf(line, sizeof line, "%-44s %-13s %6.3f ms +- %.3f (CPU %.3f)\n", t.name.c_str(),
                              t.label.c_str(), ms, noise, cpu);
            else if (ms > 0) {
                const double judged = t.judgedOnCpu ? cpu : ms;
                std::snprintf(line, sizeof line, "%-44s %-13s %6.3f ms +- %.3f (CPU %.3f)  goal <= %.2f ms%s %s\n",
                              t.name.c_str(), t.label.c_str(), ms, noise, cpu, t.maxMs, t.judgedOnCpu ? " CPU" : "",
                              judged <= t.maxMs ? "met" : "NOT MET");
                failed_ = failed_ || judged > t.maxMs;
            } else {
                failed_ = true;
                std::snprintf(line, sizeof line, "%-44s %-13s    --      goal <= %.2f ms FAILED %s\n",
                              t.name.c_str(), t.label.c_str(), t.maxMs, Error(t.name).c_str());
            }
            Emit(line, summary);
        }
        if (summary)
            std::fclose(summary);
    }

    bool Failed() const { return failed_; }

private:
    static double Scale(benchmark::TimeUnit unit) { return 1.0 / benchmark::GetTimeUnitMultiplier(unit); }

    // Seconds, or 0 when the benchmark did not run cleanly.
    double Time(const std::string& name) const
    {
        if (errors_.count(name))
            return 0;
        auto m = median_.find(name);
        if (m != median_.end())
            return m->second;
        auto s = single_.find(name);
        return s != single_.end() ? s->second : 0;
    }

    bool Ran(const std::string& name) const
    {
        return errors_.count(name) || median_.count(name) || single_.count(name);
    }

    std::string Error(const std::string& prefix) const
    {
        for (const auto& [name, message] : errors_)
            if (name.rfind(prefix, 0) == 0)
                return "(" + name + ": " + message + ")";
        return "(did not run)";
    }

    static void Emit(const char* line, std::FILE* summary)
    {
        std::fputs(line, stdout);
        if (summary)
            std::fputs(line, summary);
    }

    std::vector<PairGoal> pairs_;
    std::vector<TimeGoal> timeGoals_;
    std::map<std::string, double> median_, single_, noise_, cpu_;
    std::map<std::string, std::string> errors_;
    bool failed_ = false;
};

// The benchmark program's main: runs everything through the summary reporter; exit status 1 when
// any benchmark failed or missed its goal.
inline int RunAll(int argc, char** argv, SummaryReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}

} // namespace bench
