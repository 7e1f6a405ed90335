#pragma once

#include "effects/IIRFilter.h"
#include "effects/IIRFilterDesc.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace audio
{

/** One IIR filter per channel, made through the back end's filter facet and destroyed through it.
    A channel without a filter (no back end chosen) is skipped. Made and loaded on the owner's thread;
    run on the audio thread. */
class FilterSet
{
public:
    /** `channels` filters designed from `descriptor`. Allocates. */
    FilterSet (int32_t channels, brx::IIRFilterDesc& descriptor);

    /** Destroys the filters through the facet. */
    ~FilterSet();

    FilterSet (const FilterSet&) = delete;
    FilterSet& operator= (const FilterSet&) = delete;

    /** Designs `descriptor` and loads every filter with it (a failed design keeps what they had). Owner's
        thread, or the audio thread for a same-order reload, which allocates nothing. */
    void load (brx::IIRFilterDesc& descriptor) noexcept;

    /** Filters n samples of channel c in place. Audio thread. */
    void process (int c, float* samples, int32_t n) noexcept;

    /** Clears every filter's memory. Owner's thread. */
    void reset() noexcept;

    /** Filter c, or null. */
    brx::IIRFilter* get (int c) const noexcept
    {
        return c >= 0 && c < count ? filters[static_cast<size_t> (c)] : nullptr;
    }

private:
    int32_t count;
    std::unique_ptr<brx::IIRFilter*[]> filters;
};

} // namespace audio
