#pragma once

#include "control/ControlValue.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lube
{
class TokenStream;
} // namespace lube

namespace control
{

/** What to do to a control's value: fire, reset, set, add, toggle or set under soft take-over. The type
    numbers are stored in mapping documents and never change. An action has no lock and is copied between
    threads; every operation may run on any thread on its own copy. */
class ControlAction
{
public:
    /** The action type numbers. */
    struct Types
    {
        static constexpr int32_t none = -1;
        static constexpr int32_t trigger = 0;
        static constexpr int32_t reset = 1;
        static constexpr int32_t min = 2;
        static constexpr int32_t max = 3;
        static constexpr int32_t setLogic = 4;
        static constexpr int32_t toggleLogic = 5;
        static constexpr int32_t setInteger = 6;
        static constexpr int32_t addInteger = 7;
        static constexpr int32_t setNormal = 8;
        static constexpr int32_t addNormal = 9;
        static constexpr int32_t subNormal = 10;
        static constexpr int32_t setNormalTakeOver = 11;
        static constexpr int32_t setPolar = 12;
        static constexpr int32_t addPolar = 13;
        static constexpr int32_t setReal = 14;
        static constexpr int32_t addReal = 15;
        static constexpr int32_t setScratch = 16;
        static constexpr int32_t setString = 17;
        static constexpr int32_t setModifier = 18;
        static constexpr int32_t toggleModifier = 19;
        static constexpr int32_t count = 20;
    };

    /** The behaviour of one action type; one immutable object per type, shared by all threads. */
    class Type
    {
    public:
        virtual ~Type() = default;

        /** Whether the type takes an argument. Any thread. */
        virtual bool hasArgument() const = 0;

        /** True only for soft take-over. Any thread. */
        virtual bool isTakeOver() const { return false; }

        /** Whether an argument of the kind suits the type (kind -1 for types without one). Any thread. */
        virtual bool acceptsArgumentKind (int32_t kind) const = 0;

        /** Whether the type may act on a control whose value has the kind. Any thread. */
        virtual bool isApplicableTo (int32_t kind) const = 0;

        /** Applies the action to the value, with the last incoming value and its source for soft
            take-over; every type but soft take-over applies in place. Any thread. */
        virtual void apply (const ControlAction& action, ControlValue& value, const ControlValue& reference,
                            int32_t owner) const;

        /** Applies the action to the value without regard to other sources. Any thread. */
        virtual void applyInPlace (const ControlAction& action, ControlValue& value) const = 0;
    };

    // The type objects and their intermediate bases, defined where the behaviour lives.
    class NullaryType;
    class UnaryLogicType;
    class UnaryIntegerType;
    class UnaryNormalType;
    class UnaryPolarType;
    class UnaryRealType;
    class UnaryScratchType;
    class UnaryStringType;
    class UnaryModifierType;
    class TriggerType;
    class ResetType;
    class MinType;
    class MaxType;
    class SetLogicType;
    class ToggleLogicType;
    class SetIntegerType;
    class AddIntegerType;
    class SetNormalType;
    class AddNormalType;
    class SubNormalType;
    class SetNormalTakeOverType;
    class SetPolarType;
    class AddPolarType;
    class SetRealType;
    class AddRealType;
    class SetScratchType;
    class SetStringType;
    class SetModifierType;
    class ToggleModifierType;

    // The predefined actions (source 0).
    static const ControlAction trigger;
    static const ControlAction reset;
    static const ControlAction toggle;
    static const ControlAction increment;
    static const ControlAction decrement;

    /** No action (type -1), no argument, source 0. Any thread. */
    ControlAction() noexcept;

    /** An action of the type without argument, source 0. Any thread. */
    explicit ControlAction (int32_t type) noexcept;

    /** An action of the type with a copy of the argument and the origin's identifier. Any thread. */
    ControlAction (int32_t type, const ControlValue& argument, int32_t source = 0);

    /** Copies type, argument and source. Any thread. */
    ControlAction (const ControlAction&) = default;
    ControlAction (ControlAction&&) noexcept = default;
    ControlAction& operator= (const ControlAction&) = default;
    ControlAction& operator= (ControlAction&&) noexcept = default;
    virtual ~ControlAction() = default;

    /** The type number, -1 for no action. Any thread. */
    virtual int32_t getType() const noexcept { return type; }

    /** A copy of the argument. Any thread. */
    ControlValue getArgument() const { return argument; }

    /** The argument, without copying. Any thread. */
    const ControlValue& getArgumentRef() const noexcept { return argument; }

    /** The identifier of the command's origin, 0 when not given. Any thread. */
    int32_t getSource() const noexcept { return source; }

    /** Sets the identifier of the command's origin. Any thread. */
    void setSource (int32_t newSource) noexcept { source = newSource; }

    /** Whether this is a soft take-over action. Any thread. */
    bool isTakeOver() const noexcept;

    /** The type accepts the argument's kind; false for no action. Any thread. */
    bool isValid() const noexcept;

    /** Applies the action to the value in place; true when the value changed. An argument that is no
        number, or an infinite one, leaves the value as it was. Any thread. */
    bool apply (ControlValue& value) const;

    /** Applies the action against the last incoming value and its source for soft take-over; with a
        reference of no kind, applies in place and makes the reference a copy of the argument. True when
        the value changed. Any thread. */
    bool applyWithReference (ControlValue& value, ControlValue& reference, int32_t owner) const;

    /** The types, in ascending order, that accept an argument of the kind; returns their count. */
    static int findTypesByArgumentKind (int32_t kind, int32_t (&types)[Types::count]);

    /** The types, in ascending order, that may act on a value of the kind; returns their count. */
    static int findTypesApplicableTo (int32_t kind, int32_t (&types)[Types::count]);

    /** The type's name ("SetNormal"), empty for numbers outside 0..19. Any thread. */
    static juce::String typeName (int32_t type);

    /** The behaviour object of a type (0..19), null otherwise. Any thread. */
    static const Type* getTypeObject (int32_t type) noexcept;

    /** Equal types and equal arguments; the source takes no part. Any thread. */
    bool operator== (const ControlAction& other) const;
    bool operator!= (const ControlAction& other) const { return !operator== (other); }

    /** No action first, then by type number, then by argument; the source takes no part. */
    bool operator<(const ControlAction& other) const;

    /** "null", or the type's name with "(" argument ")" when the argument has a kind. Any thread. */
    juce::String toString() const;

    /** Reads a text; false, with the action unchanged, when no action reads. Text after the action is
        ignored. Any thread. */
    bool parse (const juce::String& text);

    /** Reads an action from the stream, stopping where it ends; false, with the action unchanged, when
        none reads. The source is kept. Any thread, own stream. */
    bool parse (lube::TokenStream& tokens);

private:
    int32_t type;
    ControlValue argument;
    int32_t source;

    const Type* typeObject() const noexcept { return getTypeObject (type); }

    /** The type object, or null when the argument is a number that is none (NaN or an infinity): such an
        argument, from a remote's float or a script's sum, applies nothing. */
    const Type* typeToApply() const noexcept;
};

} // namespace control
