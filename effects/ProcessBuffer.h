#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

namespace audio
{

template <typename Sample> class ProcessBuffer;

/** A view of float channels owned elsewhere (a block, a ChannelsBuffer, a RingBuffer): an owned array
    of channel pointers and a frame count. The array is allocated off the audio thread; assigning and
    advancing allocate nothing and may run on the audio thread. */
template <> class ProcessBuffer<float>
{
public:
    /** The most channels a view is assigned from. */
    static constexpr int kMaxChannels = 32;

    /** No pointer array. Any thread. */
    ProcessBuffer() noexcept = default;

    ProcessBuffer (const ProcessBuffer&) = delete;
    ProcessBuffer& operator= (const ProcessBuffer&) = delete;

    /** A new pointer array of n null entries; n becomes the channel count. Allocates. */
    void allocate (int32_t n);

    /** Views the buffer's channels when it has no more than the array holds (at most 32); otherwise the
        view is left as it was. Audio thread. */
    void assign (const juce::AudioBuffer<float>& source) noexcept;

    /** Views another view's channels under the same rule. Audio thread. */
    void assign (const ProcessBuffer& source) noexcept;

    /** Views the first `count` channels of `source` (at most the allocated capacity; more are left out)
        without narrowing the capacity as assign does. Audio thread. */
    void refer (float* const* source, int32_t count, int32_t frames) noexcept;

    /** Moves every channel k frames on when at least k frames are in view; otherwise nothing. Audio
        thread. */
    void advance (int32_t k) noexcept;

    /** Sets the frames in view. Owner's thread. */
    void setNumFrames (int32_t frames) noexcept { numFrames = frames; }

    /** Channels in view (the array's capacity after allocate). Any thread. */
    int32_t getNumChannels() const noexcept { return numChannels; }

    /** Frames in view. Any thread. */
    int32_t getNumFrames() const noexcept { return numFrames; }

    /** The channel pointers. Any thread. */
    float* const* getChannels() const noexcept { return channels.get(); }

    /** Channel i, or null. Any thread. */
    float* getChannel (int i) const noexcept { return channels[static_cast<size_t> (i)]; }

    /** Points channel i (below the capacity) at samples. Owner's thread. */
    void setChannel (int i, float* samples) noexcept { channels[static_cast<size_t> (i)] = samples; }

private:
    int32_t numChannels = 0;
    int32_t numFrames = 0;
    std::unique_ptr<float*[]> channels;
    int32_t capacity = 0;

    void assignPointers (float* const* source, int32_t count, int32_t frames) noexcept;
};

} // namespace audio
