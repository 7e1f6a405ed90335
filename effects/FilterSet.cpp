/*
 * Keeps a fixed array of filters, one per channel, which the back end's factory creates and
 * destroys. Loading and resetting go through the whole array, while processing picks one channel
 * and filters its samples in place.
 */
#include "effects/FilterSet.h"

#include "dsp/Backend.h"
#include "dsp/IIRFilterFactory.h"

namespace audio
{

// A negative channel count becomes 0, which gives an empty set. count must stay declared before
// filters, since the array's size is taken from it.
FilterSet::FilterSet (int32_t channels, brx::IIRFilterDesc& descriptor)
    : count (juce::jmax (0, channels)), filters (new brx::IIRFilter*[static_cast<size_t> (count)]())
{
    auto& facet = brx::Backend::instance().factory();
    for (int c = 0; c < count; ++c)
        filters[static_cast<size_t> (c)] = brx::IIRFilterFactory::create (facet, &descriptor);
}

FilterSet::~FilterSet()
{
    auto& facet = brx::Backend::instance().factory();
    for (int c = 0; c < count; ++c)
        brx::IIRFilterFactory::destroy (facet, filters[static_cast<size_t> (c)]);
}

void FilterSet::load (brx::IIRFilterDesc& descriptor) noexcept
{
    auto& facet = brx::Backend::instance().factory();
    if (!brx::IIRFilterDesc::computeCoefficients (facet, descriptor))
        return;
    for (int c = 0; c < count; ++c)
        if (auto* filter = filters[static_cast<size_t> (c)])
            brx::IIRFilterFactory::setDescriptor (facet, *filter, descriptor);
}

void FilterSet::process (int c, float* samples, int32_t n) noexcept
{
    // An index outside the set or an empty slot leaves the samples unfiltered.
    if (auto* filter = get (c))
        filter->process (samples, n);
}

void FilterSet::reset() noexcept
{
    for (int c = 0; c < count; ++c)
        if (auto* filter = filters[static_cast<size_t> (c)])
            filter->reset();
}

} // namespace audio
