#pragma once

#include "audio/ExtendedAudioFormatReader.h"

namespace brio
{

/** A shared reader of media too large to cache: reads go through a sparse block cache over the source,
    and the media source buffers it in the background. */
class ExtendedStreamedAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    /** Builds the streamed stack over `source`, deleting it with this reader when `deleteSource` is set.
        Any thread but the audio thread. */
    ExtendedStreamedAudioFormatReader (juce::AudioFormatReader* source, bool deleteSource);
};

} // namespace brio
