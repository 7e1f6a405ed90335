#pragma once

#include "effects/ChannelsBuffer.h"

#include "dsp/VectorKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fx
{

/** Sizes the process-wide scratch in which bypassed effects process a copy of their input: four
    channels of `maxFrames` frames (none when maxFrames <= 0; empty when the memory cannot be had).
    Message thread, while no effect processes. */
void prepareBypassScratch (int maxFrames);

/** Frees the bypass scratch. Message thread, while no effect processes. */
void releaseBypassScratch();

/** The bypass scratch: the calling thread's own when it gave one, else the process-wide one. Audio thread:
    every bypassed effect of the thread uses it in turn. */
audio::ChannelsBuffer<float>& getBypassScratch() noexcept;

/** Gives the calling thread a bypass scratch of its own (not owned; null: the process-wide one again), so
    that threads rendering at the same time never share one. The thread itself, before it renders. */
void useThreadBypassScratch (audio::ChannelsBuffer<float>* scratch) noexcept;

/** Copies the block into the bypass scratch and runs `process` on a buffer over the copy, so the block
    passes unchanged while the processing stays current. A block that already is the scratch (inside an
    outer bypassed effect) is not copied. Nothing runs for a block the scratch cannot hold (more
    channels or frames, or no scratch). Audio thread: no allocation for up to 32 channels. */
template <typename Process>
void processOnBypassCopy (const juce::AudioBuffer<float>& block, Process&& process)
{
    auto& scratch = getBypassScratch();
    const int channels = block.getNumChannels();
    const int frames = block.getNumSamples();
    if (channels > scratch.getNumChannels() || frames > scratch.getNumFrames())
        return;

    for (int c = 0; c < channels; ++c)
        if (block.getReadPointer (c) != scratch.getChannel (c))
            brx::copy32f (scratch.getChannel (c), block.getReadPointer (c), static_cast<size_t> (frames));

    juce::AudioBuffer<float> copy (scratch.getChannels(), channels, frames);
    process (copy);
}

} // namespace fx
