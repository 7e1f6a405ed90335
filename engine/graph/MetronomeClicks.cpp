/*
 * Synthesises eight short clicks from a constant table and keeps them as finished WAV files in
 * memory. Both public calls pick their row through the same index helper, so a click's file and
 * its frame count agree. The first request for a file renders all eight, while asking for a frame
 * count reads only the table.
 */
#include "engine/graph/MetronomeClicks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <cmath>

namespace torvane_engine
{

namespace
{

    struct ClickRecipe
    {
        int frames;
        std::array<double, 2> partials; // Hz; 0 for none
        std::array<double, 2> levels;
    };

    // Normal clicks of sounds 0..3, then the accented ones.
    constexpr std::array<ClickRecipe, 8> kRecipes{{
        {4062, {500.0, 0.0}, {0.5, 0.0}},
        {2744, {800.0, 2400.0}, {0.4, 0.1}},
        {7938, {250.0, 750.0}, {0.4, 0.15}},
        {4156, {1200.0, 0.0}, {0.4, 0.0}},
        {3921, {1000.0, 0.0}, {0.5, 0.0}},
        {2732, {1600.0, 4800.0}, {0.4, 0.1}},
        {7977, {375.0, 1125.0}, {0.4, 0.15}},
        {4104, {1800.0, 0.0}, {0.4, 0.0}},
    }};

    // Frames at the start the fade leaves whole.
    constexpr int kFadeStart = 62;

    size_t recipeIndex (int sound, bool accent) noexcept
    {
        // The unsigned cast turns a negative sound into a huge number, so one comparison covers
        // both ends: -1 and 4 both become sound 0.
        const auto s =
            static_cast<unsigned> (sound) < static_cast<unsigned> (MetronomeClicks::kNumSounds) ? sound : 0;
        return static_cast<size_t> (s + (accent ? MetronomeClicks::kNumSounds : 0));
    }

    juce::MemoryBlock renderClick (const ClickRecipe& recipe)
    {
        juce::AudioBuffer<float> samples (2, recipe.frames);
        const int fade = recipe.frames - kFadeStart;

        for (int i = 0; i < recipe.frames; ++i)
        {
            double v = 0.0;
            for (size_t p = 0; p < recipe.partials.size(); ++p)
                v += recipe.levels[p] *
                     std::sin (juce::MathConstants<double>::twoPi * recipe.partials[p] * i / 44100.0);
            // At frame 62 the factor is sin(pi/2) = 1, so the fade joins without a step; a
            // 4062-frame click then falls over 4000 frames to nearly 0.
            if (i >= kFadeStart)
                v *= std::sin (juce::MathConstants<double>::halfPi * (recipe.frames - i) / fade);
            for (int c = 0; c < 2; ++c)
                samples.setSample (c, i, static_cast<float> (v));
        }

        // The writer owns its stream and completes the WAV header when destroyed, so the inner
        // scope must close before this block is returned.
        juce::MemoryBlock wav;
        {
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
                new juce::MemoryOutputStream (wav, false), MetronomeClicks::kRate, 2, 16, {}, 0));
            jassert (writer != nullptr);
            if (writer != nullptr)
                writer->writeFromAudioSampleBuffer (samples, 0, recipe.frames);
        }
        return wav;
    }

} // namespace

const juce::MemoryBlock& MetronomeClicks::getWav (int sound, bool accent)
{
    // A function-local static is initialised once even when threads arrive together; later calls
    // return references to the same blocks.
    static const std::array<juce::MemoryBlock, 8> files = []
    {
        std::array<juce::MemoryBlock, 8> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = renderClick (kRecipes[i]);
        return made;
    }();
    return files[recipeIndex (sound, accent)];
}

int MetronomeClicks::getFrameCount (int sound, bool accent) noexcept
{
    return kRecipes[recipeIndex (sound, accent)].frames;
}

} // namespace torvane_engine
