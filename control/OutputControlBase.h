#pragma once

namespace control
{

class ControlValue;

/** The reading side of an adapter: reports the owning object's current value. */
class OutputControlBase
{
public:
    virtual ~OutputControlBase() = default;

    /** Reads the owner's current value into the out value. Any thread that reads controls; the owner's
        getter guards the state it touches. */
    virtual void getValue (ControlValue& value) const = 0;
};

} // namespace control
