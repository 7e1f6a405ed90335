/*
 * Ties a recorded performance to its table row and to its artwork files. Loading and saving both
 * go through the one column list in the class, so a column added there is read and written alike.
 * Artwork work is handed to ArtworkFiles, always with the same folder, and the artwork id in the
 * row links the two. setArtworkFromFile stores a new id only once its files exist, and remove
 * deletes files only once the row is gone.
 */
#include "library/SessionRecording.h"

#include "library/ArtworkFiles.h"
#include "library/LookupElement.h"
#include "library/SamplesFolder.h"

#include <cmath>

namespace samples
{

namespace
{
    juce::File recordingArtworkFolder()
    {
        return ArtworkFiles::folderIn ("Recordings");
    }
} // namespace

SessionRecording::SessionRecording (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    // Called in the body, when the members have their initial values and loadFromRow resolves to
    // this class; a load from the base constructor would be overwritten.
    attachToItem (handle);
}

SessionRecording::~SessionRecording()
{
    // The base destructor would be too late: the members and this class's saveToRow are gone by
    // then.
    flushPendingSave();
}

void SessionRecording::loadFromRow()
{
    if (auto handle = getItem())
        loadColumns<SessionRecording> (handle->values);
}

bool SessionRecording::saveToRow()
{
    if (getDatabase() == nullptr)
        return false;
    return updateRow (columnValues<SessionRecording>());
}

bool SessionRecording::remove()
{
    if (!CollectionGenericElement::remove())
        return false;
    // Copies for the lambda, which may run at a later commit, after this object is gone.
    const auto folder = recordingArtworkFolder();
    const auto artwork = artworkId;
    const auto recorded = filePath;
    SamplesFolder::afterCommit (getDatabase(),
                                [folder, artwork, recorded]
                                {
                                    ArtworkFiles::deleteArtwork (folder, artwork);
                                    if (recorded.isNotEmpty() && juce::File::isAbsolutePath (recorded))
                                        juce::File (recorded).deleteFile();
                                });
    return true;
}

juce::File SessionRecording::getArtworkFile (bool thumbnail) const
{
    const auto folder = recordingArtworkFolder();
    if (artworkId.isNotEmpty())
    {
        // Id "3f2a" gives "3f2a_thumb.png" or "3f2a.png".
        const auto file = folder.getChildFile (artworkId + (thumbnail ? "_thumb.png" : ".png"));
        if (file.existsAsFile())
            return file;
    }
    return folder.getChildFile ("_thumb.png");
}

void SessionRecording::deleteArtworkFiles()
{
    ArtworkFiles::deleteArtwork (recordingArtworkFolder(), artworkId);
}

juce::String SessionRecording::makeArtwork (const juce::File& imageFile)
{
    return ArtworkFiles::makeArtwork (recordingArtworkFolder(), imageFile);
}

void SessionRecording::setArtworkFromFile (const juce::File& imageFile)
{
    const auto made = ArtworkFiles::replaceArtwork (recordingArtworkFolder(), imageFile, artworkId);
    if (made.isNotEmpty())
        setColumn<&SessionRecording::artworkId> (made, true);
}

juce::String SessionRecording::makeArtworkFromImage (const juce::Image& image, const juce::String& baseName)
{
    return ArtworkFiles::writeArtwork (recordingArtworkFolder(), image, baseName);
}

const juce::String& SessionRecording::getTableName()
{
    static const juce::String table ("sessionRecordings");
    return table;
}

const juce::String& SessionRecording::getCreateStatement()
{
    static const juce::String statement = LookupElement::makeCreateStatement (
        getTableName(),
        {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,", "name text NOT NULL,", "artworkId text,",
         "description text,", "dateAdded integer(4) not null default (strftime('%s','now')),", "bpm double,",
         "duration double,", "size int,", "filePath text NOT NULL UNIQUE"});
    return statement;
}

} // namespace samples
