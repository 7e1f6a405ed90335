/*
 * Gives a typed control value its behaviour: storing, clamping, ordering, printing and reading
 * each kind of payload. The kind number is the switch: it picks one shared, stateless type object
 * from a static table, and the value's general methods hand their work to that object, which
 * writes back through the value's setters. Those setters free any text before they change kind, so
 * text is held by String values alone. Reading tries the type objects in kind order until one
 * reports something other than no match, so both the table's order and the split between no match
 * and broken decide how a text is understood.
 */
#include "control/ControlValue.h"

#include "control/ControlAction.h"
#include "control/ControlScanner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace control
{

namespace
{
    // Returns 1, -1 or 0, so 3 against 5 gives -1. The type objects build their numeric
    // comparisons on this, and the equality operator looks for 0 while the less-than operator
    // looks for a negative result.
    template <typename T> int valueCompareNumbers (T a, T b) noexcept
    {
        // NaN is neither greater nor less than anything, so it compares as equal.
        if (a > b)
            return 1;
        if (a < b)
            return -1;
        return 0;
    }

    // Orders false before true by comparing them as 0 and 1.
    int valueCompareFlags (bool a, bool b) noexcept
    {
        return valueCompareNumbers (a ? 1 : 0, b ? 1 : 0);
    }

    // A flag of the scratch form: "true" or "false", or 0 and 1 as earlier printers wrote them.
    bool readValueScratchFlag (lube::TokenStream& tokens, bool& out)
    {
        if (ControlScanner::accept (tokens, ControlScanner::Token::trueKeyword))
        {
            out = true;
            return true;
        }
        if (ControlScanner::accept (tokens, ControlScanner::Token::falseKeyword))
        {
            out = false;
            return true;
        }

        // The look-ahead restricts this branch to an integer token before anything is taken. A
        // number such as 2 is consumed and still sets the output to true, but the result is false,
        // so a caller must ignore the output on failure; the Scratch reader does so by reading
        // into a local gesture.
        int64_t number = 0;
        if (tokens.lookAhead (1) != ControlScanner::Token::integer ||
            !ControlScanner::acceptInteger (tokens, number))
            return false;
        out = number != 0;
        return number == 0 || number == 1;
    }
} // namespace

//==============================================================================
bool ControlValue::Type::parse (ControlValue& value, lube::TokenStream& tokens) const
{
    // No match and broken both become false here; call read instead where the difference matters.
    return read (value, tokens) == ReadResult::matched;
}

// A Trigger carries no payload, so its default and bound functions do nothing and its text is a
// lone dot. It has no setter either, which is why its reader writes the value's fields directly.
class ControlValue::TriggerType final : public Type
{
public:
    juce::String toString (const ControlValue&) const override { return "."; }

    ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        if (!ControlScanner::accept (tokens, ControlScanner::Token::dot))
            return ReadResult::noMatch;
        // The value may have been a String until now; its text has to go before the kind changes,
        // as the setters do it.
        value.text.reset();
        value.kind = Kind::trigger;
        return ReadResult::matched;
    }

    // Every trigger is a new event, so no two are equal; equality treats Triggers before calling this.
    int compare (const ControlValue&, const ControlValue&) const override { return 0; }
    bool hasDefault() const override { return false; }
    void setDefault (ControlValue&) const override {}
    bool hasRange() const override { return false; }
    void setToBound (ControlValue&, int) const override {}
};

// Common base of the kinds that have both a default and two bounds. A class derived from it must
// supply a real setDefault and setToBound, because callers are told here that both exist.
class ControlValue::ValueType : public Type
{
public:
    bool hasDefault() const override { return true; }
    bool hasRange() const override { return true; }
};

class ControlValue::LogicType final : public ValueType
{
public:
    juce::String toString (const ControlValue& value) const override
    {
        return value.getLogic() ? "true" : "false";
    }

    ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        if (ControlScanner::accept (tokens, ControlScanner::Token::trueKeyword))
            value.setLogic (true);
        else if (ControlScanner::accept (tokens, ControlScanner::Token::falseKeyword))
            value.setLogic (false);
        else
            return ReadResult::noMatch;
        return ReadResult::matched;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        return valueCompareFlags (a.getLogic(), b.getLogic());
    }

    void setDefault (ControlValue& value) const override { value.setLogic (false); }
    // Any bound other than 0 counts as the upper one, so the minimum is false and the maximum is
    // true.
    void setToBound (ControlValue& value, int bound) const override { value.setLogic (bound != 0); }
};

// Integer and Modifier share their payload, their order and their decimal text.
template <int32_t kindNumber> class ControlValueWholeNumberType : public ControlValue::ValueType
{
public:
    juce::String toString (const ControlValue& value) const override
    {
        return juce::String (value.getInteger());
    }

    ControlValue::ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        int64_t number = 0;
        // Testing the token first keeps the stream untouched for the next reader when no integer
        // stands here.
        if (tokens.lookAhead (1) != ControlScanner::Token::integer)
            return ControlValue::ReadResult::noMatch;

        // A number beyond 32 bits is no value of this kind: the form is broken, not silently wrapped.
        ControlScanner::acceptInteger (tokens, number);
        // The number is still 64 bits wide here, so the test comes before the narrowing cast.
        // 2147483647 is stored, while 2147483648 is reported as broken and leaves the value as it
        // was.
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return ControlValue::ReadResult::broken;

        store (value, (int32_t)number);
        return ControlValue::ReadResult::matched;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        return valueCompareNumbers (a.getInteger(), b.getInteger());
    }

    void setDefault (ControlValue& value) const override { store (value, 0); }

    void setToBound (ControlValue& value, int bound) const override
    {
        store (value, bound == 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max());
    }

private:
    // Picks the setter at compile time, so that the value ends up with the kind this type object
    // stands for and not merely with the right number.
    static void store (ControlValue& value, int32_t number)
    {
        if constexpr (kindNumber == ControlValue::Kind::integer)
            value.setInteger (number);
        else
            value.setModifier (number);
    }
};

class ControlValue::IntegerType final : public ControlValueWholeNumberType<Kind::integer>
{
};

class ControlValue::ModifierType final : public ControlValueWholeNumberType<Kind::modifier>
{
};

// Normal and Polar: a number inside their own brackets, clamped on every store.
template <int32_t kindNumber> class ControlValueBracketedNumberType : public ControlValue::ValueType
{
public:
    static constexpr bool isNormal = kindNumber == ControlValue::Kind::normal;
    // The opening token alone tells the two forms apart, and each must end with its own closing
    // token: ".[0.5]" is a Normal and ".{0.5}" a Polar.
    static constexpr int32_t opening =
        isNormal ? ControlScanner::Token::dotBracket : ControlScanner::Token::dotBrace;
    static constexpr int32_t closing =
        isNormal ? ControlScanner::Token::closeBracket : ControlScanner::Token::closeBrace;

    juce::String toString (const ControlValue& value) const override
    {
        // The Normal getter serves Polar as well, since both keep their number in the same payload
        // member.
        auto number = ControlValue::numberToString (value.getNormal());
        return isNormal ? ".[" + number + "]" : ".{" + number + "}";
    }

    ControlValue::ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        // Once the opening token is taken, the text can no longer be offered to another reader, so
        // any later mismatch is broken and not a missing match.
        if (!ControlScanner::accept (tokens, opening))
            return ControlValue::ReadResult::noMatch;

        // Integral numbers print without a ".", so an integer token reads here too (".[1]", ".{-1}").
        double number = 0.0;
        if (!ControlScanner::acceptNumber (tokens, number, true) || !ControlScanner::accept (tokens, closing))
            return ControlValue::ReadResult::broken;

        // A number outside the range is no read error: ".[1.5]" matches and stores 1, because the
        // setter clamps it.
        store (value, number);
        return ControlValue::ReadResult::matched;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        return valueCompareNumbers (a.getNormal(), b.getNormal());
    }

    void setDefault (ControlValue& value) const override { store (value, 0.0); }
    void setToBound (ControlValue& value, int bound) const override
    {
        // The lower bound depends on the kind: 0 for Normal, -1 for Polar. The upper bound is 1
        // for both.
        store (value, bound != 0 ? 1.0 : (isNormal ? 0.0 : -1.0));
    }

private:
    static void store (ControlValue& value, double number)
    {
        if constexpr (isNormal)
            value.setNormal (number);
        else
            value.setPolar (number);
    }
};

class ControlValue::NormalType final : public ControlValueBracketedNumberType<Kind::normal>
{
};

class ControlValue::PolarType final : public ControlValueBracketedNumberType<Kind::polar>
{
};

class ControlValue::RealType final : public ValueType
{
public:
    juce::String toString (const ControlValue& value) const override
    {
        // A Real with an integral number prints without a point, 2.0 as "2", and the general
        // reader takes that text as an Integer. The kind therefore does not always survive a trip
        // through text.
        return numberToString (value.getReal());
    }

    ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        // A bare integer reads as an Integer first, so only real tokens reach here.
        double number = 0.0;
        if (!ControlScanner::acceptNumber (tokens, number, false))
            return ReadResult::noMatch;
        value.setReal (number);
        return ReadResult::matched;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        return valueCompareNumbers (a.getReal(), b.getReal());
    }

    void setDefault (ControlValue& value) const override { value.setReal (0.0); }

    void setToBound (ControlValue& value, int bound) const override
    {
        // The lower bound is the smallest positive normal double, as stored controls expect.
        value.setReal (bound == 0 ? std::numeric_limits<double>::min() : std::numeric_limits<double>::max());
    }
};

// Handles the gesture payload, which has a default but no bounds. The pitch bend setting is part
// of neither the text form nor the comparison, so reading and resetting carry it over from a value
// that is already a Scratch.
class ControlValue::ScratchType final : public Type
{
public:
    // The form the reader takes: three flags, then speed, position and time stamp, without commas.
    juce::String toString (const ControlValue& value) const override
    {
        auto& g = value.getScratch();
        auto flag = [] (bool b) { return juce::String (b ? "true " : "false "); };
        return "~{ " + flag (g.touch) + flag (g.move) + flag (g.usePosition) + numberToString (g.speed) +
               " " + numberToString (g.position) + " " + numberToString (g.timeStamp) + " }";
    }

    ReadResult read (ControlValue& value, lube::TokenStream& tokens) const override
    {
        if (!ControlScanner::accept (tokens, ControlScanner::Token::tilde, ControlScanner::Token::openBrace))
            return ReadResult::noMatch;

        // Reading into a local gesture keeps the value unchanged if the form breaks off halfway.
        // The pitch bend setting has no place in the text, so it is taken from the old gesture,
        // and the kind must be tested before that payload is read.
        ScratchGesture gesture;
        if (value.isScratch())
            gesture.shouldPitchBend = value.getScratch().shouldPitchBend;

        // The chain reads the fields in the order toString prints them and stops at the first one
        // that fails. A change to the order or number of fields has to be made in both places.
        bool complete = readValueScratchFlag (tokens, gesture.touch) &&
                        readValueScratchFlag (tokens, gesture.move) &&
                        readValueScratchFlag (tokens, gesture.usePosition) &&
                        ControlScanner::acceptNumber (tokens, gesture.speed, true) &&
                        ControlScanner::acceptNumber (tokens, gesture.position, true) &&
                        ControlScanner::acceptNumber (tokens, gesture.timeStamp, true) &&
                        ControlScanner::accept (tokens, ControlScanner::Token::closeBrace);
        if (!complete)
            return ReadResult::broken;

        value.setScratch (gesture);
        return ReadResult::matched;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        auto& x = a.getScratch();
        auto& y = b.getScratch();
        // The time stamp decides first, then position, speed and the three flags, each consulted
        // only when all before it compare equal. A gesture stamped 1 orders before one stamped 2
        // whatever their positions. Two gestures that differ only in the pitch bend setting
        // compare as equal.
        if (auto c = valueCompareNumbers (x.timeStamp, y.timeStamp))
            return c;
        if (auto c = valueCompareNumbers (x.position, y.position))
            return c;
        if (auto c = valueCompareNumbers (x.speed, y.speed))
            return c;
        if (auto c = valueCompareFlags (x.usePosition, y.usePosition))
            return c;
        if (auto c = valueCompareFlags (x.move, y.move))
            return c;
        return valueCompareFlags (x.touch, y.touch);
    }

    bool hasDefault() const override { return true; }

    void setDefault (ControlValue& value) const override
    {
        // Resets what a fresh gesture resets, yet keeps the pitch bend setting of an existing
        // Scratch. The constructor that takes a kind number relies on finding a whole gesture
        // here.
        ScratchGesture gesture;
        if (value.isScratch())
            gesture.shouldPitchBend = value.getScratch().shouldPitchBend;
        value.setScratch (gesture);
    }

    bool hasRange() const override { return false; }
    void setToBound (ControlValue&, int) const override {}
};

class ControlValue::StringType final : public Type
{
public:
    juce::String toString (const ControlValue& value) const override
    {
        auto* s = value.getString();
        return s != nullptr ? *s : juce::String();
    }

    // A String has no read form: it takes nothing and leaves the value as it was.
    ReadResult read (ControlValue&, lube::TokenStream&) const override { return ReadResult::matched; }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        auto* x = a.getString();
        auto* y = b.getString();
        // A String without text orders after one that has text, and two without text are equal.
        // With x missing and y present the flags are true and false, which gives 1.
        if (x == nullptr || y == nullptr)
            return valueCompareFlags (x == nullptr, y == nullptr);
        return x->compare (*y);
    }

    bool hasDefault() const override { return true; }
    // The default is a String with no text at all, so getString returns null afterwards.
    void setDefault (ControlValue& value) const override { value.setString (nullptr); }
    bool hasRange() const override { return false; }
    void setToBound (ControlValue&, int) const override {}
};

//==============================================================================
namespace
{
    // Holds the one object of each kind and the index to them. The pointers refer to members of
    // the same table, so a copy of it would still point into the original.
    struct ControlValueTypeTable
    {
        ControlValue::TriggerType trigger;
        ControlValue::LogicType logic;
        ControlValue::IntegerType integer;
        ControlValue::NormalType normal;
        ControlValue::PolarType polar;
        ControlValue::RealType real;
        ControlValue::ScratchType scratch;
        ControlValue::StringType string;
        ControlValue::ModifierType modifier;
        // The position in this array is the kind number, which getType uses as its index, so the
        // order must match the Kind constants. It is also the order in which read tries the forms:
        // String accepts whatever reaches it, and Modifier stands after it, so a plain decimal
        // text becomes an Integer and not a Modifier.
        std::array<const ControlValue::Type*, ControlValue::Kind::count> byKind{
            &trigger, &logic, &integer, &normal, &polar, &real, &scratch, &string, &modifier};
    };

    const ControlValueTypeTable& controlValueTypes()
    {
        // A function-local static is built on first use, with thread-safe initialisation, so
        // values constructed during the start-up of other translation units find the table ready.
        static const ControlValueTypeTable table;
        return table;
    }

    // Indexed by kind number, like the type table, so the names must stay in the same order.
    constexpr std::array<const char*, ControlValue::Kind::count> controlValueKindNames{
        "Trigger", "Logic", "Integer", "Normal", "Polar", "Real", "Scratch", "String", "Modifier"};
} // namespace

const ControlValue ControlValue::none;
// Comparing a value with this constant by the equality operator gives false even for a Trigger;
// use isTrigger to test for one.
const ControlValue ControlValue::trigger (ControlValue::triggerTag);

//==============================================================================
ControlValue::ControlValue() noexcept : kind (Kind::none) {}

// Starts out as none and stays so for a number outside the valid kinds, which also asserts in
// debug builds.
ControlValue::ControlValue (int32_t kindNumber) : ControlValue()
{
    jassert (isValidKind (kindNumber));
    if (!isValidKind (kindNumber))
        return;

    // The payload holds only a number so far: a gesture's default keeps the pitch bend it finds, so it
    // must find a whole gesture.
    if (kindNumber == Kind::scratch)
        payload.scratch = ScratchGesture();

    // The kind must be set before type() is called, since the lookup goes by it; while it is none
    // the lookup returns null.
    kind = kindNumber;
    if (type()->hasDefault())
        type()->setDefault (*this);
}

ControlValue::ControlValue (TriggerTag) noexcept : kind (Kind::trigger) {}

ControlValue::ControlValue (LogicTag, bool value) noexcept : kind (Kind::logic)
{
    payload.logic = value;
}

ControlValue::ControlValue (IntegerTag, int32_t value) noexcept : kind (Kind::integer)
{
    payload.integer = value;
}

ControlValue::ControlValue (NormalTag, double value) noexcept : kind (Kind::normal)
{
    // Constructors store the payload directly, so the clamping of the setter is repeated here: 1.5
    // is stored as 1.
    payload.number = clampNormal (value);
}

ControlValue::ControlValue (PolarTag, double value) noexcept : kind (Kind::polar)
{
    payload.number = clampPolar (value);
}

ControlValue::ControlValue (RealTag, double value) noexcept : kind (Kind::real)
{
    payload.number = value;
}

ControlValue::ControlValue (ScratchTag) noexcept : ControlValue (scratchTag, ScratchGesture()) {}

ControlValue::ControlValue (ScratchTag, const ScratchGesture& value) noexcept : kind (Kind::scratch)
{
    payload.scratch = value;
}

ControlValue::ControlValue (StringTag) noexcept : kind (Kind::string) {}

ControlValue::ControlValue (StringTag, const juce::String& value)
    : kind (Kind::string), text (std::make_unique<juce::String> (value))
{
}

ControlValue::ControlValue (ModifierTag, int32_t value) noexcept : kind (Kind::modifier)
{
    payload.integer = value;
}

ControlValue::ControlValue (const ControlValue& other)
    : kind (other.kind),
      text (other.text != nullptr ? std::make_unique<juce::String> (*other.text) : nullptr),
      payload (other.payload)
{
}

// The source keeps its kind and payload but loses its text, so a moved-from String is still a
// String, without text.
ControlValue::ControlValue (ControlValue&& other) noexcept
    : kind (other.kind), text (std::move (other.text)), payload (other.payload)
{
}

ControlValue& ControlValue::operator= (const ControlValue& other)
{
    if (this != &other)
    {
        // The text is copied before anything else changes: if the allocation throws, this value
        // still has its old kind, text and payload.
        text = other.text != nullptr ? std::make_unique<juce::String> (*other.text) : nullptr;
        kind = other.kind;
        payload = other.payload;
    }
    return *this;
}

ControlValue& ControlValue::operator= (ControlValue&& other) noexcept
{
    if (this != &other)
    {
        text = std::move (other.text);
        kind = other.kind;
        payload = other.payload;
    }
    return *this;
}

ControlValue::~ControlValue() = default;

//==============================================================================
void ControlValue::setLogic (bool value) noexcept
{
    // Freeing the text here, as the other payload setters do, keeps a former String's text from
    // being returned by getString once the kind has changed.
    text.reset();
    kind = Kind::logic;
    payload.logic = value;
}

void ControlValue::setInteger (int32_t value) noexcept
{
    text.reset();
    kind = Kind::integer;
    payload.integer = value;
}

void ControlValue::setNormal (double value) noexcept
{
    text.reset();
    kind = Kind::normal;
    payload.number = clampNormal (value);
}

void ControlValue::setPolar (double value) noexcept
{
    text.reset();
    kind = Kind::polar;
    payload.number = clampPolar (value);
}

void ControlValue::setReal (double value) noexcept
{
    text.reset();
    kind = Kind::real;
    // Stored as given: unlike Normal and Polar, a Real is not clamped, not even to the bounds that
    // setToMin and setToMax store.
    payload.number = value;
}

void ControlValue::setScratch (const ScratchGesture& value) noexcept
{
    text.reset();
    kind = Kind::scratch;
    payload.scratch = value;
}

void ControlValue::setString (const juce::String* value)
{
    // The new copy is made before the old text is freed, so the argument may point to this value's
    // own text.
    text = value != nullptr ? std::make_unique<juce::String> (*value) : nullptr;
    kind = Kind::string;
}

void ControlValue::setString (const juce::String& value)
{
    setString (&value);
}

void ControlValue::setModifier (int32_t value) noexcept
{
    text.reset();
    kind = Kind::modifier;
    payload.integer = value;
}

void ControlValue::setDefault()
{
    // A none value has no type object, hence the null test; for a Trigger the call goes through
    // and changes nothing.
    if (auto* t = type())
        t->setDefault (*this);
}

bool ControlValue::hasRange (int32_t kindNumber) noexcept
{
    auto* t = getType (kindNumber);
    return t != nullptr && t->hasRange();
}

void ControlValue::setToMin()
{
    // The 0 asks for the lower bound: Logic becomes false, Normal 0 and Polar -1. Kinds without a
    // range ignore the call.
    if (auto* t = type())
        t->setToBound (*this, 0);
}

void ControlValue::setToMax()
{
    if (auto* t = type())
        t->setToBound (*this, 1);
}

bool ControlValue::apply (const ControlAction& action)
{
    return action.apply (*this);
}

double ControlValue::clampNormal (double value) noexcept
{
    // NaN fails both comparisons and so comes out as it went in, while 1.5 becomes 1 and -0.2
    // becomes 0.
    if (value > 1.0)
        value = 1.0;
    if (value < 0.0)
        value = 0.0;
    return value;
}

double ControlValue::clampPolar (double value) noexcept
{
    if (value > 1.0)
        value = 1.0;
    if (value < -1.0)
        value = -1.0;
    return value;
}

juce::String ControlValue::kindName (int32_t kindNumber)
{
    return isValidKind (kindNumber) ? juce::String (controlValueKindNames[(size_t)kindNumber])
                                    : juce::String();
}

const ControlValue::Type* ControlValue::getType (int32_t kindNumber) noexcept
{
    // The range test has to come before the cast, because -1, the kind of none, would turn into a
    // huge index. Callers get null for none and must allow for it.
    return isValidKind (kindNumber) ? controlValueTypes().byKind[(size_t)kindNumber] : nullptr;
}

//==============================================================================
bool ControlValue::operator== (const ControlValue& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::none)
        return true;
    // A Trigger differs even from itself, so a comparison of old and new value reports a change
    // for each Trigger.
    if (kind == Kind::trigger)
        return false;
    // None has been dealt with above, so the type object exists here and needs no null test.
    return type()->compare (*this, other) == 0;
}

// Values of different kinds are ordered by kind alone, so Integer 100 comes before Normal 0.1. Two
// Triggers are unequal, yet neither is less than the other, so an ordered container treats them as
// equivalent.
bool ControlValue::operator<(const ControlValue& other) const
{
    if (kind != other.kind)
        return kind < other.kind; // none is -1, so it orders before every kind
    if (kind == Kind::none)
        return false;
    return type()->compare (*this, other) < 0;
}

//==============================================================================
juce::String ControlValue::toString() const
{
    auto* t = type();
    return t != nullptr ? t->toString (*this) : juce::String ("nil");
}

// Tries "nil" first, because none has no type object that could read it, and then the type objects
// in kind order. The first result other than no match ends the search, so a broken form is
// reported at once and is not offered to the readers after it.
ControlValue::ReadResult ControlValue::read (lube::TokenStream& tokens)
{
    if (ControlScanner::accept (tokens, ControlScanner::Token::nilKeyword))
    {
        text.reset();
        kind = Kind::none;
        return ReadResult::matched;
    }

    // Readers that consume nothing pass the stream on; the String reader at the end takes anything.
    for (auto* t : controlValueTypes().byKind)
        if (auto result = t->read (*this, tokens); result != ReadResult::noMatch)
            return result;

    return ReadResult::noMatch;
}

bool ControlValue::parse (lube::TokenStream& tokens)
{
    return read (tokens) == ReadResult::matched;
}

bool ControlValue::parse (const juce::String& textToRead)
{
    // The work is done on a copy because a form can match and the text still be rejected: "5 6"
    // reads the Integer 5 and then fails on the leftover token. The copy starts from this value,
    // so a String reader that takes nothing leaves the old value in it.
    ControlValue result (*this);
    bool complete = readControlText (textToRead,
                                     [&result] (lube::TokenStream& tokens)
                                     {
                                         return result.read (tokens) == ReadResult::matched &&
                                                tokens.lookAhead (1) == ControlScanner::Token::end;
                                     });

    // The result replaces the value only after the whole text was accepted.
    if (complete)
        *this = std::move (result);
    return complete;
}

juce::String ControlValue::numberToString (double number)
{
    // A negative zero prints as "0": "-0" is no number token, and it equals 0 anyway.
    if (number == 0.0)
        number = 0.0;

    // Six significant digits with sign, point and exponent, such as "-1.23457e-308", need 13
    // characters, so the buffer has room to spare. More digits would call for a new look at its
    // size.
    char buffer[32];
    auto end = std::to_chars (buffer, buffer + sizeof (buffer), number, std::chars_format::general, 6).ptr;
    // The conversion writes no terminating null, so the length has to be passed along.
    return juce::String (buffer, (size_t)(end - buffer));
}

} // namespace control
