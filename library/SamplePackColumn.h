#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** The mixer settings of one column of a session, a row of the table "samplePackColumns": level, filter,
    three-band EQ, mute, solo, the column's effect and its colour. */
class SamplePackColumn : public CollectionGenericElement
{
public:
    /** Follows the handle and loads it at once. */
    explicit SamplePackColumn (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~SamplePackColumn() override;

    /** loadValues of the row's values without a save. */
    void loadFromRow() override;

    /** Applies a value set; a value the set lacks loads as 0; with save the deferred save restarts. */
    void loadValues (const juce::NamedValueSet& values, bool save);

    /** Every column but id. */
    juce::NamedValueSet toRowValues() const;

    /** Writes the members; false without a handle or on failure. */
    bool saveToRow() override;

    /** Inserts a copy with the overrides; the new id, or -1 (a taken column, a foreign key). */
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;

    /** The column's entry of a pack archive (tone values on a -1 to 1 scale). */
    juce::NamedValueSet toArchiveValues() const;

    /** The palette index of a colour id: -2 to 9 from the palette table, any other id 0. */
    static int paletteIndexForColorId (int colorId);

    /** The session. */
    juce::int64 getSampleSessionId() const noexcept { return sampleSessionId; }
    /** Sets the session. */
    void setSampleSessionId (juce::int64 v, bool save)
    {
        setColumn<&SamplePackColumn::sampleSessionId> (v, save);
    }
    /** The grid column. */
    int getColumnNo() const noexcept { return columnNo; }
    /** Sets the grid column. */
    void setColumnNo (int v, bool save) { setColumn<&SamplePackColumn::columnNo> (v, save); }
    /** The channel level. */
    double getLevel() const noexcept { return level; }
    /** Sets the channel level. */
    void setLevel (double v, bool save) { setColumn<&SamplePackColumn::level> (v, save); }
    /** The effect X parameter. */
    double getEffectXParam() const noexcept { return effectXParam; }
    /** Sets the effect X parameter. */
    void setEffectXParam (double v, bool save) { setColumn<&SamplePackColumn::effectXParam> (v, save); }
    /** The effect Y parameter. */
    double getEffectYParam() const noexcept { return effectYParam; }
    /** Sets the effect Y parameter. */
    void setEffectYParam (double v, bool save) { setColumn<&SamplePackColumn::effectYParam> (v, save); }
    /** The effect. */
    int getEffectId() const noexcept { return effectId; }
    /** Sets the effect. */
    void setEffectId (int v, bool save) { setColumn<&SamplePackColumn::effectId> (v, save); }
    /** The effect lock. */
    bool getEffectLockParam() const noexcept { return effectLockParam; }
    /** Sets the effect lock. */
    void setEffectLockParam (bool v, bool save) { setColumn<&SamplePackColumn::effectLockParam> (v, save); }
    /** The filter. */
    double getFilter() const noexcept { return filter; }
    /** Sets the filter. */
    void setFilter (double v, bool save) { setColumn<&SamplePackColumn::filter> (v, save); }
    /** The low band. */
    double getEqBass() const noexcept { return eqBass; }
    /** Sets the low band. */
    void setEqBass (double v, bool save) { setColumn<&SamplePackColumn::eqBass> (v, save); }
    /** The middle band. */
    double getEqMid() const noexcept { return eqMid; }
    /** Sets the middle band. */
    void setEqMid (double v, bool save) { setColumn<&SamplePackColumn::eqMid> (v, save); }
    /** The high band. */
    double getEqTreb() const noexcept { return eqTreb; }
    /** Sets the high band. */
    void setEqTreb (double v, bool save) { setColumn<&SamplePackColumn::eqTreb> (v, save); }
    /** True when muted. */
    bool isMute() const noexcept { return mute; }
    /** Sets muting. */
    void setMute (bool v, bool save) { setColumn<&SamplePackColumn::mute> (v, save); }
    /** True when soloed. */
    bool isSolo() const noexcept { return solo; }
    /** Sets solo. */
    void setSolo (bool v, bool save) { setColumn<&SamplePackColumn::solo> (v, save); }
    /** The colour id. */
    int getColorId() const noexcept { return colorId; }
    /** Sets the colour id. */
    void setColorId (int v, bool save) { setColumn<&SamplePackColumn::colorId> (v, save); }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** None. */
    static SqlStatements getDefaultRowsStatement() { return {}; }
    /** The columns added since the old version. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** The rebuild for versions 9 and older. */
    static SqlStatements getLateUpgradeStatements (int oldVersion);

private:
    juce::int64 sampleSessionId = 0;
    int columnNo = 0;
    double level = 0.0, effectXParam = 0.0, effectYParam = 0.0;
    int effectId = 0;
    bool effectLockParam = false;
    double filter = 0.0, eqBass = 0.0, eqMid = 0.0, eqTreb = 0.0;
    bool mute = false, solo = false;
    int colorId = -1;

public:
    /** The columns of "samplePackColumns" in their written order (never id). */
    static constexpr auto columns()
    {
        return std::tuple{
            column ("sampleSessionId", &SamplePackColumn::sampleSessionId),
            column ("columnNo", &SamplePackColumn::columnNo),
            column ("level", &SamplePackColumn::level),
            column ("effectXParam", &SamplePackColumn::effectXParam),
            column ("effectYParam", &SamplePackColumn::effectYParam),
            column ("effectId", &SamplePackColumn::effectId),
            column ("effectLockParam", &SamplePackColumn::effectLockParam, {.store = ColumnStore::flagIsOne}),
            column ("filter", &SamplePackColumn::filter),
            column ("eqBass", &SamplePackColumn::eqBass),
            column ("eqMid", &SamplePackColumn::eqMid),
            column ("eqTreb", &SamplePackColumn::eqTreb),
            column ("isMute", &SamplePackColumn::mute),
            column ("isSolo", &SamplePackColumn::solo),
            column ("colorId", &SamplePackColumn::colorId)};
    }
};

} // namespace samples
