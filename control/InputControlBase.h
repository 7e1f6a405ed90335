#pragma once

namespace control
{

class ControlValue;

/** The writing side of an adapter: hands a value to the owning object. */
class InputControlBase
{
public:
    virtual ~InputControlBase() = default;

    /** Writes the value into the owner. The thread that performs the command; the owner's setter guards
        the state it touches. */
    virtual void setValue (const ControlValue& value) = 0;
};

} // namespace control
