/*
 * Turns control states into MIDI output. Mappings lie in layers by modifier mask, then by address,
 * then by value key; a state from the input pin picks one entry of the current layer and plays its
 * sequence or sets its text. Changing modifiers stops the old layer and replays remembered states
 * into the new one. Events collected from the mappings, set to zero or blank, form a reset
 * sequence that can stand in for the startup and shutdown events. The mutex guards these
 * containers, while the modifier mask and the feedback switch are atomic. Methods nest its
 * locking, which the re-entrant juce::CriticalSection allows.
 */
#include "midi/MidiOutMappingSet.h"
#include "midi/MidiMessageInvoker.h"
#include "midi/MidiTextElement.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"

#include <algorithm>
#include <cstdlib>

namespace midi
{

std::atomic<int> MidiOutMappingSet::instanceCount{0};

namespace
{
    using Kind = control::ControlValue::Kind;

    // Normal and real values are matched by percent entries; other kinds need a string entry or an
    // equal value.
    bool followsNumber (const control::ControlValue& value) noexcept
    {
        return value.getKind() == Kind::normal || value.getKind() == Kind::real;
    }

    /** The percent modulus written after the first "%": a decimal number, 0 without digits or below 0. */
    int32_t modulusAfterPercent (const juce::String& text)
    {
        const auto after = text.fromFirstOccurrenceOf ("%", false, false);
        const long read = std::strtol (after.toRawUTF8(), nullptr, 10);
        return read > 0 && read < INT32_MAX ? static_cast<int32_t> (read) : 0;
    }

    bool isMidiText (const juce::String& value)
    {
        return value.equalsIgnoreCase ("miditext");
    }
} // namespace

// Orders by value first; for equal values the exact key comes before the percent key. Equality is
// tested as neither value being less than the other, so an exact key and a percent key with the
// same value stay two separate entries.
bool MidiOutMappingSet::OutputKey::operator<(const OutputKey& other) const
{
    if (value < other.value)
        return true;
    if (other.value < value)
        return false;
    return !percent && other.percent;
}

MidiOutMappingSet::MidiOutMappingSet (control::ControlCenter* centre)
    : OutputMappingSet (centre), input (new control::ControlStatePin (this)),
      enablingInput (new mapping::LogicPin (this)), output (new MidiBufferPin (this)),
      enabledPin (new mapping::LogicPin (this))
{
    addInputPin ("input", input, {});
    addInputPin ("enablingInput", enablingInput, "on");
    addOutputPin ("output", output);
    addOutputPin ("enabledPin", enabledPin);
    // Indexing creates an empty entry for each name. readMappings accepts only names found here,
    // so a device event that is not created at this point would be ignored when read.
    for (const auto* name : {stateRequestEvent, startupEvent, shutdownEvent})
        deviceEvents[name];
    if (centre != nullptr)
        centre->addModifierListener (this);
    ++instanceCount;
}

MidiOutMappingSet::~MidiOutMappingSet()
{
    // Cleared first, so that handOnAddresses, which clearMappings calls below, does not reach the
    // invoker during destruction.
    invoker = nullptr;
    if (auto* centre = getControlCenter())
        centre->removeModifierListener (this);
    // A disabling that still waits for the message loop is dropped, as it would call into a
    // destroyed object.
    cancelPendingUpdate();
    clearMappings();
    --instanceCount;
}

void MidiOutMappingSet::setMessageInvoker (MidiMessageInvoker* newInvoker)
{
    const juce::ScopedLock held (lock);
    invoker = newInvoker;
}

// Copies the current address set into the invoker, whose timer then refreshes those controls.
// Callers use it after changing mappedAddresses; without it the timer would go on with the earlier
// set.
void MidiOutMappingSet::handOnAddresses()
{
    if (invoker != nullptr)
        invoker->setRefreshAddresses (mappedAddresses);
}

//==============================================================================
void MidiOutMappingSet::process (mapping::ChipPin* pin)
{
    if (pin == input)
        feedback (input->getState());
    else if (pin == enablingInput)
        enablingChanged();
}

void MidiOutMappingSet::feedback (const control::ControlState& state)
{
    // Feedback that arrives while switched off is dropped before sendState, so it is not
    // remembered in lastStates either.
    if (!feedbackOn.load())
        return;

    const juce::ScopedLock held (lock);
    // What still plays for the control stops before its new state is sent, so an older sequence
    // cannot run on beside the new one.
    stopAddress (state.getAddress());
    sendState (state);
}

void MidiOutMappingSet::stopAddress (const control::ControlAddress& address)
{
    const juce::ScopedLock held (lock);
    // Goes through all layers and not just the current one, since a sequence may have been started
    // under a modifier mask that has changed since.
    for (auto& [mask, layer] : layers)
        if (const auto found = layer.find (address); found != layer.end())
            for (auto& [key, entry] : found->second)
            {
                if (entry.sequence != nullptr)
                    entry.sequence->stop();
                else if (entry.text != nullptr)
                    entry.text->stop();
            }
}

void MidiOutMappingSet::sendState (const control::ControlState& state)
{
    const juce::ScopedLock held (lock);
    const auto& address = state.getAddress();
    const auto& value = state.getValue();
    // Remembered before the layer lookup, so a state with no entry under the current modifiers can
    // still be replayed when a later change selects a layer that has one. Addresses without a
    // mapping are not kept.
    if (mappedAddresses.count (address) != 0)
        lastStates.insert_or_assign (address, state);

    const auto layer = layers.find (currentModifiers.load());
    if (layer == layers.end())
        return;
    const auto entries = layer->second.find (address);
    if (entries == layer->second.end())
        return;

    OutputEntry* chosen = nullptr;
    for (auto& [key, entry] : entries->second)
    {
        // A normal or real value takes the percent entry, a string takes the entry with a string
        // key whatever its text, and any other value needs an exact key equal to it. For a logic
        // true, the entry keyed true matches and the percent entry does not. The first match in
        // key order wins.
        const bool matches = followsNumber (value) ? key.percent
                             : value.isString()    ? key.value.isString()
                                                   : !key.percent && key.value == value;
        if (matches)
        {
            chosen = &entry;
            break;
        }
    }
    if (chosen == nullptr)
        return;

    if (chosen->sequence != nullptr)
    {
        // The value is set before play, so the sequence starts with the new number. A sequence
        // that does not follow the value plays as it was stored.
        if (chosen->sequence->followsValue() && followsNumber (value))
            chosen->sequence->setValue (value.getNormal());
        chosen->sequence->play (false);
    }
    else if (chosen->text != nullptr && value.isString())
    {
        const auto* text = value.getString();
        // A null string is shown as empty text instead of being dereferenced.
        chosen->text->setText (text != nullptr ? *text : juce::String());
    }
}

void MidiOutMappingSet::enablingChanged()
{
    const bool on = enablingInput->getValue();
    const bool enabled = enabledPin->getValue();
    // Set before the events below, so feedback from other threads stops at once when switching
    // off, although enabledPin stays on until the message loop turns.
    feedbackOn = on;
    if (on && isUpdatePending())
    {
        // Switched off and on again before the loop turned: the output was sent "Shutdown" but is still
        // enabled. The pending disabling would leave feedback dead while enabled.
        cancelPendingUpdate();
        sendDeviceEvent (startupEvent, 0);
    }
    else if (on && !enabled)
    {
        // The pin goes on before the startup event is played, so that whatever depends on the pin
        // is enabled by the time the event is sent.
        enabledPin->setValue (true);
        sendDeviceEvent (startupEvent, 0);
    }
    else if (!on && enabled && !isUpdatePending())
    {
        // The shutdown event is played while enabledPin is still on, and the disabling waits for
        // the message loop. Switching the pin off here would disable the output straight after the
        // event. The pending check keeps a repeated "off" from playing the event twice.
        sendDeviceEvent (shutdownEvent, 0);
        triggerAsyncUpdate();
    }
}

void MidiOutMappingSet::handleAsyncUpdate()
{
    disableOutput();
}

void MidiOutMappingSet::disableOutput()
{
    enabledPin->setValue (false);
}

// An event flagged usesReset borrows the shared reset sequence; otherwise it plays its own, which
// may be null. Because the flag is resolved at each call, a rebuilt reset sequence is picked up
// without updating the events.
MidiSequence* MidiOutMappingSet::sequenceOf (const DeviceEvent& event) const noexcept
{
    return event.usesReset ? resetSequence.get() : event.own.get();
}

void MidiOutMappingSet::sendDeviceEvent (const juce::String& name, int immediate)
{
    const juce::ScopedLock held (lock);
    // An event without a sequence is silently skipped.
    if (auto* sequence = sequenceOf (deviceEvents[name]))
        sequence->play (immediate != 0);
}

void MidiOutMappingSet::modifierChanged (const control::Modifiers*, control::Channel<control::Mod> channel,
                                         const control::ControlValue& value)
{
    // The channel number serves as the index of the modifier within the mask.
    const auto index = static_cast<int> (channel.get());
    if (value.getKind() != Kind::logic && value.getKind() != Kind::modifier)
        return;

    // Modifier commands arrive from several threads (MIDI, OSC): the mask changes in one compare-and-swap,
    // so that one change never overwrites another made meanwhile.
    auto old = currentModifiers.load();
    control::ModifierMask mask (old);
    do
    {
        // Rebuilt on every pass: a failed exchange has loaded the other thread's mask into old,
        // and this one change must be applied on top of it. An unchanged modifier returns here, so
        // it neither stops nor replays anything.
        mask = control::ModifierMask (old);
        if (value.getKind() == Kind::logic)
        {
            if (value.getLogic() == mask.getLogic (index))
                return;
            mask.setLogic (index, value.getLogic());
        }
        else
        {
            if (value.getModifier() == mask.getState (index))
                return;
            mask.setState (index, value.getModifier());
        }
    } while (!currentModifiers.compare_exchange_weak (old, mask.bits()));

    const juce::ScopedLock held (lock);
    // After the successful exchange, old still holds the mask that was replaced, so this finds the
    // layer just left and stops its controls.
    if (const auto oldLayer = layers.find (old); oldLayer != layers.end())
        for (const auto& [address, entries] : oldLayer->second)
            stopAddress (address);

    const auto newLayer = layers.find (mask.bits());
    if (newLayer == layers.end())
        return;
    for (const auto& [address, entries] : newLayer->second)
        for (size_t i = 0; i < entries.size(); ++i)
            if (const auto last = lastStates.find (address); last != lastStates.end())
            {
                // A copy is needed, because sendState writes the state back into lastStates at
                // this same address and would otherwise read from the element it is assigning.
                const auto state = last->second;
                sendState (state);
            }
}

//==============================================================================
void MidiOutMappingSet::addResetEvent (const MidiEvent& event)
{
    const auto key = event.getKey();
    const auto at = std::lower_bound (resetEvents.begin(), resetEvents.end(), key,
                                      [] (const MidiEvent& stored, int k) { return stored.getKey() < k; });
    if (at == resetEvents.end() || at->getKey() != key)
        resetEvents.insert (at, event);
}

// Collects what returns an entry's outputs to rest. Notes, controllers and pitch wheel messages of
// a sequence are copied with the value 0, and other messages are left out; a text entry supplies
// the blank events of each element's encoder for its channel. The stored sequence is not changed.
void MidiOutMappingSet::addResetEventsOf (const OutputEntry& entry)
{
    if (entry.sequence != nullptr)
    {
        for (int i = 0; i < entry.sequence->getNumEvents(); ++i)
        {
            const auto& message = entry.sequence->getEvent (i).getMessage();
            if (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel())
            {
                MidiEvent reset (entry.sequence->getEvent (i));
                reset.setValue (0);
                addResetEvent (reset);
            }
        }
    }
    else if (entry.text != nullptr)
    {
        for (const auto& element : entry.text->getElements())
        {
            std::vector<MidiEvent> blank;
            element.encoder->encodeBlank (blank, element.channel);
            for (const auto& event : blank)
                addResetEvent (event);
        }
    }
}

// Refills the existing sequence object from resetEvents, all at time 0, so pointers to it stay
// valid. It has to run after resetEvents changes for the sequence to reflect them.
void MidiOutMappingSet::rebuildResetSequence()
{
    if (resetSequence == nullptr)
        resetSequence = std::make_unique<MidiSequence> (output);
    resetSequence->clear();
    for (const auto& event : resetEvents)
        resetSequence->addEvent (event, 0);
}

// Stores one mapping under its mask, address and value key. False means that the value attribute
// is empty or cannot be parsed. True means that the mapping was dealt with, which includes one
// whose sequence could not be read and was dropped again. retryUnresolvedMappings uses the result
// to decide whether a record is done. The caller holds the lock.
bool MidiOutMappingSet::addMapping (const juce::XmlElement& control, const juce::XmlElement& mapping,
                                    const control::ControlAddress& address, int32_t valueKind)
{
    const auto valueText = control.getStringAttribute ("value");
    if (valueText.isEmpty())
        return false;

    const bool miditext = isMidiText (valueText);
    const bool percent = !miditext && valueText.contains ("%");
    // The modulus counts only for a control of real kind: "%64" gives 64 there and 0 for any other
    // kind, including a control whose kind is unknown.
    const int32_t modulus = percent && valueKind == Kind::real ? modulusAfterPercent (valueText) : 0;

    OutputKey key;
    // A percent key leaves its value at the default, so "%" and "%64" for the same mask and
    // address share one entry.
    key.percent = percent;
    // The string tag is what matters here: sendState chooses this entry for a string value by the
    // key's kind, not by its text.
    if (miditext)
        key.value = control::ControlValue (control::ControlValue::stringTag, juce::String());
    else if (!percent && !key.value.parse (valueText))
        return false;

    control::ModifierMask mask;
    mask.readAttribute (control);

    auto& layer = layers[mask.bits()];
    auto& entries = layer[address];
    // If the key is already present, its first sequence or text stays and this mapping's content
    // is not read; only the modulus below is set again.
    auto [found, inserted] = entries.try_emplace (key);
    if (inserted)
    {
        if (miditext)
        {
            found->second.text = std::make_unique<MidiText> (output);
            found->second.text->readXml (&mapping);
        }
        else
        {
            found->second.sequence = std::make_unique<MidiSequence> (output);
            if (!found->second.sequence->readXml (&mapping))
            {
                // Undoes the insertion from the inside out, removing the address and the layer
                // only if they are left empty. The references entries and layer are not used after
                // their containers go.
                entries.erase (found);
                if (entries.empty())
                    layer.erase (address);
                if (layer.empty())
                    layers.erase (mask.bits());
                return true;
            }
        }
    }

    if (found->second.sequence != nullptr)
        found->second.sequence->setPercentModulus (modulus);
    mappedAddresses.insert (address);
    addResetEventsOf (found->second);
    return true;
}

bool MidiOutMappingSet::readMappings (const juce::XmlElement& element, control::AliasTranslator& translator)
{
    const juce::ScopedLock held (lock);
    // Reading replaces the earlier mappings and device events, and must clear them before the
    // first new one is added.
    clearMappings();
    resetSequence = std::make_unique<MidiSequence> (output);

    bool seenStartup = false, seenShutdown = false;
    for (const auto* event : element.getChildWithTagNameIterator ("device-event"))
    {
        const auto name = event->getStringAttribute ("name");
        const auto found = deviceEvents.find (name);
        if (name.isEmpty() || found == deviceEvents.end())
            continue;
        auto& entry = found->second;
        // An event given in the element plays its own sequence, even an empty one, and no longer
        // the reset sequence.
        entry.usesReset = false;
        if (entry.own == nullptr)
            entry.own = std::make_unique<MidiSequence> (output);
        entry.own->readXml (event);
        seenStartup = seenStartup || name == startupEvent;
        seenShutdown = seenShutdown || name == shutdownEvent;
    }

    auto* centre = getControlCenter();
    readProblems.clear();
    int position = 0;
    for (const auto* mapping : element.getChildWithTagNameIterator ("mapping"))
    {
        const auto place = control::describeMappingPlace (++position, mapping->getStringAttribute ("name"));
        const auto* control = mapping->getChildByName ("control");
        const auto alias = control != nullptr ? control->getStringAttribute ("alias") : juce::String();
        if (alias.isEmpty())
        {
            // A mapping that cannot be used is recorded with its position and name, and reading
            // goes on with the next one.
            readProblems.add (place + ": it names no control; it is left out");
            continue;
        }

        control::ControlAddress address;
        if (!translator.findAddress (alias, address))
        {
            readProblems.add (
                place + ": the control " + alias.quoted() +
                " is not known; the mapping waits for it and is tried again when controls change");
            Unresolved record;
            record.alias = alias;
            // The record owns a copy of the element, since the caller's tree need not outlive this
            // call. The control pointer refers into that copy, which stays in place when the
            // vector grows because it is held by pointer.
            record.mapping = std::make_unique<juce::XmlElement> (*mapping);
            record.control = record.mapping->getChildByName ("control");
            unresolved.push_back (std::move (record));
            continue;
        }

        control::ControlInfo info;
        // Stays none without a centre or without information on the control. The mapping is then
        // still added, but a modulus after "%" is not used.
        int32_t valueKind = Kind::none;
        if (centre != nullptr && centre->getControlInfo (address, info))
        {
            if (!info.isOutput())
            {
                readProblems.add (place + ": the control " + alias.quoted() +
                                  " sends no state; it is left out");
                continue;
            }
            valueKind = info.kind;
        }
        addMapping (*control, *mapping, address, valueKind);
    }

    // Must follow the loop, as addMapping has only now collected all the reset events.
    rebuildResetSequence();
    if (resetSequence->getNumEvents() > 0)
    {
        auto& shutdown = deviceEvents[shutdownEvent];
        // The shared reset sequence stands in only where the element gave no such event and there
        // is something to reset. With a single mapped note and no device events, both startup and
        // shutdown send that note with the value 0.
        if (!seenShutdown && shutdown.own == nullptr)
            shutdown.usesReset = true;
        auto& startup = deviceEvents[startupEvent];
        if (!seenStartup && startup.own == nullptr)
            startup.usesReset = true;
    }
    handOnAddresses();
    return true;
}

// Builds the element that readMappings takes: device events first, then one "mapping" per stored
// entry. An event that borrows the reset sequence is written out with that sequence's content, so
// on reading it comes back as an event with its own sequence. Mappings still waiting for their
// control are not written.
std::unique_ptr<juce::XmlElement> MidiOutMappingSet::writeMappings (control::AliasTranslator& translator)
{
    const juce::ScopedLock held (lock);
    auto root = std::make_unique<juce::XmlElement> ("output-mappings");
    for (const auto& [name, event] : deviceEvents)
        if (const auto* sequence = sequenceOf (event))
        {
            auto* element = root->createNewChildElement ("device-event");
            element->setAttribute ("name", name);
            sequence->writeXml (element);
        }

    for (const auto& [mask, layer] : layers)
        for (const auto& [address, entries] : layer)
            for (const auto& [key, entry] : entries)
            {
                juce::String value;
                // Reverses the parsing in addMapping: a modulus of 64 is written as "%64" and a
                // modulus of 0 as plain "%".
                if (entry.sequence != nullptr && key.percent)
                    value = entry.sequence->getPercentModulus() > 0
                                ? "%" + juce::String (entry.sequence->getPercentModulus())
                                : juce::String ("%");
                else if (entry.sequence != nullptr)
                    value = key.value.toString();
                else if (entry.text != nullptr)
                    value = "miditext";
                // An entry without a usable value text is left out, since addMapping would reject
                // an empty value.
                if (value.isEmpty())
                    continue;

                auto mapping = std::make_unique<juce::XmlElement> ("mapping");
                auto* control = mapping->createNewChildElement ("control");
                control->setAttribute ("alias", translator.getAlias (address));
                control->setAttribute ("value", value);
                control::ModifierMask (mask).writeAttribute (*control);
                if (entry.sequence != nullptr)
                    entry.sequence->writeXml (mapping.get());
                else
                    for (const auto& element : entry.text->getElements())
                        if (const auto kind = element.encoder->getKind(); kind.isNotEmpty())
                        {
                            auto* text = mapping->createNewChildElement ("miditext");
                            text->setAttribute ("kind", kind);
                            text->setAttribute ("channel", element.channel);
                        }
                // The root takes ownership of the released element.
                root->addChildElement (mapping.release());
            }
    return root;
}

void MidiOutMappingSet::retryUnresolvedMappings (int generation, control::AliasTranslator& translator)
{
    const juce::ScopedLock held (lock);
    auto* centre = getControlCenter();
    for (auto& record : unresolved)
    {
        // A generation of -1 marks a record that still waits; a resolved one carries the
        // generation in which it was added and is not tried again.
        if (record.generation != -1 || record.control == nullptr)
            continue;
        control::ControlAddress address;
        control::ControlInfo info;
        // All of these must hold: the alias resolves, the centre knows the control, and the
        // control sends state. If one fails, the record keeps waiting for the next call.
        if (!translator.findAddress (record.alias, address) || centre == nullptr ||
            !centre->getControlInfo (address, info) || !info.isOutput())
            continue;
        if (addMapping (*record.control, *record.mapping, address, info.kind))
            record.generation = generation;
    }
    // Runs once after the loop, so the invoker and the reset sequence take up all newly added
    // mappings together.
    handOnAddresses();
    rebuildResetSequence();
}

// Empties layers, device event sequences, reset events and addresses, then gives the invoker the
// empty set. The device event names stay as keys, since readMappings looks them up. The remembered
// states stay as well.
void MidiOutMappingSet::clearMappings()
{
    const juce::ScopedLock held (lock);
    layers.clear();
    for (auto& [name, event] : deviceEvents)
    {
        event.own.reset();
        event.usesReset = false;
    }
    resetSequence.reset();
    resetEvents.clear();
    mappedAddresses.clear();
    handOnAddresses();
}

//==============================================================================
bool MidiOutMappingSet::hasNoteMirror (const control::ControlAddress& address, const MidiEvent& event) const
{
    if (!event.getMessage().isNoteOnOrOff())
        return false;
    const auto layer = layers.find (event.getModifiers().bits());
    if (layer == layers.end())
        return false;
    const auto entries = layer->second.find (address);
    if (entries == layer->second.end())
        return false;

    const auto holdsTheEvent = [&] (bool logic)
    {
        const auto found =
            entries->second.find ({control::ControlValue (control::ControlValue::logicTag, logic), false});
        return found != entries->second.end() && found->second.sequence != nullptr &&
               found->second.sequence->isSingleEvent (&event);
    };
    return holdsTheEvent (true) && holdsTheEvent (false);
}

// Replaces whatever the key held, including an entry read from a mapping. The sequence is cloned
// because addMirror passes a local one that it refills for the next key. The address and the reset
// events are registered just as for a read mapping.
void MidiOutMappingSet::storeMirror (uint32_t mask, const control::ControlAddress& address,
                                     const OutputKey& key, const MidiSequence& sequence)
{
    auto& entries = layers[mask][address];
    entries.erase (key);
    auto& entry = entries[key];
    entry.sequence.reset (sequence.clone());
    entry.sequence->setPercentModulus (0);
    mappedAddresses.insert (address);
    addResetEventsOf (entry);
    handOnAddresses();
}

void MidiOutMappingSet::addMirror (const control::ControlAddress& address, const MidiEvent& event)
{
    // An existing note mirror goes first, together with its reset event, so that both are built
    // afresh below.
    if (hasNoteMirror (address, event))
        removeMirror (address, event);

    control::ControlInfo info;
    auto* centre = getControlCenter();
    if (centre == nullptr || !centre->getControlInfo (address, info) || !info.isOutput())
        return;

    const auto mask = event.getModifiers().bits();
    MidiEvent copy (event);
    MidiSequence sequence (output);
    if (!copy.isController())
    {
        for (const bool logic : {false, true})
        {
            // A note gets two exact entries: logic false sends it with the value 0, and logic true
            // with 127. An "on" state of the target thus sends the note at 127, and an "off" state
            // sends it at 0.
            copy.setValue (logic ? 127 : 0);
            copy.setAnyValue (false);
            sequence.clear();
            sequence.addEvent (copy, 0);
            storeMirror (mask, address,
                         {control::ControlValue (control::ControlValue::logicTag, logic), false}, sequence);
        }
    }
    else
    {
        // A controller gets one percent entry instead, which sendState chooses for normal and real
        // values.
        copy.setAnyValue (true);
        sequence.addEvent (copy, 0);
        storeMirror (mask, address, {control::ControlValue(), true}, sequence);
    }
}

// Takes back a note mirror only; where hasNoteMirror is false, as for a controller, nothing is
// changed.
void MidiOutMappingSet::removeMirror (const control::ControlAddress& address, const MidiEvent& event)
{
    const auto layer = layers.find (event.getModifiers().bits());
    if (layer == layers.end() || layer->second.count (address) == 0 || !hasNoteMirror (address, event))
        return;

    auto& entries = layer->second[address];
    for (const bool logic : {true, false})
        entries.erase ({control::ControlValue (control::ControlValue::logicTag, logic), false});
    MidiEvent reset (event);
    // The search uses the key of the event at value 0, the form in which addResetEventsOf stored
    // it.
    reset.setValue (0);
    const auto key = reset.getKey();
    const auto at = std::lower_bound (resetEvents.begin(), resetEvents.end(), key,
                                      [] (const MidiEvent& stored, int k) { return stored.getKey() < k; });
    if (at != resetEvents.end() && at->getKey() == key)
        resetEvents.erase (at);
}

void MidiOutMappingSet::setFeedbackTable (const control::FeedbackTable& table)
{
    const juce::ScopedLock held (lock);
    // Each MIDI entry loses its note mirror first and gets a new one only if it is on, so applying
    // the same table again does not pile up entries. Events of other types are passed over.
    for (const auto& [key, entry] : table)
        if (const auto* event = dynamic_cast<const MidiEvent*> (entry.event.get()))
        {
            removeMirror (entry.target, *event);
            if (entry.on)
                addMirror (entry.target, *event);
        }
}

// Besides answering, it writes the result into the mapping's output flag. A mapping without a MIDI
// event first or without a command is marked as not mirrored. Only the first event and the first
// command are looked at.
bool MidiOutMappingSet::isMirrored (control::EventMapping& mapping) const
{
    const auto* event = dynamic_cast<const MidiEvent*> (mapping.getFirstEvent());
    bool mirrored = false;
    if (event != nullptr && mapping.getCommandCount() > 0)
    {
        const juce::ScopedLock held (lock);
        mirrored = hasNoteMirror (mapping.getFirstCommand().getAddress(), *event);
    }
    mapping.setHasOutputMapping (mirrored);
    return mirrored;
}

//==============================================================================
std::set<control::ControlAddress> MidiOutMappingSet::getMappedAddresses() const
{
    const juce::ScopedLock held (lock);
    return mappedAddresses;
}

juce::StringArray MidiOutMappingSet::getDeviceEventNames() const
{
    const juce::ScopedLock held (lock);
    juce::StringArray names;
    for (const auto& [name, event] : deviceEvents)
        names.add (name);
    return names;
}

const MidiSequence* MidiOutMappingSet::getDeviceEvent (const juce::String& name) const
{
    const juce::ScopedLock held (lock);
    const auto found = deviceEvents.find (name);
    return found != deviceEvents.end() ? sequenceOf (found->second) : nullptr;
}

const MidiOutMappingSet::Entries*
MidiOutMappingSet::findEntries (uint32_t maskBits, const control::ControlAddress& address) const
{
    const juce::ScopedLock held (lock);
    const auto layer = layers.find (maskBits);
    if (layer == layers.end())
        return nullptr;
    const auto entries = layer->second.find (address);
    return entries != layer->second.end() ? &entries->second : nullptr;
}

// False leaves the caller's state untouched. Only states that sendState saw for a mapped address
// can be found here.
bool MidiOutMappingSet::getLastState (const control::ControlAddress& address,
                                      control::ControlState& state) const
{
    const juce::ScopedLock held (lock);
    const auto found = lastStates.find (address);
    if (found == lastStates.end())
        return false;
    state = found->second;
    return true;
}

// Counts the records that retryUnresolvedMappings would still try; resolved ones stay in the list
// but do not count.
int MidiOutMappingSet::getUnresolvedCount() const
{
    const juce::ScopedLock held (lock);
    return static_cast<int> (std::count_if (unresolved.begin(), unresolved.end(),
                                            [] (const Unresolved& r) { return r.generation == -1; }));
}

} // namespace midi
