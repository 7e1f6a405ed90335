#pragma once

// Building and reading span lists in tests (header only: the folder's test support is not compiled on
// its own).

#include "audio/PlayedSpans.h"

#include <initializer_list>
#include <vector>

namespace spans_test
{

using Span = brio::PlayedSpans::Span;

/** Replaces the list's content by the spans, appended in order. */
inline void fillSpans (brio::PlayedSpans& spans, std::initializer_list<Span> list)
{
    spans.resetTo (0);

    for (const auto& s : list)
        spans.append (s);
}

/** The list's spans, oldest first. */
inline std::vector<Span> spansOf (const brio::PlayedSpans& spans)
{
    std::vector<Span> result;

    for (int i = 0; i < spans.size(); ++i)
        result.push_back (spans[i]);

    return result;
}

} // namespace spans_test
