#pragma once

#include "library/Database.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>

namespace samples
{

/** The process-wide owner of the sample library: finds the library file in the user data folder, opens
    it (making a new library when there is none or the old one cannot be used, moving that one aside),
    brings an old schema up to date, and keeps the name/id caches of the lookup tables.

    Opening runs on the message thread at start-up. The name lookups are called from the message thread
    and from background jobs; their caches are guarded by the connection's lock. */
class Collection : private sqlite_wrapper::Database::TableListener
{
public:
    /** The collection, made on first use; null while it is being made. Any thread. */
    static Collection* getInstance();

    /** Deletes the collection (shut-down), under the creation lock. Message thread. */
    static void deleteInstance();

    /** A collection without a library; openDatabase opens it. */
    Collection();

    /** Closes the library. */
    virtual ~Collection();

    Collection (const Collection&) = delete;
    Collection& operator= (const Collection&) = delete;

    /** Opens the library file, creating a new one when it is missing or unusable (the old file is moved
        aside as ".bak"); a file held by another process, or one that cannot be written, is left alone and
        the library stays not ready (isLocked). A failed upgrade moves the file aside only while this
        process still holds its write lock. */
    void openDatabase();

    /** The library file in the data folder ("selkirt.torvanedb" in the video edition, else
        "torvane.torvanedb"); the data folder is made when missing. */
    juce::File databaseFile();

    /** Makes a new library on the file; false when the file cannot be made or the schema fails. */
    bool createDatabase();

    /** Opens the file in place of the current library; with checkVersion it must carry DBInfo row 1 and
        is brought up to date, false when it does not or the upgrade failed. */
    bool openDatabaseFile (const juce::File& file, bool checkVersion);

    /** Deletes the library connection, if any. */
    void closeDatabase();

    /** True when the last open left the library file alone: another process holds it, or it cannot be
        written (getLockReason). */
    bool isLocked() const;

    /** Why the last open left the file alone, for the locked-library alert: "another process holds the
        library file" or "the library file cannot be written"; empty when it did not. */
    juce::String getLockReason() const { return lockReason; }

    /** The library, null before openDatabase. */
    Database* getDatabase() const noexcept { return database.get(); }

    /** The current schema version, 14. */
    static int getCurrentSchemaVersion() noexcept { return 14; }

    /** The user data folder, made when missing. */
    juce::File getDataFolder();

    /** The id of a track type: "user" 1 and "sound" 2 at once, others looked up (added when missing). */
    juce::int64 getTypeId (const juce::String& name);
    /** The id of a style name, added when missing; -1 when that failed. */
    juce::int64 getStyleId (const juce::String& name);
    /** The id of a key name, added when missing; -1 when that failed. */
    juce::int64 getKeyId (const juce::String& name);
    /** The id of an author name, added when missing; -1 when that failed. */
    juce::int64 getAuthorId (const juce::String& name);
    /** The id of an effect name (stored in upper case), added when missing; -1 when that failed. */
    juce::int64 getEffectId (const juce::String& name);
    /** The id of a play mode name, added when missing; -1 when that failed. */
    juce::int64 getPlayModeId (const juce::String& name);

    /** The name of a type id; empty when missing. */
    juce::String getTypeName (juce::int64 id);
    /** The name of a style id; empty when missing. */
    juce::String getStyleName (juce::int64 id);
    /** The name of a key id; empty for -1 or when missing. */
    juce::String getKeyName (juce::int64 id);
    /** The name of an instrument id; empty for -1 or when missing. */
    juce::String getInstrumentName (juce::int64 id);
    /** The name of a video category id; empty for -1, when missing and in the audio edition, whose library
        has no categories (nothing is asked of it then). */
    juce::String getVideoCategoryName (juce::int64 id);
    /** The name of an author id; empty for -1 or when missing. */
    juce::String getAuthorName (juce::int64 id);
    /** The name of an effect id; empty when missing. */
    juce::String getEffectName (juce::int64 id);

private:
    enum CacheIndex
    {
        typeCache,
        styleCache,
        keyCache,
        instrumentCache,
        videoCategoryCache,
        authorCache,
        effectCache,
        playModeCache,
        cacheCount
    };

    using Cache = std::map<juce::String, juce::int64>;

    static const juce::String& tableOf (int cache);
    juce::int64 lookUpId (int cache, const juce::String& key, const juce::String& storedName);
    juce::String lookUpName (int cache, juce::int64 id);
    /** One look at the library file (openDatabase); false when another process moved it aside or replaced
        it meanwhile, to be looked at again. */
    bool openLibraryFile();
    void moveAside (const juce::File& file);
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    std::unique_ptr<Database> database;
    juce::String lockReason;
    bool upgradeFailed = false;
    Cache caches[cacheCount];
    juce::CriticalSection cacheLockWithoutDatabase;

    static std::atomic<Collection*> instance;
    static std::atomic<bool> creating;

    JUCE_LEAK_DETECTOR (Collection)
};

} // namespace samples
