#include "audio/MultichannelFifo.h"

namespace rec
{

MultichannelFifo::MultichannelFifo (int channels, int size) : storage (channels, size + 1)
{
    storage.clear();
}

bool MultichannelFifo::write (const float* const* channels, int numChannels, int start, int n) noexcept
{
    const juce::ScopedLock sl (writeLock);
    const int length = storage.getNumSamples();

    if (n < 0 || ready.load() + n > length)
        return false;

    const int first = juce::jmin (n, length - writePos);

    for (int c = 0; c < storage.getNumChannels(); ++c)
    {
        const float* source = c < numChannels ? channels[c] : nullptr;
        float* target = storage.getWritePointer (c);

        if (source == nullptr)
        {
            juce::FloatVectorOperations::clear (target + writePos, first);
            juce::FloatVectorOperations::clear (target, n - first);
        }
        else
        {
            juce::FloatVectorOperations::copy (target + writePos, source + start, first);
            juce::FloatVectorOperations::copy (target, source + start + first, n - first);
        }
    }

    writePos = (writePos + n) % length;
    ready += n;
    return true;
}

bool MultichannelFifo::read (juce::AudioBuffer<float>& destination, int start, int n)
{
    const juce::ScopedLock sl (readLock);
    const int length = storage.getNumSamples();

    if (n < 0 || ready.load() < n)
        return false;

    destination.setSize (storage.getNumChannels(), start + n, false, false, true);
    const int first = juce::jmin (n, length - readPos);

    for (int c = 0; c < storage.getNumChannels(); ++c)
    {
        const float* source = storage.getReadPointer (c);
        float* target = destination.getWritePointer (c) + start;
        juce::FloatVectorOperations::copy (target, source + readPos, first);
        juce::FloatVectorOperations::copy (target + first, source, n - first);
    }

    readPos = (readPos + n) % length;
    ready -= n;
    return true;
}

void MultichannelFifo::reset() noexcept
{
    {
        const juce::ScopedLock sl (writeLock);
        writePos = 0;
    }
    {
        const juce::ScopedLock sl (readLock);
        readPos = 0;
    }
    ready = 0;
}

void MultichannelFifo::setNumChannels (int channels)
{
    const juce::ScopedLock wl (writeLock);
    const juce::ScopedLock rl (readLock);
    storage.setSize (channels, storage.getNumSamples(), false, true, false);
    storage.clear();
    writePos = readPos = 0;
    ready = 0;
}

} // namespace rec
