#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <iterator>

namespace vice
{

/** An output iterator that appends every text assigned through it to a string array. One thread at a
    time. */
class StringArrayAppender
{
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    /** Appends to the target, which must outlive the appender. */
    explicit StringArrayAppender (juce::StringArray& targetArray) noexcept : target (&targetArray) {}

    StringArrayAppender& operator= (const juce::String& text)
    {
        target->add (text);
        return *this;
    }

    StringArrayAppender& operator*() noexcept { return *this; }
    StringArrayAppender& operator++() noexcept { return *this; }
    StringArrayAppender& operator++ (int) noexcept { return *this; }

private:
    juce::StringArray* target;
};

} // namespace vice
