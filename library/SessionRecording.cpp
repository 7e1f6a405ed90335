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
    attachToItem (handle);
}

SessionRecording::~SessionRecording()
{
    flushPendingSave();
}

void SessionRecording::loadFromRow()
{
    if (getItem() == nullptr)
        return;
    if (mayLoad ("dateAdded"))
        dateAdded = static_cast<juce::int64> (valueOf ("dateAdded")) * 1000;
    load ("name", name);
    load ("description", description);
    load ("artworkId", artworkId);
    load ("filePath", filePath);
    load ("bpm", bpm);
    load ("duration", duration);
    load ("size", size);
}

bool SessionRecording::saveToRow()
{
    if (getDatabase() == nullptr)
        return false;
    juce::NamedValueSet v;
    v.set ("name", name);
    v.set ("description", description);
    v.set ("artworkId", artworkId);
    v.set ("dateAdded", (juce::int64)std::llround ((double)dateAdded / 1000.0));
    v.set ("bpm", bpm);
    v.set ("duration", duration);
    v.set ("size", size);
    v.set ("filePath", filePath);
    return updateRow (v);
}

bool SessionRecording::remove()
{
    if (!CollectionGenericElement::remove())
        return false;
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
        setMember (artworkId, made, "artworkId", true);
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
