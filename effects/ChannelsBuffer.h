#pragma once

#include <cstdint>
#include <memory>

namespace audio
{

template <typename Sample> class ChannelsBuffer;

/** Owning storage for non-interleaved float channels: one 32-byte aligned block from the DSP back end,
    channel i starting at i × stride floats, with the stride a multiple of 8. Allocated and freed off the
    audio thread (or while it is stopped); the samples may be used from the audio thread. */
template <> class ChannelsBuffer<float>
{
public:
    /** Empty: no channels, no frames. Any thread. */
    ChannelsBuffer() noexcept = default;

    /** Frees everything. Not while the audio thread uses the samples. */
    ~ChannelsBuffer();

    ChannelsBuffer (const ChannelsBuffer&) = delete;
    ChannelsBuffer& operator= (const ChannelsBuffer&) = delete;

    /** Frees what it held and makes room for `channels` channels of `frames` frames (samples not
        cleared); with frames <= 0 the channel pointers are null and the answer is true. False, leaving
        the buffer empty, when the memory cannot be had. Allocates; never on the audio thread. */
    bool allocate (int32_t channels, int32_t frames);

    /** Frees the pointer array and the samples and empties the buffer. Never on the audio thread. */
    void free() noexcept;

    /** The channel count. Any thread. */
    int32_t getNumChannels() const noexcept { return numChannels; }

    /** The frames per channel. Any thread. */
    int32_t getNumFrames() const noexcept { return numFrames; }

    /** The distance in floats between two channels. Any thread. */
    int32_t getStride() const noexcept { return stride; }

    /** The channel pointer array (null when empty). Any thread. */
    float* const* getChannels() const noexcept { return channels.get(); }

    /** Channel i (0 <= i < getNumChannels). Any thread. */
    float* getChannel (int i) const noexcept { return channels[static_cast<size_t> (i)]; }

protected:
    int32_t numChannels = 0;
    int32_t numFrames = 0;
    std::unique_ptr<float*[]> channels;
    float* data = nullptr;
    int32_t stride = 0;
};

} // namespace audio
