#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{

/** One input event of a controller mapping: a key press of the computer keyboard, a MIDI message and so
    on; the mapping kinds derive their own. An event mapping owns its events. One thread at a time. */
class ControllerEvent
{
public:
    virtual ~ControllerEvent() = default;

    /** A copy of the same kind. */
    virtual std::unique_ptr<ControllerEvent> clone() const = 0;

    /** The key press of a keyboard event; an invalid key press for every other kind. */
    virtual juce::KeyPress getKeyPress() const { return {}; }
};

} // namespace control
