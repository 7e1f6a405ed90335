#pragma once

#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/EventMapping.h"
#include "control/EventMappingSetListener.h"
#include "control/FeedbackTable.h"
#include "control/MappingSet.h"
#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace mapping
{
class PresetParameters;
} // namespace mapping

namespace control
{

class ControlCenter;
class OutputMappingSet;

/** The input side of a controller mapping: turns the controller's events into control commands. Each
    mapping is a small preset circuit that the set feeds with the events that drive it; the circuit's
    commands come back through commandSink, which has the control centre perform them. Where the mappings
    live and how an event finds them is the subclasses' business; the circuit side adds the chip with its
    "output" pin (mapping/).

    A "query" is a mapping whose first command names a control (build it with mappingForControl); a
    "position" counts the mappings of one control from 0, and callers check getMappingCount first.

    Threads: dispatchEvent and commandSink run on the thread that delivers the event (the message thread
    for keys, the MIDI driver thread for MIDI); every other operation and the notifications run on the
    message thread. No lock. */
class EventMappingSet : public MappingSet,
                        public core::Notifier<EventMappingSet, EventMappingSetListener,
                                              core::Notification<EventMappingSet, EventMappingSetListener>>
{
public:
    /** An empty set performing on the centre (not owned; may be null in tests of the set alone).
        Message thread. */
    explicit EventMappingSet (ControlCenter* centre) noexcept : controlCenter (centre) {}

    /** The centre given at construction. Any thread. */
    ControlCenter* getControlCenter() const noexcept { return controlCenter; }

    /** The command handler every preset circuit of the set gets, with the set as user data (a pointer to
        the EventMappingSet itself, so static_cast a subclass's this before handing it over): sends the
        command through emitCommand, then has the centre perform it with a fresh, empty modifier bank, on
        the calling thread. The thread that delivers the event; no lock. */
    static void commandSink (const ControlCommand& command, void* set);

    /** The query for a control: no events, one command of the address and the default action, or, when
        the centre knows the control's catalogue name, one command per member of that group. Any thread. */
    EventMapping mappingForControl (const ControlAddress& address) const;

    /** removeMapping, getMappingCount and getMapping with the query of the address. Message thread. */
    void removeMappingOfControl (const ControlAddress& address, int position);
    int getMappingCountOfControl (const ControlAddress& address) const;
    void getMappingOfControl (const ControlAddress& address, int position, EventMapping& mapping) const;

    /** Calls mappingChanged on every listener, in order, synchronously; listeners added or removed during
        the call follow the notifier's rules. Message thread. */
    void notifyMappingChanged();

    //==============================================================================
    /** Whether the event drives a mapping that targets a modifier. */
    virtual bool isModifierEvent (const Event& event) const = 0;

    /** The set's name ("KeyboardMappings", "midiMappings"). */
    virtual juce::String getName() const = 0;

    /** Whether the set can hold mappings of the query's control. */
    virtual bool canMap (const EventMapping& query) const = 0;

    /** Creates a mapping with the given mapping's events and first command and a preset configured by the
        parameters, at the position of its control (negative: appended); notifies. */
    virtual void insertMapping (const EventMapping& mapping, const mapping::PresetParameters& parameters,
                                int position) = 0;

    /** Removes the mapping at the position of the query's control (negative: the last); notifies. */
    virtual void removeMapping (const EventMapping& query, int position) = 0;

    /** Removes every mapping the event drives; notifies. */
    virtual void removeMappingsOfEvent (const Event& event) = 0;

    /** Reconfigures that mapping's preset; notifies. */
    virtual void setMappingParameters (const EventMapping& query, int position,
                                       const mapping::PresetParameters& parameters) = 0;

    /** That mapping's preset parameters. */
    virtual void getMappingParameters (const EventMapping& query, int position,
                                       mapping::PresetParameters& parameters) const = 0;

    /** The mappings the event drives, each with its position among its control's mappings; true when
        any. */
    virtual bool findMappingsOfEvent (const Event& event, std::vector<EventMapping>& mappings,
                                      std::vector<int>& positions) const = 0;

    /** The number of mappings of the query's control. */
    virtual int getMappingCount (const EventMapping& query) const = 0;

    /** A copy of that mapping (its command and its events; negative position: the last). */
    virtual void getMapping (const EventMapping& query, int position, EventMapping& mapping) const = 0;

    /** Runs the event through every mapping it drives. The thread that delivers the event. */
    virtual void dispatchEvent (const Event& event) = 0;

    /** Gives that mapping's preset circuit a display name, and reads it back (empty when none). */
    virtual void setMappingName (const EventMapping& query, int position, const juce::String& name) = 0;
    virtual juce::String getMappingName (const EventMapping& query, int position) const = 0;

    /** Whether one event may drive several mappings. */
    virtual bool allowsSharedEvents() const = 0;

    /** Tells the set which output set belongs to the same controller mapping; does nothing here. */
    virtual void setOutputMappingSet (OutputMappingSet* outputSet);

    /** Whether some event drives more than one mapping, and those events. */
    virtual bool hasSharedEvents() const = 0;
    virtual std::vector<EventPtr> getSharedEvents() const = 0;

    /** Further events of the set; empty for every set of this program. */
    virtual std::vector<EventPtr> getExtraEvents() const = 0;

    /** The controls whose state the output side sends back; here one empty table shared by all sets. */
    virtual const FeedbackTable& getFeedbackTable() const;

protected:
    /** Hands a command on before the centre performs it; does nothing here (the circuit side puts it on
        its "output" pin). The thread that delivers the event. */
    virtual void emitCommand (const ControlCommand& command);

private:
    ControlCenter* controlCenter;
};

} // namespace control
