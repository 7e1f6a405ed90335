#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <iterator>

namespace vice
{

/** An output iterator that appends every character or text assigned through it to a string, for
    collecting characters with standard algorithms. One thread at a time. */
class StringAppender
{
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    /** Appends to the target, which must outlive the appender. */
    explicit StringAppender (juce::String& targetString) noexcept : target (&targetString) {}

    StringAppender& operator= (juce::juce_wchar character)
    {
        *target += character;
        return *this;
    }

    StringAppender& operator= (const juce::String& text)
    {
        *target += text;
        return *this;
    }

    StringAppender& operator*() noexcept { return *this; }
    StringAppender& operator++() noexcept { return *this; }
    StringAppender& operator++ (int) noexcept { return *this; }

private:
    juce::String* target;
};

} // namespace vice
