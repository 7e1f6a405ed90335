#pragma once

#include "midi/MidiObjectOptionPreset.h"

namespace midi
{

// The button presets: a note (or, "(as Note)", a controller or pitch wheel read as pressed for any value
// but 0) sets a Normal, Integer or Modifier target to VALUE, makes a Logic target or a modifier follow the
// button, or toggles a modifier. Message thread, as every preset.

/** What the button presets share: options saved and loaded object by object, in index order. */
using MidiButtonPresetBase = MidiObjectOptionPreset;

/** "Direct Normal Button": a press sets the Normal target to VALUE / 100. */
class DirectNormalButtonPreset : public MidiButtonPresetBase
{
public:
    explicit DirectNormalButtonPreset (const lube::Id& id);
    ~DirectNormalButtonPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 3; }
    int getOptionCount() const override { return 1; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** "Holder Button": every event sets the Logic target to the button's state, or its opposite with INVERT;
    it offers "Auto MIDI OUT" when the target reports its state. */
class HolderButtonPreset : public MidiButtonPresetBase
{
public:
    explicit HolderButtonPreset (const lube::Id& id);
    ~HolderButtonPreset() override { clearOptionEditors(); }
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 2; }
    int getOptionCount() const override { return 1; }
    bool hasExtraOptionEditor() const override { return isAutoMidiOutAvailable(); }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    juce::String objectOfOption (int index) const override;
};

/** The base of a note preset and its "(as Note)" twin: one document, the dispatch's
    "interpretCCasNote" fixed by the class. */
class MidiButtonPairBase : public MidiButtonPresetBase
{
public:
    /** Whether controller and pitch-wheel values are read as presses. */
    bool interpretsControllerAsNote() const noexcept { return interpretControllerAsNote; }

protected:
    MidiButtonPairBase (const juce::String& name, const lube::Id& id, const juce::String& document,
                        bool controllerAsNote);

    void saveFixed (mapping::PresetParameters& parameters) const override;

private:
    const bool interpretControllerAsNote;
};

/** A press sets the Integer target to VALUE (-100 to 100). */
class DirectIntegerButtonPresetBase : public MidiButtonPairBase
{
public:
    ~DirectIntegerButtonPresetBase() override { clearOptionEditors(); }
    int getActionKind() const override { return 1; }
    int getOptionCount() const override { return 1; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    DirectIntegerButtonPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
    juce::String objectOfOption (int index) const override;
};

/** A press sets the modifier to VALUE (0 to 7; 0 clears it). */
class DirectModifierButtonPresetBase : public MidiButtonPairBase
{
public:
    ~DirectModifierButtonPresetBase() override { clearOptionEditors(); }
    int getActionKind() const override { return 5; }
    int getOptionCount() const override { return 1; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    DirectModifierButtonPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
    juce::String objectOfOption (int index) const override;
};

/** A press (a release with INVERT) toggles the modifier between VALUE (1 to 7) and 0. */
class ModifierTogglerButtonPresetBase : public MidiButtonPairBase
{
public:
    ~ModifierTogglerButtonPresetBase() override { clearOptionEditors(); }
    int getActionKind() const override { return 5; }
    int getOptionCount() const override { return 2; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    ModifierTogglerButtonPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
    juce::String objectOfOption (int index) const override;
};

/** The modifier is VALUE (1 to 7) while the button is held (up, with INVERT), else 0. */
class ModifierHolderButtonPresetBase : public MidiButtonPairBase
{
public:
    ~ModifierHolderButtonPresetBase() override { clearOptionEditors(); }
    int getActionKind() const override { return 5; }
    int getOptionCount() const override { return 2; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    ModifierHolderButtonPresetBase (const juce::String& name, const lube::Id& id, bool controllerAsNote);
    juce::String objectOfOption (int index) const override;
};

/** "Direct Integer Button". */
class DirectIntegerButtonPreset : public DirectIntegerButtonPresetBase
{
public:
    explicit DirectIntegerButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Direct Integer Button (as Note)". */
class NormalAsLogicDirectIntegerButtonPreset : public DirectIntegerButtonPresetBase
{
public:
    explicit NormalAsLogicDirectIntegerButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

/** "Direct Modifier Button". */
class DirectModifierButtonPreset : public DirectModifierButtonPresetBase
{
public:
    explicit DirectModifierButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Direct Modifier Button (as Note)". */
class NormalAsLogicDirectModifierButtonPreset : public DirectModifierButtonPresetBase
{
public:
    explicit NormalAsLogicDirectModifierButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

/** "Modifier Toggler Button". */
class ModifierTogglerButtonPreset : public ModifierTogglerButtonPresetBase
{
public:
    explicit ModifierTogglerButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Modifier Toggler Button (as Note)". */
class NormalAsLogicModifierTogglerButtonPreset : public ModifierTogglerButtonPresetBase
{
public:
    explicit NormalAsLogicModifierTogglerButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

/** "Modifier Holder Button". */
class ModifierHolderButtonPreset : public ModifierHolderButtonPresetBase
{
public:
    explicit ModifierHolderButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 1; }
};

/** "Modifier Holder Button (as Note)". */
class NormalAsLogicModifierHolderButtonPreset : public ModifierHolderButtonPresetBase
{
public:
    explicit NormalAsLogicModifierHolderButtonPreset (const lube::Id& id);
    int getInputKind() const override { return 2; }
};

} // namespace midi
