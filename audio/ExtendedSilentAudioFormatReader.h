#pragma once

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/SilentAudioReader.h"

namespace brio
{

/** A shared reader over a silent reader, standing in for media that cannot be opened. */
class ExtendedSilentAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    /** Wraps the silent reader, deleting it with this reader when `deleteSource` is set. Any thread. */
    explicit ExtendedSilentAudioFormatReader (SilentAudioReader* silent, bool deleteSource = true);
};

} // namespace brio
