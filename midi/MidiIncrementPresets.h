#pragma once

#include "midi/MidiButtonPresets.h"

namespace midi
{

// The increment buttons and the value triggers: a press moves a Normal, Polar or Integer target by VALUE
// (or sets a modifier to VALUE) once and, with AUTO-REPEAT, again and again while held; a value trigger
// does so, without repeat, at every note message, note-off included. Message thread, as every preset.

/** What the Normal and Polar presets share: one document for the buttons and one for the triggers, whose
    fixed switches "use-polar" and "sub-normal" pick AddPolar, SubNormal or AddNormal. VALUE is option 0,
    the buttons' AUTO-REPEAT option 1. */
class StepPresetBase : public MidiObjectOptionPreset
{
public:
    /** The action the switches pick. */
    enum class Step
    {
        addNormal,
        subNormal,
        addPolar
    };

    ~StepPresetBase() override { clearOptionEditors(); }

    int getInputKind() const override { return 1; }
    int getActionKind() const override { return step == Step::addPolar ? 4 : 3; }
    int getOptionCount() const override { return repeating ? 2 : 1; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    StepPresetBase (const juce::String& name, const lube::Id& id, Step step, bool repeating);

    juce::String objectOfOption (int index) const override;
    void saveFixed (mapping::PresetParameters& parameters) const override;

private:
    const Step step;
    const bool repeating;
};

/** The Normal increment buttons: "Normal Inc. Button" adds VALUE, "Normal Dec. Button" subtracts it. */
class NormalIncDecButtonPreset : public StepPresetBase
{
protected:
    NormalIncDecButtonPreset (const juce::String& name, const lube::Id& id, bool decrement);
};

/** "Normal Inc. Button". */
class IncButtonPreset : public NormalIncDecButtonPreset
{
public:
    explicit IncButtonPreset (const lube::Id& id);
};

/** "Normal Dec. Button". */
class DecButtonPreset : public NormalIncDecButtonPreset
{
public:
    explicit DecButtonPreset (const lube::Id& id);
};

/** "Polar Inc.-Dec. Button": a press adds VALUE (-1 to 1) to the Polar target. */
class PolarIncDecButtonPreset : public StepPresetBase
{
public:
    explicit PolarIncDecButtonPreset (const lube::Id& id);
};

/** The Normal value triggers: "Normal Inc. Trigger" adds VALUE, "Normal Dec. Trigger" subtracts it. */
class IncDecNormalTriggerPreset : public StepPresetBase
{
protected:
    IncDecNormalTriggerPreset (const juce::String& name, const lube::Id& id, bool decrement);
};

/** "Normal Inc. Trigger". */
class IncNormalTriggerPreset : public IncDecNormalTriggerPreset
{
public:
    explicit IncNormalTriggerPreset (const lube::Id& id);
};

/** "Normal Dec. Trigger". */
class DecNormalTriggerPreset : public IncDecNormalTriggerPreset
{
public:
    explicit DecNormalTriggerPreset (const lube::Id& id);
};

/** "Polar Inc.-Dec. Trigger": every note message adds VALUE to the Polar target. */
class PolarIncDecTriggerPreset : public StepPresetBase
{
public:
    explicit PolarIncDecTriggerPreset (const lube::Id& id);
};

/** The repeating Integer and modifier buttons and their "(as Note)" twins: AUTO-REPEAT is option 0,
    VALUE option 1, into "action-0". */
class RepeatingButtonPresetBase : public MidiButtonPairBase
{
public:
    ~RepeatingButtonPresetBase() override { clearOptionEditors(); }
    int getActionKind() const override { return modifier ? 5 : 1; }
    int getOptionCount() const override { return 2; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    RepeatingButtonPresetBase (const juce::String& name, const lube::Id& id, bool modifier,
                               bool controllerAsNote);
    juce::String objectOfOption (int index) const override;

private:
    const bool modifier;
};

/** A press adds VALUE (-100 to 100) to the Integer target, repeated while held with AUTO-REPEAT. */
class IncDecPresetBase : public RepeatingButtonPresetBase
{
protected:
    IncDecPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
};

/** A press sets the modifier to VALUE (-7 to 7), repeated while held with AUTO-REPEAT. */
class IncDecModifierPresetBase : public RepeatingButtonPresetBase
{
protected:
    IncDecModifierPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
};

/** "Inc.-Dec. Button". */
class IncDecPreset : public IncDecPresetBase
{
public:
    explicit IncDecPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Inc.-Dec. Button (as Note)". */
class NormalAsLogicIncDecPreset : public IncDecPresetBase
{
public:
    explicit NormalAsLogicIncDecPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

/** "Inc.-Dec. Modifier Button". */
class IncDecModifierPreset : public IncDecModifierPresetBase
{
public:
    explicit IncDecModifierPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Inc.-Dec. Modifier Button (as Note)". */
class NormalAsLogicIncDecModifierPreset : public IncDecModifierPresetBase
{
public:
    explicit NormalAsLogicIncDecModifierPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

/** What the two Integer value triggers share: VALUE (-100 to 100) into "action-0". */
class IntegerTriggerPresetBase : public MidiObjectOptionPreset
{
public:
    ~IntegerTriggerPresetBase() override { clearOptionEditors(); }
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 1; }
    int getOptionCount() const override { return 1; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    using MidiObjectOptionPreset::MidiObjectOptionPreset;
    juce::String objectOfOption (int index) const override;
};

/** "Direct Integer Trigger": every note message sets the Integer target to VALUE. */
class DirectIntegerTriggerPreset final : public IntegerTriggerPresetBase
{
public:
    explicit DirectIntegerTriggerPreset (const lube::Id& id);
};

/** "Inc.-Dec. Integer Trigger": every note message adds VALUE to the Integer target. */
class IncDecIntegerTriggerPreset final : public IntegerTriggerPresetBase
{
public:
    explicit IncDecIntegerTriggerPreset (const lube::Id& id);
};

} // namespace midi
