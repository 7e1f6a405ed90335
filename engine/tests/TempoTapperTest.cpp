#include "engine/session/TempoTapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using torvane_engine::TempoTapper;

struct TapCase
{
    const char* name;
    std::vector<double> intervals; // between taps, ms; the first tap is at 0
    bool valid;                    // of the last tap
    double tempo;                  // of the last tap
    size_t held;                   // taps held after the last tap
};

class TempoTapperCases : public ::testing::TestWithParam<TapCase>
{
};

TEST_P (TempoTapperCases, TheLastTapGivesItsTempo)
{
    const auto& c = GetParam();
    double now = 1000.0;
    TempoTapper tapper ([&] { return now; });
    auto result = tapper.tap();

    for (const auto interval : c.intervals)
    {
        now += interval;
        result = tapper.tap();
    }

    EXPECT_EQ (c.valid, result.first);
    EXPECT_NEAR (c.tempo, result.second, 1e-9);
    EXPECT_NEAR (c.tempo, tapper.getTempo(), 1e-9);
    EXPECT_EQ (c.held, tapper.getNumTaps());
}

INSTANTIATE_TEST_SUITE_P (
    Taps, TempoTapperCases,
    ::testing::Values (
        TapCase{"ThreeTaps", {500, 500}, false, 0.0, 3},
        TapCase{"FourEvenTaps", {500, 500, 500}, true, 120.0, 4},
        TapCase{"ALateTap", {500, 500, 500, 700}, false, 0.0, 5},
        // The late tap and the three after it: the run before it is dropped.
        TapCase{"ThreeMoreAfterTheLateTap", {500, 500, 500, 700, 500, 500, 500}, true, 120.0, 4},
        // One 1040 ms interval inside a 1000 ms run: still one run, averaged over its five intervals.
        TapCase{
            "ASlightlyLongIntervalStaysInTheRun", {1000, 1000, 1040, 1000, 1000}, true, 60000.0 / 1008.0, 6},
        TapCase{"TooFast", {40, 40, 40}, true, 999.0, 4},
        TapCase{"TooSlow", {4000, 4000, 4000}, true, 20.0, 4},
        TapCase{"TwentyRegularTaps", std::vector<double> (19, 600.0), true, 100.0, 16},
        // Two equal stamps end the run at that interval: the three taps after it make no run of four.
        TapCase{"EqualStampsEndTheRun", {500, 500, 0, 500, 500}, false, 0.0, 6},
        TapCase{"EqualStampsThenARunOfFour", {500, 500, 0, 500, 500, 500}, true, 120.0, 4}),
    [] (const ::testing::TestParamInfo<TapCase>& tapCase) { return std::string (tapCase.param.name); });

TEST (TempoTapper, TapsFromTwoThreadsAreAllHeldInTheOrderOfTheirTimes)
{
    std::atomic<double> clock{0.0};
    TempoTapper tapper ([&] { return clock.fetch_add (500.0) + 500.0; });
    std::atomic<bool> steady{true};

    // Every stamp is 500 ms after the one before: held in that order, each answer from the fourth tap of
    // a thread on is 120 beats per minute.
    auto tapMany = [&]
    {
        for (int i = 0; i < 2000; ++i)
            if (const auto answer = tapper.tap(); i >= 3 && answer != std::pair (true, 120.0))
                steady = false;
    };

    std::thread a (tapMany);
    std::thread b (tapMany);
    a.join();
    b.join();

    EXPECT_TRUE (steady.load());
    EXPECT_EQ (tapper.getNumTaps(), TempoTapper::kMaxTaps);
}

} // namespace
