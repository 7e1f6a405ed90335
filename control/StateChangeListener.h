#pragma once

namespace control
{

class ControlState;

/** A listener to the states the control centre posts: the skin's action managers, the MIDI set-up, the
    OSC server. */
class StateChangeListener
{
public:
    virtual ~StateChangeListener() = default;

    /** A control's state changed. Called on the centre's state delivery thread, one state at a time, in
        the order the states were posted; a listener that needs another thread hands the state over. */
    virtual void stateChanged (const ControlState& state) = 0;
};

} // namespace control
