#pragma once

#include "foundation/core/Clonable.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace control
{

/** One input event of a controller: a key combination of the computer keyboard, a MIDI message and so
    on; each controller kind derives its own. Events are plain values owned by whoever holds them; one
    thread at a time per object. */
class Event : public core::Clonable<Event>
{
public:
    /** The identity: two events with equal keys are the same event, and mappings are found by it. Any
        thread. */
    virtual int getKey() const = 0;

    /** The short display text; translated when asked. Message thread when localised. */
    virtual juce::String getShortDescription (bool localised) const = 0;

    /** The display text; translated when asked. Message thread when localised. */
    virtual juce::String getDescription (bool localised) const = 0;

    /** A new element describing the event. Any thread. */
    virtual std::unique_ptr<juce::XmlElement> createXml() const = 0;

    /** Reads an element written by createXml; false, with the event unchanged unless the kind says
        otherwise, for no element or one that describes no event of this kind. Any thread. */
    virtual bool loadXml (const juce::XmlElement* element) = 0;
};

} // namespace control
