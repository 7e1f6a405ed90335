#pragma once

#include "foundation/core/Source.h"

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

    /** Reads from begin up to (not including) end. */
    IteratorRangeSource (Iterator begin, Iterator endOfRange) : current (begin), end (endOfRange) {}

    /** Returns the character at the current position and advances. */
    Char next() override { return *current++; }

    /** True while the current position differs from the end. */
    bool hasMore() override { return current != end; }

private:
    Iterator current;
    Iterator end;
};

} // namespace core
