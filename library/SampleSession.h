#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** A session of a pack, a row of the table "sampleSessions": its grid size, its effect settings, its
    default flag and, in the video edition, its video effect; it cascades copies and removals to its grids,
    pads and pack columns. */
class SampleSession : public CollectionGenericElement
{
public:
    /** Follows the handle and loads it at once. */
    explicit SampleSession (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~SampleSession() override;

    /** Reads the members (the video members only in the video edition). */
    void loadFromRow() override;

    /** Writes the members; false without a handle or on failure. */
    bool saveToRow() override;

    /** The row's values (effectId only when 0 or more; video members in the video edition). */
    juce::NamedValueSet toRowValues() const;

    /** The session's entry of a pack archive. */
    juce::NamedValueSet toArchiveValues() const;

    /** removeWithContents (false, false): no track goes. */
    bool remove() override;

    /** Removes the grids with their pads (and, when asked, their unused tracks), the row (its columns go
        with it) and the reset file when it lies inside "Samples" (after the commit), in one transaction
        level: false, with the whole transaction rolled back and no file touched, at the first failure. */
    bool removeWithContents (bool deleteUnusedTracks, bool deleteTrackFiles);

    /** Inserts a copy with the overrides, then copies the grids with their pads and the columns into it;
        the new id, or -1. */
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;

    /** The pack. */
    juce::int64 getSamplePackId() const noexcept { return samplePackId; }
    /** Sets the pack. */
    void setSamplePackId (juce::int64 v, bool save) { setColumn<&SampleSession::samplePackId> (v, save); }
    /** True for the pack's default session. */
    bool isDefault() const noexcept { return defaultFlag; }
    /** Sets the default flag. */
    void setDefault (bool v, bool save) { setColumn<&SampleSession::defaultFlag> (v, save); }
    /** Grid rows. */
    double getRowCount() const noexcept { return rowCount; }
    /** Sets the grid rows. */
    void setRowCount (double v, bool save) { setColumn<&SampleSession::rowCount> (v, save); }
    /** Grid columns. */
    double getColumnCount() const noexcept { return columnCount; }
    /** Sets the grid columns. */
    void setColumnCount (double v, bool save) { setColumn<&SampleSession::columnCount> (v, save); }
    /** The effect, -1 when the row has none. */
    juce::int64 getEffectId() const noexcept { return effectId; }
    /** Sets the effect. */
    void setEffectId (juce::int64 v, bool save) { setColumn<&SampleSession::effectId> (v, save); }
    /** The effect X parameter. */
    double getEffectXParam() const noexcept { return effectXParam; }
    /** Sets the effect X parameter. */
    void setEffectXParam (double v, bool save) { setColumn<&SampleSession::effectXParam> (v, save); }
    /** The effect Y parameter. */
    double getEffectYParam() const noexcept { return effectYParam; }
    /** Sets the effect Y parameter. */
    void setEffectYParam (double v, bool save) { setColumn<&SampleSession::effectYParam> (v, save); }
    /** The effect lock. */
    bool getEffectLockParam() const noexcept { return effectLockParam; }
    /** Sets the effect lock. */
    void setEffectLockParam (bool v, bool save) { setColumn<&SampleSession::effectLockParam> (v, save); }
    /** The video effect (video edition). */
    const juce::String& getVideoEffectName() const noexcept { return videoEffectName; }
    /** Sets the video effect. */
    void setVideoEffectName (const juce::String& v, bool save)
    {
        setColumn<&SampleSession::videoEffectName> (v, save);
    }
    /** The video effect lock (video edition). */
    bool getVideoEffectLockParam() const noexcept { return videoEffectLockParam; }
    /** Sets the video effect lock. */
    void setVideoEffectLockParam (bool v, bool save)
    {
        setColumn<&SampleSession::videoEffectLockParam> (v, save);
    }
    /** The video effect X parameter (video edition). */
    double getVideoEffectXParam() const noexcept { return videoEffectXParam; }
    /** Sets the video effect X parameter. */
    void setVideoEffectXParam (double v, bool save)
    {
        setColumn<&SampleSession::videoEffectXParam> (v, save);
    }
    /** The video effect Y parameter (video edition). */
    double getVideoEffectYParam() const noexcept { return videoEffectYParam; }
    /** Sets the video effect Y parameter. */
    void setVideoEffectYParam (double v, bool save)
    {
        setColumn<&SampleSession::videoEffectYParam> (v, save);
    }
    /** The session's own file. */
    const juce::String& getResetFile() const noexcept { return resetFile; }
    /** Sets the session's own file. */
    void setResetFile (const juce::String& v, bool save) { setColumn<&SampleSession::resetFile> (v, save); }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement (video columns in the video edition). */
    static juce::String getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The table for 9 and older, its resetFile for 10 and 11. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }

private:
    bool defaultFlag = false;
    juce::int64 samplePackId = 0;
    double rowCount = 0.0, columnCount = 0.0;
    juce::int64 effectId = -1;
    double effectXParam = 0.0, effectYParam = 0.0;
    bool effectLockParam = false;
    juce::String videoEffectName;
    bool videoEffectLockParam = false;
    double videoEffectXParam = 0.0, videoEffectYParam = 0.0;
    juce::String resetFile;

public:
    /** The columns of "sampleSessions" in their written order (never id; effectId not written while
        negative, and read -1 from a NULL; the video effect only in the video edition). */
    static constexpr auto columns()
    {
        constexpr ColumnOptions flag{.store = ColumnStore::flagIsOne};
        constexpr ColumnOptions video{.videoOnly = true};
        return std::tuple{column ("samplePackId", &SampleSession::samplePackId),
                          column ("isDefault", &SampleSession::defaultFlag, flag),
                          column ("rowCount", &SampleSession::rowCount),
                          column ("columnCount", &SampleSession::columnCount),
                          column ("effectId", &SampleSession::effectId, {.unset = ColumnUnset::negative}),
                          column ("effectXParam", &SampleSession::effectXParam),
                          column ("effectYParam", &SampleSession::effectYParam),
                          column ("effectLockParam", &SampleSession::effectLockParam, flag),
                          column ("resetFile", &SampleSession::resetFile),
                          column ("videoEffectName", &SampleSession::videoEffectName, video),
                          column ("videoEffectLockParam", &SampleSession::videoEffectLockParam,
                                  {.store = ColumnStore::flagIsOne, .videoOnly = true}),
                          column ("videoEffectXParam", &SampleSession::videoEffectXParam, video),
                          column ("videoEffectYParam", &SampleSession::videoEffectYParam, video)};
    }
};

} // namespace samples
