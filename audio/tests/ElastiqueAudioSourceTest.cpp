/*
 * Plays test signals through ElastiqueAudioSource and judges the output by length, frequency and
 * level. A source is prepared, given its ratios and then driven block by block, with each
 * getNextAudioBlock between beginBlock and endBlock. FunctionSource records its position and the
 * requests it gets, so tests can compare the input really pulled with the count from
 * takeConsumedInputFrames. The tests hand the input over to the source and keep a raw pointer only
 * to inspect it.
 */
#include "audio/ElastiqueAudioSource.h"

#include "audio/tests/support/StretchTestSignals.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

constexpr double kStretchTestRate = 44100.0;

/** Renders blocks of blockFrames frames from the source, each between beginBlock and endBlock, and returns
    channel 0. */
std::vector<float> renderStretched (brio::ElastiqueAudioSource& source, long frames, int blockFrames = 512)
{
    std::vector<float> result;
    juce::AudioBuffer<float> block (2, blockFrames);
    // Only whole blocks are rendered, so the result can be longer than asked: 44100 frames in
    // blocks of 512 become 87 blocks, or 44544 frames.
    while ((long)result.size() < frames)
    {
        source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, blockFrames));
        source.endBlock();
        result.insert (result.end(), block.getReadPointer (0), block.getReadPointer (0) + blockFrames);
    }
    return result;
}

} // namespace

TEST (ElastiqueAudioSource, StretchesASineToTwoThirdsOfItsLengthAtSpeedOnePointFiveKeepingItsPitch)
{
    constexpr long kInputFrames = 88200; // 2 s
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto* input =
            new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate, kInputFrames));
        brio::ElastiqueAudioSource source (input, true);
        source.setEfficientMode (efficient);
        source.prepareToPlay (512, kStretchTestRate);
        source.setSpeedRatio (1.5f);

        // The sine should end near 88200 / 1.5 = 58800 frames, so rendering 88200 leaves silence
        // after it in which activeSpan can find the end. The 1 % tolerance below is 588 frames.
        const auto output = renderStretched (source, kInputFrames);
        const auto [first, last] = stretch_test::activeSpan (output, 0.1f);

        // The layer compensates the engine's start latency, so the sine starts at once; its length may
        // differ from 2/3 of the input by the engine's fade-in and fade-out, well within 1 %.
        EXPECT_LT (first, 256u);
        EXPECT_NEAR ((double)(last - first), kInputFrames / 1.5, kInputFrames / 1.5 * 0.01);
        // Rubber Band's faster engine itself plays a stretched pure sine about 0.6 % sharp (442.7 Hz here,
        // called directly); its finer engine keeps it within a fraction of a hertz.
        EXPECT_NEAR (
            stretch_test::zeroCrossingFrequency (output, first + 4096, last - 4096, kStretchTestRate), 440.0,
            efficient ? 4.5 : 1.0);
        EXPECT_FLOAT_EQ (source.getAppliedSpeedRatio(), 1.5f);
    }
}

TEST (ElastiqueAudioSource, TransposesAnOctaveUpAtSpeedOne)
{
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        brio::ElastiqueAudioSource source (
            new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate)), true);
        source.setEfficientMode (efficient);
        source.prepareToPlay (512, kStretchTestRate);
        // Twelve semitone steps multiply to a ratio of 2, so 440 Hz must come out as 880 Hz.
        source.setPitchRatio (std::pow (brio::ElastiqueEngine::kSemitoneRatio, 12.0f));

        const auto output = renderStretched (source, 44100);
        EXPECT_NEAR (stretch_test::zeroCrossingFrequency (output, 8192, output.size(), kStretchTestRate),
                     880.0, 2.0);
        EXPECT_NEAR (source.getAppliedPitchRatio(), 2.0f, 1e-5);
    }
}

TEST (ElastiqueAudioSource, PassesTheInputThroughAtSpeedAndPitchOne)
{
    auto* input = new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate));
    brio::ElastiqueAudioSource source (input, true);
    source.prepareToPlay (512, kStretchTestRate);

    const auto output = renderStretched (source, 44100);
    EXPECT_NEAR (stretch_test::zeroCrossingFrequency (output, 4096, output.size(), kStretchTestRate), 440.0,
                 1.0);
    EXPECT_NEAR (stretch_test::peak (output, 4096, output.size()), 0.5f, 0.05f);

    // The input runs ahead of the output only by the engine's analysis window.
    EXPECT_GE (input->position, (long)output.size());
    // At speed 1 input and output advance equally, so the difference between the two is the
    // engine's lead, allowed here to be 0 to 8192 frames.
    EXPECT_LE (input->position, (long)output.size() + 8192);
}

TEST (ElastiqueAudioSource, CountsTheInputItConsumesForTheOwner)
{
    auto* input = new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate));
    brio::ElastiqueAudioSource source (input, true);
    source.prepareToPlay (512, kStretchTestRate);
    source.setSpeedRatio (0.75f);

    long taken = 0;
    juce::AudioBuffer<float> block (2, 512);
    for (int b = 0; b < 40; ++b)
    {
        source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
        source.endBlock();
        // Each take must hand out only what was consumed since the previous one. If taking did not
        // reset the count, earlier blocks would be added again and the sum would pass the input's
        // position.
        taken += source.takeConsumedInputFrames();
    }
    EXPECT_EQ (taken, input->position);
}

TEST (ElastiqueAudioSource, IsSilentAndConsumesNothingWhenItCannotRender)
{
    // Each case breaks one condition for rendering: no preparation, no open block, or a request
    // that is too large.
    struct Case
    {
        const char* name;
        bool prepare;
        bool openBlock;
        int frames;
    };
    const Case cases[] = {
        {"before preparation", false, true, 512},
        {"outside an open block", true, false, 512},
        {"asked for more output than the engine accepts in one call", true, true, 4096},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* input = new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate));
        brio::ElastiqueAudioSource source (input, true);
        // Preparation announces 256 frames, so the last case asks for sixteen times as many.
        if (c.prepare)
            source.prepareToPlay (256, kStretchTestRate);

        juce::AudioBuffer<float> block (2, c.frames);
        block.clear();
        // One stray sample gives the silence check its force: a source that merely left the block
        // alone would keep a magnitude of 1.
        block.setSample (0, 11, 1.0f);
        if (c.openBlock)
            source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, c.frames));
        if (c.openBlock)
            source.endBlock();

        EXPECT_EQ (block.getMagnitude (0, c.frames), 0.0f);
        EXPECT_EQ (input->position, 0);
        EXPECT_EQ (source.takeConsumedInputFrames(), 0);
    }
}

TEST (ElastiqueAudioSource, PreparesItsInputForTheEnginesLargestRequest)
{
    auto* input = new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate));
    brio::ElastiqueAudioSource source (input, true);
    source.prepareToPlay (256, kStretchTestRate);
    // At speed 4, 256 output frames use up about 1024 input frames, so an input prepared only for
    // the host's 256 would be asked for more than it expects.
    EXPECT_GT (input->preparedBlockSize, 256);

    // Every request fits the input buffer sized at preparation, at any speed.
    juce::AudioBuffer<float> block (2, 256);
    // The speed changes on a running source, without a new preparation, so the size fixed at
    // preparation has to cover slow and fast playback and the changes between them.
    for (float speed : {0.1f, 4.0f, 10.0f, 25.0f})
    {
        source.setSpeedRatio (speed);
        for (int b = 0; b < 10; ++b)
        {
            source.beginBlock();
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 256));
            source.endBlock();
        }
    }
    for (int request : input->requests)
        EXPECT_LE (request, input->preparedBlockSize);

    source.releaseResources();
    EXPECT_EQ (input->releaseCount, 1);
}

TEST (ElastiqueAudioSource, FlushesTheOldInputWhenTheInputChanges)
{
    // The first input is loud, the second silent: after the change nothing of the first may come out.
    brio::ElastiqueAudioSource source (
        new stretch_test::FunctionSource (stretch_test::sine (440.0, kStretchTestRate)), true);
    source.prepareToPlay (512, kStretchTestRate);
    renderStretched (source, 20000);

    auto* quiet = new stretch_test::FunctionSource ([] (long) { return 0.0f; });
    // The source is not prepared again after the change, so setSource itself has to get rid of
    // whatever the engine still holds of the sine.
    source.setSource (quiet, true);
    const auto output = renderStretched (source, 8192);
    EXPECT_LT (stretch_test::peak (output, 0, output.size()), 1e-4f);
    // Nobody took the count while the first input played, so the two are equal only if those
    // frames are dropped.
    EXPECT_EQ (source.takeConsumedInputFrames(), quiet->position) << "the count restarts with the new input";
}

TEST (ElastiqueAudioSource, RendersWithoutAllocatingOncePrepared)
{
    brio::ElastiqueAudioSource source (
        new stretch_test::FunctionSource ([] (long f) { return (float)(f % 100) * 0.001f; }), true);
    source.prepareToPlay (512, kStretchTestRate);
    juce::AudioBuffer<float> block (2, 512);
    // The check lasts until the end of the scope, so the source and the block are set up before
    // it. From here on the speed changes, the rendering and the reset all have to do without
    // allocation.
    const testing_support::ScopedRealtimeCheck check;
    for (int b = 0; b < 100; ++b)
    {
        source.setSpeedRatio (b < 50 ? 1.25f : 0.8f);
        source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
        source.endBlock();
        // The reset falls between two blocks, after endBlock, and blocks 71 to 99 then go on
        // rendering under the same check.
        if (b == 70)
            source.resetEngine();
    }
}
