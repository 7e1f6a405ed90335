/*
 * Runs one audio processor inside a sound device's callback, in place on a work buffer between the
 * device's inputs and outputs. A device start fixes the sizes and prepares the processor; each
 * block then goes from the callback through processStretch, which cuts it, to processPiece, which
 * calls the processor; a stop releases it. setProcessor publishes a new processor through an
 * atomic pointer that the audio thread picks up at its next block, so neither waits on a lock. The
 * prepared flag decides between processing and silence.
 */
#include "engine/graph/VirtualAudioIO.h"

#include <algorithm>

namespace torvane_engine
{

namespace
{
    void zeroOutputs (float* const* outputs, int numOutputs, int offset, int numSamples) noexcept
    {
        for (int o = 0; o < numOutputs; ++o)
            if (outputs != nullptr && outputs[o] != nullptr)
                juce::FloatVectorOperations::clear (outputs[o] + offset, numSamples);
    }
} // namespace

// The upper clamp also bounds channelPointers, which has one slot more than kMaxChannels for the
// closing null.
VirtualAudioIO::VirtualAudioIO (int inputs, int outputs)
    : numInputs (std::clamp (inputs, 0, kMaxChannels)), numOutputs (std::clamp (outputs, 0, kMaxChannels))
{
}

VirtualAudioIO::~VirtualAudioIO() = default;

int VirtualAudioIO::subBlockSizeFor (double rate, int blockSize) noexcept
{
    // The cast drops the fraction: 44100.7 counts as 44100, but 47999.9 becomes 47999 and takes
    // the default.
    switch ((int)rate)
    {
    case 44100:
    case 48000:
        return 256;
    case 88200:
    case 96000:
        return 512;
    case 192000:
        return 1024;
    default:
        // The floor of 1 keeps the loop in processStretch advancing.
        return std::max (blockSize, 1);
    }
}

void VirtualAudioIO::audioDeviceIOCallbackWithContext (const float* const* inputs, int numDeviceInputs,
                                                       float* const* outputs, int numDeviceOutputs,
                                                       int numSamples,
                                                       const juce::AudioIODeviceCallbackContext&)
{
    audioDeviceIOCallback (inputs, numDeviceInputs, outputs, numDeviceOutputs, numSamples);
}

void VirtualAudioIO::audioDeviceIOCallback (const float* const* inputs, int numDeviceInputs,
                                            float* const* outputs, int numDeviceOutputs,
                                            int numSamples) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Acquire: a processor prepared on the message thread before setProcessor is seen whole.
    auto* processor = pendingProcessor.load (std::memory_order_acquire);
    if (processor != currentProcessor.load (std::memory_order_relaxed))
    {
        // Pointer and follower change together, or offsets would go to a processor that no longer
        // runs. The cast is made on a change only, not in each block.
        currentProcessor.store (processor, std::memory_order_relaxed);
        follower = dynamic_cast<DeviceFollower*> (processor);
    }

    const int capacity = workBuffer.getNumSamples();
    if (processor == nullptr || !prepared.load (std::memory_order_relaxed) || capacity <= 0 ||
        numSamples <= 0)
    {
        zeroOutputs (outputs, numDeviceOutputs, 0, std::max (numSamples, 0));
        return;
    }

    auto& work = workBuffer.getBuffer();
    const int channels = workChannels();

    // A device block longer than the one announced at start goes through in pieces the work buffer holds.
    for (int start = 0; start < numSamples; start += capacity)
    {
        const int length = std::min (capacity, numSamples - start);

        // Null inputs are skipped and later ones move down: with inputs A, null, B, work channels
        // 0 and 1 receive A and B.
        int channel = 0;
        for (int i = 0; i < numDeviceInputs && inputs != nullptr && channel < numInputs; ++i)
            if (inputs[i] != nullptr)
                juce::FloatVectorOperations::copy (work.getWritePointer (channel++), inputs[i] + start,
                                                   length);
        // The processor works in place, so channels without an input still hold earlier output and
        // must be cleared.
        for (; channel < channels; ++channel)
            juce::FloatVectorOperations::clear (work.getWritePointer (channel), length);

        midi.clear();
        processStretch (*processor, start, length);

        channel = 0;
        for (int o = 0; o < numDeviceOutputs && outputs != nullptr; ++o)
        {
            if (outputs[o] == nullptr)
                continue;
            // A null output uses up no work channel; outputs beyond numOutputs get silence.
            if (channel < numOutputs)
                juce::FloatVectorOperations::copy (outputs[o] + start, work.getReadPointer (channel++),
                                                   length);
            else
                juce::FloatVectorOperations::clear (outputs[o] + start, length);
        }
    }
}

void VirtualAudioIO::processStretch (juce::AudioProcessor& processor, int deviceOffset, int length) noexcept
{
    const int size = subBlockSize.load (std::memory_order_relaxed);
    int offset = 0;
    // With size 256 and threshold 512, 1024 frames run as four pieces of 256, and 700 frames as
    // 256 and 444. The last piece stays below the threshold.
    while (length >= splitThreshold)
    {
        processPiece (processor, deviceOffset, offset, size);
        offset += size;
        length -= size;
    }
    if (length > 0)
        processPiece (processor, deviceOffset, offset, length);
}

void VirtualAudioIO::processPiece (juce::AudioProcessor& processor, int deviceOffset, int offset,
                                   int length) noexcept
{
    // Never more than the processor was prepared for (a device that grew its block after the start).
    const int most = std::max (preparedBlockSize.load (std::memory_order_relaxed), 1);
    auto& work = workBuffer.getBuffer();
    const int channels = workChannels();
    while (length > 0)
    {
        // A device announced at 100 frames that delivers 150 gets pieces of 100 and 50. The floor
        // of 1 on most keeps n positive, so the loop ends.
        const int n = std::min (length, most);
        for (int c = 0; c < channels; ++c)
            channelPointers[(size_t)c] = work.getWritePointer (c) + offset;
        channelPointers[(size_t)channels] = nullptr;
        subBlock.setDataToReferTo (channelPointers.data(), channels, n);
        // The stretch's start plus the place within it: 256 into a stretch that began at 960 gives
        // 1216.
        if (follower != nullptr)
            follower->setDeviceBlockOffset (deviceOffset + offset);
        processor.processBlock (subBlock, midi);
        offset += n;
        length -= n;
    }
}

void VirtualAudioIO::audioDeviceAboutToStart (juce::AudioIODevice* newDevice)
{
    device = newDevice;
    if (newDevice == nullptr)
        return;

    deviceBlockSize = std::max (newDevice->getCurrentBufferSizeSamples(), 1);
    sampleRate = newDevice->getCurrentSampleRate();
    const int size = subBlockSizeFor (sampleRate, deviceBlockSize);
    subBlockSize.store (size, std::memory_order_relaxed);
    splitThreshold = 2 * size;
    // Twice the announced block, so a moderately longer one still fits in one stretch.
    workBuffer.setSize (workChannels(), 2 * deviceBlockSize, false, true, false);

    // No block runs while the device starts: the processor given last is the one prepared and run.
    auto* processor = pendingProcessor.load (std::memory_order_acquire);
    currentProcessor.store (processor, std::memory_order_relaxed);
    follower = dynamic_cast<DeviceFollower*> (processor);
    // The longest piece processStretch makes of an announced block: at 48 kHz, 480 frames give 480
    // and 1024 give 512.
    const int expected = std::min (deviceBlockSize, splitThreshold);
    preparedBlockSize.store (expected, std::memory_order_relaxed);
    if (processor != nullptr)
        processor->prepareToPlay (sampleRate, expected);
    if (follower != nullptr)
        follower->setDeviceOutputLatency (std::max (0, newDevice->getOutputLatencyInSamples()));
    // Set last, with release: setProcessor reads the flag with acquire and then sees the rate,
    // size and device stored above.
    prepared.store (true, std::memory_order_release);
}

void VirtualAudioIO::audioDeviceStopped()
{
    prepared.store (false, std::memory_order_release);
    auto* current = currentProcessor.load (std::memory_order_acquire);
    auto* pending = pendingProcessor.load (std::memory_order_acquire);
    if (current != nullptr)
        current->releaseResources();
    // The two differ when setProcessor came after the last block; both may hold resources, and the
    // comparison avoids releasing one twice.
    if (pending != nullptr && pending != current)
        pending->releaseResources();
    device = nullptr;
    preparedBlockSize.store (0, std::memory_order_relaxed);
}

void VirtualAudioIO::setProcessor (juce::AudioProcessor* processor)
{
    // Without a running device nothing is prepared here; the next start does it for the pending
    // processor.
    if (processor != nullptr && prepared.load (std::memory_order_acquire))
    {
        processor->prepareToPlay (sampleRate, preparedBlockSize.load (std::memory_order_relaxed));
        if (auto* given = dynamic_cast<DeviceFollower*> (processor); given != nullptr && device != nullptr)
            given->setDeviceOutputLatency (std::max (0, device->getOutputLatencyInSamples()));
    }
    // Published last, so the audio thread cannot pick up a processor still being prepared.
    pendingProcessor.store (processor, std::memory_order_release);
}

} // namespace torvane_engine
