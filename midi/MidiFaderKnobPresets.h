#pragma once

#include "midi/MidiObjectOptionPreset.h"

#include "mapping/presets/ValueOptionEditors.h"

#include <memory>

namespace midi
{

// The fader and knob presets: a controller or pitch-wheel position sets a Normal target, switches a Logic
// target inside a range, maps onto an Integer range, or, read as a relative value, adds steps to an
// Integer or Normal target. Message thread, as every preset.

/** "Direct Fader/Knob": every position sets the Normal target, with soft take-over or directly, inverted
    or not, with CENTER the positions of CENTER-VALUES set exactly 0.5. It offers "Auto MIDI OUT" when the
    target reports its state, and keeps CENTER-VALUES enabled exactly while CENTER is on. */
class DirectFaderKnobPreset : public MidiMappingPreset, private mapping::MappingOptionEditorListener
{
public:
    explicit DirectFaderKnobPreset (const lube::Id& id);
    ~DirectFaderKnobPreset() override;

    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 3; }
    int getOptionCount() const override { return 4; }
    bool hasExtraOptionEditor() const override { return isAutoMidiOutAvailable(); }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    void optionChanged (const mapping::MappingOptionEditor* editor) override;
    void enableCenterValues();

    JUCE_LEAK_DETECTOR (DirectFaderKnobPreset)
};

/** What the two range presets share: INVERT into "invert", ON-RANGE into "range". */
class RangeFaderKnobPresetBase : public MidiObjectOptionPreset
{
public:
    ~RangeFaderKnobPresetBase() override { clearOptionEditors(); }
    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 2; }
    int getOptionCount() const override { return 2; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    RangeFaderKnobPresetBase (const juce::String& name, const lube::Id& id, const juce::String& document);
    juce::String objectOfOption (int index) const override;
};

/** "Holder Fader/Knob": every position sets the Logic target on inside ON-RANGE (outside with INVERT). */
class HolderFaderKnobPreset : public RangeFaderKnobPresetBase
{
public:
    explicit HolderFaderKnobPreset (const lube::Id& id);
};

/** "Logic Fader/Knob": the same commands as "Holder Fader/Knob" from a smaller circuit. */
class LogicFaderKnobPreset : public RangeFaderKnobPresetBase
{
public:
    explicit LogicFaderKnobPreset (const lube::Id& id);
};

/** "Integer Map Fader/Knob": every position sets the Integer target to the nearest integer of the
    Output range at that position. */
class IntegerMapFaderKnobPreset : public MidiMappingPreset
{
public:
    explicit IntegerMapFaderKnobPreset (const lube::Id& id);
    ~IntegerMapFaderKnobPreset() override { clearOptionEditors(); }

    int getInputKind() const override { return 2; }
    int getActionKind() const override { return 1; }
    int getOptionCount() const override { return 1; }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (IntegerMapFaderKnobPreset)
};

/** What the two Inc.-Dec. presets share: BACKWARD and FORWARD speak in controller values 0 to 127, the
    circuit's "map" in normal positions and step counts; two hidden editors carry the counts, 1 to n
    forward and -1 to -m backward for ranges of n and m values. Option 2 is STEP, the Normal preset's
    option 3 INVERT. */
class IncDecFaderKnobPresetBase : public MidiMappingPreset
{
public:
    ~IncDecFaderKnobPresetBase() override;

    int getInputKind() const override { return 2; }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    IncDecFaderKnobPresetBase (const juce::String& name, const lube::Id& id, const juce::String& document,
                               bool normalTarget);

private:
    const bool normalTarget;
    std::unique_ptr<mapping::Value2OptionEditor> backwardOutputEditor;
    std::unique_ptr<mapping::Value2OptionEditor> forwardOutputEditor;

    void refreshOutputEditors();

    JUCE_LEAK_DETECTOR (IncDecFaderKnobPresetBase)
};

/** "Inc.-Dec. Integer Fader/Knob": every relative value adds its count of steps times STEP to the
    Integer target. */
class IncDecIntegerFaderKnobPreset : public IncDecFaderKnobPresetBase
{
public:
    explicit IncDecIntegerFaderKnobPreset (const lube::Id& id);
    int getActionKind() const override { return 1; }
    int getOptionCount() const override { return 3; }
};

/** "Inc.-Dec. Normal Fader/Knob": every relative value adds (forward) or subtracts (backward, or forward
    with INVERT) its count of steps times STEP to the Normal target, one command per message. */
class IncDecFaderKnobPreset : public IncDecFaderKnobPresetBase
{
public:
    explicit IncDecFaderKnobPreset (const lube::Id& id);
    int getActionKind() const override { return 3; }
    int getOptionCount() const override { return 4; }
};

} // namespace midi
