#pragma once

#include "control/Channel.h"

namespace control
{

class ControlValue;
class Registers;

/** A listener to a register bank. */
class RegistersListener
{
public:
    virtual ~RegistersListener() = default;

    /** The register of the channel changed to the value. Called synchronously on the thread that
        performed the command; a listener that needs another thread passes the change on itself. */
    virtual void registerChanged (const Registers* registers, Channel<Reg> channel,
                                  const ControlValue& value) = 0;
};

} // namespace control
