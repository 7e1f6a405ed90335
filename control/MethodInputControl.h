#pragma once

#include "control/InputControl.h"
#include "control/MethodControlKinds.h"

namespace control
{

/** An input control bound to a setter of its owner. The owner outlives the adapter's use in commands;
    setValue runs on the thread that performs the command. */
template <typename Owner, typename Kind> class MethodInputControl : public InputControl
{
public:
    using Setter = void (Owner::*) (typename Kind::Parameter);

    /** Binds the owner's setter. Any thread. */
    MethodInputControl (Owner* ownerObject, Setter setterMethod) noexcept
        : Control (Kind::kind), InputControl (Kind::kind), owner (ownerObject), setter (setterMethod)
    {
    }

    /** Calls the setter with the value's payload; a value of another kind is not handed on. */
    void setValue (const ControlValue& value) override
    {
        if (Kind::holds (value))
            (owner->*setter) (Kind::read (value));
    }

private:
    Owner* owner;
    Setter setter;
};

template <typename Owner> using LogicMethodInputControl = MethodInputControl<Owner, LogicMethodKind>;
template <typename Owner> using IntegerMethodInputControl = MethodInputControl<Owner, IntegerMethodKind>;
template <typename Owner> using NormalMethodInputControl = MethodInputControl<Owner, NormalMethodKind>;
template <typename Owner> using RealMethodInputControl = MethodInputControl<Owner, RealMethodKind>;
template <typename Owner> using StringMethodInputControl = MethodInputControl<Owner, StringMethodKind>;

} // namespace control
