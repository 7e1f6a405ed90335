#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** A media item of the library, a row of the table "sampleTracks": its media path, its musical
    description, the pad envelope and played part, its artwork and, in the video edition, its picture
    settings. Members not loaded yet hold the column defaults. Thread: as CollectionGenericElement. */
class SampleTrack : public CollectionGenericElement
{
public:
    /** Follows the handle (may be null) and loads it at once. */
    explicit SampleTrack (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~SampleTrack() override;

    /** Reads every member from the row; video members only in the video edition. */
    void loadFromRow() override;

    /** Writes the members (never id and dateAdded; genre, source and media type only when not 0);
        false without a handle or when the write failed. */
    bool saveToRow() override;

    /** Removes the row, the artwork and the media files inside "Samples". */
    bool remove() override;

    /** Removes the row and the artwork and, with deleteFiles, the media and reset files that lie inside
        "Samples" (their folders when nothing visible is left). Inside a transaction the files go after
        the outermost commit. False when the row could not be deleted: then no file is touched. */
    bool remove (bool deleteFiles);

    /** The track's entry of a pack archive. */
    juce::NamedValueSet toArchiveValues() const;

    /** The media path: as stored for live inputs (media type 3), else with the default sample packs
        prefix expanded. */
    juce::String getFilePath() const;

    /** Stores the media path as given. */
    void setFilePath (const juce::String& value, bool save)
    {
        setColumn<&SampleTrack::filePath> (value, save);
    }

    /** The media path as stored. */
    const juce::String& getStoredFilePath() const noexcept { return filePath; }

    /** The insertion time in milliseconds since 1970. */
    juce::int64 getDateAdded() const noexcept { return dateAdded; }

    /** The name value. */
    const juce::String& getName() const noexcept { return name; }
    /** Sets the name value; with save the deferred save restarts. */
    void setName (const juce::String& value, bool save) { setColumn<&SampleTrack::name> (value, save); }
    /** The duration value. */
    double getDuration() const noexcept { return duration; }
    /** Sets the duration value; with save the deferred save restarts. */
    void setDuration (double value, bool save) { setColumn<&SampleTrack::duration> (value, save); }
    /** The bpm value. */
    double getBpm() const noexcept { return bpm; }
    /** Sets the bpm value; with save the deferred save restarts. */
    void setBpm (double value, bool save) { setColumn<&SampleTrack::bpm> (value, save); }
    /** The typeId value. */
    juce::int64 getTypeId() const noexcept { return typeId; }
    /** Sets the typeId value; with save the deferred save restarts. */
    void setTypeId (juce::int64 value, bool save) { setColumn<&SampleTrack::typeId> (value, save); }
    /** The beats value. */
    int getBeats() const noexcept { return beats; }
    /** Sets the beats value; with save the deferred save restarts. */
    void setBeats (int value, bool save) { setColumn<&SampleTrack::beats> (value, save); }
    /** The styleId value. */
    juce::int64 getStyleId() const noexcept { return styleId; }
    /** Sets the styleId value; with save the deferred save restarts. */
    void setStyleId (juce::int64 value, bool save) { setColumn<&SampleTrack::styleId> (value, save); }
    /** The instrumentId value. */
    juce::int64 getInstrumentId() const noexcept { return instrumentId; }
    /** Sets the instrumentId value; with save the deferred save restarts. */
    void setInstrumentId (juce::int64 value, bool save)
    {
        setColumn<&SampleTrack::instrumentId> (value, save);
    }
    /** The keyId value. */
    juce::int64 getKeyId() const noexcept { return keyId; }
    /** Sets the keyId value; with save the deferred save restarts. */
    void setKeyId (juce::int64 value, bool save) { setColumn<&SampleTrack::keyId> (value, save); }
    /** The start value. */
    double getStart() const noexcept { return start; }
    /** Sets the start value; with save the deferred save restarts; true when it changed. */
    bool setStart (double value, bool save) { return setColumn<&SampleTrack::start> (value, save); }
    /** The end value. */
    double getEnd() const noexcept { return end; }
    /** Sets the end value; with save the deferred save restarts; true when it changed. */
    bool setEnd (double value, bool save) { return setColumn<&SampleTrack::end> (value, save); }
    /** The attack value. */
    double getAttack() const noexcept { return attack; }
    /** Sets the attack value; with save the deferred save restarts; true when it changed. */
    bool setAttack (double value, bool save) { return setColumn<&SampleTrack::attack> (value, save); }
    /** The decay value. */
    double getDecay() const noexcept { return decay; }
    /** Sets the decay value; with save the deferred save restarts; true when it changed. */
    bool setDecay (double value, bool save) { return setColumn<&SampleTrack::decay> (value, save); }
    /** The sustain value. */
    double getSustain() const noexcept { return sustain; }
    /** Sets the sustain value; with save the deferred save restarts; true when it changed. */
    bool setSustain (double value, bool save) { return setColumn<&SampleTrack::sustain> (value, save); }
    /** The release value. */
    double getRelease() const noexcept { return release; }
    /** Sets the release value; with save the deferred save restarts; true when it changed. */
    bool setRelease (double value, bool save) { return setColumn<&SampleTrack::release> (value, save); }
    /** The sampleGenreId value. */
    juce::int64 getSampleGenreId() const noexcept { return sampleGenreId; }
    /** Sets the sampleGenreId value; with save the deferred save restarts. */
    void setSampleGenreId (juce::int64 value, bool save)
    {
        setColumn<&SampleTrack::sampleGenreId> (value, save);
    }
    /** The sampleSourceId value. */
    juce::int64 getSampleSourceId() const noexcept { return sampleSourceId; }
    /** Sets the sampleSourceId value; with save the deferred save restarts. */
    void setSampleSourceId (juce::int64 value, bool save)
    {
        setColumn<&SampleTrack::sampleSourceId> (value, save);
    }
    /** The mediaTypeId value. */
    int getMediaTypeId() const noexcept { return mediaTypeId; }
    /** Sets the mediaTypeId value; with save the deferred save restarts. */
    void setMediaTypeId (int value, bool save) { setColumn<&SampleTrack::mediaTypeId> (value, save); }
    /** The resetFile value. */
    const juce::String& getResetFile() const noexcept { return resetFile; }
    /** Sets the resetFile value; with save the deferred save restarts. */
    void setResetFile (const juce::String& value, bool save)
    {
        setColumn<&SampleTrack::resetFile> (value, save);
    }
    /** The artworkId value. */
    const juce::String& getArtworkId() const noexcept { return artworkId; }
    /** Sets the artworkId value; with save the deferred save restarts. */
    void setArtworkId (const juce::String& value, bool save)
    {
        setColumn<&SampleTrack::artworkId> (value, save);
    }
    /** The isSilent value. */
    bool isSilent() const noexcept { return silent; }
    /** Sets the isSilent value; with save the deferred save restarts. */
    void setSilent (bool value, bool save) { setColumn<&SampleTrack::silent> (value, save); }
    /** The partialStart value. */
    double getPartialStart() const noexcept { return partialStart; }
    /** Sets the partialStart value; with save the deferred save restarts. */
    void setPartialStart (double value, bool save) { setColumn<&SampleTrack::partialStart> (value, save); }
    /** The partialLength value. */
    double getPartialLength() const noexcept { return partialLength; }
    /** Sets the partialLength value; with save the deferred save restarts. */
    void setPartialLength (double value, bool save) { setColumn<&SampleTrack::partialLength> (value, save); }
    /** The videoWidth value. */
    int getVideoWidth() const noexcept { return videoWidth; }
    /** Sets the videoWidth value; with save the deferred save restarts. */
    void setVideoWidth (int value, bool save) { setColumn<&SampleTrack::videoWidth> (value, save); }
    /** The videoHeight value. */
    int getVideoHeight() const noexcept { return videoHeight; }
    /** Sets the videoHeight value; with save the deferred save restarts. */
    void setVideoHeight (int value, bool save) { setColumn<&SampleTrack::videoHeight> (value, save); }
    /** The videoContrast value. */
    float getVideoContrast() const noexcept { return videoContrast; }
    /** Sets the videoContrast value; with save the deferred save restarts; true when it changed. */
    bool setVideoContrast (float value, bool save)
    {
        return setColumn<&SampleTrack::videoContrast> (value, save);
    }
    /** The videoBrightness value. */
    float getVideoBrightness() const noexcept { return videoBrightness; }
    /** Sets the videoBrightness value; with save the deferred save restarts; true when it changed. */
    bool setVideoBrightness (float value, bool save)
    {
        return setColumn<&SampleTrack::videoBrightness> (value, save);
    }
    /** The videoSaturation value. */
    float getVideoSaturation() const noexcept { return videoSaturation; }
    /** Sets the videoSaturation value; with save the deferred save restarts; true when it changed. */
    bool setVideoSaturation (float value, bool save)
    {
        return setColumn<&SampleTrack::videoSaturation> (value, save);
    }
    /** The videoKeyEnabled value. */
    bool isVideoKeyEnabled() const noexcept { return videoKeyEnabled; }
    /** Sets the videoKeyEnabled value; with save the deferred save restarts; true when it changed. */
    bool setVideoKeyEnabled (bool value, bool save)
    {
        return setColumn<&SampleTrack::videoKeyEnabled> (value, save);
    }
    /** The videoKeyColor value. */
    int getVideoKeyColor() const noexcept { return videoKeyColor; }
    /** Sets the videoKeyColor value; with save the deferred save restarts; true when it changed. */
    bool setVideoKeyColor (int value, bool save)
    {
        return setColumn<&SampleTrack::videoKeyColor> (value, save);
    }
    /** The videoKeyParam1 value. */
    float getVideoKeyParam1() const noexcept { return videoKeyParam1; }
    /** Sets the videoKeyParam1 value; with save the deferred save restarts; true when it changed. */
    bool setVideoKeyParam1 (float value, bool save)
    {
        return setColumn<&SampleTrack::videoKeyParam1> (value, save);
    }
    /** The videoKeyParam2 value. */
    float getVideoKeyParam2() const noexcept { return videoKeyParam2; }
    /** Sets the videoKeyParam2 value; with save the deferred save restarts; true when it changed. */
    bool setVideoKeyParam2 (float value, bool save)
    {
        return setColumn<&SampleTrack::videoKeyParam2> (value, save);
    }
    /** The videoCategoryId value. */
    juce::int64 getVideoCategoryId() const noexcept { return videoCategoryId; }
    /** Sets the videoCategoryId value; with save the deferred save restarts. */
    void setVideoCategoryId (juce::int64 value, bool save)
    {
        setColumn<&SampleTrack::videoCategoryId> (value, save);
    }
    /** The videoScale value. */
    float getVideoScale() const noexcept { return videoScale; }
    /** Sets the videoScale value; with save the deferred save restarts; true when it changed. */
    bool setVideoScale (float value, bool save) { return setColumn<&SampleTrack::videoScale> (value, save); }
    /** The videoXPosition value. */
    float getVideoXPosition() const noexcept { return videoXPosition; }
    /** Sets the videoXPosition value; with save the deferred save restarts; true when it changed. */
    bool setVideoXPosition (float value, bool save)
    {
        return setColumn<&SampleTrack::videoXPosition> (value, save);
    }
    /** The videoYPosition value. */
    float getVideoYPosition() const noexcept { return videoYPosition; }
    /** Sets the videoYPosition value; with save the deferred save restarts; true when it changed. */
    bool setVideoYPosition (float value, bool save)
    {
        return setColumn<&SampleTrack::videoYPosition> (value, save);
    }
    /** The videoHue value. */
    float getVideoHue() const noexcept { return videoHue; }
    /** Sets the videoHue value; with save the deferred save restarts; true when it changed. */
    bool setVideoHue (float value, bool save) { return setColumn<&SampleTrack::videoHue> (value, save); }
    /** The isUser value. */
    bool isUser() const noexcept { return user; }
    /** Sets the isUser value; with save the deferred save restarts. */
    void setUser (bool value, bool save) { setColumn<&SampleTrack::user> (value, save); }

    /** The instrument's name. */
    juce::String getInstrumentName() const;
    /** The key's name. */
    juce::String getKeyName() const;
    /** The video category's name. */
    juce::String getVideoCategoryName() const;
    /** The media type's text ("Audio", ..., "Unknown (n)"). */
    juce::String getMediaTypeName() const;
    /** The text of a media type id. */
    static juce::String mediaTypeName (int mediaTypeId);

    /** The artwork file (thumbnail or full size); empty without artwork. */
    juce::String getArtworkFilePath (bool thumbnail) const;
    /** The artwork picture; null without artwork. */
    juce::Image getArtworkImage (bool thumbnail) const;
    /** Deletes the artwork files (the id stays). */
    void deleteArtworkFiles();
    /** Makes the artwork files of an image file; their id, or empty when nothing was written. */
    static juce::String makeArtwork (const juce::File& imageFile);
    /** Replaces the artwork by one made from the image file; the old one stays when none could be made. */
    void setArtworkFromFile (const juce::File& imageFile, bool save);

    /** The path with a leading "%DEFAULTSAMPLEPACKSPATH%/" resolved in the default sample packs folder;
        unchanged while that folder is unknown (a plug-in before the application recorded its place). */
    static juce::String expandDefaultSamplePacksPath (const juce::String& path);
    /** Whether the path still holds the default sample packs' placeholder, unresolved. */
    static bool isUnresolvedDefaultSamplePacksPath (const juce::String& path);
    /** "%DEFAULTSAMPLEPACKSPATH%/" and the file's path relative to the default sample packs folder. */
    static juce::String makeDefaultSamplePacksPath (const juce::File& file);
    /** The folder of the media that ship with the application; none while the application is unknown. */
    static juce::File getDefaultSamplePacksFolder();

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement (video columns in the video edition). */
    static juce::String getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The columns added since the old version. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** The rebuild of versions 9 and older, then the pads' rebuild. */
    static SqlStatements getLateUpgradeStatements (int oldVersion);

private:
    static bool rebuildRows (Database& database);

    juce::String name;
    juce::String filePath;
    double duration{0.0};
    double bpm{0.0};
    juce::int64 typeId{1};
    int beats{0};
    juce::int64 styleId{0};
    juce::int64 instrumentId{0};
    juce::int64 keyId{0};
    double start{0.0};
    double end{1.0};
    double attack{0.0};
    double decay{0.5};
    double sustain{1.0};
    double release{0.0};
    juce::int64 sampleGenreId{0};
    juce::int64 sampleSourceId{3};
    int mediaTypeId{1};
    juce::String resetFile;
    juce::String artworkId;
    bool silent{false};
    double partialStart{0.0};
    double partialLength{1.0};
    int videoWidth{0};
    int videoHeight{0};
    float videoContrast{0.5f};
    float videoBrightness{0.5f};
    float videoSaturation{0.5f};
    bool videoKeyEnabled{false};
    int videoKeyColor{0};
    float videoKeyParam1{0.1f};
    float videoKeyParam2{0.31f};
    juce::int64 videoCategoryId{0};
    float videoScale{0.5f};
    float videoXPosition{0.5f};
    float videoYPosition{0.5f};
    float videoHue{0.5f};
    bool user{false};
    juce::int64 dateAdded = 0;

public:
    /** The columns of "sampleTracks" in their written order (never id; dateAdded only read; genre, source
        and media type not written while 0; the picture settings only in the video edition). */
    static constexpr auto columns()
    {
        constexpr ColumnOptions video{.videoOnly = true};
        constexpr ColumnOptions unlessZero{.unset = ColumnUnset::zero};
        return std::tuple{
            column ("name", &SampleTrack::name),
            column ("filePath", &SampleTrack::filePath),
            column ("dateAdded", &SampleTrack::dateAdded, {.store = ColumnStore::seconds, .readOnly = true}),
            column ("duration", &SampleTrack::duration),
            column ("bpm", &SampleTrack::bpm),
            column ("typeId", &SampleTrack::typeId),
            column ("beats", &SampleTrack::beats),
            column ("styleId", &SampleTrack::styleId),
            column ("instrumentId", &SampleTrack::instrumentId),
            column ("keyId", &SampleTrack::keyId),
            column ("start", &SampleTrack::start),
            column ("end", &SampleTrack::end, {.writtenAs = "\"end\""}),
            column ("attack", &SampleTrack::attack),
            column ("decay", &SampleTrack::decay),
            column ("sustain", &SampleTrack::sustain),
            column ("release", &SampleTrack::release, {.writtenAs = "\"release\""}),
            column ("sampleGenreId", &SampleTrack::sampleGenreId, unlessZero),
            column ("sampleSourceId", &SampleTrack::sampleSourceId, unlessZero),
            column ("mediaTypeId", &SampleTrack::mediaTypeId, unlessZero),
            column ("resetFile", &SampleTrack::resetFile),
            column ("artworkId", &SampleTrack::artworkId),
            column ("isSilent", &SampleTrack::silent),
            column ("partialStart", &SampleTrack::partialStart),
            column ("partialLength", &SampleTrack::partialLength),
            column ("videoWidth", &SampleTrack::videoWidth, video),
            column ("videoHeight", &SampleTrack::videoHeight, video),
            column ("videoContrast", &SampleTrack::videoContrast, video),
            column ("videoBrightness", &SampleTrack::videoBrightness, video),
            column ("videoSaturation", &SampleTrack::videoSaturation, video),
            column ("videoKeyEnabled", &SampleTrack::videoKeyEnabled, video),
            column ("videoKeyColor", &SampleTrack::videoKeyColor, video),
            column ("videoKeyParam1", &SampleTrack::videoKeyParam1, video),
            column ("videoKeyParam2", &SampleTrack::videoKeyParam2, video),
            column ("videoCategoryId", &SampleTrack::videoCategoryId, video),
            column ("videoScale", &SampleTrack::videoScale, video),
            column ("videoXPosition", &SampleTrack::videoXPosition, video),
            column ("videoYPosition", &SampleTrack::videoYPosition, video),
            column ("videoHue", &SampleTrack::videoHue, video),
            column ("isUser", &SampleTrack::user)};
    }
};

} // namespace samples
