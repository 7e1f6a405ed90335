#include "audio/QuantizeCountdown.h"

#include <gtest/gtest.h>

TEST (QuantizeCountdown, IsDueInTheBlockWhereItRunsOutWithinOneSampleAndReportsTheOffset)
{
    struct Case
    {
        const char* name;
        double remainingMs;
        double blockMs;
        double sampleRate;
        bool due;
        double offsetOrRemaining;
    };

    const Case cases[] = {
        {"block as long as the time left", 10.0, 10.0, 44100.0, true, 10.0},
        {"block one sample short", 10.0, 9.99, 44100.0, true, 9.99},
        {"block longer than the time left", 4.0, 11.6, 44100.0, true, 4.0},
        {"block shorter by more than a sample", 10.0, 9.9, 44100.0, false, 0.1},
        {"no sample rate: an exact block is still due", 10.0, 10.0, 0.0, true, 10.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::QuantizeCountdown countdown;
        countdown.setSampleRate (c.sampleRate);
        countdown.setRemainingMs (c.remainingMs);
        double block = c.blockMs;

        EXPECT_EQ (countdown.advance (block), c.due);

        if (c.due)
        {
            EXPECT_NEAR (block, c.offsetOrRemaining, 1e-12);
            EXPECT_FALSE (countdown.isRunning());
        }
        else
        {
            EXPECT_NEAR (countdown.getRemainingMs(), c.offsetOrRemaining, 1e-12);
        }
    }
}

TEST (QuantizeCountdown, StoppedCountdownsAreNeverDueAndSamplesCountDownToAnOffset)
{
    brio::QuantizeCountdown countdown;
    countdown.setSampleRate (44100.0);
    EXPECT_NEAR (countdown.getToleranceMs(), 1.0 / 44.1, 1e-12);

    double block = 11.6;
    EXPECT_FALSE (countdown.advance (block));
    countdown.setRemainingMs (0.0);
    EXPECT_FALSE (countdown.isRunning());

    countdown.setRemainingSamples (1000);
    int samples = 512;
    EXPECT_FALSE (countdown.advanceSamples (samples));
    EXPECT_EQ (countdown.getRemainingSamples(), 488);
    EXPECT_TRUE (countdown.advanceSamples (samples));
    EXPECT_EQ (samples, 488);
    EXPECT_FALSE (countdown.isRunning());

    countdown.setRemainingMs (5.0);
    countdown.setSampleRate (48000.0);
    EXPECT_FALSE (countdown.isRunning());
}
