#pragma once

#include "effects/ChannelsBuffer.h"

namespace fx
{

/** Sizes the process-wide scratch in which bypassed effects process a copy of their input: four
    channels of `maxFrames` frames (none when maxFrames <= 0; empty when the memory cannot be had).
    Message thread, while no effect processes. */
void prepareBypassScratch (int maxFrames);

/** Frees the bypass scratch. Message thread, while no effect processes. */
void releaseBypassScratch();

/** The bypass scratch. Audio thread: every bypassed effect uses it in turn. */
audio::ChannelsBuffer<float>& getBypassScratch() noexcept;

} // namespace fx
