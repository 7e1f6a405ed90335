/*
 * Renders media through the whole playback chain and compares the output with the material it came
 * from, frame by frame or by the timing of its clicks. The fixture writes a test file, opens it as
 * a shared reader and hands it to a media source prepared at the file's own rate, so one output
 * frame stands for one file frame. Tests set loop, position and direction, render whole blocks,
 * and pass the comparison a function from output frame to file frame and another for the expected
 * gain. The streamed tests put a buffering thread in between and must wait for it before they
 * render, or gaps would be mistaken for playback errors.
 */
#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/LoopingAudioSource.h"
#include "audio/MediaSource.h"
#include "audio/SmoothingAudioFormatReaderSource.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "audio/tests/support/WarpTestChain.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

// Not a multiple of the block size: 39 blocks cover 19968 frames and 40 cover 20480, so a full
// forward play ends inside a block.
constexpr juce::int64 kRenderLength = 20000;
constexpr int kRenderBlock = 512;

struct RenderedPlay
{
    std::vector<float> left, right;
};

/** Plays the media source in blocks of 512 frames for numFrames. */
RenderedPlay renderMediaSource (brio::MediaSource& source, int numFrames)
{
    RenderedPlay play;
    juce::AudioBuffer<float> buffer (2, kRenderBlock);

    // Only whole blocks are rendered, so the result can be longer than asked for: 20000 frames
    // give 40 blocks, or 20480 samples per channel.
    for (int done = 0; done < numFrames; done += kRenderBlock)
    {
        // Clearing first makes frames that the source leaves unwritten come out as silence instead
        // of repeating the previous block.
        buffer.clear();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));

        for (int i = 0; i < kRenderBlock; ++i)
        {
            play.left.push_back (buffer.getSample (0, i));
            play.right.push_back (buffer.getSample (1, i));
        }
    }

    return play;
}

/** Compares every output frame with the file's frame it should come from under the gain the fades give
    it there (1 outside them); frames for which `skipped` is true are not compared. */
void compareWithFile (
    const RenderedPlay& play, int numFrames, const std::function<juce::int64 (int)>& sourceIndex,
    const std::function<double (int, juce::int64)>& gainAt,
    const std::function<bool (int)>& skipped = [] (int) { return false; })
{
    int mismatches = 0;

    for (int i = 0; i < numFrames; ++i)
    {
        if (skipped (i))
            continue;

        const auto index = sourceIndex (i);
        const auto gain = gainAt (i, index);

        for (int channel = 0; channel < 2; ++channel)
        {
            const double expected = audio_test::testSampleFloat (channel, index) * gain;
            const float actual = (channel == 0 ? play.left : play.right)[static_cast<size_t> (i)];

            // Every mismatch is counted, but only the first five are printed, so a shifted render
            // doesn't flood the log with thousands of lines.
            if (std::abs (actual - expected) > 2e-5 && mismatches++ < 5)
                ADD_FAILURE() << "frame " << i << " (file " << index << ", channel " << channel
                              << "): " << actual << " instead of " << expected << " (gain " << gain << ")";
        }
    }

    EXPECT_EQ (mismatches, 0);
}

/** Played into the media's end, the media fades out over its last samples in the direction of play;
    its start keeps its attack. */
double mediaGain (juce::int64 index, bool reversed = false)
{
    // The ramp is one step above zero on the last frame played. Forwards that is frame 19999, with
    // (20000 - 19999) / fade; backwards it is frame 0, with (0 + 1) / fade. From a full fade
    // length away the gain is held at 1.
    const auto fade = static_cast<double> (brio::LoopingAudioSource::mediaEndFadeFrames);
    return std::min (1.0, reversed ? static_cast<double> (index + 1) / fade
                                   : static_cast<double> (kRenderLength - index) / fade);
}

} // namespace

class MediaSourceRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto file = folder.file ("render.wav");
        ASSERT_TRUE (audio_test::writeTestWav (file, kRenderLength, 2));
        auto wav = audio_test::openWav (file);
        ASSERT_NE (wav, nullptr);
        // The raw reader is released from its smart pointer because the shared reader takes
        // ownership of it, and the media source in turn takes the shared reader.
        source =
            std::make_unique<brio::MediaSource> (new brio::ExtendedAudioFormatReader (wav.release(), true));
        source->prepareToPlay (kRenderBlock, 44100.0);
    }

    // Declared before the source so that it is destroyed after it: the reader is gone before the
    // folder holding its file is.
    testing_support::TempDirectory folder;
    std::unique_ptr<brio::MediaSource> source;
};

TEST_F (MediaSourceRender, ForwardPlayIsTheFileOutsideTheMediaFades)
{
    const int frames = static_cast<int> (kRenderLength);
    const auto play = renderMediaSource (*source, frames);

    compareWithFile (
        play, frames, [] (int i) { return i; }, [] (int, juce::int64 index) { return mediaGain (index); });
    // The position counts all 40 rendered blocks and so runs past the end of the media instead of
    // stopping at 20000.
    EXPECT_EQ (source->getNextReadPosition(), 20480);
}

TEST_F (MediaSourceRender, LoopedPlayRepeatsTheLoopAsItIsOutsideItsSeams)
{
    constexpr int loopStart = 4000, loopEnd = 12000, frames = 40960;
    constexpr int ring = brio::LoopingAudioSource::seamCrossfadeFrames;
    // Dividing by 44.1 turns frames at 44,100 Hz into milliseconds, given as start and length. The
    // source rounds them back to frames 4000 and 8000.
    source->setLoopRangeMs (core::Interval (loopStart / 44.1, (loopEnd - loopStart) / 44.1));
    source->startLooping();

    const auto play = renderMediaSource (*source, frames);

    // The first pass starts at the top of the file, ahead of the loop. Output frame 12000 is the
    // first to wrap, to file frame 4000, and every 8000 frames after that wrap again.
    const auto index = [] (int i) -> juce::int64
    { return i < loopEnd ? i : loopStart + (i - loopEnd) % (loopEnd - loopStart); };

    // Every pass is the media itself, but for the few frames after each seam where the end rings out.
    compareWithFile (
        play, frames, index, [] (int, juce::int64) { return 1.0; },
        [] (int i) { return i >= loopEnd && (i - loopEnd) % (loopEnd - loopStart) < ring; });
    // 40960 frames are exactly 80 blocks, so the position can be compared directly: 4000 + 28960 %
    // 8000 = 8960.
    EXPECT_EQ (source->getNextReadPosition(), index (frames));
}

TEST_F (MediaSourceRender, APadStartedAtItsLoopStartKeepsItsAttack)
{
    // Twenty blocks give 10240 frames, but only the 8000 of the first pass are compared, so no
    // seam has to be skipped.
    constexpr int loopStart = 4000, loopEnd = 12000, frames = 20 * kRenderBlock;
    source->setLoopRangeMs (core::Interval (loopStart / 44.1, (loopEnd - loopStart) / 44.1));
    source->setNextReadPosition (loopStart);
    source->startLooping();

    const auto play = renderMediaSource (*source, frames);

    // The first pass plays at full level from its first sample.
    compareWithFile (
        play, loopEnd - loopStart, [] (int i) -> juce::int64 { return loopStart + i; },
        [] (int, juce::int64) { return 1.0; });
}

TEST_F (MediaSourceRender, ReversedPlayIsTheFileBackwardsOutsideTheMediaFades)
{
    // 38 blocks are 19456 frames, which keeps the backward play inside the file and leaves the
    // position at 544.
    const int frames = 38 * kRenderBlock;
    // In reverse the position is the end of what comes next, not its first frame: from 20000 the
    // first frame heard is 19999.
    source->setNextReadPosition (kRenderLength);
    source->setReversed (true);

    const auto play = renderMediaSource (*source, frames);

    compareWithFile (
        play, frames, [] (int i) { return kRenderLength - 1 - i; },
        [] (int, juce::int64 index) { return mediaGain (index, true); });
    EXPECT_EQ (source->getNextReadPosition(), kRenderLength - frames);
}

TEST (MediaSourceStreamedRender, StreamedMediaPlaysThroughItsBufferingOnceTheWindowIsFilled)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("streamed.wav");
    ASSERT_TRUE (audio_test::writeTestWav (file, kRenderLength, 2));
    auto wav = audio_test::openWav (file);
    ASSERT_NE (wav, nullptr);

    brio::MediaSource source (new brio::ExtendedAudioFormatReader (wav.release(), true, false));
    auto* buffering = source.getBufferingSource();
    // The rest of the test polls the buffering source, so a media source without one has to stop
    // it here.
    ASSERT_NE (buffering, nullptr);
    source.prepareToPlay (kRenderBlock, 44100.0);

    // The window is filled by another thread. Rendering before the whole file is in it could yield
    // silence that has nothing to do with the chain under test.
    ASSERT_TRUE (testing_support::waitUntil (
        [buffering]
        {
            const auto range = buffering->getBufferedRange();
            return range.getStart() <= 0 && range.getEnd() >= kRenderLength;
        }));

    const int frames = static_cast<int> (kRenderLength);
    const auto play = renderMediaSource (source, frames);
    compareWithFile (
        play, frames, [] (int i) { return i; }, [] (int, juce::int64 index) { return mediaGain (index); });
}

TEST (MediaSourceStreamedRender, EveryPassOfAStreamedLoopLongerThanItsWindowBeginsOnTime)
{
    // One bar of clicks at 120 BPM, longer than the buffering window, played looped at another rate as a
    // pad plays it. Before each block the buffering thread has caught up with the play position, as on a
    // device it has a block's time to: the seam's jump back to the loop start (to its end when played
    // backwards) must find the samples there at once. Each click stands where a pass begins in the
    // direction of play: at a beat's first frames forwards, at its last frames backwards.
    struct Case
    {
        double mediaRate, outputRate;
        int blockSize;
        bool reversed;
    };
    const Case cases[] = {{44100.0, 48000.0, 256, false}, {44100.0, 44100.0, 512, false},
                          {48000.0, 44100.0, 128, false}, {44100.0, 48000.0, 256, true},
                          {44100.0, 44100.0, 512, true},  {48000.0, 44100.0, 128, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mediaRate) + " Hz media at " + juce::String (c.outputRate) +
                      " Hz, blocks of " + juce::String (c.blockSize) + (c.reversed ? ", backwards" : ""));
        // At 120 BPM a beat is half a second, so 22050 frames at 44,100 Hz or 24000 at 48,000 Hz,
        // and a bar of four lasts 2000 ms at either rate.
        const auto mediaBeat = (juce::int64)std::llround (c.mediaRate / 2.0);
        const auto bar = 4 * mediaBeat;
        // Forwards the click fills frames 0 to 3 of a beat. Backwards it fills the last four,
        // 22046 to 22049 at 44,100 Hz, so that it is again the first thing heard of the beat.
        const auto click = [mediaBeat, reversed = c.reversed] (juce::int64 frame)
        { return (reversed ? mediaBeat - 1 - frame % mediaBeat : frame % mediaBeat) < 4 ? 0.9f : 0.0f; };
        auto* reader = new warp_test::FunctionReader (click, bar, c.mediaRate);
        brio::MediaSource source (new brio::ExtendedAudioFormatReader (reader, true, false));
        auto* buffering = source.getBufferingSource();
        ASSERT_NE (buffering, nullptr);
        // The loop spans the whole bar, so its seams lie at the media's own start and end.
        source.setLoopRangeMs ({0.0, 2000.0});
        if (c.reversed)
        {
            source.setReversed (true);
            source.setNextReadPosition (bar);
        }
        source.startLooping();
        source.prepareToPlay (c.blockSize, c.outputRate);

        // Half a window must be ready on both sides of the position, cut off at the media's edges
        // where nothing more can be loaded. The loop's own samples must be ready too, since the
        // seam jumps outside that window.
        const auto caughtUp = [&]
        {
            const auto at = buffering->getNextReadPosition();
            const auto half = (juce::int64)buffering->getWindowCapacity() / 2;
            const auto range = buffering->getBufferedRange();
            return range.getStart() <= std::max<juce::int64> (0, at - half) &&
                   range.getEnd() >= std::min (bar, at + half) && buffering->isLoopBuffered();
        };

        std::vector<float> left;
        juce::AudioBuffer<float> block (2, c.blockSize);
        // Nine seconds hold four and a half passes of two seconds, enough to cross several seams.
        while ((double)left.size() < c.outputRate * 9.0)
        {
            ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (caughtUp));
            block.clear();
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + c.blockSize);
        }
        source.releaseResources();

        // Counted in output frames now, as the onsets are: 24000 at 48,000 Hz whatever the media's
        // rate.
        const auto beat = (juce::int64)std::llround (c.outputRate / 2.0);
        std::vector<juce::int64> onsets;
        // Only the rise through 0.3 counts, so a click several samples wide gives one onset. The
        // first sample has no predecessor and is tested alone.
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] > 0.3f && (i == 0 || left[i - 1] <= 0.3f))
                onsets.push_back ((juce::int64)i);
        ASSERT_GE (onsets.size(), 16u);
        // Distances are taken from the first onset, which cancels a constant delay in the chain. A
        // late seam would shift all later clicks, and comparing with k beats instead of the
        // previous click also exposes slow drift.
        for (size_t k = 0; k < onsets.size(); ++k)
            EXPECT_EQ (onsets[k] - onsets[0], (juce::int64)k * beat)
                << "the click of beat " << k << " (pass " << k / 4 << ")";
    }
}
