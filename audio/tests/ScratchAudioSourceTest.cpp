/*
 * Checks how ScratchAudioSource pulls from its primary and alternative inputs, which of them it
 * deletes, and how speed and gain shape what it renders. Every test prepares the source before
 * rendering. Constant inputs of different values reveal which input an output frame came from,
 * while sines reveal pitch and level. State carries over from one render to the next within a
 * test, so a second render shows what the source kept or dropped.
 */
#include "audio/ScratchAudioSource.h"

#include "audio/tests/support/StretchTestSignals.h"

#include <gtest/gtest.h>

namespace
{

/** A constant source that reports its deletion. */
class ScratchTestConstantSource : public stretch_test::FunctionSource
{
public:
    // The flag may be null when a test doesn't care about deletion; otherwise it must outlive this
    // object, since the destructor writes through it.
    ScratchTestConstantSource (float value, bool* deletedFlag)
        : stretch_test::FunctionSource ([value] (long) { return value; }), deleted (deletedFlag)
    {
    }
    ~ScratchTestConstantSource() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

private:
    bool* deleted;
};

// Returns the right channel of the rendered region only; the startSample frames before it are left
// out, so index 0 is the first rendered frame.
std::vector<float> renderScratchSource (brio::ScratchAudioSource& source, int frames, int startSample = 0)
{
    juce::AudioBuffer<float> buffer (2, startSample + frames);
    buffer.clear();
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, startSample, frames));
    return {buffer.getReadPointer (1) + startSample, buffer.getReadPointer (1) + startSample + frames};
}

} // namespace

TEST (ScratchAudioSource, PreparesItsInputsForFourTimesTheBlockAndRendersLongerBlocksWhole)
{
    auto* primary = new stretch_test::FunctionSource (stretch_test::sine (440.0, 44100.0));
    auto* alternative = new stretch_test::FunctionSource (stretch_test::sine (440.0, 44100.0));
    brio::ScratchAudioSource source (primary, true);
    source.setAlternativeSource (alternative, true);
    source.prepareToPlay (64, 48000.0);
    // Inputs are prepared for four times the block: 4 * 64 = 256 frames.
    EXPECT_EQ (primary->preparedBlockSize, 256);
    EXPECT_EQ (alternative->preparedBlockSize, 256);
    EXPECT_EQ (source.getMethod().getSampleRate(), 48000u);

    // 1000 frames after a preparation for 64: rendered in pieces, still the input frame for frame.
    const auto output = renderScratchSource (source, 1000, 24);
    const auto input = stretch_test::sine (440.0, 44100.0);
    for (int f = 0; f < 1000; ++f)
        ASSERT_NEAR (output[(size_t)f], input (f), 1e-6) << f;
}

TEST (ScratchAudioSource, SwitchesToTheAlternativeInputWithoutLosingItsHistory)
{
    brio::ScratchAudioSource source (new ScratchTestConstantSource (1.0f, nullptr), true);
    source.setAlternativeSource (new ScratchTestConstantSource (-1.0f, nullptr), true);
    source.prepareToPlay (512, 44100.0);
    renderScratchSource (source, 64);

    // The five frames already fetched ahead of the primary play first, then the alternative.
    source.setUseAlternativeSource (true);
    const auto output = renderScratchSource (source, 64);
    for (int f = 0; f < 5; ++f)
        EXPECT_NEAR (output[(size_t)f], 1.0f, 1e-6) << f;
    // Frames 5 to 15 are left unchecked, so only the two sides of the changeover are pinned down.
    for (int f = 16; f < 64; ++f)
        ASSERT_NEAR (output[(size_t)f], -1.0f, 1e-6) << f;
}

TEST (ScratchAudioSource, StartsAfreshWhenThePrimaryInputChanges)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    // Both flags are declared before the source, so they still exist if its destructor deletes an
    // input.
    brio::ScratchAudioSource source (new ScratchTestConstantSource (1.0f, &firstDeleted), true);
    source.prepareToPlay (512, 44100.0);
    renderScratchSource (source, 64);

    auto* second = new ScratchTestConstantSource (-0.5f, &secondDeleted);
    source.setSource (second, false);
    EXPECT_TRUE (firstDeleted) << "an owned input is deleted when replaced";
    const auto output = renderScratchSource (source, 64);
    for (float s : output)
        ASSERT_NEAR (s, -0.5f, 1e-6) << "nothing of the old input lingers";

    // The source has to let go of the input before the test deletes it below, or it would keep a
    // dangling pointer.
    source.setSource (nullptr, false);
    EXPECT_FALSE (secondDeleted) << "an input it does not own stays";
    delete second;
}

TEST (ScratchAudioSource, ClearsTheBlockWithoutInput)
{
    brio::ScratchAudioSource source;
    source.prepareToPlay (512, 44100.0);
    juce::AudioBuffer<float> buffer (2, 128);
    // A non-zero fill tells clearing from leaving alone: frames 64 to 127 must become 0 and frames
    // 0 to 63 must keep 0.5.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 128);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 64, 64));
    EXPECT_EQ (buffer.getMagnitude (64, 64), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.5f);
}

TEST (ScratchAudioSource, FollowsItsSpeedAndGainCurve)
{
    brio::ScratchAudioSource source (new stretch_test::FunctionSource (stretch_test::sine (441.0, 44100.0)),
                                     true);
    source.prepareToPlay (512, 44100.0);
    source.setGainFunction (4);
    // Must come before setSpeed, which takes the default ramp time here; with 0 the new speed is
    // reported at once.
    source.setDefaultRampTime (0.0f);
    source.setSpeed (2.0f);
    EXPECT_EQ (source.getSpeed(), 2.0f);
    const auto output = renderScratchSource (source, 8192);
    // Speed 2 doubles the pitch, 2 * 441 = 882 Hz. Measuring from frame 1024 keeps the start of
    // the render out of the result.
    EXPECT_NEAR (stretch_test::zeroCrossingFrequency (output, 1024, output.size(), 44100.0), 882.0, 1.0);
    const float gain = brio::ScratchGain::getFunction (4).gainFor (2.0);
    EXPECT_NEAR (stretch_test::peak (output, 1024, output.size()), 0.5f * gain, 0.01f);

    // The override replaces the curve's gain but not the speed, so the peak returns to the sine's
    // own 0.5.
    source.setGainOverride (1.0f);
    const auto overridden = renderScratchSource (source, 4096);
    EXPECT_NEAR (stretch_test::peak (overridden, 1024, overridden.size()), 0.5f, 0.01f);
}
