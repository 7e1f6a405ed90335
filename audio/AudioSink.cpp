/*
 * Marks the sink prepared, ignoring the block size and rate.
 */
#include "audio/AudioSink.h"

namespace rec
{

void AudioSink::prepare (int, double)
{
    setPrepared (true);
}

} // namespace rec
