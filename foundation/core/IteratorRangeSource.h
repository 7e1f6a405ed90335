#pragma once

#include "foundation/core/Source.h"

#include <juce_core/juce_core.h>

#include <iterator>

namespace core
{

/** A character source over a caller-owned range; the range is not copied and must outlive the source.
    One thread at a time. */
template <typename Iterator>
class IteratorRangeSource : public Source<typename std::iterator_traits<Iterator>::value_type>
{
public:
    using Char = typename std::iterator_traits<Iterator>::value_type;

    /** Reads from begin up to (not including) end. Reading thread. */
    IteratorRangeSource (Iterator begin, Iterator endOfRange) : current (begin), end (endOfRange) {}

    /** Returns the character at the current position and advances. Reading thread. */
    Char next() override { return *current++; }

    /** True while the current position differs from the end. Reading thread. */
    bool hasMore() override { return current != end; }

private:
    Iterator current;
    Iterator end;

    JUCE_LEAK_DETECTOR (IteratorRangeSource)
};

} // namespace core
