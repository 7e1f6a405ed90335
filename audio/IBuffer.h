#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>

namespace brio
{

/** What every sample buffer of the library can do: report its size, fill a region of itself from a reader
    and copy a region of one of its channels into a juce::AudioBuffer<float>. */
class IBuffer
{
public:
    /** A region to decode from a reader into the buffer. Equal channel flags select both channels; a
        single flag selects the reader's channel 0 (left) or 1 (right) alone; a mono reader always gives
        its channel 0. */
    struct ReadRequest
    {
        int64_t sourceStart = 0;
        bool wantLeft = true;
        bool wantRight = true;
        uint64_t bufferStart = 0;
        uint64_t count = 0;
    };

    /** A region of one channel to copy out; a count of 0 or less copies nothing. */
    struct CopyRegion
    {
        int64_t sourceChannel = 0;
        int64_t sourceStart = 0;
        int destinationChannel = 0;
        int destinationStart = 0;
        int count = 0;
    };

    /** Number of channels. Any thread. */
    virtual uint64_t getNumChannels() const = 0;

    /** Number of samples per channel. Any thread. */
    virtual uint64_t getNumSamples() const = 0;

    /** Decodes a region from the reader into this buffer; returns the reader's result. The loading thread
        of the owning reader. */
    virtual bool readFromReader (juce::AudioFormatReader& reader, const ReadRequest& request) = 0;

    /** Copies a region of one channel into the destination, which is marked not clear. Any thread that
        reads only regions already written. */
    virtual void copyToBuffer (const CopyRegion& region, juce::AudioBuffer<float>& destination) const = 0;

protected:
    ~IBuffer() = default;
};

} // namespace brio
