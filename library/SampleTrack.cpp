/*
 * Keeps one media item in step with its row, turns stored paths into real ones, looks after the
 * artwork files and supplies the table's SQL. Values travel between row and members through the
 * column list; setters change a member and, when asked, start a deferred save that ends in
 * saveToRow. A stored path may begin with a placeholder for the default packs folder, which is
 * resolved on reading and stays in the row. Removal deletes the row first and queues the files for
 * after the commit. Old tables first gain missing columns, then, up to version 9, are rebuilt as a
 * whole.
 */
#include "library/SampleTrack.h"

#include "library/ArtworkFiles.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SamplePad.h"
#include "library/SamplesFolder.h"

#include <cmath>

namespace samples
{

namespace
{
    // The trailing slash belongs to the prefix: cutting the prefix off leaves a relative path that
    // getChildFile can append.
    const juce::String defaultPrefix ("%DEFAULTSAMPLEPACKSPATH%/");

    // Making, finding and deleting artwork all ask here for the folder, so they agree on the
    // place.
    juce::File trackArtworkFolder()
    {
        return ArtworkFiles::folderIn ("Samples");
    }
} // namespace

SampleTrack::SampleTrack (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    attachToItem (handle);
}

SampleTrack::~SampleTrack()
{
    // A pending save needs this class's members and its saveToRow, both out of reach by the time
    // the base destructor runs.
    flushPendingSave();
}

void SampleTrack::loadFromRow()
{
    if (auto handle = getItem())
        loadColumns<SampleTrack> (handle->values);
}

bool SampleTrack::saveToRow()
{
    if (getDatabase() == nullptr)
        return false;
    return updateRow (columnValues<SampleTrack>());
}

// Deletes the files too, unlike the plain remove of a session, which keeps its tracks.
bool SampleTrack::remove()
{
    return remove (true);
}

bool SampleTrack::remove (bool deleteFiles)
{
    if (getItem() == nullptr)
        return false;
    // The paths and the database are taken while the row still exists; the file deletions further
    // down work from them.
    const auto storedPath = filePath;
    const auto storedReset = resetFile;
    auto* database = getDatabase();

    if (!CollectionGenericElement::remove())
        return false;

    // Captured by value because, inside an outer transaction, the callback can run after this
    // object has been destroyed.
    const auto artwork = artworkId;
    SamplesFolder::afterCommit (database,
                                [artwork] { ArtworkFiles::deleteArtwork (trackArtworkFolder(), artwork); });
    if (!deleteFiles)
        return true;

    // A path with one of these schemes names no file on disk, so no media file is queued for it.
    // The reset file below is handled all the same.
    if (!storedPath.startsWith ("device://") && !storedPath.startsWith ("frameshare://") &&
        storedPath.isNotEmpty())
    {
        // The same choice as in getFilePath, made on the copied path: type 3 is taken as stored,
        // other types have the placeholder expanded.
        const juce::File media (mediaTypeId == 3 ? storedPath : expandDefaultSamplePacksPath (storedPath));
        SamplesFolder::deleteAfterCommit (database, media, false);
    }
    if (storedReset.isNotEmpty() && juce::File::isAbsolutePath (storedReset))
        SamplesFolder::deleteAfterCommit (database, juce::File (storedReset), true);
    return true;
}

juce::NamedValueSet SampleTrack::toArchiveValues() const
{
    auto* collection = Collection::getInstance();
    juce::NamedValueSet v;
    const auto path = getFilePath();
    v.set ("name", juce::File::isAbsolutePath (path) ? juce::File (path).getFileName() : path);
    v.set ("displayName", name);
    v.set ("duration", duration);
    v.set ("bpm", bpm);
    // Type, style and key are written as names, empty without a collection, while instrument,
    // media type and video category are written as ids.
    v.set ("type", collection != nullptr ? collection->getTypeName (typeId) : juce::String());
    v.set ("beats", beats);
    v.set ("style", collection != nullptr ? collection->getStyleName (styleId) : juce::String());
    v.set ("instrumentId", instrumentId);
    v.set ("key", collection != nullptr ? collection->getKeyName (keyId) : juce::String());
    v.set ("start", start);
    v.set ("end", end);
    v.set ("attack", attack);
    v.set ("decay", decay);
    v.set ("sustain", sustain);
    v.set ("releas", release);
    v.set ("mediaTypeId", mediaTypeId);
    v.set ("artworkId", artworkId);
    v.set ("partialStart", partialStart);
    v.set ("partialLength", partialLength);
    if (LibraryEnvironment::isVideoEdition())
    {
        v.set ("videoWidth", videoWidth);
        v.set ("videoHeight", videoHeight);
        v.set ("videoContrast", videoContrast);
        v.set ("videoBrightness", videoBrightness);
        v.set ("videoSaturation", videoSaturation);
        v.set ("videoKeyEnabled", videoKeyEnabled);
        v.set ("videoKeyColor", videoKeyColor);
        v.set ("videoKeyParam1", videoKeyParam1);
        v.set ("videoKeyParam2", videoKeyParam2);
        v.set ("videoCategoryId", videoCategoryId);
        v.set ("videoScale", videoScale);
        v.set ("videoXPosition", videoXPosition);
        v.set ("videoYPosition", videoYPosition);
        v.set ("videoHue", videoHue);
    }
    v.set ("user", user);
    return v;
}

// Expanded anew at each call, so a change of the default packs folder takes effect without
// rewriting rows.
juce::String SampleTrack::getFilePath() const
{
    return mediaTypeId == 3 ? filePath : expandDefaultSamplePacksPath (filePath);
}

// The name is looked up by id at each call and not kept in the track; without a collection the
// result is empty. Key and video category names work the same way.
juce::String SampleTrack::getInstrumentName() const
{
    auto* collection = Collection::getInstance();
    return collection != nullptr ? collection->getInstrumentName (instrumentId) : juce::String();
}

juce::String SampleTrack::getKeyName() const
{
    auto* collection = Collection::getInstance();
    return collection != nullptr ? collection->getKeyName (keyId) : juce::String();
}

juce::String SampleTrack::getVideoCategoryName() const
{
    auto* collection = Collection::getInstance();
    return collection != nullptr ? collection->getVideoCategoryName (videoCategoryId) : juce::String();
}

juce::String SampleTrack::getMediaTypeName() const
{
    return mediaTypeName (mediaTypeId);
}

juce::String SampleTrack::mediaTypeName (int id)
{
    // The position in this list is the media type id, so the order must stay: 0 gives "Invalid", 3
    // gives "Live", 6 gives "Sequence". Ids outside the list, such as -1 or 7, get the "Unknown
    // (7)" form.
    static const char* const names[] = {"Invalid", "Audio",     "Video",   "Live",
                                        "Picture", "Generator", "Sequence"};
    if (juce::isPositiveAndBelow (id, (int)std::size (names)))
        return names[id];
    return "Unknown (" + juce::String (id) + ")";
}

// Builds the path from the id alone and does not check that the file exists: id "ab12" gives
// "ab12_thumb.png" or "ab12.png" in the artwork folder.
juce::String SampleTrack::getArtworkFilePath (bool thumbnail) const
{
    if (artworkId.isEmpty())
        return {};
    return trackArtworkFolder()
        .getChildFile (artworkId + (thumbnail ? "_thumb.png" : ".png"))
        .getFullPathName();
}

juce::Image SampleTrack::getArtworkImage (bool thumbnail) const
{
    if (artworkId.isEmpty())
        return {};
    // The cache shares one decoded picture between repeated calls. A file that cannot be read
    // gives a null image.
    return juce::ImageCache::getFromFile (juce::File (getArtworkFilePath (thumbnail)));
}

// Until artworkId is changed as well, getArtworkFilePath goes on returning the path of the deleted
// file.
void SampleTrack::deleteArtworkFiles()
{
    ArtworkFiles::deleteArtwork (trackArtworkFolder(), artworkId);
}

juce::String SampleTrack::makeArtwork (const juce::File& imageFile)
{
    return ArtworkFiles::makeArtwork (trackArtworkFolder(), imageFile);
}

void SampleTrack::setArtworkFromFile (const juce::File& imageFile, bool save)
{
    const auto made = ArtworkFiles::replaceArtwork (trackArtworkFolder(), imageFile, artworkId);
    // An empty id means that no new files were made; storing it would cut the track off from the
    // artwork it still has.
    if (made.isNotEmpty())
        setColumn<&SampleTrack::artworkId> (made, save);
}

juce::File SampleTrack::getDefaultSamplePacksFolder()
{
    const auto& e = LibraryEnvironment::get();
    // A folder function set in the environment wins, even when it returns no folder. Otherwise the
    // executable's own folder is used: /Apps/Player/Player gives /Apps/Player. Callers must be
    // ready for an empty File.
    if (e.defaultSamplePacksFolder)
        return e.defaultSamplePacksFolder();
    const auto executable = LibraryEnvironment::getExecutableFile();
    return executable != juce::File() ? executable.getParentDirectory() : juce::File();
}

// With the folder /Apps/Player, "%DEFAULTSAMPLEPACKSPATH%/Drums/Kick.wav" becomes
// /Apps/Player/Drums/Kick.wav. The placeholder counts only at the start of the path, in exactly
// this spelling.
juce::String SampleTrack::expandDefaultSamplePacksPath (const juce::String& path)
{
    if (!path.startsWith (defaultPrefix))
        return path;
    const auto folder = getDefaultSamplePacksFolder();
    // Keeping the placeholder lets a later call resolve the path and lets
    // isUnresolvedDefaultSamplePacksPath recognise it.
    if (folder == juce::File())
        return path;
    return folder.getChildFile (path.replace (defaultPrefix, {})).getFullPathName();
}

bool SampleTrack::isUnresolvedDefaultSamplePacksPath (const juce::String& path)
{
    return path.contains (defaultPrefix);
}

// The reverse of expandDefaultSamplePacksPath. Backslashes become slashes so that a path stored on
// Windows has the same form as elsewhere. A file beside the folder gets a path with "../" after
// the prefix.
juce::String SampleTrack::makeDefaultSamplePacksPath (const juce::File& file)
{
    return defaultPrefix +
           file.getRelativePathFrom (getDefaultSamplePacksFolder()).replaceCharacter ('\\', '/');
}

const juce::String& SampleTrack::getTableName()
{
    static const juce::String table ("sampleTracks");
    return table;
}

// The defaults of the columns match the initial values of the members. "end" and "release" are
// quoted because they are SQL keywords. filePath is UNIQUE as text, so a second row with the same
// stored path is refused. AUTOINCREMENT keeps SQLite from giving a deleted track's id to a new
// one.
juce::String SampleTrack::getCreateStatement()
{
    const auto video = LibraryEnvironment::isVideoEdition();
    juce::String s;
    s << "CREATE TABLE " << getTableName() << " ("
      << "id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
      << "name text NOT NULL,"
      << "filePath text NOT NULL UNIQUE,"
      << "dateAdded integer(4) not null default (strftime('%s','now')),"
      << "duration double,"
      << "bpm double,"
      << "typeId int DEFAULT(1),"
      << "beats int,"
      << "styleId int DEFAULT(0),"
      << "instrumentId int DEFAULT(0),"
      << "keyId int DEFAULT(0),"
      << "start double DEFAULT(0),"
      << "\"end\" double DEFAULT(1.0),"
      << "attack double DEFAULT(0),"
      << "decay double DEFAULT(0.5),"
      << "sustain double DEFAULT(1.0),"
      << "\"release\" double DEFAULT(0),"
      << "sampleGenreId int DEFAULT(0),"
      << "sampleSourceId int DEFAULT(3),"
      << "resetFile text,"
      << "artworkId text,"
      << "mediaTypeId int DEFAULT(1),"
      << "isSilent int DEFAULT(0),"
      << "partialStart double DEFAULT(0.0) NOT NULL,"
      << "partialLength double DEFAULT(1.0) NOT NULL,";
    if (video)
        s << "videoWidth int,"
          << "videoHeight int,"
          << "videoContrast float DEFAULT(0.5),"
          << "videoBrightness float DEFAULT(0.5),"
          << "videoSaturation float DEFAULT(0.5),"
          << "videoKeyEnabled int DEFAULT(0),"
          << "videoKeyColor int DEFAULT(0),"
          << "videoKeyParam1 float DEFAULT(0.1),"
          << "videoKeyParam2 float DEFAULT(0.31),"
          << "videoCategoryId int DEFAULT(0),"
          << "videoScale float DEFAULT(0.5),"
          << "videoXPosition float DEFAULT(0.5),"
          << "videoYPosition float DEFAULT(0.5),"
          << "videoHue float DEFAULT(0.5),";
    s << "isUser int DEFAULT(0),"
      << "FOREIGN KEY (typeId) REFERENCES sampleType (id),"
      << "FOREIGN KEY (styleId) REFERENCES sampleStyle (id),"
      << "FOREIGN KEY (instrumentId) REFERENCES sampleInstrument (id),"
      << "FOREIGN KEY (keyId) REFERENCES sampleKey (id),"
      << "FOREIGN KEY (sampleGenreId) REFERENCES sampleGenre (id),"
      << "FOREIGN KEY (sampleSourceId) REFERENCES sampleSource (id)";
    // The key can exist only together with its column. The comma leads here because the constraint
    // before it ends without one.
    if (video)
        s << ", FOREIGN KEY (videoCategoryId) REFERENCES sampleVideoCategory (id)";
    s << ");";
    return s;
}

SqlStatements SampleTrack::getUpgradeStatements (int oldVersion)
{
    struct Ending
    {
        const char* text;
        // The last version whose table still lacks the column; a database at this version or below
        // gets the statement.
        int atMost;
        bool video;
    };
    // SQLite adds a NOT NULL column only with a default that is not NULL, so the first two need
    // theirs.
    static const Ending endings[] = {
        {" ADD partialStart double DEFAULT(0.0) NOT NULL", 1, false},
        {" ADD partialLength double DEFAULT(1.0) NOT NULL", 1, false},
        {" ADD videoWidth int", 2, true},
        {" ADD videoHeight int", 2, true},
        {" ADD videoContrast float DEFAULT(0.5)", 2, true},
        {" ADD videoBrightness float DEFAULT(0.5)", 2, true},
        {" ADD videoSaturation float DEFAULT(0.5)", 2, true},
        {" ADD videoKeyEnabled int", 2, true},
        {" ADD videoKeyColor int", 2, true},
        {" ADD videoKeyParam1 float", 2, true},
        {" ADD videoKeyParam2 float", 2, true},
        {" ADD videoCategoryId int DEFAULT(0)", 3, true},
        {" ADD videoScale float DEFAULT(0.5)", 4, true},
        {" ADD videoXPosition float DEFAULT(0.5)", 4, true},
        {" ADD videoYPosition float DEFAULT(0.5)", 4, true},
        {" ADD videoHue float DEFAULT(0.5)", 6, true},
        {" ADD isUser int DEFAULT(0)", 9, false},
    };
    const auto video = LibraryEnvironment::isVideoEdition();
    SqlStatements statements;
    // From version 4, the video edition gets five statements: videoScale, videoXPosition,
    // videoYPosition, videoHue and isUser. Other editions get isUser alone.
    for (const auto& e : endings)
        if (oldVersion <= e.atMost && (video || !e.video))
            statements.push_back ({"ALTER TABLE " + getTableName() + e.text, {}});
    return statements;
}

bool SampleTrack::rebuildRows (Database& database)
{
    // Every column the old table shares with the new one is copied, and every row: types 1 and 2 as
    // they are, the old user type 3 as 1 with isUser 1, any other as the default type 1.
    const auto& t = getTableName();
    auto* connection = database.getConnection();
    juce::StringArray oldColumns, newColumns;
    // The first turn reads the columns of the renamed old table, the second those of the new one.
    for (auto* list : {&oldColumns, &newColumns})
    {
        sqlite_wrapper::Statement info (connection,
                                        "PRAGMA table_info(" + t + (list == &oldColumns ? "_old" : "") + ")");
        if (!connection->prepare (info))
            return false;
        while (info.step() && info.hasRow())
            list->add (info.getString());
    }

    juce::StringArray shared;
    // typeId and isUser are left out because the INSERT below computes them and would otherwise
    // name them twice. The quotes are needed for "end" and "release".
    for (const auto& column : oldColumns)
        if (newColumns.contains (column) && column != "typeId" && column != "isUser")
            shared.add ("\"" + column + "\"");

    const auto list = shared.joinIntoString (", ");
    // An old table without isUser supplies the constant 0 in its place, so the SELECT stays valid.
    const auto oldUser = oldColumns.contains ("isUser") ? juce::String ("isUser") : juce::String ("0");
    // The same list stands in both halves, so values and columns line up by position. An old
    // typeId 3 becomes typeId 1 with isUser 1; 2 stays 2 and keeps its isUser; 7 or NULL becomes 1
    // and keeps its isUser.
    return connection->execute ("INSERT INTO " + t + "(" + list + ", isUser, typeId) SELECT " + list +
                                ", CASE WHEN typeId=3 THEN 1 ELSE " + oldUser +
                                " END, CASE WHEN typeId IN (1, 2) THEN typeId ELSE 1 END FROM " + t + "_old");
}

SqlStatements SampleTrack::getLateUpgradeStatements (int oldVersion)
{
    if (oldVersion >= 10)
        return {};
    const auto& t = getTableName();
    // The order matters: renaming frees the table's name for the new one, and the old table may be
    // dropped only after the copy. The third entry holds a description instead of SQL, with
    // rebuildRows as the function that does the work, since the shared columns are known only at
    // run time.
    SqlStatements statements{
        {"ALTER TABLE " + t + " RENAME TO " + t + "_old;", {}},
        {getCreateStatement(), {}},
        {"copy every row and shared column of " + t + "_old", {}, &SampleTrack::rebuildRows},
        {"DROP TABLE " + t + "_old;", {}}};
    // The pads follow last, when the new track table is filled and the old one is gone.
    for (auto& s : SamplePad::getRebuildStatements())
        statements.push_back (s);
    return statements;
}

} // namespace samples
