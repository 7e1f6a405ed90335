#pragma once

#include "dsp/AlignedAudioBuffer.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace torvane_engine
{

/** A processor the adapter tells about the device it plays through: how late the device plays what it
    is given, and where in the device's block each sub-block lies (they are computed one right after the
    other, so only the processor can place each in the device block). */
class DeviceFollower
{
public:
    /** The device's output latency in frames, once the device started and the processor was prepared.
        The thread that starts the device, while no block runs. */
    virtual void setDeviceOutputLatency (int frames) noexcept = 0;

    /** The frames of the device's block before the next block processed. Audio thread. */
    virtual void setDeviceBlockOffset (int frames) noexcept = 0;

protected:
    ~DeviceFollower() = default;
};

/** The device callback that runs one audio processor (the session's) inside each device block: it copies
    the device's inputs into an aligned work buffer, runs the processor over it in sub-blocks sized by the
    sample rate (256 frames at 44.1 and 48 kHz, 512 at 88.2 and 96 kHz, 1024 at 192 kHz, the device block
    at any other rate) while at least two remain, the rest as one, and copies the result to the outputs.
    Nothing is carried from one device block to the next, so no latency is added. A processor that is
    also a DeviceFollower is told the device's output latency and each sub-block's place in the device
    block. */
class VirtualAudioIO : public juce::AudioIODeviceCallback
{
public:
    /** The most work channels an adapter keeps. */
    static constexpr int kMaxChannels = 31;

    /** An adapter taking numInputs device inputs and giving numOutputs outputs (each clamped to
        0..kMaxChannels). Message thread. */
    VirtualAudioIO (int numInputs, int numOutputs);

    ~VirtualAudioIO() override;

    /** The device's block: forwarded to audioDeviceIOCallback. Audio thread. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numDeviceInputs,
                                           float* const* outputs, int numDeviceOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;

    /** Runs the processor over the device block in sub-blocks; zero outputs without a processor. A block
        longer than the device announced is taken in pieces the processor was prepared for. Allocates
        nothing. Audio thread. */
    void audioDeviceIOCallback (const float* const* inputs, int numDeviceInputs, float* const* outputs,
                                int numDeviceOutputs, int numSamples) noexcept;

    /** Sizes the work buffer for twice the device block and prepares the processor for
        min(device block, twice the sub-block). A null device is ignored. The thread that starts the
        device, while no block runs. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Releases the processors and forgets the device. The thread that stops the device. */
    void audioDeviceStopped() override;

    /** Gives the processor to run from the next device block on (null: none); prepares it first while a
        device runs. The previous one is not released. Message thread. */
    void setProcessor (juce::AudioProcessor* processor);

    /** Frames per sub-block at the rate, for a device block of blockSize. Any thread. */
    static int subBlockSizeFor (double sampleRate, int blockSize) noexcept;

    /** The sub-block size chosen at the last start (0 before). Any thread. */
    int getSubBlockSize() const noexcept { return subBlockSize.load (std::memory_order_relaxed); }

    /** The block size the processors were prepared for (0 while not prepared). Any thread. */
    int getPreparedBlockSize() const noexcept { return preparedBlockSize.load (std::memory_order_relaxed); }

    /** True between a device start and its stop. Any thread. */
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

private:
    brx::AlignedAudioBuffer workBuffer;
    const int numInputs;
    const int numOutputs;
    std::atomic<bool> prepared{false};
    int deviceBlockSize = 0;
    double sampleRate = 0.0;
    std::atomic<juce::AudioProcessor*> currentProcessor{nullptr};
    std::atomic<juce::AudioProcessor*> pendingProcessor{nullptr};
    DeviceFollower* follower = nullptr; // the current processor's, when it is one
    juce::AudioIODevice* device = nullptr;
    std::atomic<int> subBlockSize{0};
    int splitThreshold = 0;
    std::atomic<int> preparedBlockSize{0};
    std::array<float*, kMaxChannels + 1> channelPointers{};
    juce::AudioBuffer<float> subBlock;
    juce::MidiBuffer midi;

    int workChannels() const noexcept { return std::max (numInputs, numOutputs); }
    void processStretch (juce::AudioProcessor& processor, int deviceOffset, int length) noexcept;
    void processPiece (juce::AudioProcessor& processor, int deviceOffset, int offset, int length) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualAudioIO)
};

} // namespace torvane_engine
