/*
 * Carries stereo sound from the player's thread to the audio device through a ring, and derives
 * the movie's time from how far the device has read. The frame counters only grow, and masking
 * them gives the slot: push moves written, flush moves discardTo, and the device callback alone
 * moves read. A flush therefore takes effect in two steps: the mark is set at once, and the
 * callback jumps to it on its next block.
 */
#include "movieview/MovieSoundOutput.h"

#include "engine/graph/TesselAudioIO.h"

#include <algorithm>
#include <cmath>

namespace maquillage
{

MovieSoundOutput::MovieSoundOutput() : ring (static_cast<size_t> (kCapacityFrames) * 2, 0.0f) {}

MovieSoundOutput::~MovieSoundOutput()
{
    detach();
}

void MovieSoundOutput::attach (juce::AudioDeviceManager* newManager)
{
    // Leaving zeroes the rate, so it must come before addAudioCallback, which reports a running
    // device through audioDeviceAboutToStart.
    detach();
    manager = newManager;

    if (manager != nullptr)
        manager->addAudioCallback (this);
}

void MovieSoundOutput::detach()
{
    // The program's device manager goes with its wrapper at shut-down: a movie view that outlives it has
    // nothing to leave.
    auto* wrapper = torvane_engine::TesselAudioIO::getExistingInstance();

    if (manager != nullptr && wrapper != nullptr && wrapper->getDeviceManager() == manager)
        manager->removeAudioCallback (this); // waits for a callback under way
    manager = nullptr;
    deviceRate = 0.0;
}

int MovieSoundOutput::getFreeFrames() const noexcept
{
    // Measured from read, not discardTo: flushed frames take up space until the callback has
    // passed them.
    return kCapacityFrames - static_cast<int> (written.load() - read.load());
}

int MovieSoundOutput::getQueuedFrames() const noexcept
{
    const auto from = std::max (read.load(), discardTo.load());
    return static_cast<int> (std::max<int64_t> (0, written.load() - from));
}

int MovieSoundOutput::push (const float* interleaved, int frames) noexcept
{
    const auto count = std::min (frames, getFreeFrames());
    auto position = written.load (std::memory_order_relaxed);

    for (int i = 0; i < count; ++i, ++position)
    {
        const auto slot = static_cast<size_t> ((position & kMask) * 2);
        ring[slot] = interleaved[2 * i];
        ring[slot + 1] = interleaved[2 * i + 1];
    }

    // Publishes the count only after the samples are in place; the callback's acquire load pairs
    // with this. When the ring is nearly full, the count returned is smaller than the one offered.
    written.store (position, std::memory_order_release);
    return count;
}

void MovieSoundOutput::flush (double seconds) noexcept
{
    // The audio thread skips to here on its next block; the ring's space is freed only once it has, so
    // nothing it may still be reading is written over.
    flushTime = seconds;
    discardTo.store (written.load (std::memory_order_relaxed), std::memory_order_release);
}

double MovieSoundOutput::getTime() const noexcept
{
    const auto rate = deviceRate.load();
    // Negative between a flush and the next block, when flushTime is returned as it is. After
    // flush (10.0) at frame 96000, a read count of 120000 at 48 kHz gives 10.5 s.
    const auto played = read.load() - discardTo.load();
    return rate > 0.0 && played > 0 ? flushTime + static_cast<double> (played) / rate : flushTime;
}

void MovieSoundOutput::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs,
                                                         int numOutputs, int numSamples,
                                                         const juce::AudioIODeviceCallbackContext&)
{
    const juce::ScopedNoDenormals noDenormals;

    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);

    auto position = read.load (std::memory_order_relaxed);
    const auto skipTo = discardTo.load (std::memory_order_acquire);

    if (position < skipTo)
        position = skipTo;

    // Loaded after discardTo, whose acquire guarantees a written count at least as large; in the
    // other order a flush in between could make this negative.
    const auto available = written.load (std::memory_order_acquire) - position;
    const auto target = volume.load();
    const int frames = playing.load() ? static_cast<int> (std::min<int64_t> (available, numSamples)) : 0;
    auto* left = numOutputs > 0 ? outputs[0] : nullptr;
    // With a single output both pointers are equal, and the loop averages the two channels into
    // it.
    auto* right = numOutputs > 1 ? outputs[1] : left;
    float peak = 0.0f;

    for (int i = 0; i < frames; ++i, ++position)
    {
        // The gain glides to the new volume over the block, so a change never clicks.
        const auto gain = appliedGain + (target - appliedGain) * static_cast<float> (i + 1) /
                                            static_cast<float> (numSamples);
        const auto slot = static_cast<size_t> ((position & kMask) * 2);
        const auto l = ring[slot] * gain;
        const auto r = ring[slot + 1] * gain;

        if (left != nullptr)
            left[i] = right == left ? 0.5f * (l + r) : l;
        if (right != nullptr && right != left)
            right[i] = r;

        peak = std::max ({peak, std::abs (l), std::abs (r)});
    }

    if (frames > 0)
        appliedGain = target;

    // Stored even while paused, so a flush frees its space then too. The release lets push reuse
    // these slots only once they have been read.
    read.store (position, std::memory_order_release);
    lastPeak.store (peak);
    blocksPlayed.fetch_add (1);
}

void MovieSoundOutput::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    deviceRate = device != nullptr ? device->getCurrentSampleRate() : 0.0;
}

void MovieSoundOutput::audioDeviceStopped()
{
    deviceRate = 0.0;
}

} // namespace maquillage
