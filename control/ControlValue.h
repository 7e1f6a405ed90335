#pragma once

#include "control/ReadResult.h"
#include "control/ScratchGesture.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace lube
{
class TokenStream;
} // namespace lube

namespace control
{

class ControlAction;

/** The typed value of a control: nothing, or one of nine kinds of payload. Kind numbers, ranges,
    defaults, ordering and text forms are shared by every producer and consumer of values (controls,
    states, mappings, the remote and the skin), so they never change. A value has no lock: it is copied,
    never shared, between threads; every operation may run on any thread on its own copy. */
class ControlValue
{
public:
    /** The kind numbers, as stored in controls, catalogues, documents and messages. */
    struct Kind
    {
        static constexpr int32_t none = -1;
        static constexpr int32_t trigger = 0;
        static constexpr int32_t logic = 1;
        static constexpr int32_t integer = 2;
        static constexpr int32_t normal = 3;
        static constexpr int32_t polar = 4;
        static constexpr int32_t real = 5;
        static constexpr int32_t scratch = 6;
        static constexpr int32_t string = 7;
        static constexpr int32_t modifier = 8;
        static constexpr int32_t count = 9;
    };

    // Tags that pick the constructor of one kind: ControlValue (ControlValue::normalTag, 0.5).
    struct TriggerTag
    {
    };
    struct LogicTag
    {
    };
    struct IntegerTag
    {
    };
    struct NormalTag
    {
    };
    struct PolarTag
    {
    };
    struct RealTag
    {
    };
    struct ScratchTag
    {
    };
    struct StringTag
    {
    };
    struct ModifierTag
    {
    };
    static constexpr TriggerTag triggerTag{};
    static constexpr LogicTag logicTag{};
    static constexpr IntegerTag integerTag{};
    static constexpr NormalTag normalTag{};
    static constexpr PolarTag polarTag{};
    static constexpr RealTag realTag{};
    static constexpr ScratchTag scratchTag{};
    static constexpr StringTag stringTag{};
    static constexpr ModifierTag modifierTag{};

    /** How a reader met the tokens (see control::ReadResult). */
    using ReadResult = control::ReadResult;

    /** The behaviour of one kind; one immutable object per kind, shared by all threads. */
    class Type
    {
    public:
        virtual ~Type() = default;

        /** The text form of a value of this kind. Any thread. */
        virtual juce::String toString (const ControlValue& value) const = 0;

        /** Reads this kind's text form from the stream into the value, consuming tokens only while they
            match; the value changes only when the whole form was read. Any thread, own stream. */
        virtual ReadResult read (ControlValue& value, lube::TokenStream& tokens) const = 0;

        /** Whether this kind's form was read into the value. Any thread, own stream. */
        bool parse (ControlValue& value, lube::TokenStream& tokens) const;

        /** Three-way comparison of two values of this kind. Any thread. */
        virtual int compare (const ControlValue& a, const ControlValue& b) const = 0;

        /** Whether the kind has a default payload. Any thread. */
        virtual bool hasDefault() const = 0;

        /** Stores the kind's default payload. Any thread. */
        virtual void setDefault (ControlValue& value) const = 0;

        /** Whether the kind has a lower and an upper bound. Any thread. */
        virtual bool hasRange() const = 0;

        /** Stores the lower bound (0) or the upper bound (1). Any thread. */
        virtual void setToBound (ControlValue& value, int bound) const = 0;
    };

    // The type objects of the kinds, defined where the behaviour lives.
    class TriggerType;
    class ValueType;
    class LogicType;
    class IntegerType;
    class NormalType;
    class PolarType;
    class RealType;
    class ScratchType;
    class StringType;
    class ModifierType;

    /** The value of no kind. */
    static const ControlValue none;

    /** A Trigger value. */
    static const ControlValue trigger;

    /** No value (kind -1). Any thread. */
    ControlValue() noexcept;

    /** A value of the kind (0..8), holding the kind's default when it has one. Any thread. */
    explicit ControlValue (int32_t kind);

    // One constructor per kind: the payload given (Normal and Polar clamped, the text copied), or the
    // kind's default when only the tag is. Any thread.
    explicit ControlValue (TriggerTag) noexcept;
    ControlValue (LogicTag, bool value = false) noexcept;
    ControlValue (IntegerTag, int32_t value = 0) noexcept;
    ControlValue (NormalTag, double value = 0.0) noexcept;
    ControlValue (PolarTag, double value = 0.0) noexcept;
    ControlValue (RealTag, double value = 0.0) noexcept;
    explicit ControlValue (ScratchTag) noexcept;
    ControlValue (ScratchTag, const ScratchGesture& value) noexcept;
    explicit ControlValue (StringTag) noexcept;
    ControlValue (StringTag, const juce::String& value);
    ControlValue (ModifierTag, int32_t value = 0) noexcept;

    /** Same kind and payload; a String gets its own copy of the text. Any thread. */
    ControlValue (const ControlValue& other);
    /** Takes over the other's payload and text. Any thread. */
    ControlValue (ControlValue&& other) noexcept;

    /** Copies kind and payload; a String gets its own copy of the text, a none value makes this none. */
    ControlValue& operator= (const ControlValue& other);
    ControlValue& operator= (ControlValue&& other) noexcept;
    virtual ~ControlValue();

    // Kind tests. Any thread.
    int32_t getKind() const noexcept { return kind; }
    bool isValid() const noexcept { return kind != Kind::none; }
    bool isNone() const noexcept { return kind == Kind::none; }
    bool isTrigger() const noexcept { return kind == Kind::trigger; }
    bool isLogic() const noexcept { return kind == Kind::logic; }
    bool isInteger() const noexcept { return kind == Kind::integer; }
    bool isNormal() const noexcept { return kind == Kind::normal; }
    bool isPolar() const noexcept { return kind == Kind::polar; }
    bool isReal() const noexcept { return kind == Kind::real; }
    bool isScratch() const noexcept { return kind == Kind::scratch; }
    bool isString() const noexcept { return kind == Kind::string; }
    bool isModifier() const noexcept { return kind == Kind::modifier; }

    /** The value carries a payload: neither none nor Trigger. Any thread. */
    bool hasValue() const noexcept { return hasValue (kind); }

    /** Whether a value of the kind carries a payload. Any thread. */
    static bool hasValue (int32_t kind) noexcept { return kind != Kind::none && kind != Kind::trigger; }

    // Payload getters; they do not check the kind, so test it first. Any thread.
    bool getLogic() const noexcept { return payload.logic; }
    int32_t getInteger() const noexcept { return payload.integer; }
    double getNormal() const noexcept { return payload.number; }
    double getPolar() const noexcept { return payload.number; }
    double getReal() const noexcept { return payload.number; }
    const ScratchGesture& getScratch() const noexcept { return payload.scratch; }

    /** The String payload, or null when the value holds no text. Any thread. */
    const juce::String* getString() const noexcept { return text.get(); }
    int32_t getModifier() const noexcept { return payload.integer; }

    // Setters; each makes the value of its kind. Any thread.
    void setLogic (bool value) noexcept;
    void setInteger (int32_t value) noexcept;
    void setNormal (double value) noexcept;
    void setPolar (double value) noexcept;
    void setReal (double value) noexcept;
    void setScratch (const ScratchGesture& value) noexcept;

    /** Makes the value a String holding a copy of the text; null leaves it without text. Any thread. */
    void setString (const juce::String* value);
    void setString (const juce::String& value);
    void setModifier (int32_t value) noexcept;

    /** Stores the kind's default; a value without a kind keeps none. Any thread. */
    void setDefault();

    /** Whether the value's kind has a range. Any thread. */
    bool hasRange() const noexcept { return hasRange (kind); }

    /** Whether the kind (0..8) has a range. Any thread. */
    static bool hasRange (int32_t kind) noexcept;

    /** Stores the kind's lower bound; nothing for kinds without a range. Any thread. */
    void setToMin();

    /** Stores the kind's upper bound; nothing for kinds without a range. Any thread. */
    void setToMax();

    /** Applies the action to this value; true when the value changed. Any thread. */
    bool apply (const ControlAction& action);

    /** The value stored for a Normal: within 0..1, NaN passing unchanged. */
    static double clampNormal (double value) noexcept;

    /** The value stored for a Polar: within -1..1, NaN passing unchanged. */
    static double clampPolar (double value) noexcept;

    /** The kind's name ("Normal"), empty for numbers outside 0..8. Any thread. */
    static juce::String kindName (int32_t kind);

    /** Whether the number is one of the nine kinds. Any thread. */
    static bool isValidKind (int32_t kind) noexcept { return kind >= 0 && kind < Kind::count; }

    /** The behaviour object of a kind (0..8), null otherwise. Any thread. */
    static const Type* getType (int32_t kind) noexcept;

    /** Both none, or the same kind comparing equal; two Triggers never are. Any thread. */
    bool operator== (const ControlValue& other) const;
    bool operator!= (const ControlValue& other) const { return !operator== (other); }

    /** None first, then by kind number, then by the kind's comparison. Any thread. */
    bool operator<(const ControlValue& other) const;

    /** The text form ("nil", ".", "true", "-12", ".[0.5]", ".{0.25}", "2.5", "~{ ... }", the text). */
    juce::String toString() const;

    /** Reads a whole text; false, with the value unchanged, when no form reads or text is left over.
        An empty text reads and leaves the value as it was. Any thread. */
    bool parse (const juce::String& textToRead);

    /** Reads a value from the stream, stopping where it ends. Text that starts no typed form reads
        successfully and leaves the value as it was (a String has no read form); a form begun and broken
        off fails, with the value unchanged. Any thread, own stream. */
    bool parse (lube::TokenStream& tokens);

    /** As parse, telling apart text that starts no form from a form broken off. */
    ReadResult read (lube::TokenStream& tokens);

    /** A number in general notation with six significant digits and "." in every locale ("0.123457",
        "1e+06"). Any thread. */
    static juce::String numberToString (double number);

private:
    union Payload
    {
        Payload() noexcept : number (0.0) {}

        bool logic;
        int32_t integer;
        double number;
        ScratchGesture scratch;
    };

    int32_t kind;
    std::unique_ptr<juce::String> text;
    Payload payload;

    const Type* type() const noexcept { return getType (kind); }
};

} // namespace control
