#pragma once

#include "midi/MidiObjectOptionPreset.h"

namespace midi
{

// The trigger, toggler and relative presets: one kind of single MIDI message triggers a Trigger target,
// toggles a Logic target, or, from an endless knob, adds steps to an Integer target. Message thread, as
// every preset.

/** "Trigger": every program change triggers the target. */
class TriggerPreset : public MidiObjectOptionPreset
{
public:
    explicit TriggerPreset (const lube::Id& id);
    int getInputKind() const override { return 0; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return 0; }
    mapping::MappingOptionEditor* createOptionEditor (int) override { return nullptr; }

protected:
    juce::String objectOfOption (int) const override { return {}; }
};

/** "Trigger Note": every note message, note-on and note-off alike, triggers the target. */
class TriggerNotePreset : public MidiObjectOptionPreset
{
public:
    explicit TriggerNotePreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return 0; }
    mapping::MappingOptionEditor* createOptionEditor (int) override { return nullptr; }

protected:
    juce::String objectOfOption (int) const override { return {}; }
};

/** "Trigger Button": a press triggers the target, then, with AUTO-REPEAT, again and again until the
    release. */
class TriggerButtonPreset : public MidiObjectOptionPreset
{
public:
    explicit TriggerButtonPreset (const lube::Id& id);
    ~TriggerButtonPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return 1; }
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** "Trigger Fader/Knob": a position inside RANGE (outside with INVERT) triggers the target; with
    ON-THE-EDGE only the first such position after one on the other side. */
class TriggerFaderKnobPreset : public MidiObjectOptionPreset
{
public:
    explicit TriggerFaderKnobPreset (const lube::Id& id);
    ~TriggerFaderKnobPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return 3; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** "Toggler Button": a press (the release with INVERT) toggles the Logic target; it offers "Auto MIDI
    OUT" when the target reports its state. */
class TogglerButtonPreset : public MidiObjectOptionPreset
{
public:
    explicit TogglerButtonPreset (const lube::Id& id);
    ~TogglerButtonPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 2; }
    int getOptionCount() const override { return 1; }
    bool hasExtraOptionEditor() const override { return isAutoMidiOutAvailable(); }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** "Toggler Fader/Knob": entering ON-RANGE (leaving it with INVERT) toggles the Logic target. */
class TogglerFaderKnobPreset : public MidiObjectOptionPreset
{
public:
    explicit TogglerFaderKnobPreset (const lube::Id& id);
    ~TogglerFaderKnobPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 2; }
    int getOptionCount() const override { return 2; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** "Relative Integer Fader/Knob": the steps of an endless knob, gathered until their sum reaches the
    gate that SENSITIVITY sets, add STEP (minus STEP turning down, reversed with INVERT) to the Integer
    target. STEP and SENSITIVITY both live in "sensitivity-gate", SENSITIVITY s as "gateValue"
    round((1 - s) × 100). */
class RelativeIntegerFaderKnobPreset : public MidiMappingPreset
{
public:
    explicit RelativeIntegerFaderKnobPreset (const lube::Id& id);
    ~RelativeIntegerFaderKnobPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 1; }
    int getOptionCount() const override { return 3; }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;
};

} // namespace midi
