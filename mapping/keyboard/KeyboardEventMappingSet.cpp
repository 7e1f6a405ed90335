/*
 * Keeps the keyboard's mappings by passing operations on to the circuit, and plays them: an event
 * on the input pin goes through process and dispatchEvent to the circuit, which is built with this
 * set's commandSink. The interface speaks of general events and mappings, so calls take the
 * keyboard event or the first command out of their argument. Calls that insert, remove or
 * re-parameterise mappings end with notifyMappingChanged.
 */
#include "mapping/keyboard/KeyboardEventMappingSet.h"

#include "control/ControlCenter.h"

namespace control
{

namespace
{
    // Null for a null pointer as well as for an event of another kind, so callers can pass
    // getFirstEvent on unchecked.
    const KeyboardEvent* asKeyboardEvent (const Event* event)
    {
        return dynamic_cast<const KeyboardEvent*> (event);
    }

    ControlCommand firstCommandOf (const EventMapping& mapping)
    {
        return mapping.getFirstCommand();
    }
} // namespace

KeyboardEventMappingSet::KeyboardEventMappingSet (ControlCenter* centre)
    : EventMappingSetChip (centre), input (new KeyboardEventPin (this)),
      circuit (&EventMappingSet::commandSink, static_cast<EventMappingSet*> (this))
{
    addInputPin ("input", input, {});
}

void KeyboardEventMappingSet::process (mapping::ChipPin* pin)
{
    if (pin == input)
        dispatchEvent (input->getEvent());
}

bool KeyboardEventMappingSet::readMappings (const juce::XmlElement& element, AliasTranslator& translator)
{
    // Reading replaces the whole set, so nothing of the former mappings stays beside the new ones;
    // notifyMappingChanged runs once for the emptied set and again for the filled one.
    clearMappings();
    circuit.readXml (element, &translator, getControlCenter());
    notifyMappingChanged();
    return true;
}

std::unique_ptr<juce::XmlElement> KeyboardEventMappingSet::writeMappings (AliasTranslator& translator)
{
    return circuit.createXml (&translator);
}

void KeyboardEventMappingSet::retryUnresolvedMappings (int stamp, AliasTranslator& translator)
{
    circuit.retryUnresolved (&translator, getControlCenter(), stamp);
}

void KeyboardEventMappingSet::clearMappings()
{
    circuit.clear();
    notifyMappingChanged();
}

bool KeyboardEventMappingSet::canMap (const EventMapping& query) const
{
    if (query.targetsModifier())
        return false;
    const auto* centre = getControlCenter();
    // Without a centre no catalogue name can be looked up, so only the modifier test decides.
    return centre == nullptr || !query.hasCatalogName (*centre);
}

void KeyboardEventMappingSet::insertMapping (const EventMapping& mapping,
                                             const mapping::PresetParameters& parameters, int position)
{
    if (const auto* event = asKeyboardEvent (mapping.getFirstEvent()))
        circuit.add (*event, firstCommandOf (mapping), position, parameters);
    notifyMappingChanged();
}

void KeyboardEventMappingSet::removeMapping (const EventMapping& query, int position)
{
    circuit.removeAt (firstCommandOf (query), position);
    notifyMappingChanged();
}

void KeyboardEventMappingSet::removeMappingsOfEvent (const Event& event)
{
    circuit.removeKey (event.getKey());
    notifyMappingChanged();
}

// The position is ignored: a key combination has at most one mapping, so the event alone
// identifies it.
void KeyboardEventMappingSet::setMappingParameters (const EventMapping& query, int,
                                                    const mapping::PresetParameters& parameters)
{
    if (const auto* event = asKeyboardEvent (query.getFirstEvent()))
        circuit.setParameters (*event, parameters);
    notifyMappingChanged();
}

void KeyboardEventMappingSet::getMappingParameters (const EventMapping& query, int position,
                                                    mapping::PresetParameters& parameters) const
{
    circuit.getParameters (firstCommandOf (query), position, parameters);
}

bool KeyboardEventMappingSet::findMappingsOfEvent (const Event& event, std::vector<EventMapping>& mappings,
                                                   std::vector<int>& positions) const
{
    const auto* keyboardEvent = asKeyboardEvent (&event);
    // The slot is pushed before the lookup so that findCommand has an element to fill; a failed
    // lookup empties the vector again.
    positions.push_back (0);
    const auto address =
        keyboardEvent != nullptr ? circuit.findCommand (*keyboardEvent, positions.back()) : ControlAddress();
    if (keyboardEvent == nullptr || address == ControlAddress())
    {
        positions.clear();
        return false;
    }

    // The new element is filled through front(), so mappings must be passed in empty.
    mappings.emplace_back();
    mappings.front().addEvent (EventPtr (event.clone()));
    mappings.front().addCommand (ControlCommand (address));
    return true;
}

int KeyboardEventMappingSet::getMappingCount (const EventMapping& query) const
{
    std::vector<EventPtr> events;
    circuit.getEvents (firstCommandOf (query), events);
    return (int)events.size();
}

void KeyboardEventMappingSet::getMapping (const EventMapping& query, int position,
                                          EventMapping& mapping) const
{
    std::vector<EventPtr> events;
    const auto command = firstCommandOf (query);
    circuit.getEvents (command, events);
    // A negative position means the last event: with three events -1 gives index 2, with none it
    // gives -1. An index outside the list, such as 3 of three, leaves the mapping with its command
    // but no event.
    const auto index = position < 0 ? (int)events.size() - 1 : position;

    mapping.clear();
    mapping.addCommand (command);
    if (index >= 0 && index < (int)events.size())
        mapping.addEvent (events[(size_t)index]);
}

void KeyboardEventMappingSet::dispatchEvent (const Event& event)
{
    if (const auto* keyboardEvent = asKeyboardEvent (&event))
        circuit.dispatch (*keyboardEvent);
}

void KeyboardEventMappingSet::setMappingName (const EventMapping& query, int position,
                                              const juce::String& name)
{
    // The circuit names mappings by event, so the command and position are first resolved to one;
    // when there is none, nothing is named.
    EventMapping found;
    getMapping (query, position, found);
    if (const auto* event = asKeyboardEvent (found.getFirstEvent()))
        circuit.setNameOf (*event, name);
}

juce::String KeyboardEventMappingSet::getMappingName (const EventMapping& query, int position) const
{
    EventMapping found;
    getMapping (query, position, found);
    const auto* event = asKeyboardEvent (found.getFirstEvent());
    return event != nullptr ? circuit.getNameOf (*event) : juce::String();
}

} // namespace control
