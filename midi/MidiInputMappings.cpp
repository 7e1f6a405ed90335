/*
 * Keeps a table of MIDI mappings and routes each incoming event through it. A mapping has a
 * numeric id; the indexes by event key, by modifier-free key and by target hold ids, so adding and
 * removing must update them together under the entry lock. An event goes from processEvent to
 * deliver, which collects the candidates for its key, runs one or two passes over them and then
 * resets the take-over state of related controls. Mappings read with unresolved aliases wait in
 * records until resolvePending can add or replace them through the same add and remove steps.
 */
#include "midi/MidiInputMappings.h"

#include "midi/MidiMappingFile.h"

#include "control/AliasTranslator.h"
#include "control/ControlAction.h"
#include "control/Controllable.h"

#include <algorithm>

namespace midi
{

namespace
{
    // The Session's control whose logic commands go before the other mappings of a press and after them at
    // the release: the pads' shift control of its catalogue.
    constexpr uint32_t sessionFamily = 1;
    constexpr uint32_t sessionPadLogicControl = 0x70;

    bool isSessionPadLogic (const control::ControlAddress& address) noexcept
    {
        return address.getSpace() == control::ControlAddress::Spaces::control &&
               address.getFamily() == sessionFamily && address.getControlId() == sessionPadLogicControl;
    }

    // runPass asks this before sending a command that was evaluated earlier, so an evaluation that
    // gave no action sends nothing.
    bool hasAction (const control::ControlCommand& command) noexcept
    {
        return command.getAction().getType() != control::ControlAction::Types::none;
    }

    // Compared with the preset name of each circuit in setTakeOverForAll, so it has to match that
    // name character for character.
    constexpr const char* takeOverPresetName = "Direct Fader/Knob";
} // namespace

// A record waits only while it has no stamp and at least one alias is unresolved. Refused controls
// do not keep it waiting: with one control loaded and one refused, it is no longer pending.
bool MidiInputMappings::ReadRecord::isPending() const noexcept
{
    return stamp == -1 &&
           std::any_of (controls.begin(), controls.end(),
                        [] (const ReadControl& c) { return c.state == ReadControl::unresolved; });
}

MidiInputMappings::Delivery::Delivery()
{
    // Room taken in advance lets an ordinary event fill the lists without allocating on the
    // delivering thread. More entries still work, at the cost of one growth, and clearing keeps
    // the capacity.
    candidates.reserve (5);
    scratch.reserve (5);
    handled.reserve (8);
}

bool MidiInputMappings::Delivery::isHandled (const control::ControlAddress& address) const noexcept
{
    return std::find (handled.begin(), handled.end(), address) != handled.end();
}

void MidiInputMappings::Delivery::markHandled (const control::ControlAddress& address)
{
    if (!isHandled (address))
        handled.push_back (address);
}

// The handed-in lock is only pointed to, never owned. Without one the pointer goes to the member
// ownLock, so the rest of the code locks through entryLock and need not know which it is.
MidiInputMappings::MidiInputMappings (control::CommandSink::CommandHandler handler, void* userData,
                                      TakeOverReset reset, const juce::CriticalSection* lock)
    : commandHandler (handler), handlerData (userData), takeOverReset (reset),
      entryLock (lock != nullptr ? lock : &ownLock)
{
}

MidiInputMappings::~MidiInputMappings()
{
    // The table's references are dropped here, while the lock is held. Left to the member
    // destructors, they would go only after the lock had been released.
    const juce::ScopedLock entered (*entryLock);
    byId.clear();
}

//==============================================================================
void MidiInputMappings::clear()
{
    // The indexes are emptied together, since collect looks up ids from the event index in byId
    // without checking. lastId is left alone, so an id from before the clear never names a later
    // mapping.
    const juce::ScopedLock entered (*entryLock);
    byId.clear();
    order.clear();
    eventIndex.clear();
    plainIndex.clear();
    sharedKeys.clear();
    targetIndex.clear();
    // What was read for one controller never reaches the next one's mappings or its feedback.
    mirrors.clear();
    records.clear();

    for (int c = 0; c < numChannels; ++c)
    {
        lsbOf[(size_t)c].clear();
        reverseOf[(size_t)c].clear();
        refusedPairs[(size_t)c].clear();
    }

    channelRead.fill (false);
    ignoredElements.clear();
    tablesRead = false;
    legacyTable = false;
}

// Copies the commands without the events. The target index is ordered by commands alone, so a full
// mapping, events included, can serve as the query for the same list.
control::EventMapping MidiInputMappings::targetOf (const control::EventMapping& mapping)
{
    control::EventMapping target;
    for (const auto& command : mapping.getCommands())
        target.addCommand (command);
    return target;
}

MidiMapping* MidiInputMappings::find (int id) const
{
    const auto found = byId.find (id);
    return found != byId.end() ? found->second.get() : nullptr;
}

// Answers 0 for "no mapping", which is free because ids start at 1. Any negative position means
// the last one: with the list {4, 9}, position -1 gives 9, position 0 gives 4 and position 2 gives
// 0.
int MidiInputMappings::idAt (const control::EventMapping& query, int position) const
{
    const auto list = targetIndex.find (query);
    // A list can be present but empty, because removeById takes ids out of it and leaves the entry
    // in the map. Without this test a negative position would stay at -1 and index in front of the
    // list.
    if (list == targetIndex.end() || list->second.empty())
        return 0;

    const auto size = static_cast<int> (list->second.size());
    const auto at = position < 0 ? size - 1 : position;
    return at < size ? list->second[(size_t)at] : 0;
}

MidiMapping* MidiInputMappings::mappingAt (const control::EventMapping& query, int position) const
{
    return find (idAt (query, position));
}

// Assumes the id is in its target's list, as it is for every mapping in the table; for another id
// the answer would be the length of the list.
int MidiInputMappings::positionOf (int id, const MidiMapping& mapping) const
{
    const auto list = targetIndex.find (mapping.getEventMapping());
    if (list == targetIndex.end())
        return 0;
    return static_cast<int> (std::find (list->second.begin(), list->second.end(), id) - list->second.begin());
}

MidiMapping* MidiInputMappings::getMapping (int index) const
{
    return index >= 0 && index < getNumMappings() ? find (order[(size_t)index]) : nullptr;
}

int MidiInputMappings::countPending() const noexcept
{
    return static_cast<int> (
        std::count_if (records.begin(), records.end(), [] (const ReadRecord& r) { return r.isPending(); }));
}

// Recounts from the event index, so it must be called after the index has changed for that key.
// Adding a second mapping brings the count to 2 and inserts the key; removing one of the two
// brings it to 1 and erases it.
void MidiInputMappings::updateShared (int key)
{
    if (eventIndex.count (key) > 1)
        sharedKeys.insert (key);
    else
        sharedKeys.erase (key);
}

void MidiInputMappings::recordMirror (const MidiMapping& mapping, const mapping::PresetParameters& parameters)
{
    const auto& eventMapping = mapping.getEventMapping();
    // An entry ties one event to one address, so sequences of events and mappings with several
    // commands get none.
    if (eventMapping.getEventCount() != 1 || eventMapping.getCommandCount() != 1 ||
        !parameters.hasAutoMirror())
        return;

    const auto* event = eventMapping.getFirstEvent();
    // The entry owns a clone of the event and so does not depend on the mapping's lifetime. A
    // later mapping on the same key overwrites the entry.
    mirrors[event->getKey()] = {eventMapping.getFirstCommand().getAddress(),
                                control::EventPtr (event->clone()), parameters.getAutoMirror()};
}

int MidiInputMappings::addMapping (const control::EventMapping& mapping, int position,
                                   const mapping::PresetParameters& parameters)
{
    const juce::ScopedLock entered (*entryLock);
    core::Ref<MidiMapping> made (
        new MidiMapping (mapping, parameters, commandHandler, handlerData, entryLock));

    const auto id = ++lastId;
    order.push_back (id);
    byId[id] = made;

    // A sequence is entered once under each of its keys, so any of its events finds it. The second
    // index drops the modifier bits: keys 0x00123 and 0x100123 both go under 0x00123, which is
    // what resetTakeOver searches by.
    for (const auto key : made->getEventKeys())
    {
        eventIndex.emplace (key, id);
        plainIndex.emplace (key & plainKeyMask, id);
        updateShared (key);
    }

    // With the list {4, 9} and the new id 12, position 1 gives {4, 12, 9}, while -1, 2 or more
    // give {4, 9, 12}. Only the position within the target changes; the overall order always gets
    // the id at its end.
    auto& list = targetIndex[targetOf (mapping)];
    if (position >= 0 && position < static_cast<int> (list.size()))
        list.insert (list.begin() + position, id);
    else
        list.push_back (id);

    recordMirror (*made, parameters);
    return id;
}

// The caller holds the lock. An unknown id, including 0, is ignored, so callers can pass on the
// result of idAt unchecked. keepRecord is true when resolvePending swaps a mapping and still needs
// its record.
void MidiInputMappings::removeById (int id, bool keepRecord)
{
    const auto found = byId.find (id);
    if (found == byId.end())
        return;

    // This copy keeps the mapping alive until the method returns, as keys refers into it and byId
    // gives up its own reference below.
    const core::Ref<MidiMapping> mapping = found->second;
    const auto& keys = mapping->getEventKeys();

    for (const auto key : keys)
        mirrors.erase (key);

    if (const auto list = targetIndex.find (mapping->getEventMapping()); list != targetIndex.end())
        list->second.erase (std::remove (list->second.begin(), list->second.end(), id), list->second.end());

    // Takes out the single pair of key and id; erasing by key would also drop the other mappings
    // on that key. It returns at once because the erased iterator cannot be advanced.
    const auto erase = [id] (std::multimap<int, int>& index, int key)
    {
        const auto [begin, end] = index.equal_range (key);
        for (auto at = begin; at != end; ++at)
            if (at->second == id)
            {
                index.erase (at);
                return;
            }
    };

    for (const auto key : keys)
    {
        erase (eventIndex, key);
        erase (plainIndex, key & plainKeyMask);
        updateShared (key);
    }

    order.erase (std::remove (order.begin(), order.end(), id), order.end());
    byId.erase (found);

    // A mapping the user removed takes what it could not load with it.
    if (!keepRecord)
        records.erase (std::remove_if (records.begin(), records.end(),
                                       [id] (const ReadRecord& r) { return r.mappingId == id; }),
                       records.end());
}

void MidiInputMappings::removeMapping (const control::EventMapping& query, int position)
{
    const juce::ScopedLock entered (*entryLock);
    removeById (idAt (query, position), false);
}

void MidiInputMappings::removeMappingsForEvent (const MidiEvent& event)
{
    const juce::ScopedLock entered (*entryLock);
    // The ids are copied first, since removeById erases from the very range being walked and would
    // invalidate its iterators.
    std::vector<int> ids;
    const auto [begin, end] = eventIndex.equal_range (event.getKey());
    for (auto at = begin; at != end; ++at)
        ids.push_back (at->second);

    for (const auto id : ids)
        removeById (id, false);
}

void MidiInputMappings::replaceParameters (const control::EventMapping& query, int position,
                                           const mapping::PresetParameters& parameters)
{
    const juce::ScopedLock entered (*entryLock);
    if (auto* mapping = mappingAt (query, position))
    {
        // The mapping is reconfigured in place, so its id, its keys and its position among its
        // target's mappings stay as they were.
        mapping->setParameters (parameters, commandHandler, handlerData);
        recordMirror (*mapping, parameters);
    }
}

void MidiInputMappings::getParameters (const control::EventMapping& query, int position,
                                       mapping::PresetParameters& parameters) const
{
    const juce::ScopedLock entered (*entryLock);
    if (const auto* mapping = mappingAt (query, position))
        parameters = mapping->getCircuit().getParameters();
}

void MidiInputMappings::getEventMapping (const control::EventMapping& query, int position,
                                         control::EventMapping& out) const
{
    const juce::ScopedLock entered (*entryLock);
    if (const auto* mapping = mappingAt (query, position))
        out = mapping->getEventMapping();
}

int MidiInputMappings::countMappings (const control::EventMapping& query) const
{
    const juce::ScopedLock entered (*entryLock);
    const auto list = targetIndex.find (query);
    return list != targetIndex.end() ? static_cast<int> (list->second.size()) : 0;
}

juce::String MidiInputMappings::getName (const control::EventMapping& query, int position) const
{
    const juce::ScopedLock entered (*entryLock);
    const auto* mapping = mappingAt (query, position);
    return mapping != nullptr ? mapping->getCircuit().getName() : juce::String();
}

void MidiInputMappings::setName (const control::EventMapping& query, int position, const juce::String& name)
{
    const juce::ScopedLock entered (*entryLock);
    if (auto* mapping = mappingAt (query, position))
        mapping->getCircuit().setName (name);
}

int MidiInputMappings::countMappingsForEvent (const MidiEvent& event) const
{
    const juce::ScopedLock entered (*entryLock);
    return static_cast<int> (eventIndex.count (event.getKey()));
}

bool MidiInputMappings::getMappingForEvent (const MidiEvent& event, int i, control::EventMapping& out,
                                            int& position) const
{
    const juce::ScopedLock entered (*entryLock);
    auto [at, end] = eventIndex.equal_range (event.getKey());
    // Steps at most to the end of the range, so a too large i ends in the false answer below.
    // Entries with equal keys keep the order in which they were inserted, so i counts mappings
    // from the oldest.
    for (int skip = std::max (0, i); skip > 0 && at != end; --skip)
        ++at;

    if (at == end)
        return false;

    const auto* mapping = find (at->second);
    out = mapping->getEventMapping();
    position = positionOf (at->second, *mapping);
    return true;
}

bool MidiInputMappings::findMappings (const MidiEvent& event, std::vector<control::EventMapping>& mappings,
                                      std::vector<int>& positions) const
{
    const juce::ScopedLock entered (*entryLock);
    const auto [begin, end] = eventIndex.equal_range (event.getKey());
    for (auto at = begin; at != end; ++at)
    {
        const auto* mapping = find (at->second);
        mappings.push_back (mapping->getEventMapping());
        positions.push_back (positionOf (at->second, *mapping));
    }
    return begin != end;
}

std::vector<control::EventPtr> MidiInputMappings::getSharedEvents() const
{
    const juce::ScopedLock entered (*entryLock);
    std::vector<control::EventPtr> events;
    for (const auto key : sharedKeys)
        events.emplace_back (new MidiEvent (key));
    return events;
}

//==============================================================================
void MidiInputMappings::collect (int key, std::vector<core::Ref<MidiMapping>>& into) const
{
    // Copying references lets the pass go on over its own list even if a command it sends changes
    // the table, and keeps each candidate alive until the list is cleared.
    into.clear();
    const auto [begin, end] = eventIndex.equal_range (key);
    for (auto at = begin; at != end; ++at)
        into.push_back (byId.find (at->second)->second);
}

// Looks for the first candidate on the pad logic control and evaluates it ahead of the pass. For
// candidates A, P, B with P on that control, logic true gives the order P, A, B and logic false
// gives A, B, P. Any other action is kept and sent at P's normal turn. With fewer than two
// candidates there is nothing to order.
MidiInputMappings::Ordered MidiInputMappings::applyOrderingRule (const MidiEvent& event, Delivery& d)
{
    Ordered ordered;
    if (d.candidates.size() < 2)
        return ordered;

    for (size_t i = 0; i < d.candidates.size() && ordered.index < 0; ++i)
        if (isSessionPadLogic (d.candidates[i]->getTargetAddress()))
            ordered.index = static_cast<int> (i);

    if (ordered.index < 0)
        return ordered;

    const auto& candidate = d.candidates[(size_t)ordered.index];
    ordered.command = candidate->evaluate (event);
    const auto& action = ordered.command.getAction();

    if (action.getType() == control::ControlAction::Types::setLogic)
    {
        if (action.getArgumentRef().getLogic())
        {
            candidate->send (ordered.command);
            d.markHandled (ordered.command.getAddress());
            // Emptied after sending, so that runPass does not send the same command again when it
            // reaches this candidate.
            ordered.command = {};
        }
        else
        {
            ordered.last = true;
        }
    }

    return ordered;
}

// Called after the loop of runPass; it acts only when the rule held a command back.
void MidiInputMappings::finishOrdered (const Ordered& ordered, Delivery& d)
{
    if (ordered.index < 0 || !ordered.last)
        return;

    d.candidates[(size_t)ordered.index]->send (ordered.command);
    d.markHandled (ordered.command.getAddress());
}

// Answers false only in the fallback pass, when a sequence is claimed elsewhere. Say the modifier
// bits are 0x100000 and a candidate also listens to 0x00456: if some mapping has the key 0x100456,
// the pass stops there. Candidates processed before that point have already run.
bool MidiInputMappings::runPass (const MidiEvent& event, bool modifiersOnly, uint32_t fallbackModifiers,
                                 Delivery& d)
{
    const auto ordered = modifiersOnly ? Ordered() : applyOrderingRule (event, d);
    const auto key = event.getKey();

    for (size_t i = 0; i < d.candidates.size(); ++i)
    {
        const auto& candidate = d.candidates[i];

        // The evaluated candidate's circuit already ran on this event: what it produced is sent at its
        // turn, never produced a second time.
        if (static_cast<int> (i) == ordered.index)
        {
            if (!ordered.last)
            {
                if (hasAction (ordered.command))
                    candidate->send (ordered.command);
                // Marked even when the evaluation gave no action: the mapping did hear the event,
                // so deliver must not fall back and resetTakeOver must leave its target alone.
                d.markHandled (candidate->getTargetAddress());
            }
            continue;
        }

        if (modifiersOnly && !candidate->targetsModifier())
            continue;

        // A sequence whose other events are mapped under the event's modifiers belongs to that mapping.
        if (fallbackModifiers != 0 && candidate->getEventKeys().size() > 1)
            for (const auto other : candidate->getEventKeys())
                if (other != key &&
                    eventIndex.count (static_cast<int> (
                        (static_cast<uint32_t> (other) & static_cast<uint32_t> (plainKeyMask)) |
                        fallbackModifiers)) > 0)
                    return false;

        // The target counts as handled whatever the circuit makes of the event, so a mapping that
        // sends nothing still prevents the fallback.
        candidate->process (event);
        d.markHandled (candidate->getTargetAddress());
    }

    finishOrdered (ordered, d);
    return true;
}

void MidiInputMappings::deliver (const MidiEvent& event, bool modifiersOnly, Delivery& d)
{
    collect (event.getKey(), d.candidates);
    d.handled.clear();
    runPass (event, modifiersOnly, 0, d);

    // An empty list means that no candidate heard the event under its exact key. Only then, and
    // only for a normal delivery of an event with modifiers, is the modifier-free copy tried.
    if (d.handled.empty())
    {
        if (modifiersOnly || event.getModifiers().isEmpty())
            return;

        MidiEvent plain (event);
        plain.setModifiers (control::ModifierMask());
        collect (plain.getKey(), d.candidates);
        // The bits above the plain key, taken from the original event because the copy has lost
        // them: key 0x300123 gives 0x300000. runPass uses them to look for sequences mapped under
        // these modifiers.
        const auto modifierBits =
            static_cast<uint32_t> (event.getKey()) & ~static_cast<uint32_t> (plainKeyMask);
        if (!runPass (plain, false, modifierBits, d))
            return;
    }

    resetTakeOver (event, d);
}

// Finds the mappings of the same element under any modifiers and resets each target that this
// delivery did not handle. A target just handled is skipped, since a reset would undo the
// take-over state it has reached.
void MidiInputMappings::resetTakeOver (const MidiEvent& event, Delivery& d)
{
    d.scratch.clear();
    const auto [begin, end] = plainIndex.equal_range (event.getKey() & plainKeyMask);
    // Copied before the first callback, so that a callback that changes the table cannot disturb
    // the walk.
    for (auto at = begin; at != end; ++at)
        d.scratch.push_back (byId.find (at->second)->second);

    if (takeOverReset != nullptr)
        for (const auto& mapping : d.scratch)
            if (!d.isHandled (mapping->getTargetAddress()))
                takeOverReset (mapping->getTargetAddress(), handlerData);

    d.scratch.clear();
}

void MidiInputMappings::processEvent (const MidiEvent& event, bool modifiersOnly)
{
    // The lock can be entered again by the thread that holds it, so a depth above 0 below means a
    // nested call on this same thread; other threads wait here.
    const juce::ScopedLock entered (*entryLock);

    // A command that comes back into the table on this thread gets lists of its own.
    if (deliveryDepth > 0)
    {
        // The outer call is still looping over the shared lists, and deliver clears and refills
        // the ones it is given.
        Delivery own;
        ++deliveryDepth;
        deliver (event, modifiersOnly, own);
        --deliveryDepth;
        return;
    }

    ++deliveryDepth;
    deliver (event, modifiersOnly, delivery);
    // Drops the references now; otherwise a mapping removed later would stay alive until the next
    // event.
    delivery.candidates.clear();
    --deliveryDepth;
}

//==============================================================================
void MidiInputMappings::setTakeOverForAll (bool on)
{
    const juce::ScopedLock entered (*entryLock);
    for (const auto id : order)
    {
        auto* mapping = find (id);
        if (mapping->getCircuit().getPresetName() != takeOverPresetName)
            continue;

        // Works on a copy of the current parameters and replaces the "action-0" entry as a whole,
        // so the other settings of the mapping are kept.
        mapping::PresetParameters parameters (mapping->getCircuit().getParameters());
        parameters.getObjectParameterMap()["action-0"] = {{"action", on ? "SetNormalTakeOver" : "SetNormal"}};
        mapping->setParameters (parameters, commandHandler, handlerData);
    }
}

MidiIn::PairTable MidiInputMappings::getFourteenBitPairs() const
{
    const juce::ScopedLock entered (*entryLock);
    // Only a table that was never read gives the standard pairs. One that was read without any
    // pairs gives an empty table.
    if (!tablesRead)
        return MidiIn::PairTable::standard();

    MidiIn::PairTable table;
    table.clear();

    for (int channel = 1; channel <= numChannels; ++channel)
    {
        // Channels count from 1 and the arrays from 0, so channel 3 reads slot 2. A legacy table
        // lives in slot 0 alone and is repeated for all 16 channels.
        const auto from = static_cast<size_t> (legacyTable ? 0 : channel - 1);
        for (const auto& [msb, lsb] : lsbOf[from])
        {
            const auto reverse = reverseOf[from].find (msb);
            table.add (channel, msb, lsb, reverse != reverseOf[from].end() && reverse->second);
        }
    }

    return table;
}

void MidiInputMappings::applyFourteenBitPairs (MidiIn& input) const
{
    input.setPairs (getFourteenBitPairs());
}

//==============================================================================
const MidiInputMappings::ReadRecord* MidiInputMappings::recordOf (int id) const
{
    // The pointer goes into the vector and is good only until records changes. A record without a
    // mapping starts with id 0, so ask with the id of a real mapping.
    for (const auto& record : records)
        if (record.mappingId == id)
            return &record;
    return nullptr;
}

// Aliases can resolve over several calls. With three controls, one loaded and two unresolved, a
// call that resolves one swaps in a mapping with two commands and leaves the record pending; a
// later call that resolves the last one builds all three and sets the stamp.
void MidiInputMappings::resolvePending (const control::AliasTranslator& translator,
                                        const control::Controllable& centre, int stamp)
{
    const juce::ScopedLock entered (*entryLock);

    for (auto& record : records)
    {
        if (!record.isPending())
            continue;

        bool gained = false;
        for (auto& control : record.controls)
        {
            if (control.state != ReadControl::unresolved ||
                !translator.findAddress (control.alias, control.address))
                continue;

            if (isInputControl (centre, control.address))
            {
                control.state = ReadControl::loaded;
                gained = true;
            }
            else
            {
                // The alias is known but does not name an input control, so it is settled and not
                // looked up again.
                control.state = ReadControl::refused;
            }
        }

        if (!gained)
            continue;

        // Built anew from the record's events and all loaded controls, including those of earlier
        // calls, in the order of the record.
        control::EventMapping mapping (record.events);
        for (const auto& control : record.controls)
            if (control.state == ReadControl::loaded)
                mapping.addCommand (control::ControlCommand (control.address));

        // The partial mapping gives way to the complete one, with what the user made of it meanwhile.
        mapping::PresetParameters parameters;
        juce::String name = record.name;
        if (const auto* partial = find (record.mappingId))
        {
            // Copied before the removal below, which takes the partial mapping out of the table.
            parameters = partial->getCircuit().getParameters();
            name = partial->getCircuit().getName();
        }
        else if (record.preset == nullptr || !readPresetParameters (*record.preset, parameters))
        {
            continue;
        }

        // The record must be kept: erasing it would invalidate both the reference in use and the
        // loop over records. For a record without a mapping the id is 0 and nothing is removed.
        removeById (record.mappingId, true);
        record.mappingId = addMapping (mapping, -1, parameters);
        find (record.mappingId)->getCircuit().setName (name);

        // The stamp is still -1 here, so this asks only whether any alias remains unresolved.
        if (!record.isPending())
            record.stamp = stamp;
    }
}

} // namespace midi
