/*
 * Keeps a bounded, ordered list of signed spans in a fixed array, with the oldest at index 0.
 * Appending works on the last span and consuming on the first, while collapse and resetTo leave a
 * single zero-length span that only marks a position. The next append replaces that marker.
 */
#include "audio/PlayedSpans.h"

#include <algorithm>
#include <cstdlib>

namespace brio
{

void PlayedSpans::append (Span span) noexcept
{
    if (count > 0)
    {
        auto& last = spans[static_cast<size_t> (count - 1)];

        if (last.length == 0)
        {
            last = span;
            return;
        }

        if (last.getEnd() == span.start)
        {
            last.length += span.length;
            return;
        }
    }

    if (count == capacity)
        dropFront (1);

    spans[static_cast<size_t> (count++)] = span;
}

int64_t PlayedSpans::getEnd() const noexcept
{
    return count > 0 ? spans[static_cast<size_t> (count - 1)].getEnd() : 0;
}

int64_t PlayedSpans::collapse() noexcept
{
    return resetTo (getEnd());
}

int64_t PlayedSpans::resetTo (int64_t position) noexcept
{
    spans[0] = Span (position, 0);
    count = 1;
    return position;
}

int64_t PlayedSpans::consume (int frames) noexcept
{
    if (count == 0)
        return 0;

    if (frames == 0)
        return spans[0].start;

    if (frames > 0)
    {
        int64_t sum = 0;

        for (int k = 0; k < count; ++k)
        {
            const auto span = spans[static_cast<size_t> (k)];
            sum += std::llabs (span.length);

            if (sum >= frames)
            {
                // For spans (100, 50) and (300, -40), consuming 60 stops in the second: sum is 90,
                // rest is 30, and the position is 260 + 30 = 290. The span left in front is (290,
                // -30).
                const int64_t rest = sum - frames;
                const int64_t position = span.length >= 0 ? span.getEnd() - rest : span.getEnd() + rest;
                dropFront (k);
                spans[0] = Span (position, span.length >= 0 ? rest : -rest);
                return position;
            }
        }
    }

    return collapse();
}

void PlayedSpans::dropFront (int numToDrop) noexcept
{
    if (numToDrop <= 0)
        return;

    // The ranges may overlap; a forward move is valid because the destination lies before the
    // source.
    std::move (spans.begin() + numToDrop, spans.begin() + count, spans.begin());
    count -= numToDrop;
}

} // namespace brio
