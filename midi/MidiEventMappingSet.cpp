/*
 * Connects the circuit's event pins and the general mapping-set interface to one embedded MIDI
 * table. Generic events are narrowed to MIDI before they reach the store, and an event of another
 * kind finds no mapping. Commands made by the table leave through the sink handed to it at
 * construction. The edits change the store first and notify afterwards, so a listener that reads
 * the set back meets the new content.
 */
#include "midi/MidiEventMappingSet.h"
#include "midi/MidiMappingFile.h"

#include "control/ControlCenter.h"

namespace midi
{

std::atomic<int> MidiEventMappingSet::instanceCount{0};

namespace
{
    // The pointer form of the cast answers null for an event that is not MIDI instead of throwing,
    // so callers have to test the result before using it.
    const MidiEvent* asMidi (const control::Event& event)
    {
        return dynamic_cast<const MidiEvent*> (&event);
    }
} // namespace

// The context pointer is converted to EventMappingSet before it becomes a void pointer, because
// resetTakeOver casts it back to exactly that type. Passing plain "this" could give a different
// address, as a base need not lie at the start of the object.
MidiEventMappingSet::MidiEventMappingSet (control::ControlCenter* centre,
                                          const juce::CriticalSection* deliveryLock)
    : EventMappingSetChip (centre), input (new MidiEventPin (this)),
      inputModifiersOnly (new MidiEventPin (this)), noTakeOver (new mapping::TriggerPin (this)),
      allTakeOver (new mapping::TriggerPin (this)),
      store (&control::EventMappingSet::commandSink, static_cast<control::EventMappingSet*> (this),
             &MidiEventMappingSet::resetTakeOver, deliveryLock)
{
    addInputPin ("input", input, input->getDefaultValueText());
    addInputPin ("inputModifiersOnly", inputModifiersOnly, inputModifiersOnly->getDefaultValueText());
    addInputPin ("noTakeOver", noTakeOver, noTakeOver->getDefaultValueText());
    addInputPin ("allTakeOver", allTakeOver, allTakeOver->getDefaultValueText());
    // Copying is disabled and this is the one constructor, so each increment is matched by the
    // decrement in the destructor.
    ++instanceCount;
}

MidiEventMappingSet::~MidiEventMappingSet()
{
    --instanceCount;
}

// Static, so that the store can call it through a plain function pointer; the set comes back as
// the context given at construction. A set without a centre ignores the call.
void MidiEventMappingSet::resetTakeOver (const control::ControlAddress& address, void* set)
{
    if (auto* centre = static_cast<control::EventMappingSet*> (set)->getControlCenter())
        centre->resetTakeOver (address);
}

void MidiEventMappingSet::process (mapping::ChipPin* pin)
{
    // Only the pin that traversed is handled, so firing a take-over trigger does not run the event
    // still held by "input" again.
    if (pin == input)
        dispatchEvent (input->getEvent());
    else if (pin == inputModifiersOnly)
        processModifiersOnly (inputModifiersOnly->getEvent());
    else if (pin == allTakeOver)
        setAllTakeOver();
    else if (pin == noTakeOver)
        setNoTakeOver();
}

bool MidiEventMappingSet::readMappings (const juce::XmlElement& element, control::AliasTranslator& translator)
{
    clearMappings();

    auto* centre = getControlCenter();
    if (centre == nullptr || !element.hasTagName ("input-mappings"))
        return false;

    if (!readInputMappings (store, element, translator, *centre))
    {
        // Drops whatever was read before the failure. No second notification is needed, since
        // clearMappings above has already announced the empty set.
        store.clear();
        return false;
    }

    notifyMappingChanged();
    return true;
}

std::unique_ptr<juce::XmlElement> MidiEventMappingSet::writeMappings (control::AliasTranslator& translator)
{
    return writeInputMappings (store, translator);
}

void MidiEventMappingSet::retryUnresolvedMappings (int stamp, control::AliasTranslator& translator)
{
    // Without a centre nothing is tried, and the pending mappings stay in the store as they are.
    if (auto* centre = getControlCenter())
        store.resolvePending (translator, *centre, stamp);
}

void MidiEventMappingSet::clearMappings()
{
    store.clear();
    notifyMappingChanged();
}

bool MidiEventMappingSet::isModifierEvent (const control::Event& event) const
{
    const auto* midiEvent = asMidi (event);
    if (midiEvent == nullptr)
        return false;

    // Walks the event's mappings by index and stops at the first one that leads to a modifier.
    // With three mappings of which the second does, index 0 is passed over, index 1 answers true
    // and index 2 is not read. Only the first command of each mapping is looked at.
    const auto used = store.countMappingsForEvent (*midiEvent);
    for (int i = 0; i < used; ++i)
    {
        control::EventMapping mapping;
        int position = 0;
        // The lookup has to come first in the condition: the mapping is examined only when the
        // store reports that it filled it. The position is required by the call but not used here.
        if (store.getMappingForEvent (*midiEvent, i, mapping, position) &&
            mapping.getFirstCommand().getAddress().getSpace() == control::ControlAddress::Spaces::modifier)
            return true;
    }

    return false;
}

void MidiEventMappingSet::insertMapping (const control::EventMapping& mapping,
                                         const mapping::PresetParameters& parameters, int position)
{
    store.addMapping (mapping, position, parameters);
    notifyMappingChanged();
}

void MidiEventMappingSet::removeMapping (const control::EventMapping& query, int position)
{
    store.removeMapping (query, position);
    notifyMappingChanged();
}

void MidiEventMappingSet::removeMappingsOfEvent (const control::Event& event)
{
    // An event that is not MIDI removes nothing, though the notification below is sent in that
    // case too.
    if (const auto* midiEvent = asMidi (event))
        store.removeMappingsForEvent (*midiEvent);

    notifyMappingChanged();
}

void MidiEventMappingSet::setMappingParameters (const control::EventMapping& query, int position,
                                                const mapping::PresetParameters& parameters)
{
    store.replaceParameters (query, position, parameters);
    notifyMappingChanged();
}

void MidiEventMappingSet::getMappingParameters (const control::EventMapping& query, int position,
                                                mapping::PresetParameters& parameters) const
{
    store.getParameters (query, position, parameters);
}

bool MidiEventMappingSet::findMappingsOfEvent (const control::Event& event,
                                               std::vector<control::EventMapping>& mappings,
                                               std::vector<int>& positions) const
{
    const auto* midiEvent = asMidi (event);
    // The cast is tested first, so for an event of another kind the store is not asked and both
    // lists stay untouched.
    return midiEvent != nullptr && store.findMappings (*midiEvent, mappings, positions);
}

int MidiEventMappingSet::getMappingCount (const control::EventMapping& query) const
{
    return store.countMappings (query);
}

void MidiEventMappingSet::getMapping (const control::EventMapping& query, int position,
                                      control::EventMapping& mapping) const
{
    // The store must fill the copy before the output side sees it, because isMirrored works on the
    // mapping it is given. Its answer is not used; the call is made for what it records in the
    // copy.
    store.getEventMapping (query, position, mapping);
    if (outputMappings != nullptr)
        outputMappings->isMirrored (mapping);
}

void MidiEventMappingSet::setOutputMappingSet (control::OutputMappingSet* outputSet)
{
    // An output set of another kind replaces the former pointer with null. The set does not own
    // the pointer, yet getMapping follows it, so it has to be replaced, with null if need be,
    // before that output set goes away.
    outputMappings = dynamic_cast<MidiOutMappingSet*> (outputSet);
}

void MidiEventMappingSet::dispatchEvent (const control::Event& event)
{
    // The flag chooses the mappings to run: false here runs all of them, true in
    // processModifiersOnly only those that lead to modifiers.
    if (const auto* midiEvent = asMidi (event))
        store.processEvent (*midiEvent, false);
}

void MidiEventMappingSet::processModifiersOnly (const MidiEvent& event)
{
    store.processEvent (event, true);
}

void MidiEventMappingSet::setMappingName (const control::EventMapping& query, int position,
                                          const juce::String& name)
{
    store.setName (query, position, name);
    notifyMappingChanged();
}

juce::String MidiEventMappingSet::getMappingName (const control::EventMapping& query, int position) const
{
    return store.getName (query, position);
}

void MidiEventMappingSet::setAllTakeOver()
{
    // One store call serves both directions: true selects soft take-over, and false in
    // setNoTakeOver selects plain setting.
    store.setTakeOverForAll (true);
    notifyMappingChanged();
}

void MidiEventMappingSet::setNoTakeOver()
{
    store.setTakeOverForAll (false);
    notifyMappingChanged();
}

void MidiEventMappingSet::applyFourteenBitTable (MidiIn& midiInput) const
{
    store.applyFourteenBitPairs (midiInput);
}

} // namespace midi
