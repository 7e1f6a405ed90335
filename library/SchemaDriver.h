#pragma once

#include "library/SqlStatement.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace samples
{

class Database;

/** The library's schema: the registry of its tables' static hooks, in the creation order and the
    upgrade order, and the runs that create a new library or bring an old one up to date. Used by the
    collection while it opens the library, on that thread. */
class SchemaDriver
{
public:
    /** One table's hooks. */
    struct Table
    {
        juce::String name;
        std::function<juce::String()> create;
        std::function<SqlStatements()> defaultRows;
        std::function<SqlStatements (int)> upgrade;
        std::function<SqlStatements (int)> lateUpgrade;
        bool videoEditionOnly = false;
    };

    /** The tables in the creation order (the video edition's only with the feature on). */
    static std::vector<Table> creationOrder();

    /** The tables in the upgrade order (the video edition's only with the feature on). */
    static std::vector<Table> upgradeOrder();

    /** Every table's CREATE statement, in the creation order. */
    static SqlStatements collectCreateStatements();
    /** Every table's built-in rows, in the creation order. */
    static SqlStatements collectDefaultRowsStatements();
    /** The first upgrade batch from the old version, in the upgrade order. */
    static SqlStatements collectUpgradeStatements (int oldVersion);
    /** The second upgrade batch from the old version, in the upgrade order. */
    static SqlStatements collectLateUpgradeStatements (int oldVersion);

    /** The indexes that the per-action lookups need (a pad by its track or audio substitute), each made
        only when missing. They are no part of the schema version: an older build opens the file as it
        was. */
    static SqlStatements collectIndexStatements();

    /** Makes the indexes missing from the file; false when one could not be made. */
    static bool ensureIndexes (Database& database);

    /** Runs each non-empty statement in order; false at the first failure (the rest does not run). */
    static bool executeStatements (Database& database, const SqlStatements& statements);

    /** Creates every table and its built-in rows in one transaction; false (and nothing made) when a
        statement fails. */
    static bool createSchema (Database& database);

    /** Upgrades from the old version in one exclusive transaction, foreign keys off: the first batch,
        the data migration of versions 9 and older, the second batch and the removal of migrated packs.
        False (everything rolled back, the statement logged) when any of it fails. Versions 9 and older
        first get a dated backup copy beside the file. */
    static bool upgradeSchema (Database& database, int oldVersion);

    /** A function that every upgrade calls at its steps with the step's name: "before the backup" (the
        write lock is held, nothing copied yet) and "before the commit" (everything done but the commit).
        Null removes it. For tests of processes that meet an upgrade; the thread that sets it up, before
        the upgrade runs. */
    static void setUpgradeStepHook (std::function<void (const juce::String& step)> hook);

    /** The dated backup beside the file: name + "." + the time as "%Y%m%j%H%M%S" + extension + ".bak",
        numbered "(2)", "(3)" ... before ".bak" when taken. */
    static juce::File makeBackupFile (const juce::File& file, juce::Time time);

    /** Removes what dated backups that were never finished left beside the library (a process ended
        part-way through its copy): each such copy's ".part" file and its "-journal". Only while this process
        holds the library's write lock, and nothing otherwise: a copy is written only by an upgrade, and an
        upgrade runs only while its process holds that lock, so none of them is being written now. Other
        files are left alone. The number of files removed. */
    static int removeUnfinishedBackups (Database& database);
};

} // namespace samples
