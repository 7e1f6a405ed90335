/*
 * Hands the source and its ownership flag to the shared base, with the last two flags set false,
 * true.
 */
#include "audio/ExtendedStreamedAudioFormatReader.h"

namespace brio
{

ExtendedStreamedAudioFormatReader::ExtendedStreamedAudioFormatReader (juce::AudioFormatReader* source,
                                                                      bool deleteSource)
    : ExtendedAudioFormatReader (source, deleteSource, false, true)
{
}

} // namespace brio
