/*
 * Checks a source that repeats a short slice of its input from a capture position while stuttering
 * and passes the input through otherwise. The media yields its own frame position as the sample
 * value, so a rendered value tells which frame was played and with what gain. Most tests prepare
 * the source, set the slice and the position, start stuttering and then render. Preparing comes
 * first because the slice's length in frames depends on the sample rate.
 */
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/StutteringAudioSource.h"
#include "audio/tests/support/PositionValuedSource.h"
#include "audio/tests/support/RenderedSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using brio::StutteringAudioSource;
using brio_test::PositionValuedSource;

// A chain in which each member points at the one declared before it, so the declaration order must
// stay: the users are destroyed before what they use. The false flags leave ownership with this
// struct. Positions up to 10,000,000 lie below 2^24, so a float holds them exactly.
struct StutteredMedia
{
    PositionValuedSource media{10000000};
    brio::ReversibleAudioSourceAdapter adapter{&media, false};
    StutteringAudioSource stutter{&adapter, false};

    std::vector<float> render (int numSamples) { return brio_test::renderLeftChannel (stutter, numSamples); }
};

TEST (StutteringAudioSource, SliceOf3087FramesWrapsInTheSeventhBlockOf512)
{
    StutteredMedia stuttered;
    // At 44,100 Hz the default slice of 70 ms is 0.07 * 44100 = 3087 frames.
    stuttered.stutter.prepareToPlay (512, 44100.0);
    stuttered.stutter.setNextReadPosition (100000);
    stuttered.stutter.startStuttering();

    std::vector<float> played;
    for (int block = 0; block < 7; ++block)
        for (auto v : stuttered.render (512))
            played.push_back (v);

    // The slice is faded over 3087 / 20 = 154 frames at each end and otherwise holds its positions.
    EXPECT_EQ (played[0], 0.0f);
    // Halfway up the fade the gain is 77 / 154 = 0.5, so about 50,038 is heard in place of
    // 100,077.
    EXPECT_NEAR (played[77], 100077.0 * 77.0 / 154.0, 1.0);
    EXPECT_EQ (played[1000], 101000.0f);
    EXPECT_NEAR (played[3086], 103086.0 / 154.0, 0.1); // the slice's last frame, 15 frames into block 7
    EXPECT_EQ (played[3072 + 15], 0.0f);               // then the slice starts again
    // Frame 400 of the second pass is past the 154-frame fade and plays at full level.
    EXPECT_EQ (played[3087 + 400], 100400.0f);
    EXPECT_EQ (stuttered.stutter.getCapturePosition(), 100000);

    // The input does not move while stuttering, and the cue position is what the source reports.
    EXPECT_EQ (stuttered.adapter.getNextReadPosition(), 100000);
    EXPECT_EQ (stuttered.stutter.getNextReadPosition(), 100000);
    EXPECT_TRUE (stuttered.stutter.isLooping());

    // Switched off, the input plays on from the capture position.
    stuttered.stutter.stopStuttering();
    // The first frame comes at full value, so no fade is applied when the input takes over again.
    EXPECT_EQ (stuttered.render (512)[0], 100000.0f);
}

TEST (StutteringAudioSource, SliceFadesDependOnItsLength)
{
    // The expected values are position times gain. At 20 frames the fade is one frame long: frame
    // 0 has gain 0 and frame 1 is whole. 5120 / 20 gives exactly 256, and 10000 / 20 = 500 is cut
    // to 256, so frame 1 has gain 1 / 256 in both cases.
    struct Case
    {
        int length;
        float firstFrame, secondFrame;
    };

    // Under 20 frames no fade; from 20 the fade is length / 20 frames, at most 256.
    for (const auto& c : {Case{19, 1000.0f, 1001.0f}, Case{20, 0.0f, 1001.0f},
                          Case{5120, 0.0f, 1001.0f / 256.0f}, Case{10000, 0.0f, 1001.0f / 256.0f}})
    {
        SCOPED_TRACE (c.length);
        StutteredMedia stuttered;
        stuttered.stutter.prepareToPlay (512, 44100.0);
        stuttered.stutter.setSliceLength (c.length);
        stuttered.stutter.setNextReadPosition (1000);
        stuttered.stutter.startStuttering();

        const auto values = stuttered.render (c.length);
        EXPECT_NEAR (values[0], c.firstFrame, 1.0e-3);
        EXPECT_NEAR (values[1], c.secondFrame, 1.0e-3);
        // The last frame: faded to 1 / v, or whole when the fade is a single frame or none.
        const auto fade = c.length < 20 ? 1 : std::min (c.length / 20, 256);
        // For 5120 frames this is 6119 / 256, about 23.9. The fade-out ends at 1 / fade rather
        // than 0, unlike the fade-in, which starts at 0.
        EXPECT_NEAR (values[(size_t)c.length - 1], (1000.0f + (float)c.length - 1.0f) / (float)fade, 1.0e-2);
    }
}

TEST (StutteringAudioSource, PreparingAtAnotherRateRescalesTheSlice)
{
    StutteredMedia stuttered;
    stuttered.stutter.prepareToPlay (512, 44100.0);
    EXPECT_NEAR (stuttered.stutter.getSliceLengthMs(), 70.0, 1.0e-9);

    stuttered.stutter.prepareToPlay (512, 48000.0);
    // The duration is kept and the frame count changes: 3087 * 48000 / 44100 = 3360 frames, again
    // 70 ms.
    EXPECT_NEAR (stuttered.stutter.getSliceLengthMs(), 3360.0 * 1000.0 / 48000.0, 1.0e-9);

    stuttered.stutter.resetSliceLength();
    EXPECT_NEAR (stuttered.stutter.getSliceLengthMs(), 70.0, 1.0e-9); // 3,360 frames again at 48 kHz

    stuttered.stutter.setSliceLengthMs (10.0);
    EXPECT_NEAR (stuttered.stutter.getSliceLengthMs(), 10.0, 1.0e-9);
}

TEST (StutteringAudioSource, SeekWithStutterOffCapturesThereAndPlaysOnFromTheSeek)
{
    StutteredMedia stuttered;
    stuttered.stutter.prepareToPlay (512, 44100.0);
    // Playing a block first makes the seek a jump from frame 512, not a start from rest.
    stuttered.render (512);

    stuttered.stutter.setNextReadPosition (40000);
    const auto values = stuttered.render (512);

    EXPECT_EQ (values[0], 40000.0f);
    EXPECT_EQ (values[511], 40511.0f);
    EXPECT_EQ (stuttered.stutter.getCapturePosition(), 40000);
    EXPECT_FALSE (stuttered.stutter.isLooping());
}

TEST (StutteringAudioSource, SliceOfLengthZeroStuttersSilence)
{
    for (const auto length : {0, -5})
    {
        SCOPED_TRACE (length);
        StutteredMedia stuttered;
        stuttered.stutter.prepareToPlay (512, 44100.0);
        stuttered.stutter.setSliceLength (length);
        // Away from 0 on purpose: the media's frame 0 is itself 0.0, which would pass for silence.
        stuttered.stutter.setNextReadPosition (1000);
        stuttered.stutter.startStuttering();

        for (auto v : stuttered.render (512))
            ASSERT_EQ (v, 0.0f);
        // A negative length is reported as 0 too, not as a negative duration.
        EXPECT_EQ (stuttered.stutter.getSliceLengthMs(), 0.0);
    }
}

TEST (StutteringAudioSource, WithoutAnInputItIsSilentAndEmpty)
{
    StutteringAudioSource stutter (nullptr, false);
    stutter.setNextReadPosition (500);
    stutter.startStuttering();

    juce::AudioBuffer<float> block (2, 64);
    // A stale sample shows that the block is cleared, not merely left as it was.
    block.setSample (1, 7, 1.0f);
    stutter.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f);
    // The position of 500 set above is not kept when there is no input to hold it.
    EXPECT_EQ (stutter.getNextReadPosition(), 0);
    EXPECT_EQ (stutter.getTotalLength(), 0);
    EXPECT_FALSE (stutter.isReversed());
}

TEST (StutteringAudioSource, NewInputIsPreparedAndAnOwnedOldOneDeleted)
{
    // Both true flags pass ownership down the chain, from the stutter source to the adapter to the
    // media, so neither pointer may be used after setInput.
    auto* first = new PositionValuedSource (1000);
    auto* firstAdapter = new brio::ReversibleAudioSourceAdapter (first, true);
    StutteringAudioSource stutter (firstAdapter, true);
    stutter.prepareToPlay (256, 48000.0);

    PositionValuedSource second (1000);
    brio::ReversibleAudioSourceAdapter secondAdapter (&second, false);
    stutter.setInput (&secondAdapter, false);

    // prepareToPlay ran before this input was known, so setInput has to prepare it, and just once.
    EXPECT_EQ (second.prepareCount.load(), 1);
    EXPECT_EQ (stutter.getNextReadPosition(), 0);
}

} // namespace
