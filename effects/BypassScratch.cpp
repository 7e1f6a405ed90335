#include "effects/BypassScratch.h"

namespace fx
{

audio::ChannelsBuffer<float>& getBypassScratch() noexcept
{
    static audio::ChannelsBuffer<float> scratch;
    return scratch;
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
