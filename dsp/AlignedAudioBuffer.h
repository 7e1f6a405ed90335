#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

namespace brx
{

/** Float channel storage in the engine's aligned layout, seen through a juce::AudioBuffer<float>: one block
   from brx::allocate32f in which every channel starts on a 32-byte boundary and is padded to a multiple of 32
   bytes, so vector code may use aligned loads and run over a channel's padded end. The JUCE buffer only
   refers to the block (it never reallocates it); use hasBeenCleared, setNotClear and clear on it as usual.
   Sized on the owner's thread (allocates); the buffer itself may then be used on the audio thread. */
class AlignedAudioBuffer
{
public:
    /** An empty buffer: no channels, no samples. */
    AlignedAudioBuffer() = default;

    /** A buffer of the given size; sample content is not initialised. Allocates. */
    AlignedAudioBuffer (int numChannels, int numSamples);

    ~AlignedAudioBuffer();
    AlignedAudioBuffer (const AlignedAudioBuffer&) = delete;
    AlignedAudioBuffer& operator= (const AlignedAudioBuffer&) = delete;

    /** Resizes as JUCE's setSize does; nothing when both counts are unchanged. The new block is zero-filled
       when clearExtraSpace is set or the buffer is flagged clear (which it stays); avoidReallocating keeps a
       block that is large enough. Answers false, leaving an empty buffer, when memory runs out. Owner's
       thread; allocates. */
    bool setSize (int numChannels, int numSamples, bool keepExistingContent = false,
                  bool clearExtraSpace = false, bool avoidReallocating = false);

    /** The JUCE view of the channels. Any thread. */
    juce::AudioBuffer<float>& getBuffer() noexcept { return buffer; }

    /** The JUCE view of the channels. Any thread. */
    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }

    /** Number of channels. Any thread. */
    int getNumChannels() const noexcept { return buffer.getNumChannels(); }

    /** Samples per channel. Any thread. */
    int getNumSamples() const noexcept { return buffer.getNumSamples(); }

    /** Floats from one channel's start to the next one's: the sample count rounded up to a multiple of 8. */
    static std::size_t strideFor (int numSamples) noexcept;

private:
    void referToBlock (int numChannels, int numSamples);

    float* block = nullptr;
    std::size_t blockFloats = 0;
    juce::AudioBuffer<float> buffer;
};

} // namespace brx
