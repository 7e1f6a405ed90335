// The resampler that media at another rate than the output plays through: the same samples as JUCE's
// resampler, without its lock and without allocating.

#include "audio/LockFreeResamplingAudioSource.h"
#include "audio/tests/support/StretchTestSignals.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace lock_free_resampling_test
{

/** A sine with a quieter partial near the top of the band, which the filters shape. */
float twoPartials (long frame)
{
    // The time base is 44.1 kHz in every case, including the one named for 48 kHz media. The value
    // depends on the frame alone, so two separate sources deliver identical input.
    const double t = (double)frame / 44100.0;
    return (float)(0.4 * std::sin (2.0 * M_PI * 440.0 * t) + 0.1 * std::sin (2.0 * M_PI * 17000.0 * t));
}

// Runs both resamplers side by side on equal inputs, through the same ratios, block sizes and
// seek, and counts differences, locks and allocations over the whole run before checking them.
TEST (LockFreeResamplingAudioSource, RendersJucesResamplersSamplesWithoutLockingOrAllocating)
{
    struct Case
    {
        const char* name;
        double ratio;
    };
    // The ratio is input frames consumed per output frame: 44100 / 48000 = 0.91875 reads slower
    // than it writes, and 2.0 reads two frames for each one written.
    const Case cases[] = {{"44.1 kHz media at 48 kHz", 44100.0 / 48000.0},
                          {"48 kHz media at 44.1 kHz", 48000.0 / 44100.0},
                          {"an octave down", 0.5},
                          {"an octave up", 2.0},
                          {"nearly the output's rate", 1.00005}};
    // Uneven sizes, down to a single sample, make the fractional read position carry over between
    // blocks at many different points. None exceeds the 512 announced in prepareToPlay.
    const int sizes[] = {512, 1, 77, 256, 500, 3};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        stretch_test::FunctionSource oldInput (&twoPartials), newInput (&twoPartials);
        // false leaves the input to its owner, as it is a local object here.
        juce::ResamplingAudioSource juces (&oldInput, false, 2);
        brio::LockFreeResamplingAudioSource ours (&newInput, 2);
        // The ratio is set before prepareToPlay because JUCE's resampler sizes its input buffer
        // from it there.
        juces.setResamplingRatio (c.ratio);
        ours.setResamplingRatio (c.ratio);
        juces.prepareToPlay (512, 48000.0);
        ours.prepareToPlay (512, 48000.0);
        juce::AudioBuffer<float> expected (2, 512), actual (2, 512);
        long juceLocks = 0, locks = 0, allocations = 0, differing = 0;
        for (int b = 0; b < 400; ++b)
        {
            // 150 is a multiple of the six sizes, so the first block after the seek is the full
            // 512. At ratio 2.0 * 0.9 = 1.8 it needs about 922 input frames, fewer than the 1024
            // planned for at 2.0.
            if (b == 150)
            {
                // A seek empties both; a slower ratio fits the buffers they were prepared with.
                juces.flushBuffers();
                ours.flushBuffers();
                juces.setResamplingRatio (c.ratio * 0.9);
                ours.setResamplingRatio (c.ratio * 0.9);
            }
            const int n = sizes[b % (int)std::size (sizes)];
            // The counter keeps running for the thread, so each render is measured as a
            // difference.
            const long juceBefore = testing_support::mutexLocksOnThisThread();
            juces.getNextAudioBlock (juce::AudioSourceChannelInfo (&expected, 0, n));
            juceLocks += testing_support::mutexLocksOnThisThread() - juceBefore;
            const long before = testing_support::mutexLocksOnThisThread();
            {
                // Limited to our render, so whatever JUCE's resampler allocates is not counted.
                testing_support::ScopedRealtimeCheck realtime;
                ours.getNextAudioBlock (juce::AudioSourceChannelInfo (&actual, 0, n));
                allocations += realtime.getAllocationCount() + realtime.getReleaseCount();
            }
            locks += testing_support::mutexLocksOnThisThread() - before;
            // memcmp compares bits, which is stricter than float equality: 0.0 and -0.0 would
            // count as different. Just the n samples of this block are compared.
            for (int ch = 0; ch < 2; ++ch)
                differing += std::memcmp (expected.getReadPointer (ch), actual.getReadPointer (ch),
                                          sizeof (float) * (size_t)n) != 0
                                 ? 1
                                 : 0;
        }
        EXPECT_EQ (differing, 0) << "blocks of a channel that differ from JUCE's";
        EXPECT_EQ (newInput.position, oldInput.position) << "both read the same input";
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
        // Where locks cannot be counted, the zero above says nothing about locking, and this
        // cross-check has to be skipped. Where they can, 400 blocks must give at least 400 locks.
        if (testing_support::countsMutexLocks())
        {
            EXPECT_GE (juceLocks, 400) << "the lock counter sees JUCE's resampler lock every block";
        }
    }
}

} // namespace lock_free_resampling_test
