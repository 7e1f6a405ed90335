#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace samples
{

/** One statement of the schema: its text, with "?" where the bound values go. */
struct SqlStatement
{
    /** The SQL text. */
    juce::String sql;
    /** The values bound in order. */
    juce::Array<juce::var> values;
};

/** Statements run in order. */
using SqlStatements = std::vector<SqlStatement>;

} // namespace samples
