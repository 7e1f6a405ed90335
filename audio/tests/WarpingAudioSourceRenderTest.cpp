#include "audio/WarpingAudioSource.h"

#include "audio/tests/support/StretchTestSignals.h"
#include "audio/tests/support/WarpTestChain.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

constexpr double kWarpRenderRate = 44100.0;
constexpr int kWarpRenderFrames = 4 * 44100;

/** Writes a 16-bit stereo WAV file of a 440 Hz sine of amplitude 0.5; false when it could not. */
bool writeWarpSineWav (const juce::File& file)
{
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), kWarpRenderRate, 2, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    juce::AudioBuffer<float> buffer (2, kWarpRenderFrames);
    const auto sine = warp_test::sineAt (440.0, kWarpRenderRate);
    for (int i = 0; i < kWarpRenderFrames; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, sine (i));
    return writer->writeFromAudioSampleBuffer (buffer, 0, kWarpRenderFrames);
}

} // namespace

TEST (WarpingAudioSourceRender, ASineFilePlayedAtOnePointFiveLastsTwoThirdsInEveryMode)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("sine440.wav");
    ASSERT_TRUE (writeWarpSineWav (file));

    struct Case
    {
        const char* name;
        bool withTimeStretch;
        int mode;
        double frequency;
        double tolerance;
    };
    // Resampling raises the pitch with the speed; stretching keeps it (Rubber Band's faster engine plays a
    // stretched pure sine about 0.6 % sharp); the hybrid mode resamples 4/3 of it at 1.5.
    const Case cases[] = {
        {"resample", false, brio::WarpingAudioSource::kResampleMode, 660.0, 1.0},
        {"stretch", true, brio::WarpingAudioSource::kStretchMode, 440.0, 4.5},
        {"hybrid", true, brio::WarpingAudioSource::kHybridMode, 440.0 * 4.0 / 3.0, 5.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::WavAudioFormat wav;
        auto* reader = wav.createReaderFor (file.createInputStream().release(), true);
        ASSERT_NE (reader, nullptr);
        warp_test::PadChain chain (reader, c.withTimeStretch, 512, kWarpRenderRate);
        chain.warping.setWarpMode (c.mode);
        chain.start();

        const auto output = chain.render (kWarpRenderFrames, 1.5);
        const auto [first, last] = stretch_test::activeSpan (output, 0.1f);

        // The media's own 256-frame fades and the stretch engine's fade-in and fade-out shorten the sound
        // by a few hundred frames; 1 % is about 1,200 frames.
        EXPECT_LT (first, 512u);
        EXPECT_NEAR ((double)(last - first), kWarpRenderFrames / 1.5, kWarpRenderFrames / 1.5 * 0.01);
        EXPECT_NEAR (stretch_test::zeroCrossingFrequency (output, first + 4096, last - 4096, kWarpRenderRate),
                     c.frequency, c.tolerance);
        // The position follows the media heard, past its end (the media plays silence there): 1.5 media
        // frames per output frame in every mode, although the stretch engine's input runs ahead by a few
        // thousand.
        const double heard = (double)output.size() * 1.5;
        EXPECT_GE ((double)chain.warping.getNextReadPosition(), heard - 64.0);
        EXPECT_LE ((double)chain.warping.getNextReadPosition(), heard + 64.0);
    }
}
