#pragma once

#include "midi/MidiControllerMapping.h"
#include "mididevices/MidiInputs.h"

#include "control/Controller.h"
#include "control/StateChangeListener.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/StringArrayPin.h"
#include "mapping/circuit/TriggerPin.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace midi
{

/** The name of the MIDI output device that belongs to an input device: an output named like the input
    (ignoring case) gives the input's own name; else, when such an input exists, the first output of the
    first input's system device (its ALSA client, the part of the identifier before "-"), with a warning in
    the log when there are several; else the input's name. Main thread. */
juce::String findOutputDeviceName (const juce::String& inputName);

/** The controller mappings of every MIDI controller, one per MIDI input device, keyed by the device's
    name: a device that appears gets a mapping bound to the controller that matches it (up to a limit),
    one that goes keeps its mapping, unplugged. It is also the one path of feedback to the controllers: it
    hears every state the control centre delivers, drops the echoes of value commands and hands the rest to
    every mapping. "changeTrigger" fires whenever the mappings or their devices changed.

    Threads: everything on the message thread but stateChanged, which walks the mappings on the centre's
    state-out thread. The list has a lock, held for each change and each walk (never while a mapping is
    built or its pins set); mappings taken out are released after it, on the message thread. */
class MidiSetup : public mapping::Chip,
                  private juce::AsyncUpdater,
                  public control::StateChangeListener,
                  private MidiInputs::Listener
{
public:
    /** Builds a mapping for the set-up (the program's settings install one that builds their subclass). */
    using MappingFactory = MidiControllerMapping* (*)(control::ControlCenter*, control::AliasTranslator*);

    /** Finds the controller that matches a device name (null: none). */
    using ControllerLookup = std::function<core::Ref<control::Controller> (const juce::String& deviceName)>;

    /** The set-up of the process, made on first use (which makes the MIDI inputs registry). Main
        thread. */
    static MidiSetup& getInstance();

    /** Whether the set-up of the process exists. Any thread. */
    static bool exists() noexcept;

    /** Deletes the set-up of the process, the pointer cleared first under the creation lock. Main thread,
        at shut-down, before the MIDI inputs registry goes. */
    static void deleteInstance();

    /** A set-up listening to the MIDI inputs registry; no centre, translator or factory yet. Main
        thread. */
    MidiSetup();

    /** Stops hearing the centre and the registry, plays every controller's "Shutdown" at once, then
        releases the mappings. Main thread. */
    ~MidiSetup() override;

    /** Stores the centre (not owned) and listens to its states, at the end of its listeners. Main thread,
        once at start-up. */
    void setControlCenter (control::ControlCenter* centre);
    control::ControlCenter* getControlCenter() const noexcept { return centre; }

    /** Stores the translator (not owned) new mappings get. Main thread, at start-up. */
    void setAliasTranslator (control::AliasTranslator* translator) noexcept { aliasTranslator = translator; }
    control::AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

    /** Installs the factory that builds new mappings (null: plain MidiControllerMapping). Main thread. */
    void setControllerMappingFactory (MappingFactory factory) noexcept { mappingFactory = factory; }

    /** Replaces how a new device finds its controller (empty: the process's MIDI controller list). Main
        thread. */
    void setControllerLookup (ControllerLookup lookup) { controllerLookup = std::move (lookup); }

    /** The number of mappings a device still gets one below is n + 1. Any thread. */
    static void setMaxNumControllerMappings (int n) noexcept { mappingLimit = n + 1; }
    static int getMappingLimit() noexcept { return mappingLimit.load(); }

    int getNumControllerMappings() const;

    /** The mapping at the index in the order added; null outside the list. Main thread. */
    core::Ref<MidiControllerMapping> getControllerMapping (int index) const;

    /** A new mapping (by the factory when installed), not added. Main thread. */
    core::Ref<MidiControllerMapping> createControllerMapping() const;

    /** Appends the mapping under its input device name unless a mapping has that name; "changeTrigger"
        fires later. Main thread. */
    void addControllerMapping (const core::Ref<MidiControllerMapping>& mapping);

    /** Removes the mapping; "changeTrigger" fires before this returns. Main thread. */
    void removeControllerMapping (const core::Ref<MidiControllerMapping>& mapping);

    /** Removes the mapping stored under the given mapping's device name, which may be another one; fires
        nothing. Main thread. */
    void removeControllerMappingForDevice (const core::Ref<MidiControllerMapping>& mapping);

    /** The mapping stored under exactly that name; null for the empty or an unknown name. Main thread. */
    core::Ref<MidiControllerMapping> findControllerMapping (const juce::String& name) const;

    /** Whether the device's input is open, and whether its mapping has somewhere to send. Main thread. */
    void getDeviceAvailability (const juce::String& deviceName, bool& inputAvailable,
                                bool& outputAvailable) const;

    /** Has every mapping try its unresolved aliases again. Main thread. */
    void retryUnresolvedMappings (int generation);

    mapping::StringArrayPin* getMidiInputsPin() const noexcept { return devicesPin; }
    mapping::TriggerPin* getChangeTrigger() const noexcept { return changePin; }

    /** Follows a new device list on "midiInputsPin". Main thread. */
    void process (mapping::ChipPin* pin) override;

    /** Hands the state to every mapping unless it echoes a value command. The state-out thread. */
    void stateChanged (const control::ControlState& state) override;

    /** The number of set-ups alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    mapping::StringArrayPin* const devicesPin;
    mapping::TriggerPin* const changePin;
    control::ControlCenter* centre = nullptr;
    control::AliasTranslator* aliasTranslator = nullptr;
    MappingFactory mappingFactory = nullptr;
    ControllerLookup controllerLookup;

    mutable juce::CriticalSection listLock;
    std::vector<core::Ref<MidiControllerMapping>> mappings;
    std::map<juce::String, MidiControllerMapping*> byName;
    std::map<const MidiControllerMapping*, juce::String> nameOf;

    static inline std::atomic<int> mappingLimit{9};
    static std::atomic<int> instanceCount;
    static inline std::mutex instanceLock;
    static inline MidiSetup* instance = nullptr;

    void handleAsyncUpdate() override;
    void midiInputsChanged (const juce::StringArray& names) override;
    void devicesChanged (const juce::StringArray& names);
    void createMappingFor (const juce::String& name, const juce::String& outputName);
    core::Ref<MidiControllerMapping> takeOut (const MidiControllerMapping* mapping);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSetup)
};

} // namespace midi
