#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <iterator>

namespace vice
{

/** An output iterator that appends whatever is assigned through it to a container (a string takes
    characters and texts, a string array takes texts), for collecting with standard algorithms. The
    target must outlive the iterator. One thread at a time. */
template <typename Container> class AppendingIterator
{
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    explicit AppendingIterator (Container& targetContainer) noexcept : target (&targetContainer) {}

    template <typename Item> AppendingIterator& operator= (const Item& item)
    {
        append (*target, item);
        return *this;
    }

    AppendingIterator& operator*() noexcept { return *this; }
    AppendingIterator& operator++() noexcept { return *this; }
    AppendingIterator& operator++ (int) noexcept { return *this; }

private:
    static void append (juce::String& s, juce::juce_wchar character) { s += character; }
    static void append (juce::String& s, const juce::String& text) { s += text; }
    static void append (juce::StringArray& strings, const juce::String& text) { strings.add (text); }

    Container* target;
};

} // namespace vice
