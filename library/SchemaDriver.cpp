/*
 * Creates and upgrades the library's tables by gathering SQL from the row classes and running it
 * in a fixed order. A registry maps table names to functions that produce statements, and two name
 * lists decide the order for creation and for upgrade. Creation runs tables, indexes and default
 * rows in one transaction. An upgrade runs a first batch, the pack migration for old versions, a
 * late batch and the indexes, also in one transaction, after trying to write a backup for old
 * versions. Helpers name those backups and clear away copies that were never finished.
 */
#include "library/SchemaDriver.h"

#include "library/Author.h"
#include "library/DBInfo.h"
#include "library/Database.h"
#include "library/Effect.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGenre.h"
#include "library/SampleInstrument.h"
#include "library/SampleKey.h"
#include "library/SamplePlayMode.h"
#include "library/SampleSource.h"
#include "library/SampleStyle.h"
#include "library/SampleTracksUserTag.h"
#include "library/SampleType.h"
#include "library/SampleUserTag.h"
#include "library/SampleVideoCategory.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "library/SessionRecording.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SampleSession.h"

#include <map>

namespace samples
{

namespace
{
    // Turns a row class's static functions into a table entry. The statements sit behind lambdas,
    // so they are built when a collector asks for them and the upgrade functions can be given the
    // old version.
    template <typename RowClass> SchemaDriver::Table tableOf (bool videoEditionOnly = false)
    {
        return {RowClass::getTableName(),
                [] { return RowClass::getCreateStatement(); },
                [] { return RowClass::getDefaultRowsStatement(); },
                [] (int oldVersion) { return RowClass::getUpgradeStatements (oldVersion); },
                [] (int oldVersion) { return RowClass::getLateUpgradeStatements (oldVersion); },
                videoEditionOnly};
    }

    SchemaDriver::Table padTable()
    {
        // The general entry calls getCreateStatement without an argument; pads need it called with
        // true, so that one function is replaced and the rest is kept.
        auto table = tableOf<SamplePad>();
        table.create = [] { return SamplePad::getCreateStatement (true); };
        return table;
    }

    std::map<juce::String, SchemaDriver::Table> registry()
    {
        // Keyed by table name, so two classes with the same name would leave just the later one. A
        // new table needs an entry here and its name in both order lists below.
        std::map<juce::String, SchemaDriver::Table> tables;
        for (auto table : {tableOf<Author>(),
                           tableOf<DBInfo>(),
                           tableOf<Effect>(),
                           tableOf<SampleGenre>(),
                           tableOf<SampleInstrument>(),
                           tableOf<SampleKey>(),
                           tableOf<SamplePlayMode>(),
                           tableOf<SampleSource>(),
                           tableOf<SampleStyle>(),
                           tableOf<SampleTracksUserTag>(),
                           tableOf<SampleType>(),
                           tableOf<SampleUserTag>(),
                           tableOf<SampleVideoCategory> (true),
                           tableOf<SampleTrack>(),
                           tableOf<SessionRecording>(),
                           padTable(),
                           tableOf<SampleGrid>(),
                           tableOf<SamplePack>(),
                           tableOf<SamplePackColumn>(),
                           tableOf<SampleSession>()})
            tables[table.name] = table;
        return tables;
    }

    // Picks the registered tables in the order of the given names, leaving out video tables unless
    // this is the video edition.
    std::vector<SchemaDriver::Table> inOrder (const char* const* names, size_t count)
    {
        const auto tables = registry();
        const auto video = LibraryEnvironment::isVideoEdition();
        std::vector<SchemaDriver::Table> result;
        for (size_t i = 0; i < count; ++i)
        {
            // The lookup is case-sensitive and a name without an entry is skipped silently, so the
            // lists must spell names exactly as getTableName() does.
            auto found = tables.find (names[i]);
            if (found != tables.end() && (video || !found->second.videoEditionOnly))
                result.push_back (found->second);
        }
        return result;
    }

    void append (SqlStatements& to, const SqlStatements& from)
    {
        to.insert (to.end(), from.begin(), from.end());
    }
} // namespace

std::vector<SchemaDriver::Table> SchemaDriver::creationOrder()
{
    // This order also governs the default rows, since both collectors walk it.
    static const char* const names[] = {"authors",           "DBInfo",
                                        "effects",           "sampleGenre",
                                        "sampleInstrument",  "sampleKey",
                                        "samplePackColumns", "samplePads",
                                        "samplePacks",       "samplePlayMode",
                                        "sampleSource",      "sampleStyle",
                                        "sampleTracks",      "sampleTracksUserTags",
                                        "sampleType",        "sampleUserTags",
                                        "sessionRecordings", "sampleVideoCategory",
                                        "sampleGrids",       "sampleSessions"};
    return inOrder (names, std::size (names));
}

std::vector<SchemaDriver::Table> SchemaDriver::upgradeOrder()
{
    // Unlike in creationOrder, sampleVideoCategory and sampleType come before sampleTracks. In the
    // video edition an upgrade from version 3 therefore creates the category table before the
    // statements of sampleTracks run.
    static const char* const names[] = {"authors",
                                        "DBInfo",
                                        "effects",
                                        "sampleGenre",
                                        "sampleInstrument",
                                        "sampleKey",
                                        "samplePackColumns",
                                        "samplePads",
                                        "samplePacks",
                                        "samplePlayMode",
                                        "sampleSource",
                                        "sampleStyle",
                                        "sampleVideoCategory",
                                        "sampleType",
                                        "sampleTracks",
                                        "sampleTracksUserTags",
                                        "sampleUserTags",
                                        "sessionRecordings",
                                        "sampleGrids",
                                        "sampleSessions"};
    return inOrder (names, std::size (names));
}

SqlStatements SchemaDriver::collectCreateStatements()
{
    // One statement for each table, with no bound values.
    SqlStatements statements;
    for (const auto& table : creationOrder())
        statements.push_back ({table.create(), {}});
    return statements;
}

SqlStatements SchemaDriver::collectDefaultRowsStatements()
{
    SqlStatements statements;
    for (const auto& table : creationOrder())
        append (statements, table.defaultRows());
    return statements;
}

// Gathers the first batch, which upgradeSchema runs before the pack migration. A table with
// nothing to do for the old version returns an empty list.
SqlStatements SchemaDriver::collectUpgradeStatements (int oldVersion)
{
    SqlStatements statements;
    for (const auto& table : upgradeOrder())
        append (statements, table.upgrade (oldVersion));
    return statements;
}

// Gathers the second batch, which runs after the migration has read the old tables, because it may
// rebuild them.
SqlStatements SchemaDriver::collectLateUpgradeStatements (int oldVersion)
{
    SqlStatements statements;
    for (const auto& table : upgradeOrder())
        append (statements, table.lateUpgrade (oldVersion));
    return statements;
}

SqlStatements SchemaDriver::collectIndexStatements()
{
    const auto& pads = SamplePad::getTableName();
    SqlStatements statements;
    // The index name joins table and column, as in "samplePads_sampleTrackId". IF NOT EXISTS lets
    // the statements run again on a library that already has the indexes.
    for (const auto* column : {"sampleTrackId", "audioSubstituteSampleTrackId"})
        statements.push_back (
            {"CREATE INDEX IF NOT EXISTS " + pads + "_" + column + " ON " + pads + " (" + column + ")", {}});
    return statements;
}

bool SchemaDriver::ensureIndexes (Database& database)
{
    return executeStatements (database, collectIndexStatements());
}

// Runs the statements in order and stops at the first failure. It opens no transaction, so undoing
// the earlier statements is up to the caller.
bool SchemaDriver::executeStatements (Database& database, const SqlStatements& statements)
{
    for (const auto& statement : statements)
    {
        // A statement with an action runs that function instead of its SQL; the text then serves
        // just as a label in the log. One with neither action nor text counts as done.
        if (statement.action != nullptr)
        {
            if (!statement.action (database))
            {
                juce::Logger::writeToLog ("Library: failed: " + statement.sql);
                return false;
            }
        }
        else if (statement.sql.isNotEmpty() &&
                 !database.getConnection()->execute (statement.sql, statement.values))
        {
            return false;
        }
    }
    return true;
}

bool SchemaDriver::createSchema (Database& database)
{
    // One transaction covers all three steps, so a failure in the default rows also takes back the
    // tables. The && chain keeps later steps from running after a failure.
    database.beginTransaction (true);
    if (executeStatements (database, collectCreateStatements()) &&
        executeStatements (database, collectIndexStatements()) &&
        executeStatements (database, collectDefaultRowsStatements()))
        return database.commitTransaction();
    database.rollbackTransaction();
    return false;
}

juce::File SchemaDriver::makeBackupFile (const juce::File& file, juce::Time time)
{
    // The digits are year, month, day of the year (%j, three digits), hour, minute and second, 15
    // in all. A library "library.db" gives "library.<digits>.db.bak". This picks a free name but
    // creates no file. namesUnfinishedBackupOf parses the same pattern, so change both together.
    return file.getParentDirectory().getNonexistentChildFile (
        file.getFileNameWithoutExtension() + "." + time.formatted ("%Y%m%j%H%M%S") + file.getFileExtension(),
        ".bak", true);
}

namespace
{
    /** Whether the name is one of makeBackupFile's names for the library with ".part" (a copy being written,
        see sqlite_wrapper::Database::copyTo) or ".part-journal" after it. */
    bool namesUnfinishedBackupOf (const juce::File& library, juce::String name)
    {
        // The suffix has 8 characters. After it is cut, a copy and its journal pass through the
        // same test.
        if (name.endsWith ("-journal"))
            name = name.dropLastCharacters (8);
        // Requiring ".part" at the end keeps finished backups, which end in ".bak", out of the
        // match.
        const juce::String end (".bak.part"), start (library.getFileNameWithoutExtension() + ".");
        if (!name.endsWith (end) || !name.startsWith (start))
            return false;
        // For "library.123.db(2).bak.part" this leaves "123.db(2)"; the digits go next, then
        // ".db", and "(2)" remains. For "library.bak.part" the two ends overlap, the middle is
        // empty and the name is refused for lack of digits.
        auto rest = name.substring (start.length(), name.length() - end.length());
        const auto digits = rest.initialSectionContainingOnly ("0123456789");
        rest = rest.substring (digits.length());
        const auto extension = library.getFileExtension();
        if (digits.isEmpty() || !rest.startsWith (extension))
            return false;
        // A backup whose dated name was taken is numbered before ".bak": "(2)", "(3)" ...
        rest = rest.substring (extension.length());
        // The length test demands something between the brackets, so "()" is refused.
        return rest.isEmpty() || (rest.length() > 2 && rest.startsWithChar ('(') && rest.endsWithChar (')') &&
                                  rest.substring (1, rest.length() - 1).containsOnly ("0123456789"));
    }

    std::function<void (const juce::String&)>& upgradeStepHook()
    {
        // One hook for the whole process, empty until setUpgradeStepHook fills it. Set it before
        // an upgrade starts, as no lock guards it.
        static std::function<void (const juce::String&)> hook;
        return hook;
    }

    void reachUpgradeStep (const char* step)
    {
        // An empty function tests as false, so without a hook the step passes unnoticed.
        if (const auto& hook = upgradeStepHook())
            hook (step);
    }
} // namespace

int SchemaDriver::removeUnfinishedBackups (Database& database)
{
    // Without the write lock, a ".part" file could be a copy that another process is still
    // writing, so nothing is touched.
    if (!database.holdsWriteLock())
        return 0;
    const auto library = database.getFile();
    int removed = 0;
    // Removing a name opens no descriptor of the library, so the write lock stays (see copyTo).
    for (const auto& entry : juce::RangedDirectoryIterator (library.getParentDirectory(), false, "*.part*"))
    {
        // The wildcard also finds unrelated files; the name test decides. A file that cannot be
        // deleted is skipped and not counted.
        const auto leftover = entry.getFile();
        if (!namesUnfinishedBackupOf (library, leftover.getFileName()) || !leftover.deleteFile())
            continue;
        // A copy and its journal count as two.
        ++removed;
        juce::Logger::writeToLog ("Library: " + leftover.getFullPathName() +
                                  ", left by a backup copy that was never finished, was removed");
    }
    return removed;
}

void SchemaDriver::setUpgradeStepHook (std::function<void (const juce::String& step)> hook)
{
    upgradeStepHook() = std::move (hook);
}

bool SchemaDriver::upgradeSchema (Database& database, int oldVersion)
{
    // The connection took the write lock when it opened and keeps it to its end: no other process runs
    // this upgrade too. Nothing here may open the file by another descriptor (see copyTo).
    const auto file = database.getFile();
    // Steps are reported by name to the hook, here before any file or table is changed.
    reachUpgradeStep ("before the backup");
    // The same limit of 9 governs the backup, the pack migration and the removal of old packs, so
    // these conditions must change together.
    if (oldVersion <= 9)
    {
        // The upgrade goes on without a backup, as before, but the log tells that there is none.
        const auto backup = makeBackupFile (file, LibraryEnvironment::getNow());
        // With no hook set, copyTo gets an empty function instead of a callback that would do
        // nothing.
        if (!database.getConnection()->copyTo (
                backup, upgradeStepHook()
                            ? std::function<void()> ([] { reachUpgradeStep ("during the backup"); })
                            : std::function<void()>()))
            juce::Logger::writeToLog ("Library: no backup of " + file.getFullPathName() +
                                      " could be written to " + backup.getFullPathName());
    }

    auto* connection = database.getConnection();

    // SQLite ignores the foreign-key pragma inside a transaction: off before BEGIN, on after the end.
    connection->execute ("PRAGMA foreign_keys = OFF");
    // All changes from here to the commit stand or fall together. After a failure, ok stays false
    // and the remaining database steps are skipped.
    database.beginTransaction (true);
    auto ok = executeStatements (database, collectUpgradeStatements (oldVersion));
    // The migration looks pads and columns up by their old pack once per pack. Its indexes live on the
    // old tables and go with them when the second batch rebuilds those.
    if (ok && oldVersion <= 9)
        ok = executeStatements (database, {{"CREATE INDEX IF NOT EXISTS migration_padsOfPack ON " +
                                                SamplePad::getTableName() + " (samplePackId)",
                                            {}},
                                           {"CREATE INDEX IF NOT EXISTS migration_columnsOfPack ON " +
                                                SamplePackColumn::getTableName() + " (samplePackId)",
                                            {}}});
    // Must run between the two batches: the first prepares the tables, and the second rebuilds the
    // old ones that the migration still reads.
    if (ok && oldVersion <= 9)
        ok = database.migratePacksToSessions();
    ok = ok && executeStatements (database, collectLateUpgradeStatements (oldVersion));
    // A rebuilt table lost its indexes with its old copy.
    ok = ok && executeStatements (database, collectIndexStatements());
    // The old packs go last, once the sessions made from them exist and the tables have been
    // rebuilt.
    if (ok && oldVersion <= 9)
        ok = database.removeMigratedPacks();

    // Reached after a failed step too, just before the rollback.
    reachUpgradeStep ("before the commit");
    // A commit that fails also turns ok false, so it is reported below as a failed upgrade.
    if (ok)
        ok = database.commitTransaction();
    else
        database.rollbackTransaction();
    // Runs on success and failure alike, since the connection stays in use and would otherwise go
    // on without foreign-key checks.
    connection->execute ("PRAGMA foreign_keys = ON");

    if (!ok)
    {
        juce::Logger::writeToLog ("Library: the upgrade from schema version " + juce::String (oldVersion) +
                                  " failed; " + file.getFullPathName() + " is left as it was");
        return false;
    }
    // Reached only after a successful commit, so a failed upgrade does not save the settings here.
    LibraryEnvironment::saveProgramSettings();
    return true;
}

} // namespace samples
