#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace rec
{

class RecorderThread;

/** The audio callback through which the engine's output reaches the recorder thread; counts the frames
    recorded for the elapsed-time display. The engine calls `audioDeviceIOCallback` once per block on the
    audio thread; the session prepares and stops it. */
class RecorderCallback : public juce::AudioIODeviceCallback
{
public:
    /** A callback feeding `thread`. Owner's thread. */
    explicit RecorderCallback (RecorderThread& thread) noexcept;

    /** The device's block: forwarded to `audioDeviceIOCallback`. Audio thread. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;

    /** Hands the inputs to the recorder thread and counts the frames while it is not paused. Allocates
        nothing. Audio thread. */
    void audioDeviceIOCallback (const float* const* inputs, int numInputs, float* const* outputs,
                                int numOutputs, int numSamples);

    /** Prepares the thread from the device, or stops it for a null device. Device thread. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Stops feeding: the thread's sink is no longer prepared. Device or session thread. */
    void audioDeviceStopped() override;

    /** Prepares the thread's sink and restarts the frame count. Session thread, before a recording. */
    void prepareToRecord (int blockSize, double sampleRate);

    /** The recorded time, rounded to whole seconds (ties to even) and in milliseconds. Any thread. */
    int getElapsedSeconds() const noexcept;
    double getElapsedMilliseconds() const noexcept;

    /** The frames counted since the last prepare. Any thread. */
    juce::int64 getFrames() const noexcept { return frames.load(); }

private:
    RecorderThread& thread;
    std::atomic<juce::int64> frames{0};
    std::atomic<double> sampleRate{44100.0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderCallback)
};

} // namespace rec
