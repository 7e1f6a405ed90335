/*
 * Passes each block of the engine's output on to the recorder thread and keeps a frame count and a
 * sample rate of its own, from which the elapsed time is worked out. Both are atomics, so a
 * display can read the time while the audio thread counts. Preparing, from a device or for a
 * session, sets up the thread first and then restarts the count at zero.
 */
#include "audio/RecorderCallback.h"

#include "audio/RecorderThread.h"

#include <cmath>

namespace rec
{

RecorderCallback::RecorderCallback (RecorderThread& t) noexcept : thread (t) {}

void RecorderCallback::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                         float* const* outputs, int numOutputs,
                                                         int numSamples,
                                                         const juce::AudioIODeviceCallbackContext&)
{
    audioDeviceIOCallback (inputs, numInputs, outputs, numOutputs, numSamples);
}

void RecorderCallback::audioDeviceIOCallback (const float* const* inputs, int numInputs,
                                              float* const* outputs, int numOutputs, int numSamples)
{
    thread.audioDeviceIOCallback (inputs, numInputs, outputs, numOutputs, numSamples);

    // The flag is read once per block, so the count moves in whole blocks even when a pause falls
    // inside one.
    if (!thread.isPaused())
        frames += numSamples;
}

void RecorderCallback::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
    {
        audioDeviceStopped();
        return;
    }

    thread.audioDeviceAboutToStart (device);
    sampleRate = thread.getSampleRate();
    frames = 0;
}

void RecorderCallback::audioDeviceStopped()
{
    thread.audioDeviceStopped();
}

void RecorderCallback::prepareToRecord (int blockSize, double rate)
{
    thread.prepare (blockSize, rate);
    sampleRate = thread.getSampleRate();
    frames = 0;
}

int RecorderCallback::getElapsedSeconds() const noexcept
{
    const double rate = sampleRate.load();
    // 66150 frames at 44100 Hz are 1.5 s and show as 2; 110250 are 2.5 s and also show as 2.
    return rate > 0.0 ? static_cast<int> (std::nearbyint (static_cast<double> (frames.load()) / rate)) : 0;
}

double RecorderCallback::getElapsedMilliseconds() const noexcept
{
    const double rate = sampleRate.load();
    return rate > 0.0 ? static_cast<double> (frames.load()) / rate * 1000.0 : 0.0;
}

} // namespace rec
