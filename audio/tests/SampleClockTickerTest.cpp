/*
 * Feeds brio::SampleClockTicker blocks of samples and checks which calls to advance report a tick.
 */
#include "audio/SampleClockTicker.h"

#include <gtest/gtest.h>

namespace
{

TEST (SampleClockTicker, TicksEverySecondBlockAt10MsWith256SampleBlocksAt44100)
{
    brio::SampleClockTicker ticker (0.0);
    ticker.setIntervalMs (10.0);
    ticker.setSampleRate (44100.0);

    // 10 ms are 441 samples: 256 is too few, 512 enough. The 71 left over must be dropped; carried
    // along, they would make block 7 tick, at 3 * 71 + 256 = 469.
    for (int block = 1; block <= 20; ++block)
        EXPECT_EQ (ticker.advance (256), block % 2 == 0) << "block " << block;
}

TEST (SampleClockTicker, StoppedItNeverTicksAndOneCallTicksAtMostOnce)
{
    brio::SampleClockTicker ticker (10.0);
    EXPECT_FALSE (ticker.isRunning());
    EXPECT_FALSE (ticker.advance (100000));

    // Setting a rate starts it; the interval is now 10 samples.
    ticker.setSampleRate (1000.0);
    EXPECT_TRUE (ticker.advance (100)); // ten intervals at once: one tick
    EXPECT_FALSE (ticker.advance (5));
    EXPECT_TRUE (ticker.advance (5));

    ticker.stop();
    EXPECT_FALSE (ticker.isRunning());
    EXPECT_FALSE (ticker.advance (1000));

    // Started again, it counts on from where it stopped.
    ticker.setSampleRate (1000.0);
    EXPECT_FALSE (ticker.advance (9));
    EXPECT_TRUE (ticker.advance (1));
}

} // namespace
