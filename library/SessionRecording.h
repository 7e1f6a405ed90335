#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** A recorded performance, a row of the table "sessionRecordings": its file, name, description, tempo,
    duration, size and artwork (in Recordings/_artworks). Thread: as CollectionGenericElement. */
class SessionRecording : public CollectionGenericElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SessionRecording (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~SessionRecording() override;

    /** Reads the members; dateAdded's seconds become milliseconds. */
    void loadFromRow() override;

    /** Writes the members (dateAdded back in seconds, 64-bit); false without a handle or on failure. */
    bool saveToRow() override;

    /** Deletes the row, then (after the commit of a surrounding transaction) the artwork and the recorded
        file wherever it lies; false, touching no file, when the row could not be deleted. */
    bool remove() override;

    /** The name. */
    const juce::String& getName() const noexcept { return name; }
    /** Sets the name. */
    void setName (const juce::String& v, bool save) { setColumn<&SessionRecording::name> (v, save); }
    /** The user's description. */
    const juce::String& getDescriptionText() const noexcept { return description; }
    /** Sets the description. */
    void setDescriptionText (const juce::String& v, bool save)
    {
        setColumn<&SessionRecording::description> (v, save);
    }
    /** The artwork id. */
    const juce::String& getArtworkId() const noexcept { return artworkId; }
    /** Sets the artwork id. */
    void setArtworkId (const juce::String& v, bool save)
    {
        setColumn<&SessionRecording::artworkId> (v, save);
    }
    /** The insertion time in milliseconds since 1970. */
    juce::int64 getDateAdded() const noexcept { return dateAdded; }
    /** Sets the insertion time. */
    void setDateAdded (juce::int64 v, bool save) { setColumn<&SessionRecording::dateAdded> (v, save); }
    /** The tempo played. */
    double getBpm() const noexcept { return bpm; }
    /** Sets the tempo. */
    void setBpm (double v, bool save) { setColumn<&SessionRecording::bpm> (v, save); }
    /** The duration. */
    double getDuration() const noexcept { return duration; }
    /** Sets the duration. */
    void setDuration (double v, bool save) { setColumn<&SessionRecording::duration> (v, save); }
    /** The file size in bytes. */
    juce::int64 getSize() const noexcept { return size; }
    /** Sets the file size. */
    void setSize (juce::int64 v, bool save) { setColumn<&SessionRecording::size> (v, save); }
    /** The recorded file's path. */
    const juce::String& getFilePath() const noexcept { return filePath; }
    /** Sets the recorded file's path. */
    void setFilePath (const juce::String& v, bool save) { setColumn<&SessionRecording::filePath> (v, save); }

    /** The artwork file; Recordings/_artworks/"_thumb.png" without artwork or when the file is missing. */
    juce::File getArtworkFile (bool thumbnail) const;
    /** Deletes the artwork files (the id stays). */
    void deleteArtworkFiles();
    /** Makes the artwork files of an image file; their id, or empty when nothing was written. */
    static juce::String makeArtwork (const juce::File& imageFile);
    /** Replaces the artwork by one made from the image file (and schedules the save); the old one stays
        when none could be made. */
    void setArtworkFromFile (const juce::File& imageFile);
    /** Writes an image as the artwork named baseName (made unique); its id, or empty. */
    static juce::String makeArtworkFromImage (const juce::Image& image, const juce::String& baseName);

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** None. */
    static SqlStatements getUpgradeStatements (int) { return {}; }
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }

private:
    juce::String name, description, artworkId;
    juce::int64 dateAdded = 0;
    double bpm = 0.0;
    double duration = 0.0;
    juce::int64 size = 0;
    juce::String filePath;

public:
    /** The columns of "sessionRecordings" in their written order (never id; dateAdded in seconds, rounded
        when written). */
    static constexpr auto columns()
    {
        return std::tuple{
            column ("name", &SessionRecording::name),
            column ("description", &SessionRecording::description),
            column ("artworkId", &SessionRecording::artworkId),
            column ("dateAdded", &SessionRecording::dateAdded, {.store = ColumnStore::roundedSeconds}),
            column ("bpm", &SessionRecording::bpm),
            column ("duration", &SessionRecording::duration),
            column ("size", &SessionRecording::size),
            column ("filePath", &SessionRecording::filePath)};
    }
};

} // namespace samples
