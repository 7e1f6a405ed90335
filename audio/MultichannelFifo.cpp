/*
 * Passes blocks of frames between two threads through a ring whose indices and samples are kept
 * apart: the positions object hands out index ranges, and the same ranges apply to every channel
 * of the storage. Both must therefore have the same number of slots.
 */
#include "audio/MultichannelFifo.h"

namespace rec
{

// An AbstractFifo of N slots holds N − 1 items: one slot more than the frames the ring holds.
MultichannelFifo::MultichannelFifo (int channels, int size)
    : positions (size + 2), storage (channels, size + 2)
{
    storage.clear();
}

bool MultichannelFifo::write (const float* const* channels, int numChannels, int start, int n) noexcept
{
    // AbstractFifo would shorten a request that does not fit, so this check makes the write all or
    // nothing.
    if (n < 0 || positions.getFreeSpace() < n)
        return false;

    // The scope advances the write position when it is destroyed, after the copies, so the reader
    // never sees unfinished frames. With 6 slots, 4 frames from slot 4 split into 2 at slot 4 and
    // 2 at slot 0.
    const auto scope = positions.write (n);

    for (int c = 0; c < storage.getNumChannels(); ++c)
    {
        const float* source = c < numChannels ? channels[c] : nullptr;
        float* target = storage.getWritePointer (c);

        if (source == nullptr)
        {
            juce::FloatVectorOperations::clear (target + scope.startIndex1, scope.blockSize1);
            juce::FloatVectorOperations::clear (target + scope.startIndex2, scope.blockSize2);
        }
        else
        {
            juce::FloatVectorOperations::copy (target + scope.startIndex1, source + start, scope.blockSize1);
            juce::FloatVectorOperations::copy (target + scope.startIndex2, source + start + scope.blockSize1,
                                               scope.blockSize2);
        }
    }

    return true;
}

bool MultichannelFifo::read (juce::AudioBuffer<float>& destination, int start, int n)
{
    if (n < 0 || positions.getNumReady() < n)
        return false;

    // Existing contents are not preserved, so don't rely on samples before start. This may
    // allocate.
    destination.setSize (storage.getNumChannels(), start + n, false, false, true);
    const auto scope = positions.read (n);

    for (int c = 0; c < storage.getNumChannels(); ++c)
    {
        const float* source = storage.getReadPointer (c);
        float* target = destination.getWritePointer (c) + start;
        juce::FloatVectorOperations::copy (target, source + scope.startIndex1, scope.blockSize1);
        juce::FloatVectorOperations::copy (target + scope.blockSize1, source + scope.startIndex2,
                                           scope.blockSize2);
    }

    return true;
}

void MultichannelFifo::reset() noexcept
{
    // Old samples stay in storage but cannot be read until overwritten.
    positions.reset();
}

void MultichannelFifo::setNumChannels (int channels)
{
    // Keeping the slot count keeps the positions' indices valid for the storage.
    storage.setSize (channels, storage.getNumSamples(), false, true, false);
    storage.clear();
    positions.reset();
}

} // namespace rec
