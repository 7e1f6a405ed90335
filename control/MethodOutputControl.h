#pragma once

#include "control/MethodControlKinds.h"
#include "control/OutputControl.h"

namespace control
{

/** An output control bound to a getter of its owner. The owner outlives the adapter's use; getValue runs
    on the thread that reads the control. */
template <typename Owner, typename Kind> class MethodOutputControl : public OutputControl
{
public:
    using Getter = typename Kind::Type (Owner::*)() const;

    /** Binds the owner's getter. Any thread. */
    MethodOutputControl (Owner* ownerObject, Getter getterMethod) noexcept
        : Control (Kind::kind), OutputControl (Kind::kind), owner (ownerObject), getter (getterMethod)
    {
    }

    /** Stores the getter's result as a value of the adapter's kind. */
    void getValue (ControlValue& value) const override { value = Kind::make ((owner->*getter)()); }

private:
    Owner* owner;
    Getter getter;
};

template <typename Owner> using LogicMethodOutputControl = MethodOutputControl<Owner, LogicMethodKind>;
template <typename Owner> using IntegerMethodOutputControl = MethodOutputControl<Owner, IntegerMethodKind>;
template <typename Owner> using NormalMethodOutputControl = MethodOutputControl<Owner, NormalMethodKind>;
template <typename Owner> using RealMethodOutputControl = MethodOutputControl<Owner, RealMethodKind>;
template <typename Owner> using StringMethodOutputControl = MethodOutputControl<Owner, StringMethodKind>;

} // namespace control
