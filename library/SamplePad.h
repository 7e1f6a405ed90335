#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** A pad of a grid, a row of the table "samplePads": the track it plays, its cell, and its playing
    settings. Removing a pad removes the tracks no other pad uses. Thread: as CollectionGenericElement. */
class SamplePad : public CollectionGenericElement
{
public:
    /** Follows the handle (may be null: the initial values stay) and loads it at once. */
    explicit SamplePad (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~SamplePad() override;

    /** loadValues of the row's values without a save. */
    void loadFromRow() override;

    /** Applies a whole value set; with save the deferred save restarts. */
    void loadValues (const juce::NamedValueSet& values, bool save);

    /** Every column but id from the members (colorId is never written). */
    juce::NamedValueSet toRowValues() const;

    /** Writes the members; false without a handle or when the write failed. */
    bool saveToRow() override;

    /** removeWithTracks (true, true). */
    bool remove() override;

    /** Removes the pad and, with deleteUnusedTracks, each of its two tracks that no pad uses any more
        (with their files when deleteTrackFiles), in one transaction level: false, with the whole
        transaction rolled back, at the first statement that fails. */
    bool removeWithTracks (bool deleteUnusedTracks, bool deleteTrackFiles);

    /** Inserts a copy with the overrides applied; the new id, or -1 (no handle, a taken cell, ...). */
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;

    /** The pad's entry of a pack archive. */
    juce::NamedValueSet toArchiveValues() const;

    /** The archive length of a repeat setting: k = repeat × 10 (clamped to 0 to 9, NaN as 0) picks -1,
        1/16, ... 16. */
    static float archiveRepeat (float repeat);

    /** The generator state parsed as JSON; void when empty or not JSON. */
    juce::var getGeneratorState() const;
    /** The generator state text. */
    const juce::String& getGeneratorStateText() const noexcept { return generatorState; }
    /** Sets the generator state text; true when it changed. */
    bool setGeneratorState (const juce::String& text, bool save)
    {
        return setColumn<&SamplePad::generatorState> (text, save);
    }

    /** The track. */
    juce::int64 getSampleTrackId() const noexcept { return sampleTrackId; }
    /** Sets the track. */
    void setSampleTrackId (juce::int64 v, bool save) { setColumn<&SamplePad::sampleTrackId> (v, save); }
    /** The audio substitute track, -1 for none. */
    juce::int64 getAudioSubstituteSampleTrackId() const noexcept { return audioSubstituteSampleTrackId; }
    /** Sets the audio substitute track. */
    void setAudioSubstituteSampleTrackId (juce::int64 v, bool save)
    {
        setColumn<&SamplePad::audioSubstituteSampleTrackId> (v, save);
    }
    /** The grid. */
    juce::int64 getSampleGridId() const noexcept { return sampleGridId; }
    /** Sets the grid. */
    void setSampleGridId (juce::int64 v, bool save) { setColumn<&SamplePad::sampleGridId> (v, save); }
    /** The grid column. */
    int getColumnNo() const noexcept { return columnNo; }
    /** Sets the grid column. */
    void setColumnNo (int v, bool save) { setColumn<&SamplePad::columnNo> (v, save); }
    /** The grid row. */
    int getRowNo() const noexcept { return rowNo; }
    /** Sets the grid row. */
    void setRowNo (int v, bool save) { setColumn<&SamplePad::rowNo> (v, save); }
    /** The mixer channel. */
    int getMixerChannel() const noexcept { return mixerChannel; }
    /** Sets the mixer channel. */
    void setMixerChannel (int v, bool save) { setColumn<&SamplePad::mixerChannel> (v, save); }
    /** The gain factor. */
    double getGain() const noexcept { return gain; }
    /** Sets the gain factor. */
    void setGain (double v, bool save) { setColumn<&SamplePad::gain> (v, save); }
    /** The play mode. */
    int getPlayModeId() const noexcept { return playModeId; }
    /** Sets the play mode. */
    void setPlayModeId (int v, bool save) { setColumn<&SamplePad::playModeId> (v, save); }
    /** The pad's own launch quantisation, -1 for none. */
    double getQuantize() const noexcept { return quantize; }
    /** Sets the launch quantisation. */
    void setQuantize (double v, bool save) { setColumn<&SamplePad::quantize> (v, save); }
    /** The sequence replay quantisation, -1 for none. */
    double getReplaySequenceQuantize() const noexcept { return replaySequenceQuantize; }
    /** Sets the sequence replay quantisation. */
    void setReplaySequenceQuantize (double v, bool save)
    {
        setColumn<&SamplePad::replaySequenceQuantize> (v, save);
    }
    /** The repeat setting (steps of 0.1). */
    float getRepeat() const noexcept { return repeat; }
    /** Sets the repeat setting (exact comparison; NaN always differs). */
    void setRepeat (float v, bool save) { setColumn<&SamplePad::repeat> (v, save); }
    /** 1 when the pad plays backwards. */
    int getReverse() const noexcept { return reverse; }
    /** Sets reverse play. */
    void setReverse (int v, bool save) { setColumn<&SamplePad::reverse> (v, save); }
    /** The pan position. */
    double getPan() const noexcept { return pan; }
    /** Sets the pan position. */
    void setPan (double v, bool save) { setColumn<&SamplePad::pan> (v, save); }
    /** The pitch setting. */
    double getPitch() const noexcept { return pitch; }
    /** Sets the pitch setting. */
    void setPitch (double v, bool save) { setColumn<&SamplePad::pitch> (v, save); }
    /** 1 when time stretching is on. */
    int getTimeStretch() const noexcept { return timeStretch; }
    /** Sets time stretching. */
    void setTimeStretch (int v, bool save) { setColumn<&SamplePad::timeStretch> (v, save); }
    /** 1 when the pad follows the session tempo. */
    int getTempoFollow() const noexcept { return tempoFollow; }
    /** Sets tempo following. */
    void setTempoFollow (int v, bool save) { setColumn<&SamplePad::tempoFollow> (v, save); }
    /** 1 when the pad's audio is muted. */
    int getMuteAudio() const noexcept { return muteAudio; }
    /** Sets audio muting. */
    void setMuteAudio (int v, bool save) { setColumn<&SamplePad::muteAudio> (v, save); }
    /** The speed factor. */
    double getSpeedFactor() const noexcept { return speedFactor; }
    /** Sets the speed factor. */
    void setSpeedFactor (double v, bool save) { setColumn<&SamplePad::speedFactor> (v, save); }
    /** The legacy colour id of old libraries (read, never written). */
    int getColorId() const noexcept { return colorId; }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement, with or without its foreign keys. */
    static juce::String getCreateStatement (bool withForeignKeys = true);
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The columns added since the old version. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** The rebuild: without foreign keys from 9 and older (the tracks' rebuild adds them), with them from
        10 to 12. */
    static SqlStatements getLateUpgradeStatements (int oldVersion);
    /** The four rebuild statements with foreign keys. */
    static SqlStatements getRebuildStatements (bool withForeignKeys = true);

private:
    juce::int64 sampleTrackId = -1;
    juce::int64 sampleGridId = -1;
    int columnNo = -1;
    int rowNo = -1;
    double gain = 1.0;
    int playModeId = 1;
    double quantize = -1.0;
    float repeat = 0.0f;
    int reverse = 0;
    double pan = 0.5;
    double pitch = 0.0;
    int timeStretch = 1;
    int tempoFollow = 1;
    double speedFactor = 1.0;
    int muteAudio = 0;
    juce::int64 audioSubstituteSampleTrackId = -1;
    int colorId = -1;
    int mixerChannel = -1;
    double replaySequenceQuantize = -1.0;
    juce::String generatorState;

public:
    /** The columns of "samplePads" in their written order (never id; colorId only read). */
    static constexpr auto columns()
    {
        return std::tuple{column ("sampleTrackId", &SamplePad::sampleTrackId),
                          column ("sampleGridId", &SamplePad::sampleGridId),
                          column ("columnNo", &SamplePad::columnNo),
                          column ("rowNo", &SamplePad::rowNo),
                          column ("gain", &SamplePad::gain),
                          column ("playModeId", &SamplePad::playModeId),
                          column ("quantize", &SamplePad::quantize),
                          column ("repeat", &SamplePad::repeat),
                          column ("reverse", &SamplePad::reverse),
                          column ("pan", &SamplePad::pan),
                          column ("pitch", &SamplePad::pitch),
                          column ("timeStretch", &SamplePad::timeStretch),
                          column ("tempoFollow", &SamplePad::tempoFollow),
                          column ("speedFactor", &SamplePad::speedFactor),
                          column ("muteAudio", &SamplePad::muteAudio),
                          column ("audioSubstituteSampleTrackId", &SamplePad::audioSubstituteSampleTrackId),
                          column ("colorId", &SamplePad::colorId, {.readOnly = true}),
                          column ("mixerChannel", &SamplePad::mixerChannel),
                          column ("replaySequenceQuantize", &SamplePad::replaySequenceQuantize),
                          column ("generatorState", &SamplePad::generatorState)};
    }
};

} // namespace samples
