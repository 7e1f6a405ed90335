/*
 * Lends out sample buffers and takes them back, keeping two vectors sorted by address: inUse and
 * freeBuffers. Each pooled buffer sits in exactly one of them; acquire moves it to inUse and
 * release moves it back. The one lock guards both vectors.
 */
#include "audio/AudioBufferPool.h"

namespace brio
{

AudioBufferPool::AudioBufferPool (int channels, int samples, int initialCount)
    : numChannels (channels), numSamples (samples)
{
    const juce::ScopedLock sl (lock);

    // Clamped before the cast: -1 would otherwise become a huge unsigned count.
    for (auto n = static_cast<std::size_t> (std::max (initialCount, 0));
         inUse.size() + freeBuffers.size() < n;)
        insertSorted (freeBuffers, new juce::AudioBuffer<float> (numChannels, numSamples));
}

AudioBufferPool::~AudioBufferPool()
{
    const juce::ScopedLock sl (lock);

    // Lent buffers are deleted too, so borrowers must be finished with them by now.
    for (auto* b : inUse)
        delete b;

    for (auto* b : freeBuffers)
        delete b;
}

juce::AudioBuffer<float>* AudioBufferPool::acquire()
{
    juce::AudioBuffer<float>* buffer = nullptr;

    {
        const juce::ScopedLock sl (lock);

        if (!freeBuffers.empty())
        {
            // Taking the last element keeps the rest sorted without shifting them. Its samples are
            // not cleared, so the borrower may find old audio.
            buffer = freeBuffers.back();
            freeBuffers.pop_back();
            insertSorted (inUse, buffer);
            return buffer;
        }
    }

    buffer = new juce::AudioBuffer<float> (numChannels, numSamples);

    const juce::ScopedLock sl (lock);
    insertSorted (inUse, buffer);
    return buffer;
}

void AudioBufferPool::release (juce::AudioBuffer<float>* buffer)
{
    if (buffer == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    const auto at =
        std::lower_bound (inUse.begin(), inUse.end(), buffer, std::less<juce::AudioBuffer<float>*>());

    // The binary search lands on the next buffer when this one is not lent: removing that would hand it
    // out twice, so only an exact match is given back.
    if (at == inUse.end() || *at != buffer)
    {
        return;
    }

    inUse.erase (at);
    insertSorted (freeBuffers, buffer);
}

int AudioBufferPool::getNumBuffers() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (inUse.size() + freeBuffers.size());
}

int AudioBufferPool::getNumInUse() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (inUse.size());
}

} // namespace brio
