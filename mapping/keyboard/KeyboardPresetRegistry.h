#pragma once

#include "mapping/keyboard/KeyboardMappingPresets.h"

#include "mapping/presets/PresetListModel.h"
#include "mapping/presets/PresetParameters.h"

#include "control/EventMapping.h"
#include "foundation/core/Ref.h"

#include <deque>
#include <map>
#include <set>

namespace control
{

class ControlCenter;

/** The process's keyboard presets, in registration order, found by id and by name. Created on first use
    with the eight keyboard presets (ids 26 to 33), on the message thread; deleted at shut-down. Message
    thread. */
class KeyboardPresetRegistry : private juce::DeletedAtShutdown
{
public:
    /** The first id of the keyboard presets, after those of the MIDI presets. */
    static constexpr uint64_t kFirstId = 26;

    /** The process's registry, made and filled on first use. Message thread. */
    static KeyboardPresetRegistry& getInstance();

    /** Deletes the process's registry before the shut-down does, while references can still be released
        (the next use makes a new one). Message thread. */
    static void deleteInstance();

    /** Appends the preset and enters it in the lookups; its position. */
    int add (const core::Ref<KeyboardMappingPreset>& preset);

    int getCount() const noexcept { return (int)presets.size(); }

    /** The preset at the position, or null. */
    KeyboardMappingPreset* getAt (int index) const noexcept;

    /** The preset of the id, or null (also for the null id). */
    KeyboardMappingPreset* findById (const lube::Id& id) const;

    /** The preset of exactly that name, or null (also for the empty name). */
    KeyboardMappingPreset* findByName (const juce::String& name) const;

    ~KeyboardPresetRegistry() override;

private:
    KeyboardPresetRegistry();

    std::deque<core::Ref<KeyboardMappingPreset>> presets;
    std::set<KeyboardMappingPreset*> registered;
    std::map<lube::Id, KeyboardMappingPreset*> byId;
    std::map<KeyboardMappingPreset*, lube::Id> idOf;
    std::map<juce::String, KeyboardMappingPreset*> byName;
    std::map<KeyboardMappingPreset*, juce::String> nameOf;

    static inline KeyboardPresetRegistry* instance = nullptr;

    JUCE_DECLARE_NON_COPYABLE (KeyboardPresetRegistry)
};

/** The registry as the preset list sees it. Message thread. */
class KeyboardPresetListAdaptor : public mapping::IdentifiablePresetListAdaptor
{
public:
    mapping::MappingPreset* getPreset (int32_t id) override;
};

/** The keyboard presets that suit the control of a mapping, for the learn window. Message thread. */
class KeyboardPresetListModel : public mapping::PresetListModel
{
public:
    /** An empty list for the control of the mapping's first command (its value kind as the centre tells
        it, when there is a centre). */
    KeyboardPresetListModel (ControlCenter* centre, const EventMapping& mapping);

    /** Lists the presets whose action suits the control kind and whose events go down and come up. */
    void filterForControl();

    /** Lists, selects the parameters' preset and loads them into it. */
    void setMapping (const mapping::PresetParameters& parameters);

    int32_t getControlKind() const noexcept { return controlKind; }

private:
    int32_t controlKind;
};

} // namespace control
