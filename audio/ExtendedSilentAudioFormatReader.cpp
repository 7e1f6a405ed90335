/*
 * Hands the silent reader and its ownership flag to the shared base, with the last two flags set
 * true, false.
 */
#include "audio/ExtendedSilentAudioFormatReader.h"

namespace brio
{

ExtendedSilentAudioFormatReader::ExtendedSilentAudioFormatReader (SilentAudioReader* silent,
                                                                  bool deleteSource)
    : ExtendedAudioFormatReader (silent, deleteSource, true, false)
{
}

} // namespace brio
