#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** The metronome's click sounds, part of the program: four sounds, each a normal and an accented click, as
    16-bit stereo 44,100 Hz WAV files held in memory. Each click is a few sine partials under a quarter-sine
    fade-out, made once on first use. */
class MetronomeClicks
{
public:
    /** Sounds to choose from. */
    static constexpr int kNumSounds = 4;

    /** The rate the clicks are stored at. */
    static constexpr double kRate = 44100.0;

    /** The WAV file of a click (sound 0..3; any other index gives sound 0). Any thread. */
    static const juce::MemoryBlock& getWav (int sound, bool accent);

    /** The frames of a click as stored. Any thread. */
    static int getFrameCount (int sound, bool accent) noexcept;
};

} // namespace torvane_engine
