/*
 * Manages a pack's row together with its list of session objects and its artwork files. The object
 * listens to the session table, and each write there rebuilds the list by row id, while a guard
 * flag stops writes made during a rebuild or a change of default from starting another. Removal
 * and copying go through the sessions inside one transaction. Files cannot be rolled back, so a
 * removal deletes them only after the commit, and a copy makes its artwork beforehand and deletes
 * it again on failure.
 */
#include "library/SamplePack.h"

#include "library/ArtworkFiles.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/LookupElement.h"
#include "library/SamplesFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace samples
{

namespace
{
    juce::File packArtworkFolder()
    {
        return ArtworkFiles::folderIn ("Samples");
    }
} // namespace

SamplePack::SamplePack (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    attachToItem (handle);
    // Kept so that the destructor unregisters from the same database that was joined here.
    listenedDatabase = getDatabase();
    if (listenedDatabase != nullptr)
        listenedDatabase->addTableListener (SampleSession::getTableName(), this);
    // Without an election, because opening a pack must not change which session is the default.
    loadSessions (false);
}

SamplePack::~SamplePack()
{
    // Unregistered first, so that no table change calls into an object that is being taken apart.
    if (listenedDatabase != nullptr)
        listenedDatabase->removeTableListener (SampleSession::getTableName(), this);
    // Has to run in this destructor: once the base destructor runs, virtual calls no longer reach
    // this class's saveToRow().
    flushPendingSave();
    sessions.clear();
    released.clear();
}

void SamplePack::loadFromRow()
{
    if (auto handle = getItem())
        loadColumns<SamplePack> (handle->values);
}

juce::NamedValueSet SamplePack::toRowValues() const
{
    return columnValues<SamplePack>();
}

bool SamplePack::saveToRow()
{
    return updateRow (toRowValues());
}

juce::NamedValueSet SamplePack::toArchiveValues() const
{
    auto* collection = Collection::getInstance();
    juce::MemoryBlock image;
    const auto full = getArtworkFile (false);
    // The image travels inside the entry as base64 text. Without artwork of its own the pack sends
    // the placeholder's image, and a file that cannot be read gives an empty text.
    const auto imageText = full.loadFileAsData (image) ? image.toBase64Encoding() : juce::String();
    juce::NamedValueSet v;
    v.set ("name", name);
    v.set ("short_description", shortDescription);
    v.set ("long_description", longDescription);
    // Author and key leave as names, since their row ids mean something only within this library.
    v.set ("author", collection != nullptr ? collection->getAuthorName (authorId) : juce::String());
    v.set ("copyright", copyright);
    v.set ("about_this_bank_url", aboutUrl);
    v.set ("author_url", authorUrl);
    v.set ("video_preview_url", videoPreviewUrl);
    v.set ("audio_preview_url", audioPreviewUrl);
    v.set ("version", juce::String (version));
    v.set ("key", collection != nullptr ? collection->getKeyName (keyId) : juce::String());
    v.set ("bpm", bpm);
    v.set ("quantize", quantize);
    v.set ("user", user ? 1 : 0);
    v.set ("productId", productId);
    v.set ("image", imageText);
    v.set ("drumQuantize", drumQuantize);
    return v;
}

bool SamplePack::remove()
{
    return removeWithContents (true, true);
}

bool SamplePack::removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;

    database->beginTransaction (true);
    auto ok = true;
    for (auto* row : database->getSampleSessionItems (getId()))
        if (!(ok = SampleSession (row).removeWithContents (deleteUnusedTracks, deleteTrackFiles)))
            break;
    // File list and artwork id are copied before the row goes, because the deletions run after the
    // commit and must not depend on this object still existing.
    const auto files = getResetFiles();
    const auto artwork = artworkId;
    ok = ok && CollectionGenericElement::remove();

    // Files go only once the rows are gone for good: a rollback drops these.
    if (ok)
    {
        SamplesFolder::afterCommit (database, [artwork]
                                    { ArtworkFiles::deleteArtwork (packArtworkFolder(), artwork); });
        for (const auto& path : files)
            if (juce::File::isAbsolutePath (path))
                SamplesFolder::deleteAfterCommit (database, juce::File (path), false);
    }
    return database->endTransaction (ok);
}

juce::int64 SamplePack::duplicate (const juce::NamedValueSet& overrides)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return -1;

    auto values = toRowValues();
    for (const auto& o : overrides)
        values.set (o.name, o.value);
    // Set after the overrides, so a caller cannot replace it. The column holds seconds while the
    // member holds milliseconds: 1700000000123 is stored as 1700000000.
    values.set ("dateAdded", LibraryEnvironment::getNow().toMilliseconds() / 1000);
    const auto full = getArtworkFile (false);
    // The copy gets files under an id of its own, otherwise removing either pack would delete the
    // image of both.
    const auto newArtwork =
        artworkId.isNotEmpty() && full.existsAsFile() ? makeArtwork (full) : juce::String();
    values.set ("artworkId", newArtwork);

    database->beginTransaction (true);
    auto newId = database->insertOrFail (getTableName(), values);
    if (newId >= 0)
    {
        juce::NamedValueSet intoCopy;
        intoCopy.set ("samplePackId", newId);
        for (auto* row : database->getSampleSessionItems (getId()))
        {
            if (SampleSession (row).duplicate (intoCopy) < 0)
            {
                // A negative id doubles as the failure mark that leads to the rollback below.
                newId = -1;
                break;
            }
        }
    }

    // A failed insert or session copy rolls back, and a failed commit also turns the id into -1.
    // In both cases the artwork made above has no row to belong to and is deleted.
    if (newId < 0)
        database->rollbackTransaction();
    else if (!database->commitTransaction())
        newId = -1;
    if (newId < 0)
        ArtworkFiles::deleteArtwork (packArtworkFolder(), newArtwork);
    return newId;
}

void SamplePack::tableChanged (int operation, const juce::String&, const juce::String&, juce::int64)
{
    // Only a deletion elects a new default, as the default session may be the one that went.
    // Inserts and updates just refresh the list.
    if (operation == SQLITE_DELETE)
        loadSessions (true);
    else if (operation == SQLITE_INSERT || operation == SQLITE_UPDATE)
        loadSessions (false);
}

void SamplePack::loadSessions (bool electDefault)
{
    auto* database = getDatabase();
    // A table change reported during a rebuild or during setDefaultSession() ends here, since both
    // are still using the list.
    if (reloadGuard || database == nullptr)
        return;
    reloadGuard = true;

    // Objects released by the previous rebuild are no longer in any call.
    released.clear();

    // With objects for rows 3 and 5 and a database that now holds 5 and 8, object 5 is moved over,
    // 8 gets a new object, and 3 stays behind in this map and is parked in released. The list
    // takes the order of the database.
    std::map<juce::int64, std::unique_ptr<SampleSession>> kept;
    for (auto& session : sessions)
        kept[session->getId()] = std::move (session);
    sessions.clear();

    for (auto* row : database->getSampleSessionItems (getId()))
    {
        auto found = kept.find (row->getId());
        if (found != kept.end())
        {
            sessions.push_back (std::move (found->second));
            kept.erase (found);
        }
        else
        {
            sessions.push_back (std::make_unique<SampleSession> (row));
        }
    }
    for (auto& [sessionId, session] : kept)
        released.push_back (std::move (session));
    // Lowered before the election, because setDefaultSession() raises and lowers the same flag
    // itself.
    reloadGuard = false;

    if (!electDefault)
        return;
    juce::int64 best = 0;
    int bestIndex = -1;
    for (int i = 0; i < (int)sessions.size(); ++i)
    {
        const auto size =
            (juce::int64) (sessions[(size_t)i]->getColumnCount() * sessions[(size_t)i]->getRowCount());
        // The strict comparison lets the first of equals win: 4x4 and 8x2 both give 16, and the
        // earlier one stays. Starting from 0, a session of size 0 is never elected.
        if (best < size)
        {
            best = size;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0)
    {
        setDefaultSession (sessions[(size_t)bestIndex].get());
        saveNow();
    }
}

SampleSession* SamplePack::getSession (int index) const
{
    return juce::isPositiveAndBelow (index, (int)sessions.size()) ? sessions[(size_t)index].get() : nullptr;
}

juce::int64 SamplePack::getDefaultSessionId()
{
    for (auto& session : sessions)
        if (session->isDefault())
            return session->getId();
    if (sessions.empty())
        return -1;
    sessions.front()->setDefault (true, true);
    return sessions.front()->getId();
}

void SamplePack::setDefaultSession (SampleSession* chosen)
{
    if (chosen == nullptr)
        return;
    // The saves below are reported back through tableChanged(), and a rebuild then would change
    // the list and the pointers held here.
    reloadGuard = true;
    // The chosen one may be flagged first while another row is flagged too (a session inserted as the
    // default after the chosen one was flagged in memory only): then the others are cleared as well.
    const auto othersFlagged = std::any_of (sessions.begin(), sessions.end(),
                                            [chosen] (const auto& session)
                                            { return session.get() != chosen && session->isDefault(); });
    // getDefaultSessionId() stops at the first flagged session, so it cannot tell whether a later
    // one is flagged as well.
    if (getDefaultSessionId() == chosen->getId() && !othersFlagged)
    {
        reloadGuard = false;
        return;
    }
    std::vector<SampleSession*> changed;
    for (auto& session : sessions)
    {
        const auto wanted = session->getId() == chosen->getId();
        if (session->isDefault() != wanted)
        {
            session->setDefault (wanted, false);
            // The chosen session is left out because it is saved in any case: its flag may so far
            // exist only in memory.
            if (session.get() != chosen)
                changed.push_back (session.get());
        }
    }
    // Written before the others, so that between the saves the table has two defaults rather than
    // none.
    chosen->saveNow();
    for (auto* session : changed)
        session->saveNow();
    reloadGuard = false;
}

SampleSession* SamplePack::findSessionWithGrid (double columnCount, double rowCount) const
{
    for (const auto& session : sessions)
        if (session->getColumnCount() == columnCount && session->getRowCount() == rowCount)
            return session.get();
    return nullptr;
}

bool SamplePack::hasSessionWithGrid (double columnCount, double rowCount) const
{
    return findSessionWithGrid (columnCount, rowCount) != nullptr;
}

juce::int64 SamplePack::findSessionIdWithGrid (double columnCount, double rowCount) const
{
    auto* session = findSessionWithGrid (columnCount, rowCount);
    return session != nullptr ? session->getId() : -1;
}

bool SamplePack::removeSessionWithGrid (double columnCount, double rowCount, bool deleteUnusedTracks,
                                        bool deleteTrackFiles)
{
    for (auto it = sessions.begin(); it != sessions.end(); ++it)
    {
        if ((*it)->getColumnCount() == columnCount && (*it)->getRowCount() == rowCount)
        {
            // Out of the list first: the deletion rebuilds the list.
            auto session = std::move (*it);
            // Erasing invalidates the iterator, so both paths below return without going on with
            // the loop. The local pointer keeps the object alive while it deletes its own row.
            sessions.erase (it);
            if (session->removeWithContents (deleteUnusedTracks, deleteTrackFiles))
                return true;
            // Rolled back: the session is still there, and the list shows it again.
            loadSessions (false);
            return false;
        }
    }
    return false;
}

void SamplePack::deleteArtworkFiles()
{
    ArtworkFiles::deleteArtwork (packArtworkFolder(), artworkId);
}

juce::File SamplePack::getArtworkFile (bool thumbnail) const
{
    const auto folder = packArtworkFolder();
    const auto placeholder = folder.getChildFile ("_thumb.png");
    // An empty id has to leave here, as the names built below would consist of the ending alone.
    if (artworkId.isEmpty())
        return placeholder;
    const auto candidate = folder.getChildFile (artworkId + (thumbnail ? "_thumb.png" : ".png"));
    return candidate.existsAsFile() ? candidate : placeholder;
}

void SamplePack::setArtworkFromFile (const juce::File& imageFile, bool save)
{
    const auto made = ArtworkFiles::replaceArtwork (packArtworkFolder(), imageFile, artworkId);
    // An empty result means that no image could be made, and then the pack keeps its present id.
    if (made.isNotEmpty())
        setColumn<&SamplePack::artworkId> (made, save);
}

juce::String SamplePack::makeArtwork (const juce::File& imageFile)
{
    return ArtworkFiles::makeArtwork (packArtworkFolder(), imageFile);
}

juce::StringArray SamplePack::getResetFiles() const
{
    juce::StringArray files;
    // Splits at line breaks, except inside double quotes. Blank lines are dropped afterwards, so
    // "a", an empty line and "b" give two entries.
    files.addTokens (resetFile, "\n", "\"");
    files.removeEmptyStrings();
    return files;
}

juce::String SamplePack::stripGridSizeSuffix (const juce::String& packName)
{
    auto result = packName;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b)
        {
            // The leading space makes the whole number count: "Kit 4x4" becomes "Kit", but "Kit
            // 12x8" stays as it is, although it ends with "2x8".
            const auto suffix = " " + juce::String (a) + "x" + juce::String (b);
            if (result.endsWith (suffix))
            {
                result = result.replace (suffix, {});
                break;
            }
        }
    return result;
}

const juce::String& SamplePack::getTableName()
{
    static const juce::String table ("samplePacks");
    return table;
}

const juce::String& SamplePack::getCreateStatement()
{
    // The UNIQUE name is why a copy needs a new one: inserted under the old name, it would be
    // refused. The default of dateAdded is in seconds, like the value that duplicate() writes.
    static const juce::String statement = LookupElement::makeCreateStatement (
        getTableName(), {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,",
                         "name text NOT NULL UNIQUE,",
                         "dateAdded integer(4) not null default (strftime('%s','now')),",
                         "shortDescription text,",
                         "longDescription text,",
                         "authorId integer DEFAULT(0),",
                         "copyright text,",
                         "aboutUrl text,",
                         "authorUrl text,",
                         "videoPreviewUrl text,",
                         "audioPreviewUrl text,",
                         "version double,",
                         "keyId integer DEFAULT(0),",
                         "bpm double DEFAULT(120),",
                         "quantize double DEFAULT(4),",
                         "isUser integer,",
                         "artworkId text,",
                         "productId text,",
                         "resetFile text,",
                         "drumQuantize double DEFAULT(0.125),",
                         "FOREIGN KEY (authorId) REFERENCES authors (id),",
                         "FOREIGN KEY (keyId) REFERENCES sampleKey (id)"});
    return statement;
}

SqlStatements SamplePack::getUpgradeStatements (int oldVersion)
{
    // Uses the same default as the CREATE statement, so rows of an upgraded library read 0.125
    // just as rows inserted without a value do in a new one.
    if (oldVersion <= 9)
        return {{"ALTER TABLE " + getTableName() + " ADD drumQuantize double DEFAULT(0.125)", {}}};
    return {};
}

} // namespace samples
