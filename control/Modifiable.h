#pragma once

#include "control/Channel.h"

namespace control
{

class ControlValue;
class Modifiers;

/** A listener to a modifier bank. */
class Modifiable
{
public:
    virtual ~Modifiable() = default;

    /** The modifier of the channel changed to the value. Called synchronously on the thread that
        performed the command; a listener that needs another thread passes the change on itself. */
    virtual void modifierChanged (const Modifiers* modifiers, Channel<Mod> channel,
                                  const ControlValue& value) = 0;
};

} // namespace control
