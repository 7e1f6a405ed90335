/*
 * Writes a new pack or session together with its dependent rows so that a failed insert takes back
 * the whole group. createPack and createSession first look up the effect id, then pass their
 * inserts as a function to writeInTransaction, which decides between commit and rollback by the
 * sign of the returned id. insertSession does the shared part and opens no transaction itself, so
 * it has to be called from within one. A negative id means failure at every level.
 */
#include "librarywindows/PackSessionCreation.h"

#include "library/Collection.h"
#include "library/Database.h"
#include "library/LibraryEnvironment.h"

namespace torvane_engine
{

namespace
{
    juce::int64 packSessionEffectId()
    {
        // Looked up (and added when missing) before the transaction: the effect row is no part of the writes
        // that a failure takes back.
        auto* collection = samples::Collection::getInstance();
        return collection != nullptr ? collection->getEffectId ("Infinite Delay") : -1;
    }
} // namespace

juce::int64 PackSessionCreation::insertSession (samples::Database& database, juce::int64 packId,
                                                bool isDefault, int columns, int rows, juce::int64 effectId)
{
    juce::NamedValueSet session;
    session.set ("samplePackId", packId);
    session.set ("isDefault", isDefault);
    session.set ("rowCount", rows);
    session.set ("columnCount", columns);
    const auto sessionId = database.insertOrFail ("sampleSessions", session);
    if (sessionId < 0)
        return -1;

    // Parents come first, because each column and grid row carries the new session's id. An 8x6
    // session with "Drumming" on takes 11 inserts: the session, columns 0 to 7 and two grids. The
    // row count is stored only in the session row.
    for (int column = 0; column < columns; ++column)
    {
        juce::NamedValueSet values;
        values.set ("sampleSessionId", sessionId);
        values.set ("columnNo", column);
        values.set ("effectId", effectId);
        if (database.insertOrFail ("samplePackColumns", values) < 0)
            return -1;
    }

    const auto drumming = samples::LibraryEnvironment::isEnabled ("Drumming");
    // Grid type 0 is written for each session; type 1 is added only when the feature is on.
    for (int gridType = 0; gridType <= (drumming ? 1 : 0); ++gridType)
    {
        juce::NamedValueSet grid;
        grid.set ("gridType", gridType);
        grid.set ("sampleSessionId", sessionId);
        if (database.insertOrFail ("sampleGrids", grid) < 0)
            return -1;
    }
    return sessionId;
}

juce::int64 PackSessionCreation::createSession (samples::Database& database, juce::int64 packId,
                                                bool isDefault, int columns, int rows)
{
    const auto effectId = packSessionEffectId();
    return writeInTransaction (
        database, "the " + juce::String (columns) + "x" + juce::String (rows) + " session",
        [&] { return insertSession (database, packId, isDefault, columns, rows, effectId); });
}

juce::int64 PackSessionCreation::createPack (samples::Database& database,
                                             const juce::NamedValueSet& packValues, int columns, int rows)
{
    const auto effectId = packSessionEffectId();
    // The return type is spelled out because the lambda returns both a plain -1 and an int64. A
    // failed session must answer -1 here, not the pack's id, or the pack row would be committed
    // without its default session.
    return writeInTransaction (database, "the pack \"" + packValues["name"].toString() + "\"",
                               [&]() -> juce::int64
                               {
                                   const auto packId = database.insertOrFail ("samplePacks", packValues);
                                   if (packId < 0)
                                       return -1;
                                   return insertSession (database, packId, true, columns, rows, effectId) < 0
                                              ? -1
                                              : packId;
                               });
}

juce::int64 PackSessionCreation::writeInTransaction (samples::Database& database, const juce::String& what,
                                                     const std::function<juce::int64()>& writes)
{
    database.beginTransaction (true);
    // The writes report failure only through a negative id, so one that ignores a failed insert
    // and returns 0 or more gets the rest committed.
    auto id = writes();
    if (id < 0)
        database.rollbackTransaction();
    else if (!database.commitTransaction())
        id = -1;

    if (id < 0)
        juce::Logger::writeToLog ("Library: could not write " + what + "; nothing of it was kept");
    return id;
}

} // namespace torvane_engine
