#pragma once

#include "audio/BrioAudioProcessor.h"
#include "audio/GainStageAudioProcessor.h"

namespace brio
{

/** A named gain stage ("Volume") over 0..2 for a pad's volume. */
class VolumeStageAudioProcessor : public BrioAudioProcessor
{
public:
    /** A stage of numChannels channels. Message thread. */
    explicit VolumeStageAudioProcessor (int numChannels);

    /** Sets the volume; a change notifies the inner stage's listeners, then this stage's. Any thread. */
    void setVolume (float volume);

    /** The volume. Any thread. */
    float getVolume() const noexcept { return stage.getGain(); }

    void prepareToPlay (double sampleRate, int samplesPerBlock) override
    {
        stage.prepareToPlay (sampleRate, samplesPerBlock);
    }
    void releaseResources() override { stage.releaseResources(); }

    /** Applies the volume. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        stage.processBlock (buffer, midi);
    }

private:
    GainStageAudioProcessor stage;
};

} // namespace brio
