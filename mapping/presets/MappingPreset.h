#pragma once

#include "mapping/presets/MappingOptionEditor.h"

#include "foundation/core/RefCounted.h"
#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace mapping
{

class MappingPreset;
class PresetParameters;

/** Hears which preset is selected and when an option of the shown preset changed. The thread the sender
    names. */
class MappingPresetListener
{
public:
    virtual ~MappingPresetListener() = default;

    /** Another preset is selected; null when none is. */
    virtual void presetChanged (const MappingPreset* preset) = 0;

    /** An option of the preset changed in its editors. */
    virtual void presetOptionChanged (const MappingPreset* preset) = 0;
};

/** One named way of interpreting a single control: the text of the circuit document that does it, and the
    option editors whose values become port values of the circuit's named objects. The preset creates its
    editors on demand and owns them until `clearOptionEditors` (or its own destruction). Message thread,
    except the identity getters, which any thread may call. */
class MappingPreset : public core::RefCounted
{
public:
    /** A preset with no option editors yet. Message thread. */
    MappingPreset (const juce::String& name, const lube::Id& id, const juce::String& document);

    /** Deletes the option editors still made, last first. Message thread. */
    ~MappingPreset() override;

    MappingPreset (const MappingPreset&) = delete;
    MappingPreset& operator= (const MappingPreset&) = delete;

    const juce::String& getName() const noexcept { return name; }
    const lube::Id& getId() const noexcept { return id; }
    const juce::String& getDocument() const noexcept { return document; }

    /** Whether the preset interprets a sequence of several input events. */
    virtual bool isEventSequence() const { return false; }

    /** Whether the preset suits a control of the type. */
    virtual bool acceptsControlType (const juce::String& typeName) const;

    /** The number of input events of the sequence. */
    virtual int getEventCount() const { return 0; }

    /** The name shown for an input event while a sequence is learned. */
    virtual juce::String getEventName (int index) const;

    /** 0 a single trigger event, 1 a button, 2 a continuous control. */
    virtual int getInputKind() const = 0;

    /** The kind of control action the circuit performs: 0 trigger, 1 integer, 2 logic, 3 normal, 4 polar,
        5 modifier. */
    virtual int getActionKind() const = 0;

    /** The number of numbered options. */
    virtual int getOptionCount() const = 0;

    /** The length of the slot list, empty slots included. */
    virtual int getOptionEditorSlotCount() const { return static_cast<int> (slots.size()); }

    /** Writes the current values of the option editors, object by object. Message thread. */
    virtual void saveParameters (PresetParameters& parameters) = 0;

    /** Sets the option editors from the parameters. Message thread. */
    virtual void loadParameters (const PresetParameters& parameters) = 0;

    /** Whether an extra editor is shown after the numbered options. */
    virtual bool hasExtraOptionEditor() const { return false; }

    /** The extra editor, made by the preset on the first call and kept by it; null here. Message thread. */
    virtual MappingOptionEditor* getExtraOptionEditor() { return nullptr; }

    /** A new editor for the option, or null when the index is no option. Message thread. */
    virtual MappingOptionEditor* createOptionEditor (int index) = 0;

    /** The editor in the slot; null for an empty slot or an index outside the list. Never creates.
        Message thread. */
    MappingOptionEditor* getOptionEditor (int index) const noexcept;

    /** The editor in the slot, created (once it answers one) when the slot is empty; the list grows to
        hold the index. Null for a negative index. Message thread. */
    MappingOptionEditor* getOrCreateOptionEditor (int index);

    /** Deletes the created editors from the last slot to the first and empties the list. Message thread. */
    void clearOptionEditors();

    /** Logs the problems of the preset's document, one line each, the first time any are reported. Any
        thread. */
    void reportDocumentProblems (const juce::StringArray& problems);

private:
    juce::String name;
    lube::Id id;
    juce::String document;
    std::vector<MappingOptionEditor*> slots;
    std::atomic<bool> problemsReported{false};

    JUCE_LEAK_DETECTOR (MappingPreset)
};

} // namespace mapping
