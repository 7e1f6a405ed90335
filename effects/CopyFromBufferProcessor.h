#pragma once

#include "effects/BufferProcessor.h"
#include "effects/ProcessBuffer.h"

#include "dsp/VectorKernels.h"

#include <cstdint>

namespace audio
{

template <typename Buffer, typename Sample> class CopyFromBufferProcessor;

/** Copies a fixed number of frames from a source view into each channel of a target view. With -1 the
    count becomes the first target's frame count and stays that. Audio thread. */
template <>
class CopyFromBufferProcessor<ProcessBuffer<float>, float> final
    : public BufferProcessor<ProcessBuffer<float>, float>
{
public:
    /** Copies from `source` (not owned; it outlives this). Any thread. */
    CopyFromBufferProcessor (const ProcessBuffer<float>& sourceView, int32_t framesToCopy) noexcept
        : source (&sourceView), frames (framesToCopy)
    {
    }

    /** Copies into each of the target's channels from the same source channel. Audio thread. */
    bool process (ProcessBuffer<float>& target) override
    {
        if (frames == -1)
            frames = target.getNumFrames();
        for (int i = 0; i < target.getNumChannels(); ++i)
            brx::copy32f (target.getChannel (i), source->getChannel (i), frames);
        return true;
    }

    /** The count copied on each call (-1 until the first). Any thread. */
    int32_t getFrames() const noexcept { return frames; }

private:
    const ProcessBuffer<float>* source;
    int32_t frames;
};

} // namespace audio
