#pragma once

#include <juce_core/juce_core.h>

#include <unordered_set>

namespace torvane_engine
{

/** An ordered list of full paths that holds each path once, with a set beside it so that asking whether it
    holds a path costs the same however long the walk has made it. Comparisons are exact and case-sensitive.
    Not thread-safe: a list belongs to one request copy, used by one thread at a time. */
class ImportPathList
{
public:
    /** Adds the path at the end unless the list holds it already; true when added. */
    bool add (const juce::String& path);

    /** True when the list holds exactly this path. */
    bool contains (const juce::String& path) const { return members.count (path) != 0; }

    /** The number of paths. */
    int size() const noexcept { return paths.size(); }

    /** True when the list holds no path. */
    bool isEmpty() const noexcept { return paths.isEmpty(); }

    /** The path at the index, the empty text outside the list. */
    juce::String operator[] (int index) const { return paths[index]; }

    /** The paths in the order they were added. */
    const juce::StringArray& getPaths() const noexcept { return paths; }

    /** Forgets every path. */
    void clear();

    /** The first path, for range loops. */
    const juce::String* begin() const noexcept { return paths.begin(); }
    /** Past the last path, for range loops. */
    const juce::String* end() const noexcept { return paths.end(); }

private:
    juce::StringArray paths;
    std::unordered_set<juce::String> members;
};

} // namespace torvane_engine
