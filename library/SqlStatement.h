#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace samples
{

class Database;

/** One statement of the schema: its text, with "?" where the bound values go, or a step that needs to
    look at the file first (its text then only describes it). */
struct SqlStatement
{
    /** The SQL text. */
    juce::String sql;
    /** The values bound in order. */
    juce::Array<juce::var> values;
    /** When set, run in place of the text; false on failure. */
    std::function<bool (Database&)> action = {};
};

/** Statements run in order. */
using SqlStatements = std::vector<SqlStatement>;

} // namespace samples
