/*
 * Creates the shared silent source on the first call; later calls return it.
 */
#include "audio/SilentReversibleAudioSource.h"

namespace brio
{

SilentReversibleAudioSource& SilentReversibleAudioSource::getInstance()
{
    static SilentReversibleAudioSource instance;
    return instance;
}

} // namespace brio
