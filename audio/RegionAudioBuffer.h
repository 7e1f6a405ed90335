#pragma once

#include "audio/AudioBuffer.h"

namespace brio
{

/** A sample buffer whose reader and copy requests are carried out by its own region operations, readRegion
    and copyRegion of `Derived`, with the request's fields. */
template <typename T, typename Derived> class RegionAudioBuffer : public AudioBuffer<T>
{
public:
    using AudioBuffer<T>::AudioBuffer;

    /** Derived::readRegion with the request's fields. The loading thread. */
    bool readFromReader (juce::AudioFormatReader& reader, const IBuffer::ReadRequest& request) override
    {
        return static_cast<Derived&> (*this).readRegion (reader, request.bufferStart, request.count,
                                                         request.sourceStart, request.wantLeft,
                                                         request.wantRight);
    }

    /** Derived::copyRegion with the region's fields. Any thread, for regions already written. */
    void copyToBuffer (const IBuffer::CopyRegion& region,
                       juce::AudioBuffer<float>& destination) const override
    {
        static_cast<const Derived&> (*this).copyRegion (region.sourceChannel, region.sourceStart,
                                                        region.destinationChannel, region.destinationStart,
                                                        region.count, destination);
    }
};

} // namespace brio
