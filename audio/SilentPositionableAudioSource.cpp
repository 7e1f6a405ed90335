/*
 * Holds the one shared instance, built on the first call.
 */
#include "audio/SilentPositionableAudioSource.h"

namespace brio
{

SilentPositionableAudioSource& SilentPositionableAudioSource::getInstance()
{
    static SilentPositionableAudioSource instance;
    return instance;
}

} // namespace brio
