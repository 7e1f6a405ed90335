#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/LoopingAudioSource.h"
#include "audio/MediaSource.h"
#include "audio/SmoothingAudioFormatReaderSource.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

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

    for (int done = 0; done < numFrames; done += kRenderBlock)
    {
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

/** Compares every output frame with the file's frame it should come from: exactly outside the fade
    zones, and inside them as the file's sample under a gain between 0 and 1. Returns the smallest gain
    seen inside the zones, so the caller can tell that a fade happened. */
double compareWithFile (const RenderedPlay& play, int numFrames,
                        const std::function<juce::int64 (int)>& sourceIndex,
                        const std::function<bool (juce::int64)>& inFadeZone)
{
    double smallestGain = 1.0;
    int mismatches = 0;

    for (int i = 0; i < numFrames; ++i)
    {
        const auto index = sourceIndex (i);

        for (int channel = 0; channel < 2; ++channel)
        {
            const float expected = audio_test::testSampleFloat (channel, index);
            const float actual = (channel == 0 ? play.left : play.right)[static_cast<size_t> (i)];

            if (!inFadeZone (index))
            {
                if (std::abs (actual - expected) > 1e-6f && mismatches++ < 5)
                    ADD_FAILURE() << "frame " << i << " (file " << index << ", channel " << channel
                                  << "): " << actual << " instead of " << expected;
            }
            else if (std::abs (expected) > 0.05f)
            {
                const double gain = actual / expected;
                smallestGain = std::min (smallestGain, gain);

                if ((gain < -1e-4 || gain > 1.0 + 1e-4) && mismatches++ < 5)
                    ADD_FAILURE() << "frame " << i << " (file " << index << "): gain " << gain;
            }
        }
    }

    EXPECT_EQ (mismatches, 0);
    return smallestGain;
}

bool nearMediaEnds (juce::int64 index)
{
    return index < brio::SmoothingAudioFormatReaderSource::mediaFadeLength ||
           index >= kRenderLength - brio::SmoothingAudioFormatReaderSource::mediaFadeLength;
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
        source =
            std::make_unique<brio::MediaSource> (new brio::ExtendedAudioFormatReader (wav.release(), true));
        source->prepareToPlay (kRenderBlock, 44100.0);
    }

    testing_support::TempDirectory folder;
    std::unique_ptr<brio::MediaSource> source;
};

TEST_F (MediaSourceRender, ForwardPlayIsTheFileOutsideTheMediaFades)
{
    const int frames = static_cast<int> (kRenderLength);
    const auto play = renderMediaSource (*source, frames);

    const double gain = compareWithFile (
        play, frames, [] (int i) { return i; }, nearMediaEnds);
    EXPECT_LT (gain, 0.1); // the media fades in from silence
    EXPECT_EQ (source->getNextReadPosition(), 20480);
}

TEST_F (MediaSourceRender, LoopedPlayRepeatsTheLoopWithFadedSeams)
{
    constexpr int loopStart = 4000, loopEnd = 12000, frames = 40960;
    constexpr int seam = brio::LoopingAudioSource::seamFadeLength;
    source->setLoopRangeMs (core::Interval (loopStart / 44.1, (loopEnd - loopStart) / 44.1));
    source->startLooping();

    const auto play = renderMediaSource (*source, frames);

    const auto index = [] (int i) -> juce::int64
    { return i < loopEnd ? i : loopStart + (i - loopEnd) % (loopEnd - loopStart); };
    const auto zone = [] (juce::int64 at)
    {
        return nearMediaEnds (at) || (at >= loopStart && at < loopStart + seam) ||
               (at >= loopEnd - seam && at < loopEnd);
    };

    EXPECT_LT (compareWithFile (play, frames, index, zone), 0.1);
    EXPECT_EQ (source->getNextReadPosition(), index (frames));
}

TEST_F (MediaSourceRender, ReversedPlayIsTheFileBackwardsOutsideTheMediaFades)
{
    const int frames = 38 * kRenderBlock;
    source->setNextReadPosition (kRenderLength);
    source->setReversed (true);

    const auto play = renderMediaSource (*source, frames);

    const double gain = compareWithFile (
        play, frames, [] (int i) { return kRenderLength - 1 - i; }, nearMediaEnds);
    EXPECT_LT (gain, 0.1); // the media's end fades in when played backwards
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
    ASSERT_NE (buffering, nullptr);
    source.prepareToPlay (kRenderBlock, 44100.0);

    ASSERT_TRUE (testing_support::waitUntil (
        [buffering]
        {
            const auto range = buffering->getBufferedRange();
            return range.getStart() <= 0 && range.getEnd() >= kRenderLength;
        }));

    const int frames = static_cast<int> (kRenderLength);
    const auto play = renderMediaSource (source, frames);
    compareWithFile (
        play, frames, [] (int i) { return i; }, nearMediaEnds);
}
