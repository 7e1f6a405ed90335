/*
 * Checks a resampler that takes blocks at a device rate and makes frames at 44100 Hz. A repeatable
 * stereo signal is pushed through process block by block, and the frames made are counted per call
 * and joined in order. One test expects an exact copy when both rates agree; the other compares
 * the joined output with JUCE's own ResamplingAudioSource at three other rates. The blocks must go
 * through one instance in order, because its position between input frames carries over from call
 * to call.
 */
#include "midi/LinkResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace link_resampler_test
{

/** Two channels of a sine with a little seeded noise, different on each channel. */
juce::AudioBuffer<float> signal (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    // The fixed seed repeats the same noise on each run, and drawing both channels from one
    // generator in turn makes their noise differ.
    juce::Random random (17);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (
                channel, i,
                0.5f * std::sin (0.05f * static_cast<float> (i) * static_cast<float> (channel + 1)) +
                    0.1f * (random.nextFloat() - 0.5f));
    return buffer;
}

/** Feeds the signal block by block; answers the frames made per block and all frames in order. */
struct Fed
{
    std::vector<int> counts;
    juce::AudioBuffer<float> output{2, 0};
};

Fed feed (kez::LinkResampler& resampler, const juce::AudioBuffer<float>& input, int block, int outputLength)
{
    Fed fed;
    // Three times the input is ample room: the largest growth tested, at 32000 Hz, is about 1.38
    // times.
    fed.output.setSize (2, input.getNumSamples() * 3);
    juce::AudioBuffer<float> in (2, block), out (2, outputLength);
    int written = 0;
    // A tail shorter than one block is not fed.
    for (int start = 0; start + block <= input.getNumSamples(); start += block)
    {
        for (int channel = 0; channel < 2; ++channel)
            in.copyFrom (channel, 0, input, channel, start, block);
        const auto made = resampler.process (in, block, out, outputLength);
        fed.counts.push_back (made);
        for (int channel = 0; channel < 2; ++channel)
            fed.output.copyFrom (channel, written, out, channel, 0, made);
        written += made;
    }
    // The true keeps the frames already written while the buffer shrinks to the length used.
    fed.output.setSize (2, written, true);
    return fed;
}

TEST (LinkResampler, AtTheLinkRateEveryBlockIsCopied)
{
    kez::LinkResampler resampler;
    resampler.prepare (128, 44100.0);
    const auto input = signal (128 * 4);
    const auto fed = feed (resampler, input, 128, 128);
    EXPECT_EQ (fed.counts, (std::vector<int>{128, 128, 128, 128}));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (fed.output.getSample (channel, i), input.getSample (channel, i));
}

TEST (LinkResampler, FollowsJucesResamplerBlockByBlock)
{
    struct Case
    {
        double deviceRate;
        int lowest, highest;
    };
    for (const auto& c : {Case{48000.0, 117, 118}, Case{32000.0, 176, 177}, Case{96000.0, 58, 59}})
    {
        SCOPED_TRACE (c.deviceRate);
        const auto ratio = c.deviceRate / 44100.0;
        // The ratio is input frames per output frame. At 48000 Hz it is about 1.088, so 128 frames
        // give about 117.6, and the output buffer holds 118 + 2 = 120.
        const auto outputLength = juce::roundToInt (128.0 / ratio) + 2;
        kez::LinkResampler resampler;
        resampler.setRatio (ratio);
        resampler.prepare (128, c.deviceRate);
        const auto input = signal (128 * 60);
        const auto fed = feed (resampler, input, 128, outputLength);

        // The fraction carried over makes the count alternate between two neighbours; the first
        // block is left out of this range.
        for (std::size_t i = 1; i < fed.counts.size(); ++i)
        {
            EXPECT_GE (fed.counts[i], c.lowest) << i;
            EXPECT_LE (fed.counts[i], c.highest) << i;
        }

        ASSERT_GT (fed.output.getNumSamples(), 50 * 58);
        auto copy = input;
        // The source is told not to copy, so it reads from this buffer, which has to outlive it.
        juce::MemoryAudioSource source (copy, false);
        juce::ResamplingAudioSource reference (&source, false, 2);
        reference.setResamplingRatio (ratio);
        reference.prepareToPlay (512, 44100.0);
        juce::AudioBuffer<float> expected (2, fed.output.getNumSamples());
        for (int done = 0; done < expected.getNumSamples();)
        {
            const auto run = juce::jmin (64, expected.getNumSamples() - done);
            reference.getNextAudioBlock (juce::AudioSourceChannelInfo (&expected, done, run));
            done += run;
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 4; i < expected.getNumSamples(); ++i)
                ASSERT_NEAR (fed.output.getSample (channel, i), expected.getSample (channel, i), 1.0e-6)
                    << "channel " << channel << " frame " << i;
    }
}

} // namespace link_resampler_test
