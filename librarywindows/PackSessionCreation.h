#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace samples
{
class Database;
}

namespace torvane_engine
{

/** Writes the rows of new packs and sessions as the pack dialogs make them: a session with its mixer
    columns (each with the "Infinite Delay" effect), its loop grid and, with the product feature
    "Drumming", its drum grid. Each pack or session is written in one transaction that ends at the first
    failed insert, is rolled back and logged, so no row is ever left without its parent. Message thread. */
struct PackSessionCreation
{
    /** Inserts a session of the pack and its columns and grids, stopping at the first failed insert;
        the session id or -1. Inside the caller's transaction. */
    static juce::int64 insertSession (samples::Database& database, juce::int64 packId, bool isDefault,
                                      int columns, int rows, juce::int64 effectId);

    /** A new session of the pack with its rows in one transaction; its id, or -1 with nothing written. */
    static juce::int64 createSession (samples::Database& database, juce::int64 packId, bool isDefault,
                                      int columns, int rows);

    /** A new pack row of the values and its default session in one transaction; the pack id, or -1 with
        nothing written. */
    static juce::int64 createPack (samples::Database& database, const juce::NamedValueSet& packValues,
                                   int columns, int rows);

    /** Runs the writes in one exclusive transaction, kept when they answer an id of 0 or more and the
        commit succeeds, else rolled back and logged with the text; the id, or -1. */
    static juce::int64 writeInTransaction (samples::Database& database, const juce::String& what,
                                           const std::function<juce::int64()>& writes);
};

} // namespace torvane_engine
