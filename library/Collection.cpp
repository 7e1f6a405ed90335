#include "library/Collection.h"

#include "library/Author.h"
#include "library/DBInfo.h"
#include "library/Effect.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleInstrument.h"
#include "library/SampleKey.h"
#include "library/SamplePlayMode.h"
#include "library/SampleStyle.h"
#include "library/SampleType.h"
#include "library/SampleVideoCategory.h"
#include "library/SchemaDriver.h"

#include <sqlite3.h>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace samples
{

std::atomic<Collection*> Collection::instance{nullptr};
std::atomic<bool> Collection::creating{false};

namespace
{
    juce::CriticalSection& creationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    const char* const heldElsewhere = "another process holds the library file";
    const char* const notWritable = "the library file cannot be written";

    /** Which file a path or descriptor names; none when there is no such file. */
    struct FileIdentity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool exists = false;

        static FileIdentity of (const struct stat& status) { return {status.st_dev, status.st_ino, true}; }

        static FileIdentity of (const juce::File& file)
        {
            struct stat status = {};
            return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? of (status) : FileIdentity{};
        }

        bool operator== (const FileIdentity& other) const
        {
            return exists && other.exists && device == other.device && inode == other.inode;
        }
    };

    /** SQLite's lock bytes of a library file taken through a descriptor of its own, for a process that
        found the file unusable without holding it: while they are held no connection holds the file or
        can take it, so the file can be moved aside. An open file description's lock conflicts with every
        record lock, this process's own too. */
    class AsideHold
    {
    public:
        enum State
        {
            held,
            heldElsewhere,
            replaced,
            unopened
        };

        AsideHold (const juce::File& file, const FileIdentity& found)
        {
            // A file put in its place is not opened: closing a descriptor of a file would end this
            // process's record locks on it.
            if (!(FileIdentity::of (file) == found))
            {
                state = replaced;
                return;
            }
            descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
            if (descriptor < 0)
            {
                // Gone: another process moved it. A file that cannot be opened at all, no process can hold
                // through SQLite either.
                state = errno == ENOENT ? replaced : unopened;
                return;
            }
            auto lock = Database::lockBytes (F_WRLCK);
            if (!(identityOfDescriptor() == found))
                state = replaced;
            else if (::fcntl (descriptor, F_OFD_SETLK, &lock) != 0)
                state = heldElsewhere;
            else
                // Taken: the path must still name the file it was taken on.
                state = FileIdentity::of (file) == found ? held : replaced;
        }

        ~AsideHold()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        AsideHold (const AsideHold&) = delete;
        AsideHold& operator= (const AsideHold&) = delete;

        State state = unopened;

    private:
        FileIdentity identityOfDescriptor() const
        {
            struct stat status = {};
            return ::fstat (descriptor, &status) == 0 ? FileIdentity::of (status) : FileIdentity{};
        }

        int descriptor = -1;
    };

} // namespace

Collection* Collection::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (creationLock());
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;
    // A call made by the constructor itself gets no instance.
    if (creating.load())
        return nullptr;

    creating = true;
    auto* made = new Collection();
    creating = false;
    instance.store (made, std::memory_order_release);
    return made;
}

void Collection::deleteInstance()
{
    const juce::ScopedLock sl (creationLock());
    delete instance.exchange (nullptr, std::memory_order_acq_rel);
}

Collection::Collection() = default;

Collection::~Collection()
{
    closeDatabase();
}

juce::File Collection::getDataFolder()
{
    auto folder = LibraryEnvironment::getDataFolder();
    if (folder.getFullPathName().isNotEmpty())
        folder.createDirectory();
    return folder;
}

juce::File Collection::databaseFile()
{
    return getDataFolder().getChildFile (
        juce::String (LibraryEnvironment::isVideoEdition() ? "selkirt" : "torvane") + ".torvanedb");
}

void Collection::openDatabase()
{
    // A file that another process moved aside or replaced while this one found it unusable is looked at
    // again, as the library now at its path.
    for (int look = 0; look < 3; ++look)
        if (openLibraryFile())
            return;
    juce::Logger::writeToLog ("Library: " + databaseFile().getFullPathName() +
                              " kept being replaced by another process; no library was opened");
    closeDatabase();
    lockReason = heldElsewhere;
}

bool Collection::openLibraryFile()
{
    const auto file = databaseFile();
    // Taken before the open, so that a file replaced after it is told from the one the open found.
    const auto found = FileIdentity::of (file);
    auto usable = false;

    if (file.isDirectory())
    {
        // Something else has the file's name: nothing of it is touched, and there is no library.
        juce::Logger::writeToLog ("Library: " + file.getFullPathName() +
                                  " is a folder; no library was opened");
        closeDatabase();
        return true;
    }

    if (!file.existsAsFile() || file.getSize() == 0)
    {
        // An empty file is a library another process began to make, or one never made: it is made here
        // unless that process holds it (a file found damaged is not empty).
        usable = createDatabase();
    }
    else if (openDatabaseFile (file, true))
    {
        usable = true;
    }
    else if (database != nullptr && (database->isLocked() || !database->isWritable()))
    {
        // Left as it is: another process uses it, or nothing of it could be written anyway.
    }
    else if (upgradeFailed && !database->holdsWriteLock())
    {
        // The upgrade had the write lock from the open on; had it gone meanwhile, another process may be
        // using the file now, and it stays where it is.
        juce::Logger::writeToLog ("Library: the upgrade of " + file.getFullPathName() +
                                  " failed without this process holding the file; it is left in place");
        lockReason = heldElsewhere;
        return true;
    }
    else
    {
        // A process that holds the write lock moves the file as it is; one that does not, only while it
        // holds the file's lock bytes and the path still names the file it found.
        std::optional<AsideHold> hold;
        if (!database->holdsWriteLock())
        {
            hold.emplace (file, found);
            if (hold->state == AsideHold::replaced)
                return false;
            if (hold->state == AsideHold::heldElsewhere)
            {
                juce::Logger::writeToLog ("Library: " + file.getFullPathName() +
                                          " could not be used and another process holds it; it is left "
                                          "in place");
                lockReason = heldElsewhere;
                return true;
            }
        }
        moveAside (file);
        hold.reset();
        usable = createDatabase();
    }

    if (database != nullptr && lockReason.isEmpty())
        lockReason = database->isLocked() ? heldElsewhere : !database->isWritable() ? notWritable : "";
    if (usable && database != nullptr && database->isOpen() && !isLocked())
        database->setReady();
    return true;
}

void Collection::moveAside (const juce::File& file)
{
    // Moved while this process holds the file (its connection's write lock, or the lock bytes), so that no
    // other process takes it in between; the connection goes before a new library is made, and its
    // journal goes with the file.
    const auto name = juce::String (LibraryEnvironment::isVideoEdition() ? "selkirt" : "torvane");
    const auto aside = file.getParentDirectory().getNonexistentChildFile (name, ".bak", true);
    file.moveFileTo (aside);
    for (const auto* suffix : {"-journal", "-wal", "-shm"})
    {
        const juce::File companion (file.getFullPathName() + suffix);
        if (companion.exists())
            companion.moveFileTo (juce::File (aside.getFullPathName() + suffix));
    }
    closeDatabase();
    juce::Logger::writeToLog ("Library: " + file.getFullPathName() + " could not be used and was moved to " +
                              aside.getFullPathName());
}

bool Collection::createDatabase()
{
    const auto file = databaseFile();
    if (file.isDirectory() || !file.create())
        return false;
    if (!openDatabaseFile (file, false))
        return false;
    if (database->isLocked() || !database->isWritable())
        return false;
    // Another process may have made the library while this one waited for the file: it is opened as
    // any library then. The question's statement is finalized first: a connection with a statement
    // still open cannot close, and the reopen below closes this one.
    const auto madeMeanwhile = [this]
    {
        sqlite_wrapper::Statement tables (database->getConnection(), "SELECT count(*) FROM sqlite_schema");
        return database->getConnection()->prepare (tables) && tables.step() && tables.hasRow() &&
               tables.getFirstInt64() > 0;
    }();
    if (madeMeanwhile)
        return openDatabaseFile (file, true);
    return database->createSchema();
}

bool Collection::openDatabaseFile (const juce::File& file, bool checkVersion)
{
    closeDatabase();
    upgradeFailed = false;
    database = std::make_unique<Database> (file);
    for (int i = 0; i < cacheCount; ++i)
        database->addTableListener (tableOf (i), this);

    if (!database->isOpen())
        return false;
    if (!checkVersion)
        return true;
    if (database->isLocked() || !database->isWritable())
        return false;
    // Before an upgrade makes its dated copy: what a copy cut short left goes (this process holds the file).
    SchemaDriver::removeUnfinishedBackups (*database);

    auto row = database->getItem (DBInfo::getTableName(), 1);
    if (row == nullptr)
        return false;

    DBInfo info (row);
    const auto version = info.getSchemaVersion();
    if (version < getCurrentSchemaVersion())
    {
        if (!database->upgradeSchema (version))
        {
            upgradeFailed = true;
            return false;
        }
        info.setSchemaVersion (getCurrentSchemaVersion(), true);
    }
    // A file last written by an older build may lack them; a failure costs speed only.
    if (!SchemaDriver::ensureIndexes (*database))
        juce::Logger::writeToLog ("Library: the lookup indexes of " + file.getFullPathName() +
                                  " could not be made");
    return true;
}

void Collection::closeDatabase()
{
    lockReason.clear();
    {
        const juce::ScopedLock sl (cacheLockWithoutDatabase);
        for (auto& cache : caches)
            cache.clear();
    }
    database.reset();
}

bool Collection::isLocked() const
{
    return lockReason.isNotEmpty();
}

//==============================================================================
const juce::String& Collection::tableOf (int cache)
{
    switch (cache)
    {
    case typeCache:
        return SampleType::getTableName();
    case styleCache:
        return SampleStyle::getTableName();
    case keyCache:
        return SampleKey::getTableName();
    case instrumentCache:
        return SampleInstrument::getTableName();
    case videoCategoryCache:
        return SampleVideoCategory::getTableName();
    case authorCache:
        return Author::getTableName();
    case effectCache:
        return Effect::getTableName();
    default:
        return SamplePlayMode::getTableName();
    }
}

juce::int64 Collection::lookUpId (int cache, const juce::String& key, const juce::String& storedName)
{
    if (database == nullptr)
        return -1;

    // The connection's lock guards the caches too: a lookup inside another thread's transaction waits
    // for it, and no second lock can be taken in the other order.
    const juce::ScopedLock sl (database->getConnection()->getLock());
    auto& entries = caches[cache];
    if (auto found = entries.find (key); found != entries.end())
        return found->second;

    const auto& table = tableOf (cache);
    juce::NamedValueSet values;
    values.set ("name", storedName);
    auto id = database->findId (table, values);
    if (id < 0)
        id = database->insertOrFail (table, values);
    if (id < 0)
        return -1; // not cached: the next call tries again

    entries[key] = id;
    database->getConnection()->whenTransactionEnds (
        [this, cache, key] (bool committed)
        {
            if (!committed)
                caches[cache].erase (key);
        });
    return id;
}

juce::String Collection::lookUpName (int cache, juce::int64 id)
{
    if (database == nullptr)
        return {};

    const juce::ScopedLock sl (database->getConnection()->getLock());
    auto& entries = caches[cache];
    for (const auto& [name, cachedId] : entries)
        if (cachedId == id)
            return name;

    auto row = database->getItem (tableOf (cache), id);
    if (row == nullptr)
        return {};
    const auto name = row->values["name"].toString();
    entries[name] = id;
    return name;
}

void Collection::tableChanged (int operation, const juce::String&, const juce::String& tableName,
                               juce::int64 rowId)
{
    if (operation == SQLITE_INSERT)
        return;
    // A renamed or deleted lookup row must not be answered from the cache.
    const juce::ScopedLock sl (database != nullptr ? database->getConnection()->getLock()
                                                   : cacheLockWithoutDatabase);
    for (int i = 0; i < cacheCount; ++i)
    {
        if (tableOf (i) != tableName)
            continue;
        auto& entries = caches[i];
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second == rowId ? entries.erase (it) : std::next (it);
    }
}

juce::int64 Collection::getTypeId (const juce::String& name)
{
    if (name == "user")
        return 1;
    if (name == "sound")
        return 2;
    return lookUpId (typeCache, name, name);
}

juce::int64 Collection::getStyleId (const juce::String& name)
{
    return lookUpId (styleCache, name, name);
}

juce::int64 Collection::getKeyId (const juce::String& name)
{
    return lookUpId (keyCache, name, name);
}

juce::int64 Collection::getAuthorId (const juce::String& name)
{
    return lookUpId (authorCache, name, name);
}

juce::int64 Collection::getEffectId (const juce::String& name)
{
    return lookUpId (effectCache, name, name.toUpperCase());
}

juce::int64 Collection::getPlayModeId (const juce::String& name)
{
    return lookUpId (playModeCache, name, name);
}

juce::String Collection::getTypeName (juce::int64 id)
{
    return lookUpName (typeCache, id);
}

juce::String Collection::getStyleName (juce::int64 id)
{
    return lookUpName (styleCache, id);
}

juce::String Collection::getKeyName (juce::int64 id)
{
    return id == -1 ? juce::String() : lookUpName (keyCache, id);
}

juce::String Collection::getInstrumentName (juce::int64 id)
{
    return id == -1 ? juce::String() : lookUpName (instrumentCache, id);
}

juce::String Collection::getVideoCategoryName (juce::int64 id)
{
    // The audio edition's library has no category table: a track's id there is only the member's default.
    if (id == -1 || !LibraryEnvironment::isVideoEdition())
        return {};
    return lookUpName (videoCategoryCache, id);
}

juce::String Collection::getAuthorName (juce::int64 id)
{
    return id == -1 ? juce::String() : lookUpName (authorCache, id);
}

juce::String Collection::getEffectName (juce::int64 id)
{
    return lookUpName (effectCache, id);
}

} // namespace samples
