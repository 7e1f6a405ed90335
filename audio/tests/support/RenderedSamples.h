#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace brio_test
{

/** Renders one stereo block of numSamples from the source and returns its left channel, failing the test
    where the right channel differs from it. */
inline std::vector<float> renderLeftChannel (juce::AudioSource& source, int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    block.clear();
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    std::vector<float> values;
    for (int i = 0; i < numSamples; ++i)
    {
        EXPECT_EQ (block.getSample (1, i), block.getSample (0, i)) << "frame " << i;
        values.push_back (block.getSample (0, i));
    }
    return values;
}

} // namespace brio_test
