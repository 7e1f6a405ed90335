#include "foundation/lube/SizeRange.h"

#include <algorithm>

namespace lube
{

void SizeRange::setMin (int32_t v) noexcept
{
    min = v;
    if (max > 0 && max < v)
        max = v;
    constrainPreferred();
}

void SizeRange::setMax (int32_t v) noexcept
{
    max = v;
    if (min > 0 && v < min)
        min = v;
    constrainPreferred();
}

void SizeRange::setLimits (int32_t low, int32_t high) noexcept
{
    min = low;
    max = high;
    constrainPreferred();
}

void SizeRange::setPreferred (int32_t v) noexcept
{
    preferred = v;
    include (v);
}

void SizeRange::include (int32_t v) noexcept
{
    if (hasMin() && min > v)
        min = v;
    if (hasMax() && max < v)
        max = v;
}

int32_t SizeRange::constrainPreferred() noexcept
{
    if (hasMin() && preferred < min)
        preferred = min;
    else if (hasMax() && preferred > max)
        preferred = max;
    return preferred;
}

bool SizeRange::contains (int32_t v) const noexcept
{
    if (hasMin() && v < min)
        return false;
    return !hasMax() || v <= max;
}

int32_t SizeRange::constrain (int32_t v) const noexcept
{
    if (!hasMin() && !hasMax())
        return v;
    if (!hasMin())
        return v < 0 ? 0 : std::min (v, max);
    if (!hasMax())
        return std::max (v, min);
    return v < min ? min : std::min (v, max);
}

void SizeRange::merge (const SizeRange& other) noexcept
{
    min = std::max (min, other.min);
    max = std::max (max, other.max);
    preferred = std::max (preferred, other.preferred);
}

void SizeRange::addColumnTo (juce::TableHeaderComponent& header, const juce::String& name, int columnId,
                             int propertyFlags) const
{
    const bool fixed = preferred <= 0 || (!hasMin() && max == 0) || (min == 0 && !hasMax()) ||
                       (hasMin() && hasMax() && max < min);

    if (fixed)
        propertyFlags &= ~juce::TableHeaderComponent::resizable;

    header.addColumn (name, columnId, preferred, std::max (min, -1), std::max (max, -1), propertyFlags, -1);
}

} // namespace lube
