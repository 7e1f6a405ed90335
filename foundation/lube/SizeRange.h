#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace lube
{

/** The acceptable and preferred width of something shown: min, max and preferred, where a negative min
    or max means that side has no bound. Presentation operations fill one, and a table column can be
    made from one. A plain value: the thread that owns it. */
class SizeRange
{
public:
    /** No bounds, preferred 0. Any thread. */
    SizeRange() noexcept = default;
    /** Every field the width. Any thread. */
    explicit SizeRange (int32_t width) noexcept : min (width), max (width), preferred (width) {}
    /** From low to high, preferring the middle (integer division toward zero). Any thread. */
    SizeRange (int32_t low, int32_t high) noexcept : min (low), max (high), preferred (low + (high - low) / 2)
    {
    }
    /** As given. Any thread. */
    SizeRange (int32_t minToUse, int32_t preferredToUse, int32_t maxToUse) noexcept
        : min (minToUse), max (maxToUse), preferred (preferredToUse)
    {
    }

    SizeRange (const SizeRange&) noexcept = default;
    SizeRange& operator= (const SizeRange&) noexcept = default;

    /** Whether the side is bounded. Any thread. */
    bool hasMin() const noexcept { return min >= 0; }
    bool hasMax() const noexcept { return max >= 0; }

    /** Unbounds the side. Any thread. */
    void clearMin() noexcept { min = -1; }
    void clearMax() noexcept { max = -1; }

    /** The fields. Any thread. */
    int32_t getMin() const noexcept { return min; }
    int32_t getMax() const noexcept { return max; }
    int32_t getPreferred() const noexcept { return preferred; }

    /** preferred above 0 / at most 0. Any thread. */
    bool isVisible() const noexcept { return preferred > 0; }
    bool isHidden() const noexcept { return preferred <= 0; }

    /** Sets min, raising a positive max below it, then brings preferred inside the bounds. Any thread. */
    void setMin (int32_t v) noexcept;
    /** Sets max, lowering a positive min above it, then brings preferred inside the bounds. Any thread. */
    void setMax (int32_t v) noexcept;
    /** Sets both bounds, then brings preferred inside them. Any thread. */
    void setLimits (int32_t low, int32_t high) noexcept;
    /** Sets preferred and moves a bounded side that excludes it onto it. Any thread. */
    void setPreferred (int32_t v) noexcept;
    /** Moves a bounded side that excludes v onto it; preferred is left alone. Any thread. */
    void include (int32_t v) noexcept;
    /** Brings preferred inside the bounds and returns it. Any thread. */
    int32_t constrainPreferred() noexcept;

    /** Whether v lies within the bounded sides. Any thread. */
    bool contains (int32_t v) const noexcept;
    /** v limited by the bounded sides; with only max, a negative v gives 0. Any thread. */
    int32_t constrain (int32_t v) const noexcept;
    /** Each field becomes the larger of the two records' values. Any thread. */
    void merge (const SizeRange& other) noexcept;

    /** Appends a column of preferred width with these limits to the header; the resizable flag is dropped
        when the range cannot be resized. Message thread. */
    void addColumnTo (juce::TableHeaderComponent& header, const juce::String& name, int columnId,
                      int propertyFlags) const;

    int32_t min = -1;
    int32_t max = -1;
    int32_t preferred = 0;

private:
    JUCE_LEAK_DETECTOR (SizeRange)
};

} // namespace lube
