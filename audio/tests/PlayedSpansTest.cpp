/*
 * Checks the list of played spans, each a start and a signed length, where a negative length means
 * playing backwards. Appending builds the list, consuming eats frames from its front, and
 * collapsing reduces it to its end position. The position returned comes from the span where
 * consumption stops, so it can jump across gaps between spans.
 */
#include "audio/PlayedSpans.h"

#include "audio/tests/support/PlayedSpansHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using SpanListSpan = spans_test::Span;
using spans_test::fillSpans;
using spans_test::spansOf;

TEST (PlayedSpans, ConsumeReturnsThePositionReachedAndKeepsWhatIsLeft)
{
    struct Case
    {
        const char* name;
        std::vector<SpanListSpan> spans;
        int frames;
        int64_t expected;
        std::vector<SpanListSpan> left;
    };

    // In the first case 50 of the 60 frames use up the first span and 10 come from the second: 300
    // + 10 = 310. A span used up exactly stays as {150, 0}, and a negative count consumes
    // everything.
    const std::vector<Case> cases = {
        {"into the second span", {{100, 50}, {300, 20}}, 60, 310, {{310, 10}}},
        {"backwards", {{500, -40}}, 10, 490, {{490, -30}}},
        {"nothing", {{100, 50}}, 0, 100, {{100, 50}}},
        {"exactly one span", {{100, 50}, {300, 20}}, 50, 150, {{150, 0}, {300, 20}}},
        {"past the end", {{100, 50}, {300, -20}}, 500, 280, {{280, 0}}},
        {"a negative count", {{100, 50}}, -5, 150, {{150, 0}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::PlayedSpans spans;
        fillSpans (spans, {});

        for (const auto& s : c.spans)
            spans.append (s);

        EXPECT_EQ (spans.consume (c.frames), c.expected);
        EXPECT_EQ (spansOf (spans), c.left);
    }

    brio::PlayedSpans empty;
    EXPECT_EQ (empty.consume (10), 0);
    EXPECT_TRUE (empty.isEmpty());
}

TEST (PlayedSpans, AppendingReplacesAnEmptyLastSpanAndMergesContiguousOnes)
{
    brio::PlayedSpans spans;
    // 1000 + 412 = 1412 and 1412 + 100 = 1512, so those spans join, and the -12 shortens the
    // result to 500.
    fillSpans (spans, {{1900, 100}, {1000, 412}, {1412, 100}, {1512, -12}, {5000, 0}, {7000, 3}});

    EXPECT_EQ (spansOf (spans), (std::vector<SpanListSpan>{{1900, 100}, {1000, 500}, {7000, 3}}));
    EXPECT_EQ (spans.collapse(), 7003);
    EXPECT_EQ (spansOf (spans), (std::vector<SpanListSpan>{{7003, 0}}));
}

TEST (PlayedSpans, AFullListDropsItsOldestSpanAndKeepsTheEndExact)
{
    brio::PlayedSpans spans;

    // Starts 10 apart with length 2 leave gaps, so nothing merges. Ten spans too many push out
    // starts 0 to 90.
    for (int i = 0; i < brio::PlayedSpans::capacity + 10; ++i)
        spans.append ({i * 10, 2});

    EXPECT_EQ (spans.size(), brio::PlayedSpans::capacity);
    EXPECT_EQ (spans[0].start, 100);
    EXPECT_EQ (spans.getEnd(), (brio::PlayedSpans::capacity + 9) * 10 + 2);
}
