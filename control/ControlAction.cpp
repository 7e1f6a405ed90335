/*
 * Turns a type number and an argument into a change of a ControlValue, and into text and back.
 * Each type number selects a stateless object from one shared table; that object decides which
 * argument kinds it takes, which value kinds it suits and how the value changes. Applying first
 * refuses numbers that are not finite, then compares the value before and after to report a
 * change. The table and the list of names are both indexed by type number, so their order has to
 * follow ControlAction::Types.
 */
#include "control/ControlAction.h"

#include "control/ControlScanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace control
{

// The default drops the reference and the owner, so a type that has no interest in earlier input
// implements applyInPlace alone. SetNormalTakeOverType is the one that overrides this.
void ControlAction::Type::apply (const ControlAction& action, ControlValue& value, const ControlValue&,
                                 int32_t) const
{
    applyInPlace (action, value);
}

//==============================================================================
class ControlAction::NullaryType : public Type
{
public:
    bool hasArgument() const override { return false; }
    // An action built from a type number alone carries an argument of kind none and is therefore
    // valid for these types; one given a real argument is not.
    bool acceptsArgumentKind (int32_t kind) const override { return kind == ControlValue::Kind::none; }
};

// The base of the types whose argument, and the value they act on, are of one kind.
template <int32_t argumentKind> class ControlActionUnaryType : public ControlAction::Type
{
public:
    bool hasArgument() const override { return true; }
    // The match is exact and converts nothing: an Integer argument does not suit a Real type. The
    // parser converts such arguments before it asks.
    bool acceptsArgumentKind (int32_t kind) const override { return kind == argumentKind; }
    bool isApplicableTo (int32_t kind) const override { return kind == argumentKind; }
};

// Fixes the kind to Logic and adds nothing else, as the named bases after it do for their kinds. A
// concrete type chooses both its argument kind and its value kind by choosing its base.
class ControlAction::UnaryLogicType : public ControlActionUnaryType<ControlValue::Kind::logic>
{
};
class ControlAction::UnaryIntegerType : public ControlActionUnaryType<ControlValue::Kind::integer>
{
};
class ControlAction::UnaryNormalType : public ControlActionUnaryType<ControlValue::Kind::normal>
{
};
class ControlAction::UnaryPolarType : public ControlActionUnaryType<ControlValue::Kind::polar>
{
};
class ControlAction::UnaryRealType : public ControlActionUnaryType<ControlValue::Kind::real>
{
};
class ControlAction::UnaryScratchType : public ControlActionUnaryType<ControlValue::Kind::scratch>
{
};
class ControlAction::UnaryStringType : public ControlActionUnaryType<ControlValue::Kind::string>
{
};
class ControlAction::UnaryModifierType : public ControlActionUnaryType<ControlValue::Kind::modifier>
{
};

//==============================================================================
class ControlAction::TriggerType final : public NullaryType
{
public:
    bool isApplicableTo (int32_t kind) const override { return kind == ControlValue::Kind::trigger; }

    // Nothing to store: a Trigger value never equals another, so firing always counts as a change.
    void applyInPlace (const ControlAction&, ControlValue&) const override {}
};

class ControlAction::ResetType final : public NullaryType
{
public:
    bool isApplicableTo (int32_t kind) const override { return ControlValue::hasValue (kind); }
    void applyInPlace (const ControlAction&, ControlValue& value) const override { value.setDefault(); }
};

class ControlAction::MinType final : public NullaryType
{
public:
    bool isApplicableTo (int32_t kind) const override { return ControlValue::hasRange (kind); }
    void applyInPlace (const ControlAction&, ControlValue& value) const override { value.setToMin(); }
};

class ControlAction::MaxType final : public NullaryType
{
public:
    bool isApplicableTo (int32_t kind) const override { return ControlValue::hasRange (kind); }
    void applyInPlace (const ControlAction&, ControlValue& value) const override { value.setToMax(); }
};

class ControlAction::SetLogicType final : public UnaryLogicType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setLogic (action.getArgumentRef().getLogic());
    }
};

class ControlAction::ToggleLogicType final : public NullaryType
{
public:
    // The kind is named here because the nullary base knows only that there is no argument, not
    // what the type acts on.
    bool isApplicableTo (int32_t kind) const override { return kind == ControlValue::Kind::logic; }
    void applyInPlace (const ControlAction&, ControlValue& value) const override
    {
        value.setLogic (!value.getLogic());
    }
};

class ControlAction::SetIntegerType final : public UnaryIntegerType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setInteger (action.getArgumentRef().getInteger());
    }
};

class ControlAction::AddIntegerType final : public UnaryIntegerType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        // Two's-complement wrap-around, computed without signed overflow.
        auto sum = (uint32_t)value.getInteger() + (uint32_t)action.getArgumentRef().getInteger();
        // With a value of 2147483647 and an argument of 1 the sum is 2147483648 unsigned, which is
        // stored as -2147483648.
        value.setInteger ((int32_t)sum);
    }
};

// Not final, because SetNormalTakeOverType derives from it and uses its applyInPlace while there
// is no earlier input to compare with.
class ControlAction::SetNormalType : public UnaryNormalType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setNormal (action.getArgumentRef().getNormal());
    }
};

class ControlAction::AddNormalType final : public UnaryNormalType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        // The plain sum is passed on: 0.9 plus 0.2 reaches setNormal as 1.1. No limit is applied
        // at this point.
        value.setNormal (value.getNormal() + action.getArgumentRef().getNormal());
    }
};

class ControlAction::SubNormalType final : public UnaryNormalType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setNormal (value.getNormal() - action.getArgumentRef().getNormal());
    }
};

class ControlAction::SetNormalTakeOverType final : public SetNormalType
{
public:
    bool isTakeOver() const override { return true; }

    // A controller whose position differs from the control's takes the control over only once it
    // reaches the control's value, so that a jump is never heard.
    void apply (const ControlAction& action, ControlValue& value, const ControlValue& reference,
                int32_t owner) const override
    {
        // Positions are compared in steps of 1/128, so tiny differences do not count: 0.5 becomes
        // 64 and 0.51 becomes 65.
        auto step = [] (double x) { return std::nearbyint (x * 128.0); }; // halves to even
        auto incoming = step (action.getArgumentRef().getNormal());
        auto current = step (value.getNormal());
        auto last = step (reference.getNormal());
        // The steps are whole numbers, so this means equal or one step apart. It holds for input
        // from any source, as such a small move makes no noticeable jump.
        bool near = std::abs (incoming - current) < 2.0;

        bool take = near;
        // The reference tells where this controller was before only if the same source sent it.
        // Input from another source has to come near the value by itself.
        if (!near && action.getSource() == owner)
        {
            // A quick move can skip the near zone. With last 0.25, current 0.5 and incoming 0.75
            // the steps are 32, 64 and 96, so the value was crossed and is taken over. With
            // incoming 0.375, step 48, it was not, and the value stays.
            bool passed = (incoming < current && current < last) || (last < current && current < incoming);
            // If the last input was already within a step of the value, the controller is in
            // charge and may move any distance: last 64, current 64 and incoming 96 is taken.
            take = std::abs (last - current) <= 1.0 || passed;
        }

        // The unrounded argument is stored; the steps serve the comparison alone. When nothing is
        // taken the value is untouched, and applyWithReference returns false.
        if (take)
            value.setNormal (action.getArgumentRef().getNormal());
    }
};

class ControlAction::SetPolarType final : public UnaryPolarType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setPolar (action.getArgumentRef().getPolar());
    }
};

class ControlAction::AddPolarType final : public UnaryPolarType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setPolar (value.getPolar() + action.getArgumentRef().getPolar());
    }
};

class ControlAction::SetRealType final : public UnaryRealType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setReal (action.getArgumentRef().getReal());
    }
};

class ControlAction::AddRealType final : public UnaryRealType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setReal (value.getReal() + action.getArgumentRef().getReal());
    }
};

class ControlAction::SetScratchType final : public UnaryScratchType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setScratch (action.getArgumentRef().getScratch());
    }
};

class ControlAction::SetStringType final : public UnaryStringType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setString (action.getArgumentRef().getString());
    }
};

class ControlAction::SetModifierType final : public UnaryModifierType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        value.setModifier (action.getArgumentRef().getModifier());
    }
};

class ControlAction::ToggleModifierType final : public UnaryModifierType
{
public:
    void applyInPlace (const ControlAction& action, ControlValue& value) const override
    {
        // Any nonzero modifier is cleared, whether or not it equals the argument. With argument 4,
        // a value of 0 becomes 4, while 4 and 2 both become 0.
        value.setModifier (value.getModifier() != 0 ? 0 : action.getArgumentRef().getModifier());
    }
};

//==============================================================================
namespace
{
    // Holds one object of each type together with pointers to its own members. A copy of the table
    // would still point into the table it was copied from, so it is used by reference.
    struct ControlActionTypeTable
    {
        ControlAction::TriggerType trigger;
        ControlAction::ResetType reset;
        ControlAction::MinType min;
        ControlAction::MaxType max;
        ControlAction::SetLogicType setLogic;
        ControlAction::ToggleLogicType toggleLogic;
        ControlAction::SetIntegerType setInteger;
        ControlAction::AddIntegerType addInteger;
        ControlAction::SetNormalType setNormal;
        ControlAction::AddNormalType addNormal;
        ControlAction::SubNormalType subNormal;
        ControlAction::SetNormalTakeOverType setNormalTakeOver;
        ControlAction::SetPolarType setPolar;
        ControlAction::AddPolarType addPolar;
        ControlAction::SetRealType setReal;
        ControlAction::AddRealType addReal;
        ControlAction::SetScratchType setScratch;
        ControlAction::SetStringType setString;
        ControlAction::SetModifierType setModifier;
        ControlAction::ToggleModifierType toggleModifier;
        // The position is the type number, from trigger at 0 to toggleModifier at 19. Swapped
        // entries would still compile but change what stored numbers do, and a left-out one would
        // leave a null pointer at the end that the find methods dereference.
        std::array<const ControlAction::Type*, ControlAction::Types::count> byType{
            &trigger,    &reset,     &min,        &max,       &setLogic,          &toggleLogic,   &setInteger,
            &addInteger, &setNormal, &addNormal,  &subNormal, &setNormalTakeOver, &setPolar,      &addPolar,
            &setReal,    &addReal,   &setScratch, &setString, &setModifier,       &toggleModifier};
    };

    const ControlActionTypeTable& controlActionTypes()
    {
        // Built on the first call, which the language makes thread-safe, so a lookup also works
        // while other static objects are still being constructed.
        static const ControlActionTypeTable table;
        return table;
    }

    // In the order of the type numbers, because the parser takes the position of a name as its
    // number. Changing a spelling makes texts printed earlier unreadable.
    constexpr std::array<const char*, ControlAction::Types::count> controlActionTypeNames{
        "Trigger",     "Reset",         "Min",       "Max",       "SetLogic",   "ToggleLogic",
        "SetInteger",  "AddInteger",    "SetNormal", "AddNormal", "SubNormal",  "SetNormalTakeOver",
        "SetPolar",    "AddPolar",      "SetReal",   "AddReal",   "SetScratch", "SetString",
        "SetModifier", "ToggleModifier"};

    // The printed form of no action; it reads back like the keyword "nil".
    constexpr const char* controlActionNoneName = "null";
} // namespace

// These objects are constructed during static initialisation, whose order across source files is
// not fixed. The initialiser of a static object elsewhere must not read them.
const ControlAction ControlAction::trigger (ControlAction::Types::trigger);
const ControlAction ControlAction::reset (ControlAction::Types::reset);
const ControlAction ControlAction::toggle (ControlAction::Types::toggleLogic);
const ControlAction ControlAction::increment (ControlAction::Types::addInteger,
                                              ControlValue (ControlValue::integerTag, 1));
// Integer has no subtracting type, so lowering is adding -1.
const ControlAction ControlAction::decrement (ControlAction::Types::addInteger,
                                              ControlValue (ControlValue::integerTag, -1));

//==============================================================================
ControlAction::ControlAction() noexcept : type (Types::none), source (0) {}

// The number is not checked. One outside 0 to 19 finds no type object, so the action is invalid,
// applies nothing and prints as "null".
ControlAction::ControlAction (int32_t actionType) noexcept : type (actionType), source (0) {}

ControlAction::ControlAction (int32_t actionType, const ControlValue& actionArgument, int32_t actionSource)
    : type (actionType), argument (actionArgument), source (actionSource)
{
}

bool ControlAction::isTakeOver() const noexcept
{
    auto* t = typeObject();
    return t != nullptr && t->isTakeOver();
}

bool ControlAction::isValid() const noexcept
{
    // Compares the argument with the type. Whether the type suits a certain control is a separate
    // question, answered by isApplicableTo.
    auto* t = typeObject();
    return t != nullptr && t->acceptsArgumentKind (argument.getKind());
}

const ControlAction::Type* ControlAction::typeToApply() const noexcept
{
    const bool number = argument.isNormal() || argument.isPolar() || argument.isReal();
    // Arguments of other kinds skip the test. Returning null here stops both apply methods before
    // they touch anything, so a NaN does not end up as the reference either.
    return number && !std::isfinite (argument.getReal()) ? nullptr : typeObject();
}

bool ControlAction::apply (ControlValue& value) const
{
    auto* t = typeToApply();
    if (t == nullptr)
        return false;

    // The copy is needed because the type object changes the value in place and reports nothing.
    // SetLogic with true on a value that is already true thus returns false.
    ControlValue before (value);
    t->applyInPlace (*this, value);
    return before != value;
}

bool ControlAction::applyWithReference (ControlValue& value, ControlValue& reference, int32_t owner) const
{
    auto* t = typeToApply();
    if (t == nullptr)
        return false;

    ControlValue before (value);
    // A reference without a kind means that no input has been seen yet.
    if (reference.isValid())
    {
        // A reference that has a kind is read but not advanced here.
        t->apply (*this, value, reference, owner);
    }
    else
    {
        // The first soft take-over input therefore sets the value at once, however far away it is.
        t->applyInPlace (*this, value);
        reference = argument;
    }
    return before != value;
}

// The array has room for every type. Entries from the returned count on are not written. Kind
// none, for example, yields 0, 1, 2, 3 and 5, the types without an argument, and returns 5.
int ControlAction::findTypesByArgumentKind (int32_t kind, int32_t (&types)[Types::count])
{
    int found = 0;
    for (int32_t t = 0; t < Types::count; ++t)
        if (getTypeObject (t)->acceptsArgumentKind (kind))
            types[found++] = t;
    return found;
}

// Asks about the value acted on, not the argument, so the two searches differ: ToggleLogic is
// found here for Logic, but above for kind none.
int ControlAction::findTypesApplicableTo (int32_t kind, int32_t (&types)[Types::count])
{
    int found = 0;
    for (int32_t t = 0; t < Types::count; ++t)
        if (getTypeObject (t)->isApplicableTo (kind))
            types[found++] = t;
    return found;
}

juce::String ControlAction::typeName (int32_t actionType)
{
    if (actionType < 0 || actionType >= Types::count)
        return {};
    return controlActionTypeNames[(size_t)actionType];
}

const ControlAction::Type* ControlAction::getTypeObject (int32_t actionType) noexcept
{
    // Has to come before the cast, which would turn the -1 of no action into a huge index. The
    // other methods rely on the null it gives.
    if (actionType < 0 || actionType >= Types::count)
        return nullptr;
    return controlActionTypes().byType[(size_t)actionType];
}

bool ControlAction::operator== (const ControlAction& other) const
{
    if (type != other.type)
        return false;
    // Two actions of type none are equal even if they carry different arguments.
    return type == Types::none || argument == other.argument;
}

bool ControlAction::operator<(const ControlAction& other) const
{
    if (type != other.type)
        return type < other.type; // no action is -1, so it orders first
    // Keeps the order in line with operator==, which ignores the argument here too. Otherwise a
    // sorted container could hold several "no action" entries that compare equal.
    if (type == Types::none)
        return false;
    return argument < other.argument;
}

//==============================================================================
juce::String ControlAction::toString() const
{
    if (typeObject() == nullptr)
        return controlActionNoneName;

    auto name = typeName (type);
    // An argument is printed whenever it has a kind, even if the type takes none. Such a text does
    // not read back, because the parser expects the closing parenthesis there.
    return argument.isValid() ? name + "(" + argument.toString() + ")" : name;
}

// Everything is read into locals and stored at the very end, which leaves the action unchanged on
// failure. Tokens consumed by then are not put back into the stream.
bool ControlAction::parse (lube::TokenStream& tokens)
{
    using Token = ControlScanner::Token;

    if (ControlScanner::accept (tokens, Token::nilKeyword))
    {
        type = Types::none;
        argument = ControlValue::none;
        return true;
    }

    // Looks without consuming, so a token that cannot start an action stays available to the
    // caller.
    if (tokens.lookAhead (1) != Token::identifier)
        return false;

    juce::String name;
    tokens.nextToken (name);

    int32_t readType = Types::none;
    // "null" is not in the name list, so it is let through with the type still at none.
    if (name != controlActionNoneName)
    {
        auto index = std::find (controlActionTypeNames.begin(), controlActionTypeNames.end(), name);
        if (index == controlActionTypeNames.end())
            return false;
        // "SetNormal" is found at position 8, which is its type number. The comparison is
        // case-sensitive.
        readType = (int32_t)(index - controlActionTypeNames.begin());
    }

    auto* t = getTypeObject (readType);
    bool takesArgument = t != nullptr && t->hasArgument();
    ControlValue readArgument;

    // Types without an argument read with or without parentheses, so "Reset" and "Reset()" are the
    // same, while "Reset(1)" fails at the closing parenthesis.
    if (ControlScanner::accept (tokens, Token::openParenthesis))
    {
        // Just a broken argument fails at once; one of an unsuitable kind gets as far as the kind
        // check further down.
        if (takesArgument && readArgument.read (tokens) == ControlValue::ReadResult::broken)
            return false;
        if (!ControlScanner::accept (tokens, Token::closeParenthesis))
            return false;
    }
    else if (takesArgument)
    {
        return false;
    }

    // An integral number reads as an Integer; the Real and Modifier actions take it as their own kind,
    // so that "SetReal(3)" and "SetModifier(3)" read back as printed.
    if (t != nullptr && readArgument.isInteger() && !t->acceptsArgumentKind (ControlValue::Kind::integer))
    {
        if (t->acceptsArgumentKind (ControlValue::Kind::real))
            readArgument.setReal ((double)readArgument.getInteger());
        else if (t->acceptsArgumentKind (ControlValue::Kind::modifier))
            readArgument.setModifier (readArgument.getInteger());
    }

    // Without a type object there is nothing to ask, so "null" is accepted on the condition that
    // no argument was read.
    bool accepted = t != nullptr ? t->acceptsArgumentKind (readArgument.getKind()) : readArgument.isNone();
    if (!accepted)
        return false;

    // The first change to the action on this path. The source is left alone, since the text does
    // not carry it.
    type = readType;
    argument = std::move (readArgument);
    return true;
}

bool ControlAction::parse (const juce::String& text)
{
    // The lambda calls the stream overload, so both forms share one grammar.
    return readControlText (text, [this] (lube::TokenStream& tokens) { return parse (tokens); });
}

} // namespace control
