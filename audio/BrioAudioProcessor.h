#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <deque>
#include <vector>

namespace brio
{

/** The base of every audio processor of the engine: a named processor with a flat list of float parameters,
    an "IN" and an "OUT" bus, and change notification through its own change broadcaster. Subclasses declare
    their parameters in their constructors and implement prepareToPlay, releaseResources and processBlock.
   These processors are driven by their owners, never hosted. Parameter values cross threads as relaxed
   atomics. */
class BrioAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    /** A processor named `name` with the given channel counts; sample rate and block size 0 until prepared.
        Message thread. */
    BrioAudioProcessor (const juce::String& name, int numInputChannels, int numOutputChannels);
    ~BrioAudioProcessor() override;

    /** Declares a parameter and answers its index. Constructors of subclasses only. */
    int addParameter (float defaultValue, const juce::String& parameterName);

    /** The value of a parameter through the virtual getParameter, so overrides are honoured. Any thread. */
    float getParameterValue (int index);

    /** Stores a parameter's value without any message, for values the audio thread reports as it plays.
        Any thread: no locks or allocation. */
    void storeParameterValue (int index, float newValue) noexcept;

    /** Names the channel of a bus; an empty name falls back to the generated one. Message thread. */
    void setChannelName (bool input, int channel, const juce::String& channelName);

    /** Marks the pair of channels (pair index = channel / 2) as a stereo pair. Message thread. */
    void setStereoPair (bool input, int pair, bool isPair);

    const juce::String getName() const override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The legacy parameter and channel operations these processors still answer (never hosted).
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    /** Number of declared parameters. Any thread. */
    int getNumParameters() override;
    /** The parameter's name. Any thread. */
    const juce::String getParameterName (int index) override;
    /** The parameter's current value. Any thread, lock-free. */
    float getParameter (int index) override;
    /** The current value as JUCE's text of the float. Any thread. */
    const juce::String getParameterText (int index) override;
    /** Stores a different value (NaN counts as different) and sends a change message; an equal value does
        nothing. Any thread. */
    void setParameter (int index, float newValue) override;
    /** False: nothing here is automatable. */
    bool isParameterAutomatable (int index) const override;
    /** The input channel's name, or the generated one ("IN1/2" for a stereo pair, else "IN<index>"). */
    const juce::String getInputChannelName (int index) const override;
    /** The output channel's name, generated likewise with "OUT". */
    const juce::String getOutputChannelName (int index) const override;
    /** The stereo flag of the input pair index / 2. */
    bool isInputChannelStereoPair (int index) const override;
    /** The stereo flag of the output pair index / 2. */
    bool isOutputChannelStereoPair (int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

private:
    struct Parameter
    {
        Parameter (float initial, const juce::String& parameterName)
            : defaultValue (initial), value (initial), name (parameterName)
        {
        }

        const float defaultValue;
        std::atomic<float> value;
        juce::String name;
    };

    struct Bus
    {
        Bus (const juce::String& busName, int numChannels);

        juce::String name;
        std::vector<bool> stereoPairs;
        std::vector<juce::String> channelNames;

        juce::String channelName (int channel) const;
        bool isStereoPair (int channel) const;
    };

    std::deque<Parameter> parameters; // never reallocates the records it holds
    Bus inputBus;
    Bus outputBus;
    juce::String name;
};

} // namespace brio
