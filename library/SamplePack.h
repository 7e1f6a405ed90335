#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SampleSession.h"
#include "library/SqlStatement.h"

#include <memory>
#include <vector>

namespace samples
{

/** A sample pack, a row of the table "samplePacks": its description, tempo and artwork, the list of its
    sessions (kept up to date from the database, with an elected default session), its reset files, and
    the removal and copy of the pack with everything in it.

    The session list follows every write of "sampleSessions": it is rebuilt by row id, so objects of
    surviving rows stay (with their unsaved edits), new rows get objects, and objects of deleted rows are
    released only at the next rebuild or with the pack, never inside the call that deleted them. */
class SamplePack : public CollectionGenericElement, private sqlite_wrapper::Database::TableListener
{
public:
    /** Follows the handle (not null), loads it and its sessions. */
    explicit SamplePack (Database::DatabaseItem::Ptr item);

    /** Stops following the sessions, writes a pending save, releases the session objects. */
    ~SamplePack() override;

    /** Reads every member, the legacy columns of old libraries included. */
    void loadFromRow() override;

    /** Writes the members; false without a handle or on failure. */
    bool saveToRow() override;

    /** The row's values (authorId and keyId only when not -1; the legacy columns never). */
    juce::NamedValueSet toRowValues() const;

    /** The pack's entry of a pack archive. */
    juce::NamedValueSet toArchiveValues() const;

    /** removeWithContents (true, true). */
    bool remove() override;

    /** Removes the sessions with their contents and the row in one transaction; after its commit the
        artwork and the reset files inside "Samples" (with their folders when empty). False, with the
        transaction rolled back and no file touched, at the first statement that fails. */
    bool removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles);

    /** Copies the pack (the overrides must carry a new name) with its sessions, dated now, with its own
        artwork files, in one transaction; the new id, or -1 with nothing left of the copy. */
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;

    /** Rebuilds the session list from the database; with electDefault the first of the largest sessions
        becomes the default. */
    void loadSessions (bool electDefault);
    /** The number of sessions. */
    int getNumSessions() const noexcept { return (int)sessions.size(); }
    /** The session at the index; null outside the list. */
    SampleSession* getSession (int index) const;
    /** The default session's id: the first flagged; none flagged: the first, flagged now (deferred save);
        -1 without sessions. */
    juce::int64 getDefaultSessionId();
    /** Makes the session of the list the only default one, writing the changed rows at once (null: nothing).
     */
    void setDefaultSession (SampleSession* session);
    /** The first session of the grid size, or null. */
    SampleSession* findSessionWithGrid (double columnCount, double rowCount) const;
    /** True when a session has the grid size. */
    bool hasSessionWithGrid (double columnCount, double rowCount) const;
    /** The id of the first session of the grid size, or -1. */
    juce::int64 findSessionIdWithGrid (double columnCount, double rowCount) const;
    /** Removes the first session of the grid size with its contents; false when none has it or its
        removal failed (then it stays, and in the list). */
    bool removeSessionWithGrid (double columnCount, double rowCount, bool deleteUnusedTracks,
                                bool deleteTrackFiles);

    /** Deletes the artwork files (the id stays). */
    void deleteArtworkFiles();
    /** The artwork file, or the placeholder "_thumb.png" when it does not exist. */
    juce::File getArtworkFile (bool thumbnail) const;
    /** Replaces the artwork by one made from the image file; the old one stays when none could be made. */
    void setArtworkFromFile (const juce::File& imageFile, bool save);
    /** Makes the artwork files of an image file; their id, or empty. */
    static juce::String makeArtwork (const juce::File& imageFile);
    /** The reset files, one per line of the resetFile text. */
    juce::StringArray getResetFiles() const;

    /** The name without every " <a>x<b>" grid-size suffix (a and b from 1 to 10). */
    static juce::String stripGridSizeSuffix (const juce::String& name);
    /** The pack's name without its grid-size suffix. */
    juce::String getNameWithoutGridSize() const { return stripGridSizeSuffix (name); }

    /** The name. */
    const juce::String& getName() const noexcept { return name; }
    /** Sets the name. */
    void setName (const juce::String& v, bool save) { setColumn<&SamplePack::name> (v, save); }
    /** The insertion time in milliseconds since 1970. */
    juce::int64 getDateAdded() const noexcept { return dateAdded; }
    /** Sets the insertion time. */
    void setDateAdded (juce::int64 v, bool save) { setColumn<&SamplePack::dateAdded> (v, save); }
    /** The short description. */
    const juce::String& getShortDescription() const noexcept { return shortDescription; }
    /** Sets the short description. */
    void setShortDescription (const juce::String& v, bool save)
    {
        setColumn<&SamplePack::shortDescription> (v, save);
    }
    /** The long description. */
    const juce::String& getLongDescription() const noexcept { return longDescription; }
    /** Sets the long description. */
    void setLongDescription (const juce::String& v, bool save)
    {
        setColumn<&SamplePack::longDescription> (v, save);
    }
    /** The author, -1 for none. */
    juce::int64 getAuthorId() const noexcept { return authorId; }
    /** Sets the author. */
    void setAuthorId (juce::int64 v, bool save) { setColumn<&SamplePack::authorId> (v, save); }
    /** The rights notice. */
    const juce::String& getCopyright() const noexcept { return copyright; }
    /** Sets the rights notice. */
    void setCopyright (const juce::String& v, bool save) { setColumn<&SamplePack::copyright> (v, save); }
    /** The page about the pack. */
    const juce::String& getAboutUrl() const noexcept { return aboutUrl; }
    /** Sets the page about the pack. */
    void setAboutUrl (const juce::String& v, bool save) { setColumn<&SamplePack::aboutUrl> (v, save); }
    /** The author's page. */
    const juce::String& getAuthorUrl() const noexcept { return authorUrl; }
    /** Sets the author's page. */
    void setAuthorUrl (const juce::String& v, bool save) { setColumn<&SamplePack::authorUrl> (v, save); }
    /** The video preview. */
    const juce::String& getVideoPreviewUrl() const noexcept { return videoPreviewUrl; }
    /** Sets the video preview. */
    void setVideoPreviewUrl (const juce::String& v, bool save)
    {
        setColumn<&SamplePack::videoPreviewUrl> (v, save);
    }
    /** The audio preview. */
    const juce::String& getAudioPreviewUrl() const noexcept { return audioPreviewUrl; }
    /** Sets the audio preview. */
    void setAudioPreviewUrl (const juce::String& v, bool save)
    {
        setColumn<&SamplePack::audioPreviewUrl> (v, save);
    }
    /** The content version. */
    double getVersion() const noexcept { return version; }
    /** Sets the content version. */
    void setVersion (double v, bool save) { setColumn<&SamplePack::version> (v, save); }
    /** The key, -1 for none. */
    juce::int64 getKeyId() const noexcept { return keyId; }
    /** Sets the key. */
    void setKeyId (juce::int64 v, bool save) { setColumn<&SamplePack::keyId> (v, save); }
    /** The tempo. */
    double getBpm() const noexcept { return bpm; }
    /** Sets the tempo. */
    void setBpm (double v, bool save) { setColumn<&SamplePack::bpm> (v, save); }
    /** The launch quantisation in beats. */
    double getQuantize() const noexcept { return quantize; }
    /** Sets the launch quantisation. */
    void setQuantize (double v, bool save) { setColumn<&SamplePack::quantize> (v, save); }
    /** The drum grid's launch quantisation in beats. */
    double getDrumQuantize() const noexcept { return drumQuantize; }
    /** Sets the drum grid's launch quantisation. */
    void setDrumQuantize (double v, bool save) { setColumn<&SamplePack::drumQuantize> (v, save); }
    /** True when the user made the pack. */
    bool isUser() const noexcept { return user; }
    /** Sets the user flag. */
    void setIsUser (bool v, bool save) { setColumn<&SamplePack::user> (v, save); }
    /** The store product. */
    const juce::String& getProductId() const noexcept { return productId; }
    /** Sets the store product. */
    void setProductId (const juce::String& v, bool save) { setColumn<&SamplePack::productId> (v, save); }
    /** The artwork id. */
    const juce::String& getArtworkId() const noexcept { return artworkId; }
    /** Sets the artwork id. */
    void setArtworkId (const juce::String& v, bool save) { setColumn<&SamplePack::artworkId> (v, save); }
    /** Sets the reset file list (the whole text). */
    void setResetFile (const juce::String& v, bool save) { setColumn<&SamplePack::resetFile> (v, save); }

    /** Legacy grid rows of libraries before version 10. */
    double getLegacyRowCount() const noexcept { return legacyRowCount; }
    /** Legacy grid columns. */
    double getLegacyColumnCount() const noexcept { return legacyColumnCount; }
    /** Legacy effect. */
    juce::int64 getLegacyEffectId() const noexcept { return legacyEffectId; }
    /** Legacy effect X parameter. */
    double getLegacyEffectXParam() const noexcept { return legacyEffectXParam; }
    /** Legacy effect Y parameter. */
    double getLegacyEffectYParam() const noexcept { return legacyEffectYParam; }
    /** Legacy effect lock. */
    bool getLegacyEffectLockParam() const noexcept { return legacyEffectLockParam; }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** drumQuantize for versions 9 and older. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }

private:
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    std::vector<std::unique_ptr<SampleSession>> sessions;
    std::vector<std::unique_ptr<SampleSession>> released;
    bool reloadGuard = false;
    Database* listenedDatabase = nullptr;

    juce::String name;
    juce::int64 dateAdded = 0;
    juce::String shortDescription, longDescription;
    juce::int64 authorId = -1;
    juce::String copyright, aboutUrl, authorUrl, videoPreviewUrl, audioPreviewUrl;
    double version = 0.0;
    juce::int64 keyId = -1;
    double bpm = 0.0, quantize = 0.0;
    bool user = false;
    juce::String artworkId, productId, resetFile;
    double legacyRowCount = 0.0, legacyColumnCount = 0.0;
    juce::int64 legacyEffectId = -1;
    double legacyEffectXParam = 0.0, legacyEffectYParam = 0.0;
    bool legacyEffectLockParam = false;
    double drumQuantize = 0.0;

public:
    /** The columns of "samplePacks" in their written order (never id; authorId and keyId not written while
        -1, which a NULL reads as; the legacy columns of old libraries only read). */
    static constexpr auto columns()
    {
        constexpr ColumnOptions noneIsMinusOne{.unset = ColumnUnset::minusOne};
        constexpr ColumnOptions legacy{.readOnly = true};
        return std::tuple{
            column ("name", &SamplePack::name),
            column ("dateAdded", &SamplePack::dateAdded, {.store = ColumnStore::seconds}),
            column ("shortDescription", &SamplePack::shortDescription),
            column ("longDescription", &SamplePack::longDescription),
            column ("authorId", &SamplePack::authorId, noneIsMinusOne),
            column ("copyright", &SamplePack::copyright), column ("aboutUrl", &SamplePack::aboutUrl),
            column ("authorUrl", &SamplePack::authorUrl),
            column ("videoPreviewUrl", &SamplePack::videoPreviewUrl),
            column ("audioPreviewUrl", &SamplePack::audioPreviewUrl),
            column ("version", &SamplePack::version),
            // -1 names no key; written, the foreign key would refuse every later save of the pack.
            column ("keyId", &SamplePack::keyId, noneIsMinusOne), column ("bpm", &SamplePack::bpm),
            column ("quantize", &SamplePack::quantize),
            column ("isUser", &SamplePack::user, {.store = ColumnStore::flagIsOne}),
            column ("artworkId", &SamplePack::artworkId), column ("productId", &SamplePack::productId),
            column ("resetFile", &SamplePack::resetFile),
            column ("rowCount", &SamplePack::legacyRowCount, legacy),
            column ("columnCount", &SamplePack::legacyColumnCount, legacy),
            column ("effectId", &SamplePack::legacyEffectId,
                    {.unset = ColumnUnset::minusOne, .readOnly = true}),
            column ("effectXParam", &SamplePack::legacyEffectXParam, legacy),
            column ("effectYParam", &SamplePack::legacyEffectYParam, legacy),
            column ("effectLockParam", &SamplePack::legacyEffectLockParam,
                    {.store = ColumnStore::flagIsOne, .readOnly = true}),
            column ("drumQuantize", &SamplePack::drumQuantize)};
    }
};

} // namespace samples
