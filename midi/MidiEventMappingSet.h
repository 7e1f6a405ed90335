#pragma once

#include "midi/MidiEventPin.h"
#include "midi/MidiInputMappings.h"
#include "midi/MidiOutMappingSet.h"
#include "mididevices/MidiIn.h"

#include "mapping/circuit/EventMappingSetChip.h"
#include "mapping/circuit/TriggerPin.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

namespace midi
{

/** The input side of one MIDI controller mapping: every mapping from MIDI events to control commands,
    held in the embedded table. Events arriving on "input" run through all mappings, those on
    "inputModifiersOnly" through the modifier mappings only; each command a mapping's circuit makes is set
    on "output" and then performed by the control centre. "allTakeOver" and "noTakeOver" switch every
    "Direct Fader/Knob" mapping to soft take-over or to plain setting.

    Threads: events are run on the thread that delivers them; every edit runs on the message thread. Both
    hold the delivery lock (the one handed in, the MIDI routing's in the program, or the table's own), so an
    edit never reshapes the table while an event walks it; the notifications come after it is released. */
class MidiEventMappingSet : public mapping::EventMappingSetChip
{
public:
    /** An empty set performing on the centre (not owned), holding deliveryLock (its own when null; it must
        outlive the set). Message thread. */
    explicit MidiEventMappingSet (control::ControlCenter* centre,
                                  const juce::CriticalSection* deliveryLock = nullptr);

    ~MidiEventMappingSet() override;

    /** Runs the event of "input" or "inputModifiersOnly", or switches the take-over of the faders. The
        delivering thread for events, the message thread for the triggers. */
    void process (mapping::ChipPin* pin) override;

    /** Clears (notifying), then reads an "input-mappings" element; notifies and answers true when read.
        Any other element, or a set without a centre, is refused: false, the set left cleared. */
    bool readMappings (const juce::XmlElement& element, control::AliasTranslator& translator) override;
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator& translator) override;
    void retryUnresolvedMappings (int stamp, control::AliasTranslator& translator) override;
    juce::StringArray getReadProblems() const override { return store.getReadProblems(); }
    void clearMappings() override;

    /** True when a mapping of the event's key sends its first command to a modifier. */
    bool isModifierEvent (const control::Event& event) const override;

    /** "midiMappings". */
    juce::String getName() const override { return "midiMappings"; }

    /** Every mapping can be learned. */
    bool canMap (const control::EventMapping&) const override { return true; }

    void insertMapping (const control::EventMapping& mapping, const mapping::PresetParameters& parameters,
                        int position) override;
    void removeMapping (const control::EventMapping& query, int position) override;
    void removeMappingsOfEvent (const control::Event& event) override;
    void setMappingParameters (const control::EventMapping& query, int position,
                               const mapping::PresetParameters& parameters) override;
    void getMappingParameters (const control::EventMapping& query, int position,
                               mapping::PresetParameters& parameters) const override;
    bool findMappingsOfEvent (const control::Event& event, std::vector<control::EventMapping>& mappings,
                              std::vector<int>& positions) const override;
    int getMappingCount (const control::EventMapping& query) const override;
    void getMapping (const control::EventMapping& query, int position,
                     control::EventMapping& mapping) const override;
    void dispatchEvent (const control::Event& event) override;
    void setMappingName (const control::EventMapping& query, int position, const juce::String& name) override;
    juce::String getMappingName (const control::EventMapping& query, int position) const override;
    bool allowsSharedEvents() const override { return true; }
    bool hasSharedEvents() const override { return store.hasSharedEvents(); }
    std::vector<control::EventPtr> getSharedEvents() const override { return store.getSharedEvents(); }
    std::vector<control::EventPtr> getExtraEvents() const override { return {}; }

    /** Keeps the output side, whose note mirrors tell the copies handed out by getMapping whether they are
        mirrored; an output set of another kind is kept as none. Message thread. */
    void setOutputMappingSet (control::OutputMappingSet* outputSet) override;

    /** The MIDI output set kept, or null. Any thread. */
    MidiOutMappingSet* getOutputMappingSet() const noexcept { return outputMappings; }

    /** The "Auto MIDI OUT" entries of the mappings, by event key. Message thread. */
    const control::FeedbackTable& getFeedbackTable() const override { return store.getMirrorEntries(); }

    /** Runs the event through the modifier mappings only. The delivering thread. */
    void processModifiersOnly (const MidiEvent& event);

    /** Switches every "Direct Fader/Knob" mapping to soft take-over, or to plain setting; notifies.
        Message thread. */
    void setAllTakeOver();
    void setNoTakeOver();

    /** Gives the input the 14-bit pairs of the table. Message thread. */
    void applyFourteenBitTable (MidiIn& input) const;

    /** The embedded table. */
    MidiMappingStore& getMappingStore() noexcept { return store; }
    const MidiMappingStore& getMappingStore() const noexcept { return store; }

    /** The pins. */
    MidiEventPin& getInputPin() const noexcept { return *input; }
    MidiEventPin& getInputModifiersOnlyPin() const noexcept { return *inputModifiersOnly; }
    mapping::TriggerPin& getNoTakeOverPin() const noexcept { return *noTakeOver; }
    mapping::TriggerPin& getAllTakeOverPin() const noexcept { return *allTakeOver; }

    /** The number of sets alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    MidiEventPin* const input;
    MidiEventPin* const inputModifiersOnly;
    mapping::TriggerPin* const noTakeOver;
    mapping::TriggerPin* const allTakeOver;
    MidiMappingStore store;
    MidiOutMappingSet* outputMappings = nullptr;

    static std::atomic<int> instanceCount;

    static void resetTakeOver (const control::ControlAddress& address, void* set);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiEventMappingSet)
};

} // namespace midi
