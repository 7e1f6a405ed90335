#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the plug-in answers the host, the same for the shell and the real processor behind it: its name,
    MIDI in and out, an editor, no tail, one unnamed program that cannot be changed, every bus layout, and
    no state in the host's document (an empty block saved, the data restored ignored). Any thread. */
class PluginProcessor : public juce::AudioProcessor
{
public:
    /** The plug-in's name, as the host shows it. */
    static constexpr const char* kName = "selkirt_au";

    /** The bus layout: stereo "Input" and "Output", both enabled. */
    static BusesProperties makeBusesProperties()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    PluginProcessor() : AudioProcessor (makeBusesProperties()) {}

    const juce::String getName() const override { return kName; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** The silence of a block nothing plays: every output channel and the MIDI buffer cleared, so that the
    host's input and events never come back as the instrument's output. Audio thread. */
inline void silenceBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    buffer.clear();
    midi.clear();
}
