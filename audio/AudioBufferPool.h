#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brio
{

/** Inserts `pointer` before the first element of the sorted `vector` that is not below it and returns its
    index (an empty vector gets it appended). */
template <typename T> std::size_t insertSorted (std::vector<T*>& vector, T* pointer)
{
    const auto index = static_cast<std::size_t> (
        std::lower_bound (vector.begin(), vector.end(), pointer, std::less<T*>()) - vector.begin());
    vector.insert (vector.begin() + static_cast<std::ptrdiff_t> (index), pointer);
    return index;
}

/** A pool of reusable sample buffers of one format, shared by every asynchronous reader of the process.
    It never refuses: when no buffer is free a new one is made (outside the lock). The pool owns every
    buffer it has made, in use or free. Any thread but the audio thread. */
class AudioBufferPool
{
public:
    /** Makes `initialCount` free buffers of `channels` × `samples`. */
    AudioBufferPool (int channels, int samples, int initialCount);
    ~AudioBufferPool();

    /** A buffer of the pool's format, never null; give it back with release. */
    juce::AudioBuffer<float>* acquire();

    /** Gives back a buffer from acquire. A buffer the pool does not hold as lent (never handed out, or
        already given back) is ignored, so no buffer can be handed out twice. */
    void release (juce::AudioBuffer<float>* buffer);

    /** Buffers made so far, in use or free. */
    int getNumBuffers() const;

    /** Buffers lent out now. */
    int getNumInUse() const;

    /** Channels of every buffer. */
    int getNumChannels() const noexcept { return numChannels; }

    /** Samples of every buffer. */
    int getNumSamples() const noexcept { return numSamples; }

private:
    const int numChannels;
    const int numSamples;
    std::vector<juce::AudioBuffer<float>*> inUse;
    std::vector<juce::AudioBuffer<float>*> freeBuffers;
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (AudioBufferPool)
};

} // namespace brio
