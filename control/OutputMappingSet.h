#pragma once

#include "control/FeedbackTable.h"
#include "control/MappingSet.h"

#include <juce_core/juce_core.h>

namespace control
{

class ControlCenter;

/** The output side of a controller mapping: turns control states back into device messages (feedback)
    and sends the device events "Startup" and "Shutdown". Subclasses hold the mappings, as
    "output-mappings" elements. Message thread. */
class OutputMappingSet : public MappingSet
{
public:
    /** A set of the centre (not owned). Message thread. */
    explicit OutputMappingSet (ControlCenter* centre) noexcept : controlCenter (centre) {}

    /** The centre given at construction. Any thread. */
    ControlCenter* getControlCenter() const noexcept { return controlCenter; }

    /** Sends the device event of that name ("Startup", "Shutdown"); does nothing here. Message thread. */
    virtual void sendDeviceEvent (const juce::String& name, int argument);

    /** Takes the input side's feedback entries; does nothing here. Message thread. */
    virtual void setFeedbackTable (const FeedbackTable& table);

private:
    ControlCenter* controlCenter;
};

} // namespace control
