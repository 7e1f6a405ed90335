#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace rec
{

/** An audio-device callback that hands each block of input to `write`. The device (or the engine, through
    `audioDeviceIOCallback`) calls it on the audio thread. */
class AudioSink : public juce::AudioIODeviceCallback
{
public:
    ~AudioSink() override = default;

    /** The device's block: forwarded to `audioDeviceIOCallback`. Audio thread. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        audioDeviceIOCallback (inputs, numInputs, outputs, numOutputs, numSamples);
    }

    /** Writes the inputs; the outputs are not touched. Audio thread. */
    virtual void audioDeviceIOCallback (const float* const* inputs, int numInputs, float* const* outputs,
                                        int numOutputs, int numSamples) = 0;

    /** Marks the sink prepared. Owner's thread, while no block runs. */
    virtual void prepare (int blockSize, double sampleRate);

    /** Stores one block of input. Audio thread. */
    virtual void write (const juce::AudioBuffer<float>& buffer) = 0;

    /** True between `prepare` and the device's stop. Any thread. */
    bool isPrepared() const noexcept { return prepared.load(); }

protected:
    /** Sets or clears the prepared mark. Any thread. */
    void setPrepared (bool p) noexcept { prepared.store (p); }

private:
    std::atomic<bool> prepared{false};
};

} // namespace rec
