#pragma once

namespace control
{

class EventMappingSet;

/** Hears of every change of an input mapping set's mappings. */
class EventMappingSetListener
{
public:
    virtual ~EventMappingSetListener() = default;

    /** Mappings were added, removed or reconfigured. The thread that changed them (the message thread). */
    virtual void mappingChanged (const EventMappingSet* set) = 0;
};

} // namespace control
