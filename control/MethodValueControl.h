#pragma once

#include "control/MethodControlKinds.h"
#include "control/NormalValueControl.h"
#include "control/ValueControl.h"

namespace control
{

/** A value control bound to a getter and a setter of its owner. The owner outlives the adapter's use;
    getValue and setValue run on the thread that reads or commands the control. */
template <typename Owner, typename Kind> class MethodValueControl : public ValueControl
{
public:
    using Getter = typename Kind::Type (Owner::*)() const;
    using Setter = void (Owner::*) (typename Kind::Parameter);

    /** Binds the owner's getter and setter. Any thread. */
    MethodValueControl (Owner* ownerObject, Getter getterMethod, Setter setterMethod) noexcept
        : Control (Kind::kind), ValueControl (Kind::kind), owner (ownerObject), getter (getterMethod),
          setter (setterMethod)
    {
    }

    /** Stores the getter's result as a value of the adapter's kind. */
    void getValue (ControlValue& value) const override { value = Kind::make ((owner->*getter)()); }

    /** Calls the setter with the value's payload; a value of another kind is not handed on. */
    void setValue (const ControlValue& value) override
    {
        if (Kind::holds (value))
            (owner->*setter) (Kind::read (value));
    }

private:
    Owner* owner;
    Getter getter;
    Setter setter;
};

/** A Normal value control bound to a double getter and setter of its owner: getValue gives a Normal
    holding the getter's result, setValue calls the setter with the Normal payload. Being a
    NormalValueControl, its commands pass through the control centre's soft take-over. */
template <typename Owner> class NormalMethodValueControl : public NormalValueControl
{
public:
    using Getter = double (Owner::*)() const;
    using Setter = void (Owner::*) (double);

    /** Binds the owner's getter and setter. Any thread. */
    NormalMethodValueControl (Owner* ownerObject, Getter getterMethod, Setter setterMethod) noexcept
        : Control (ControlValue::Kind::normal), owner (ownerObject), getter (getterMethod),
          setter (setterMethod)
    {
    }

    /** A Normal holding the getter's result (clamped to 0 to 1). */
    void getValue (ControlValue& value) const override
    {
        value = NormalMethodKind::make ((owner->*getter)());
    }

    /** Calls the setter with the Normal payload; a value of another kind is not handed on. */
    void setValue (const ControlValue& value) override
    {
        if (NormalMethodKind::holds (value))
            (owner->*setter) (NormalMethodKind::read (value));
    }

private:
    Owner* owner;
    Getter getter;
    Setter setter;
};

template <typename Owner> using LogicMethodValueControl = MethodValueControl<Owner, LogicMethodKind>;
template <typename Owner> using IntegerMethodValueControl = MethodValueControl<Owner, IntegerMethodKind>;
template <typename Owner> using RealMethodValueControl = MethodValueControl<Owner, RealMethodKind>;
template <typename Owner> using StringMethodValueControl = MethodValueControl<Owner, StringMethodKind>;

} // namespace control
