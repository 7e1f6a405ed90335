#pragma once

#include "midi/MidiBufferPin.h"
#include "midi/MidiSequence.h"
#include "midi/MidiText.h"
#include "mididevices/MidiEvent.h"

#include "control/ControlAddress.h"
#include "control/ControlState.h"
#include "control/ControlValue.h"
#include "control/EventMapping.h"
#include "control/FeedbackTable.h"
#include "control/Modifiable.h"
#include "control/ModifierMask.h"
#include "control/OutputMappingSet.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ControlStatePin.h"
#include "mapping/circuit/LogicPin.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace midi
{

class MidiMessageInvoker;

/** The feedback side of one MIDI controller's mapping: for a control address, a value and a modifier
    condition, the messages (a sequence) or the display text (a text sender) that show that state on the
    device, and the device events "StateRequest", "Startup" and "Shutdown". States arrive on "input", the
    messages leave through "output" to the message invoker; "enablingInput" switches the feedback on and
    off, and "enabledPin" tells the output enabler whether the output may be used.

    Threads: states arrive on the control centre's state-out thread, modifier changes on the thread that
    performs the modifier command; reading, writing, clearing, the asynchronous disabling and the sequences'
    timers run on the message thread. The set's re-entrant lock is held around every change of its tables
    and around each feedback step (stopping, then sending), so feedback never meets a table being changed;
    the current modifiers are atomic. */
class MidiOutMappingSet : public control::OutputMappingSet,
                          public mapping::Chip,
                          private juce::AsyncUpdater,
                          public control::Modifiable
{
public:
    /** The names of the device events every set knows, in the order they are made. */
    static constexpr const char* stateRequestEvent = "StateRequest";
    static constexpr const char* startupEvent = "Startup";
    static constexpr const char* shutdownEvent = "Shutdown";

    /** What one output mapping applies to beside its address: a value, or any Normal or Real value
        (percent, with the empty value). Ordered by value, then the key without percent first. */
    struct OutputKey
    {
        control::ControlValue value;
        bool percent = false;

        bool operator<(const OutputKey& other) const;
    };

    /** The messages or the display text of one output mapping; exactly one of the two is held. */
    struct OutputEntry
    {
        std::unique_ptr<MidiSequence> sequence;
        std::unique_ptr<MidiText> text;
    };

    using Entries = std::map<OutputKey, OutputEntry>;
    using Layer = std::map<control::ControlAddress, Entries>;

    /** An empty set of the centre (not owned, may be null), listening to its modifiers. Message thread. */
    explicit MidiOutMappingSet (control::ControlCenter* centre);

    /** Stops listening to the modifiers and releases every table. Message thread. */
    ~MidiOutMappingSet() override;

    control::ControlStatePin* getInputPin() const noexcept { return input; }
    mapping::LogicPin* getEnablingInputPin() const noexcept { return enablingInput; }
    MidiBufferPin* getOutputPin() const noexcept { return output; }
    mapping::LogicPin* getEnabledPin() const noexcept { return enabledPin; }

    /** The invoker that refreshes the mapped addresses (not owned; null: none). Message thread. */
    void setMessageInvoker (MidiMessageInvoker* newInvoker);

    /** Feedback of the state on "input", or the enabling of "enablingInput". The state-out thread, or the
        message thread for the enabling. */
    void process (mapping::ChipPin* pin) override;

    /** Clears, then reads an "output-mappings" element (of any name): its device events and mappings;
        mappings whose alias is unknown are kept aside for a retry. Always true. Message thread. */
    bool readMappings (const juce::XmlElement& element, control::AliasTranslator& translator) override;
    juce::StringArray getReadProblems() const override { return readProblems; }

    /** The tables as a new "output-mappings" element. Message thread. */
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator& translator) override;

    /** Adds each kept-aside mapping whose alias now resolves to an output control, stamping it with the
        generation so that it is never added again. Message thread. */
    void retryUnresolvedMappings (int generation, control::AliasTranslator& translator) override;

    /** Deletes every mapping and device-event sequence and the reset messages; the device-event names,
        the last states, the current modifiers and the kept-aside mappings stay. Message thread. */
    void clearMappings() override;

    /** Plays the device event's sequence, at once on this thread when immediate is not 0; an unknown name
        is added without a sequence. Any thread. */
    void sendDeviceEvent (const juce::String& name, int immediate) override;

    /** Brings the mirrors of the input side's "Auto MIDI OUT" mappings up to date: for each entry, in order,
        its note mirror is removed, then, while the entry's option is on, its mirror is added (a note's
        "false" and "true" pair, or a controller's percent entry; a controller mirror is never removed).
        Message thread. */
    void setFeedbackTable (const control::FeedbackTable& table) override;

    /** Whether the mapping's first command address has a note mirror of its first event; the copy's
        output-mapping flag is set to the answer. Any thread. */
    bool isMirrored (control::EventMapping& mapping) const;

    /** Sets "enabledPin" off at once, playing nothing. Message thread. */
    void disableOutput();

    /** Shows the layer of the new modifier combination from the last states. The thread that performed
        the modifier command. */
    void modifierChanged (const control::Modifiers* modifiers, control::Channel<control::Mod> channel,
                          const control::ControlValue& value) override;

    //==============================================================================
    /** The addresses that have a stored sequence or text. Message thread. */
    std::set<control::ControlAddress> getMappedAddresses() const;

    /** The device-event names, in code-point order. Message thread. */
    juce::StringArray getDeviceEventNames() const;

    /** The sequence of the device event, or null. Message thread. */
    const MidiSequence* getDeviceEvent (const juce::String& name) const;

    /** The entries of the address in the layer of the mask, or null. Message thread. */
    const Entries* findEntries (uint32_t maskBits, const control::ControlAddress& address) const;

    /** The modifier combination shown. Any thread. */
    control::ModifierMask getCurrentModifiers() const noexcept
    {
        return control::ModifierMask (currentModifiers);
    }

    /** The last state stored for the address; false when none. Any thread. */
    bool getLastState (const control::ControlAddress& address, control::ControlState& state) const;

    /** The number of kept-aside mappings still unresolved. Message thread. */
    int getUnresolvedCount() const;

    /** The number of sets alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    struct DeviceEvent
    {
        std::unique_ptr<MidiSequence> own;
        bool usesReset = false;
    };

    struct Unresolved
    {
        juce::String alias;
        int generation = -1;
        std::unique_ptr<juce::XmlElement> mapping; // a copy of the document's element
        const juce::XmlElement* control = nullptr; // its first "control" child
    };

    std::vector<Unresolved> unresolved;
    juce::StringArray readProblems;
    MidiMessageInvoker* invoker = nullptr;
    control::ControlStatePin* const input;
    mapping::LogicPin* const enablingInput;
    MidiBufferPin* const output;
    mapping::LogicPin* const enabledPin;
    std::map<juce::String, DeviceEvent> deviceEvents;
    std::unique_ptr<MidiSequence> resetSequence;
    std::vector<MidiEvent> resetEvents;
    std::atomic<uint32_t> currentModifiers{0};
    // "enablingInput" as the state-out thread reads it; the pin itself is the message thread's.
    std::atomic<bool> feedbackOn{true};
    std::map<control::ControlAddress, control::ControlState> lastStates;
    std::set<control::ControlAddress> mappedAddresses;
    std::map<uint32_t, Layer> layers;
    juce::CriticalSection lock;

    static std::atomic<int> instanceCount;

    void feedback (const control::ControlState& state);
    void stopAddress (const control::ControlAddress& address);
    void sendState (const control::ControlState& state);
    void enablingChanged();
    void handleAsyncUpdate() override;

    MidiSequence* sequenceOf (const DeviceEvent& event) const noexcept;
    bool addMapping (const juce::XmlElement& control, const juce::XmlElement& mapping,
                     const control::ControlAddress& address, int32_t valueKind);
    void addResetEvent (const MidiEvent& event);
    void addResetEventsOf (const OutputEntry& entry);
    void rebuildResetSequence();
    bool hasNoteMirror (const control::ControlAddress& address, const MidiEvent& event) const;
    void addMirror (const control::ControlAddress& address, const MidiEvent& event);
    void removeMirror (const control::ControlAddress& address, const MidiEvent& event);
    void storeMirror (uint32_t mask, const control::ControlAddress& address, const OutputKey& key,
                      const MidiSequence& sequence);
    void handOnAddresses();

    JUCE_LEAK_DETECTOR (MidiOutMappingSet)
};

} // namespace midi
