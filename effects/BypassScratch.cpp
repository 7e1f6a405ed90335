/*
 * Picks the scratch buffer for the calling thread: its own if it gave one, else a shared static
 * one. Preparing and releasing make the same choice, so they act on the thread's own buffer where
 * there is one.
 */
#include "effects/BypassScratch.h"

namespace fx
{

namespace
{
    thread_local audio::ChannelsBuffer<float>* threadBypassScratch = nullptr;
} // namespace

audio::ChannelsBuffer<float>& getBypassScratch() noexcept
{
    if (threadBypassScratch != nullptr)
        return *threadBypassScratch;
    static audio::ChannelsBuffer<float> scratch;
    return scratch;
}

void useThreadBypassScratch (audio::ChannelsBuffer<float>* scratch) noexcept
{
    threadBypassScratch = scratch;
}

void prepareBypassScratch (int maxFrames)
{
    getBypassScratch().allocate (4, maxFrames);
}

void releaseBypassScratch()
{
    getBypassScratch().free();
}

} // namespace fx
