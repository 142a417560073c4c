#include "BenchSupport.h"

#include "engine/display/ImagePrimitives.h"

#include <gtest/gtest.h>

namespace {

using bench::GuardedBuffer;

TEST(GuardedBufferTest, WritesInsideTheTargetLeaveTheGuardsIntact)
{
    GuardedBuffer b(37, 11, 8);
    b.Fill(0xFFFFFFFFu);
    imgprim::FillPixels(b.Bytes(), b.Stride(), b.Width(), b.Height(), 0x12345678u);
    EXPECT_TRUE(b.GuardsIntact());
    EXPECT_EQ(b.Pixel(36, 10), 0x12345678u);
}

// One byte changed anywhere outside the target is found: before the first row, after the last
// one, left of a row's first pixel and right of its last.
TEST(GuardedBufferTest, AnyByteWrittenOutsideTheTargetIsFound)
{
    struct Case {
        const char* where;
        int x, y, byte;
    } cases[] = {
        {"row above", 0, -1, 0}, {"row below", 5, 11, 3}, {"left of a row", -1, 4, 3},
        {"right of a row", 37, 4, 0}, {"far corner", 44, 18, 3}, {"before everything", -8, -8, 0},
    };
    for (const Case& c : cases) {
        GuardedBuffer b(37, 11, 8);
        uint8_t* p = b.Bytes() + ptrdiff_t(c.y) * b.Stride() + ptrdiff_t(c.x) * 4 + c.byte;
        *p = uint8_t(*p ^ 1);
        EXPECT_EQ(b.DamagedGuardBytes(), 1u) << c.where;
    }
}

// A fill one row too tall, as an unclipped draw region would write: the benchmark fails.
TEST(GuardedBufferTest, AnOverlongWriteFailsTheBenchmark)
{
    GuardedBuffer b(16, 16, 4);
    imgprim::FillPixels(b.Bytes() - b.Stride(), b.Stride(), 16, 17, 0);
    EXPECT_FALSE(b.GuardsIntact());

    benchmark::RegisterBenchmark("writes_above_its_target", [&](benchmark::State& state) {
        for (auto _ : state) {
        }
        bench::CheckGuards(state, {&b});
    })->Iterations(1);
    bench::SummaryReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    EXPECT_TRUE(reporter.Failed());
}

} // namespace
