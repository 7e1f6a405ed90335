#pragma once

#include "effects/BufferProcessor.h"
#include "effects/ChannelsBuffer.h"

#include "dsp/VectorKernels.h"

namespace audio
{

template <typename Buffer, typename Sample> class ClearBufferProcessor;

/** Zeroes every channel of an owning buffer. Audio thread. */
template <>
class ClearBufferProcessor<ChannelsBuffer<float>, float> final
    : public BufferProcessor<ChannelsBuffer<float>, float>
{
public:
    /** Zeroes the target's channels over its frames. Audio thread. */
    bool process (ChannelsBuffer<float>& target) override
    {
        for (int i = 0; i < target.getNumChannels(); ++i)
            brx::zero32f (target.getChannel (i), target.getNumFrames());
        return true;
    }
};

} // namespace audio
