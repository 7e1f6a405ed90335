#pragma once

#include "effects/EQFilterBank.h"

namespace brio
{

/** The isolator filter bank behind the "DJM EQ + ISO KILLS" preset ("Equalizer"): rebuilds the signal as the
    sum of its three isolator bands, leaving out killed bands, with a one-block linear fade when a kill switch
    toggles. Its band splits never change except with the sample rate. */
class EQKillAudioProcessor : public EQFilterBank
{
public:
    /** The bank's filters loaded with the isolator's band splits at 44,100 Hz. Message thread. */
    EQKillAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** Redesigns the band splits at `rate`. Caller's thread while not processing. */
    void setSampleRate (double rate);

    /** Rebuilds the block from its bands. Audio thread: no locks or allocation; at most the prepared block
        size. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** True when processing a block of silence would give silence and change nothing. Audio thread. */
    bool isSilentAtRest() const noexcept { return bandsAtRest (true); }
};

} // namespace brio
