#pragma once

#include "midi/MidiMapping.h"
#include "mididevices/MidiEvent.h"
#include "mididevices/MidiIn.h"

#include "control/ControlAddress.h"
#include "control/EventMapping.h"
#include "control/EventMappingLess.h"
#include "control/EventPtr.h"
#include "control/FeedbackTable.h"
#include "foundation/core/Ref.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/presets/PresetParameters.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace control
{
class AliasTranslator;
class Controllable;
} // namespace control

namespace midi
{

/** The input mappings of one MIDI controller: every mapping in the order added, found by the keys of its
    events and by its target (the number of its commands and its first command; a "position" counts the
    mappings of one target from 0, -1 meaning the last). It delivers each incoming event to the mappings
    that listen to it in a fixed order, resets the take-over state of the controls the same element drives
    under other modifiers, keeps the controller's 14-bit pair tables and the "Auto MIDI OUT" entries, and
    keeps what a controller document held that did not load, so that writing the mappings back loses
    nothing.

    Threads: processEvent runs on the thread that delivers the events, every other operation on the
    message thread. All of them, and every entry into a circuit of the table (timer ticks too), hold the
    entry lock: the one handed in (the MIDI routing's recursive delivery lock), or the table's own. Calls
    naming no mapping, or a position past a target's list, are ignored. */
class MidiInputMappings
{
public:
    /** Resets the soft take-over state of the control at the address. The delivering thread. */
    using TakeOverReset = void (*) (const control::ControlAddress& address, void* userData);

    /** An empty table whose circuits hand their commands to the handler, with the user data that the
        take-over reset gets too; entryLock (its own when null) must outlive the table. Message thread. */
    MidiInputMappings (control::CommandSink::CommandHandler handler, void* userData, TakeOverReset reset,
                       const juce::CriticalSection* entryLock = nullptr);

    ~MidiInputMappings();

    /** The lock every operation and every circuit entry holds. Any thread. */
    const juce::CriticalSection& getEntryLock() const noexcept { return *entryLock; }

    //==============================================================================
    /** Removes every mapping, the pair tables, the "Auto MIDI OUT" entries and everything read but not
        loaded; ids go on growing. Message thread. */
    void clear();

    /** Makes a mapping of the events and commands with a circuit of the parameters, at the position of its
        target (appended when negative or past the end); answers its id. Message thread. */
    int addMapping (const control::EventMapping& mapping, int position,
                    const mapping::PresetParameters& parameters);

    /** Removes the target's mapping at the position. Message thread. */
    void removeMapping (const control::EventMapping& query, int position);

    /** Removes every mapping listening to the event's key. Message thread. */
    void removeMappingsForEvent (const MidiEvent& event);

    /** Reconfigures that mapping (see MidiMapping::setParameters) and records its "Auto MIDI OUT" entry.
        Message thread. */
    void replaceParameters (const control::EventMapping& query, int position,
                            const mapping::PresetParameters& parameters);

    /** Copies that mapping's preset, values and flags, or its events, commands and flag. Message
        thread. */
    void getParameters (const control::EventMapping& query, int position,
                        mapping::PresetParameters& parameters) const;
    void getEventMapping (const control::EventMapping& query, int position,
                          control::EventMapping& mapping) const;

    /** The number of mappings of the query's target. Message thread. */
    int countMappings (const control::EventMapping& query) const;

    /** That mapping's display name ("" when there is no such mapping). Message thread. */
    juce::String getName (const control::EventMapping& query, int position) const;
    void setName (const control::EventMapping& query, int position, const juce::String& name);

    /** The number of mappings listening to the event's key. Message thread. */
    int countMappingsForEvent (const MidiEvent& event) const;

    /** The i-th mapping listening to the key (i below 0 taken as 0) and its position among its target's;
        false, outputs untouched, when there are not that many. Message thread. */
    bool getMappingForEvent (const MidiEvent& event, int i, control::EventMapping& mapping,
                             int& position) const;

    /** Appends every mapping listening to the key, with its position among its target's; true when any.
        Message thread. */
    bool findMappings (const MidiEvent& event, std::vector<control::EventMapping>& mappings,
                       std::vector<int>& positions) const;

    /** Delivers the event to the mappings listening to it: a pad's logic command of the Session's control
        0x70 goes first at a press and last at a release, only modifier mappings run when modifiersOnly is
        true, a modifier-stamped event nobody hears falls back to its modifier-free copy, and the controls
        driven by the same element under other modifiers have their take-over reset. No allocation for a
        plain event once the table saw a few. The delivering thread. */
    void processEvent (const MidiEvent& event, bool modifiersOnly);

    /** Makes every "Direct Fader/Knob" mapping set its control with soft take-over, or directly. Message
        thread. */
    void setTakeOverForAll (bool on);

    /** The pair tables as the input's table: the standard pairs when no table was read, the legacy table's
        pairs on every channel, or each channel's own. Message thread. */
    MidiIn::PairTable getFourteenBitPairs() const;

    /** Replaces the input's pairs by getFourteenBitPairs. Message thread. */
    void applyFourteenBitPairs (MidiIn& input) const;

    /** Whether some key is listened to by more than one mapping, and a new event of each such key, in
        ascending key order. Message thread. */
    bool hasSharedEvents() const noexcept { return !sharedKeys.empty(); }
    std::vector<control::EventPtr> getSharedEvents() const;

    /** The "Auto MIDI OUT" entries by event key. Message thread. */
    const control::FeedbackTable& getMirrorEntries() const noexcept { return mirrors; }

    /** Retries the mappings read with a control alias that did not resolve: each that gains a control
        replaces its partial mapping (or is added); one whose every alias resolved is marked with the
        stamp. Message thread. */
    void resolvePending (const control::AliasTranslator& translator, const control::Controllable& centre,
                         int stamp);

    /** The number of mappings, and the one at an index of the order added (null past the end). Message
        thread. */
    int getNumMappings() const noexcept { return static_cast<int> (order.size()); }
    MidiMapping* getMapping (int index) const;

    /** The number of mappings read that wait for a control alias. Message thread. */
    int countPending() const noexcept;

    /** What the last read of a document left out or could not apply, one line per problem, each starting
        with the mapping's place ("mapping 3", with its name when it has one). Message thread. */
    const juce::StringArray& getReadProblems() const noexcept { return readProblems; }

private:
    friend bool readInputMappings (MidiInputMappings&, const juce::XmlElement&,
                                   const control::AliasTranslator&, const control::Controllable&);
    friend std::unique_ptr<juce::XmlElement> writeInputMappings (const MidiInputMappings&,
                                                                 const control::AliasTranslator&);

    // One control of a "mapping" element read from a document.
    struct ReadControl
    {
        enum State
        {
            loaded,
            unresolved,
            refused
        };

        juce::String alias;
        control::ControlAddress address;
        State state = unresolved;
    };

    // A "mapping" element that did not load whole: the table's partial mapping of it, if any, is written
    // back with what it lacks, and one without mapping goes back as it was read.
    struct ReadRecord
    {
        juce::String name;
        control::EventMapping events;
        std::vector<ReadControl> controls;
        std::vector<std::unique_ptr<juce::XmlElement>> refusedEvents;
        std::unique_ptr<juce::XmlElement> preset;
        std::unique_ptr<juce::XmlElement> original;
        int mappingId = 0;
        int stamp = -1;

        bool isPending() const noexcept;
    };

    struct Delivery
    {
        std::vector<core::Ref<MidiMapping>> candidates;
        std::vector<core::Ref<MidiMapping>> scratch;
        std::vector<control::ControlAddress> handled;

        Delivery();
        bool isHandled (const control::ControlAddress& address) const noexcept;
        void markHandled (const control::ControlAddress& address);
    };

    // What the ordering rule did with the first candidate targeting the Session's pad logic control: sent
    // it, holds its command back for the end, or holds what it evaluated to for its turn.
    struct Ordered
    {
        int index = -1;
        bool last = false;
        control::ControlCommand command;
    };

    static constexpr int numChannels = 16;
    static constexpr int plainKeyMask = 0xfffff;

    control::CommandSink::CommandHandler commandHandler;
    void* handlerData;
    TakeOverReset takeOverReset;
    juce::CriticalSection ownLock;
    const juce::CriticalSection* entryLock;

    control::FeedbackTable mirrors;
    int lastId = 0;
    std::vector<int> order;
    std::map<int, core::Ref<MidiMapping>> byId;
    std::multimap<int, int> eventIndex;
    std::multimap<int, int> plainIndex;
    std::set<int> sharedKeys;
    std::map<control::EventMapping, std::vector<int>, control::EventMappingLess> targetIndex;

    Delivery delivery;
    int deliveryDepth = 0;

    std::vector<ReadRecord> records;
    std::array<std::map<int, int>, numChannels> lsbOf;
    std::array<std::map<int, bool>, numChannels> reverseOf;
    std::array<bool, numChannels> channelRead{};
    std::array<std::vector<std::unique_ptr<juce::XmlElement>>, numChannels> refusedPairs;
    std::vector<std::unique_ptr<juce::XmlElement>> ignoredElements;
    juce::StringArray readProblems;
    bool tablesRead = false;
    bool legacyTable = false;

    static control::EventMapping targetOf (const control::EventMapping& mapping);
    int idAt (const control::EventMapping& query, int position) const;
    MidiMapping* mappingAt (const control::EventMapping& query, int position) const;
    MidiMapping* find (int id) const;
    int positionOf (int id, const MidiMapping& mapping) const;
    void updateShared (int key);
    void recordMirror (const MidiMapping& mapping, const mapping::PresetParameters& parameters);
    void removeById (int id, bool keepRecord);
    void collect (int key, std::vector<core::Ref<MidiMapping>>& into) const;
    void deliver (const MidiEvent& event, bool modifiersOnly, Delivery& d);
    bool runPass (const MidiEvent& event, bool modifiersOnly, uint32_t fallbackModifiers, Delivery& d);
    Ordered applyOrderingRule (const MidiEvent& event, Delivery& d);
    static void finishOrdered (const Ordered& ordered, Delivery& d);
    void resetTakeOver (const MidiEvent& event, Delivery& d);
    const ReadRecord* recordOf (int id) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputMappings)
};

/** The name the MIDI event mapping set knows its embedded table by. */
using MidiMappingStore = MidiInputMappings;

} // namespace midi
