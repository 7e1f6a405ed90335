/*
 * Holds the parts of an input mapping set that do not depend on how mappings are stored. Commands
 * from the circuits enter through commandSink and go on to emitCommand and then the centre. The
 * address-based operations build a query with mappingForControl and pass it to the virtual
 * operations that subclasses implement.
 */
#include "control/EventMappingSet.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "foundation/core/NullaryNotification.h"

namespace control
{

void EventMappingSet::commandSink (const ControlCommand& command, void* set)
{
    auto* self = static_cast<EventMappingSet*> (set);

    if (self == nullptr)
        return;

    // Runs before the centre acts and also when there is no centre, so emitCommand receives the
    // command either way.
    self->emitCommand (command);

    if (self->controlCenter != nullptr)
    {
        Modifiers modifiers;
        self->controlCenter->performCommand (command, modifiers);
    }
}

EventMapping EventMappingSet::mappingForControl (const ControlAddress& address) const
{
    EventMapping query;
    query.addCommand (ControlCommand (address));

    // With no centre, names cannot be looked up and the query keeps its single command.
    if (controlCenter != nullptr && query.hasCatalogName (*controlCenter))
        query.expandByName (*controlCenter);

    return query;
}

void EventMappingSet::removeMappingOfControl (const ControlAddress& address, int position)
{
    removeMapping (mappingForControl (address), position);
}

int EventMappingSet::getMappingCountOfControl (const ControlAddress& address) const
{
    return getMappingCount (mappingForControl (address));
}

void EventMappingSet::getMappingOfControl (const ControlAddress& address, int position,
                                           EventMapping& mapping) const
{
    getMapping (mappingForControl (address), position, mapping);
}

void EventMappingSet::notifyMappingChanged()
{
    notify (this, core::NullaryNotification<EventMappingSet, EventMappingSetListener,
                                            &EventMappingSetListener::mappingChanged>());
}

void EventMappingSet::setOutputMappingSet (OutputMappingSet*) {}

const FeedbackTable& EventMappingSet::getFeedbackTable() const
{
    // The static table outlives the call, so the returned reference stays valid.
    static const FeedbackTable empty;
    return empty;
}

void EventMappingSet::emitCommand (const ControlCommand&) {}

} // namespace control
