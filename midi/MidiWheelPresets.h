#pragma once

#include "midi/MidiMappingPreset.h"

namespace midi
{

// The wheel presets: a pitch wheel, or a controller read as a signed position around its middle, drives a
// Polar target from -1 to 1. Message thread, as every preset.

/** What the two wheel presets share: "- INPUT" and "+ INPUT", the position ranges that map onto -1 to 0
    and 0 to 1, saved together under "map". */
class WheelPresetBase : public MidiMappingPreset
{
public:
    ~WheelPresetBase() override { clearOptionEditors(); }

    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 4; }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    using MidiMappingPreset::MidiMappingPreset;
};

/** "Pitch Wheel": the position times SENSITIVITY, clamped, sets the Polar target; TIMEOUT (ms) after the
    last message the target goes back to 0. */
class PitchWheelPreset final : public WheelPresetBase
{
public:
    explicit PitchWheelPreset (const lube::Id& id);
    int getOptionCount() const override { return 4; }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;
};

/** "Polar Wheel": every position is added to the Polar target. */
class PolarWheelPreset final : public WheelPresetBase
{
public:
    explicit PolarWheelPreset (const lube::Id& id);
    int getOptionCount() const override { return 2; }
};

} // namespace midi
