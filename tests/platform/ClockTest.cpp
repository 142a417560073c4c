#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace qg::platform;

class HeadlessClock : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Init(Backend::Headless)); }
    void TearDown() override { Shutdown(); }
};

TEST_F(HeadlessClock, SleepAdvancesTheClockAndItWrapsAt32Bits)
{
    headless::SetTime(0xFFFFFFF0u);
    uint32_t before = TimeGetTime();
    uint64_t counterBefore = QueryPerformanceCounter();
    Sleep(0x20);
    uint32_t after = TimeGetTime();
    EXPECT_EQ(after, 0x10u);
    EXPECT_EQ(after - before, 0x20u) << "unsigned differences survive the wrap";
    EXPECT_EQ(GetTickCount(), after);
    // The performance counter does not wrap and counts the same span.
    uint64_t ticks = QueryPerformanceCounter() - counterBefore;
    EXPECT_EQ(ticks * 1000 / QueryPerformanceFrequency(), 0x20u);
}

TEST_F(HeadlessClock, InitStartsTheClockAtZero)
{
    headless::AdvanceTime(500);
    ASSERT_TRUE(Init(Backend::Headless));
    EXPECT_EQ(TimeGetTime(), 0u);
}

TEST(SystemClock, IsMonotonicAndSleepWaits)
{
    // The SDL backend's clock is the system's; it may not start under every CI machine's
    // video setup, so only the clock is checked here.
    if (!Init(Backend::Sdl))
        GTEST_SKIP() << "SDL video not available";
    uint32_t t0 = TimeGetTime();
    uint64_t c0 = QueryPerformanceCounter();
    Sleep(20);
    EXPECT_GE(TimeGetTime() - t0, 19u);
    EXPECT_GT(QueryPerformanceCounter(), c0);
    EXPECT_GT(QueryPerformanceFrequency(), 1000u);
    Shutdown();
}
