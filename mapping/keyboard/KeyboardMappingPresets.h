#pragma once

#include "mapping/presets/MappingPreset.h"

#include <cstdint>
#include <vector>

namespace control
{

/** The base of the keyboard presets: a circuit document run for one key combination, whose events go down
    and come up; option i is stored under the circuit object the preset names for it. Message thread. */
class KeyboardMappingPreset : public mapping::MappingPreset
{
public:
    /** What a preset acts on, as getActionKind answers it. */
    struct TargetKinds
    {
        static constexpr int trigger = 0;
        static constexpr int integer = 1;
        static constexpr int logic = 2;
        static constexpr int normal = 3;
        static constexpr int polar = 4;
    };

    ~KeyboardMappingPreset() override;

    /** 1: two-state events. */
    int getInputKind() const override { return 1; }

    /** The number of options. */
    int getOptionCount() const override { return (int)optionObjects.size(); }

    /** Stores each option editor's values under its object's name (making the editors not yet made). */
    void saveParameters (mapping::PresetParameters& parameters) override;

    /** Gives each option editor the values stored under its object's name. */
    void loadParameters (const mapping::PresetParameters& parameters) override;

protected:
    KeyboardMappingPreset (const juce::String& presetName, uint64_t presetId,
                           const juce::String& presetDocument, std::vector<juce::String> objectOfEachOption);

private:
    std::vector<juce::String> optionObjects;
};

/** "Trigger Button": the press triggers the control, with auto-repeat while held. */
class TriggerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit TriggerButtonKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::trigger; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (TriggerButtonKeyboardPreset)
};

/** "Holder Button": the control is on while the key is held (off with INVERT). */
class HolderButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit HolderButtonKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::logic; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (HolderButtonKeyboardPreset)
};

/** "Toggler Button": each press toggles the control (each release with INVERT). */
class TogglerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit TogglerButtonKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::logic; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (TogglerButtonKeyboardPreset)
};

/** "Inc.-Dec. Button": each press adds VALUE to an Integer control, with auto-repeat. */
class IncDecKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit IncDecKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::integer; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (IncDecKeyboardPreset)
};

/** The shared answers of "Inc. Button" and "Dec. Button": VALUE, then AUTO-REPEAT, on a Normal control. */
class IncDecButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    int getActionKind() const override { return TargetKinds::normal; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

protected:
    IncDecButtonKeyboardPreset (const juce::String& presetName, uint64_t presetId,
                                const juce::String& presetDocument);

private:
    JUCE_LEAK_DETECTOR (IncDecButtonKeyboardPreset)
};

/** "Inc. Button": each press adds VALUE/100 to a Normal control. */
class IncButtonKeyboardPreset : public IncDecButtonKeyboardPreset
{
public:
    explicit IncButtonKeyboardPreset (uint64_t presetId);

private:
    JUCE_LEAK_DETECTOR (IncButtonKeyboardPreset)
};

/** "Dec. Button": each press subtracts VALUE/100 from a Normal control. */
class DecButtonKeyboardPreset : public IncDecButtonKeyboardPreset
{
public:
    explicit DecButtonKeyboardPreset (uint64_t presetId);

private:
    JUCE_LEAK_DETECTOR (DecButtonKeyboardPreset)
};

/** "Direct Button": the press sets a Normal control to VALUE. */
class DirectButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectButtonKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::normal; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (DirectButtonKeyboardPreset)
};

/** "Direct Integer Button": the press sets an Integer control to VALUE (1 until changed). */
class DirectIntegerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectIntegerButtonKeyboardPreset (uint64_t presetId);
    int getActionKind() const override { return TargetKinds::integer; }
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

private:
    JUCE_LEAK_DETECTOR (DirectIntegerButtonKeyboardPreset)
};

} // namespace control
