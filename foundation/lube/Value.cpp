/*
 * Pairs a type pointer with a piece of data and leaves every interpretation of that data to the
 * type. The typed setters meet in setTyped, which releases the old content, writes the new and
 * tells the listeners; assignment copies first and then swaps. For an observable type the value is
 * also registered as a listener on its own data, so any change of type or data has to be framed by
 * leaveData and enterData. Listeners are told only once the new state is complete, the type before
 * the data.
 */
#include "foundation/lube/Value.h"

#include "foundation/lube/BoolType.h"
#include "foundation/lube/AtomicStringType.h"
#include "foundation/lube/WhitespaceInsensitiveStringType.h"
#include "foundation/lube/BytesType.h"
#include "foundation/lube/CaseInsensitiveStringType.h"
#include "foundation/lube/DateAndTimeType.h"
#include "foundation/lube/DateType.h"
#include "foundation/lube/DoubleType.h"
#include "foundation/lube/FileType.h"
#include "foundation/lube/FloatType.h"
#include "foundation/lube/IdType.h"
#include "foundation/lube/IndexType.h"
#include "foundation/lube/InputStreamType.h"
#include "foundation/lube/Int16Type.h"
#include "foundation/lube/Int32Type.h"
#include "foundation/lube/Int64Type.h"
#include "foundation/lube/Int8Type.h"
#include "foundation/lube/LimitedInsensitiveStringType.h"
#include "foundation/lube/LimitedTextType.h"
#include "foundation/lube/PrettyBoolSelectorType.h"
#include "foundation/lube/PrettyBoolType.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/RelativeTimeType.h"
#include "foundation/lube/StringType.h"
#include "foundation/lube/Style.h"
#include "foundation/lube/TextType.h"
#include "foundation/lube/Types.h"
#include "foundation/lube/Uint16Type.h"
#include "foundation/lube/Uint32Type.h"
#include "foundation/lube/Uint64Type.h"
#include "foundation/lube/Uint8Type.h"
#include "foundation/lube/UndefinedType.h"

#include "foundation/core/NullaryNotification.h"

#include <functional>
#include <ostream>

namespace lube
{

namespace value_detail
{
    // These two constant objects are shared by all values; notifyTypeChanged and notifyDataChanged
    // pass them to the listener list to choose the callback.
    const core::NullaryNotification<Value, ValueListener, &ValueListener::valueTypeChanged> typeChanged;
    const core::NullaryNotification<Value, ValueListener, &ValueListener::valueDataChanged> dataChanged;

    // The undefined value is built at static initialisation, as the shared empty value.
    const Value& undefinedValueAtStart = Value::getUndefinedValue();
} // namespace value_detail

// Starting with the undefined type keeps the type pointer from ever being null, which is why the
// other methods call through it without a check.
Value::Value() noexcept : type (&UndefinedType::getInstance()) {}

// clang-format off
Value::Value (bool v) : type (&BoolType::getInstance()), data (v) {}
Value::Value (uint8_t v) : type (&Uint8Type::getInstance()), data (v) {}
Value::Value (uint16_t v) : type (&Uint16Type::getInstance()), data (v) {}
Value::Value (uint32_t v) : type (&Uint32Type::getInstance()), data (v) {}
Value::Value (uint64_t v) : type (&Uint64Type::getInstance()), data (v) {}
Value::Value (int8_t v) : type (&Int8Type::getInstance()), data (v) {}
Value::Value (int16_t v) : type (&Int16Type::getInstance()), data (v) {}
Value::Value (int32_t v) : type (&Int32Type::getInstance()), data (v) {}
Value::Value (int64_t v) : type (&Int64Type::getInstance()), data (v) {}
Value::Value (float v) : type (&FloatType::getInstance()), data (v) {}
Value::Value (double v) : type (&DoubleType::getInstance()), data (v) {}
// Only the bare number is stored; getIndex, like getId for the next constructor, wraps it again
// when it is read.
Value::Value (Index v) : type (&IndexType::getInstance()), data (v.getValue()) {}
Value::Value (Id v) : type (&IdType::getInstance()), data (v.getValue()) {}
// clang-format on

Value::Value (const juce::String& v) : type (&StringType::getInstance())
{
    // A new value has no earlier text, so the type's initial rule applies, as it does in
    // setTextOfType for a converted value.
    StringType::store (data, StringType::getInstance().normalise (v));
}

// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and beats the one to juce::String. The bytes are read as UTF-8.
Value::Value (const char* v) : Value (juce::String (juce::CharPointer_UTF8 (v))) {}

// The base classes are default-constructed, so the copy starts with its own reference count, and
// the other value's listener list is not taken over.
Value::Value (const Value& other) : core::RefCounted(), ObjectListener(), type (other.type)
{
    type->copyData (other.data, data);
    // The registration belongs to the individual value, so the copy has to make its own after its
    // data exists.
    enterData();
}

// The old content moves into the local copy and is released when that goes out of scope, after
// this value's listeners have been told. Assigning a value to itself works too, and still
// notifies.
Value& Value::operator= (const Value& other)
{
    Value copy (other);
    swap (copy);
    return *this;
}

Value::~Value()
{
    // Must come before the release: observable data would otherwise keep a pointer to a value that
    // is going away.
    leaveData();
    type->releaseData (data);
}

// Call this while type and data still belong together, before either is changed; enterData is its
// counterpart once both are new. For types that are not observable both do nothing.
void Value::leaveData()
{
    if (type->isObservable())
        type->removeDataListener (data, this);
}

void Value::enterData()
{
    if (type->isObservable())
        type->addDataListener (data, this);
}

void Value::swap (Value& other)
{
    // Swapping a value with itself changes nothing and tells nobody.
    if (this == &other)
        return;

    // With equal types only the data change is announced. Two uint8 values holding 3 and 7 end up
    // with 7 and 3, and each side hears valueDataChanged once.
    if (type == other.type)
    {
        leaveData();
        other.leaveData();
        data.swap (other.data);
        enterData();
        other.enterData();
        notifyDataChanged();
        other.notifyDataChanged();
        return;
    }

    // Both values withdraw before anything moves, since each registration was made through the old
    // type and data. The notifications wait until both sides are finished, so a listener on either
    // side can read both values in their final state.
    leaveData();
    other.leaveData();
    std::swap (type, other.type);
    data.swap (other.data);
    enterData();
    other.enterData();
    notifyTypeChanged();
    other.notifyTypeChanged();
    notifyDataChanged();
    other.notifyDataChanged();
}

ValueEditor* Value::createEditor() const
{
    return type->createEditor (data);
}

bool Value::acceptsEditor (const ValueEditor* editor) const
{
    return type->acceptsEditor (data, editor);
}

Index Value::getNumChoices() const
{
    return type->getNumChoices (data);
}

Index Value::getChoiceIndex() const
{
    return type->getChoiceIndex (data);
}

// The listeners are told whether or not the type actually altered the data; setLogic does the
// same, while setNumber stays silent when the type refuses.
void Value::setChoiceIndex (Index index)
{
    type->setChoiceIndex (data, index);
    notifyDataChanged();
}

bool Value::getLogic() const
{
    return type->getLogic (data);
}

void Value::setLogic (bool state)
{
    type->setLogic (data, state);
    notifyDataChanged();
}

void Value::getRange (Range<double>& range) const
{
    type->getRange (data, range);
}

double Value::getNumber() const
{
    return type->getNumber (data);
}

bool Value::setNumber (double number)
{
    if (!type->setNumber (data, number))
        return false;

    notifyDataChanged();
    return true;
}

core::ScopedPtr<NumberFormatter> Value::createNumberFormatter() const
{
    return type->createNumberFormatter (data);
}

// Arrives through the registration made in enterData. The type pointer has not changed here
// although valueTypeChanged is sent, so a listener must not take that call as proof of a different
// type.
void Value::objectChanged (Object*)
{
    notifyTypeChanged();
    notifyDataChanged();
}

// clang-format off
bool Value::isBool() const noexcept { return type == &BoolType::getInstance(); }
bool Value::isUint8() const noexcept { return type == &Uint8Type::getInstance(); }
bool Value::isUint16() const noexcept { return type == &Uint16Type::getInstance(); }
bool Value::isUint32() const noexcept { return type == &Uint32Type::getInstance(); }
bool Value::isUint64() const noexcept { return type == &Uint64Type::getInstance(); }
bool Value::isInt8() const noexcept { return type == &Int8Type::getInstance(); }
bool Value::isInt16() const noexcept { return type == &Int16Type::getInstance(); }
bool Value::isInt32() const noexcept { return type == &Int32Type::getInstance(); }
bool Value::isInt64() const noexcept { return type == &Int64Type::getInstance(); }
bool Value::isFloat() const noexcept { return type == &FloatType::getInstance(); }
bool Value::isDouble() const noexcept { return type == &DoubleType::getInstance(); }
// Only the plain string type passes: after setText this is false, though getString still returns
// the text.
bool Value::isString() const noexcept { return type == &StringType::getInstance(); }
bool Value::isIndex() const noexcept { return type == &IndexType::getInstance(); }
bool Value::isId() const noexcept { return type == &IdType::getInstance(); }
// clang-format on

// The heap getters check the type, so that a caller's mistake reads an empty object rather than another
// type's data.
const juce::String& Value::getString() const noexcept
{
    static const juce::String noText;
    // The cast accepts StringType and the types derived from it, where comparing with the single
    // instance would turn away the other text types.
    return dynamic_cast<const StringType*> (type) != nullptr ? StringType::textOf (data) : noText;
}

const juce::File& Value::getFile() const noexcept
{
    static const juce::File noFile;
    return dynamic_cast<const FileType*> (type) != nullptr ? FileType::fileOf (data) : noFile;
}

juce::InputStream* Value::getInputStream() const noexcept
{
    // The stream remains owned by the value, so the caller must not delete the result.
    return dynamic_cast<const InputStreamType*> (type) != nullptr ? InputStreamType::get (data) : nullptr;
}

// Runs the given write on the data under the new type. There is no comparison with the old
// content, so setting an equal value notifies again. The value is used again after
// valueTypeChanged, so a listener must not destroy it in that callback.
template <typename Write> void Value::setTyped (const Type& newType, Write&& write)
{
    if (type == &newType)
    {
        // With the type kept, nothing is released beforehand: the write meets the old payload and
        // has to deal with it itself.
        write (data);
        notifyDataChanged();
        return;
    }

    // The old type must withdraw and release its data before the pointer changes, as only it knows
    // what the data holds. Turning the text "ab" into the boolean true frees the text through the
    // string type, switches to BoolType, stores true, and then announces type and data.
    leaveData();
    type->releaseData (data);
    type = &newType;
    write (data);
    enterData();
    notifyTypeChanged();
    notifyDataChanged();
}

namespace value_detail
{
    // The payload kind follows from the argument's C++ type, so it matches the getter: setDate
    // stores an int64 and setRelativeTime a double. Used for numbers and booleans only; texts,
    // files and streams are written by their own type's store.
    template <typename T> auto writer (T v)
    {
        return [v] (ValueData& d) { d = ValueData (v); };
    }
} // namespace value_detail

// clang-format off
void Value::setBool (bool v) { setTyped (BoolType::getInstance(), value_detail::writer (v)); }
void Value::setUint8 (uint8_t v) { setTyped (Uint8Type::getInstance(), value_detail::writer (v)); }
void Value::setUint16 (uint16_t v) { setTyped (Uint16Type::getInstance(), value_detail::writer (v)); }
void Value::setUint32 (uint32_t v) { setTyped (Uint32Type::getInstance(), value_detail::writer (v)); }
void Value::setUint64 (uint64_t v) { setTyped (Uint64Type::getInstance(), value_detail::writer (v)); }
void Value::setInt8 (int8_t v) { setTyped (Int8Type::getInstance(), value_detail::writer (v)); }
void Value::setInt16 (int16_t v) { setTyped (Int16Type::getInstance(), value_detail::writer (v)); }
void Value::setInt32 (int32_t v) { setTyped (Int32Type::getInstance(), value_detail::writer (v)); }
void Value::setInt64 (int64_t v) { setTyped (Int64Type::getInstance(), value_detail::writer (v)); }
void Value::setFloat (float v) { setTyped (FloatType::getInstance(), value_detail::writer (v)); }
void Value::setDouble (double v) { setTyped (DoubleType::getInstance(), value_detail::writer (v)); }
void Value::setIndex (Index v) { setTyped (IndexType::getInstance(), value_detail::writer (v.getValue())); }
void Value::setId (Id v) { setTyped (IdType::getInstance(), value_detail::writer (v.getValue())); }
void Value::setRelativeTime (double seconds) { setTyped (RelativeTimeType::getInstance(), value_detail::writer (seconds)); }
void Value::setDate (int64_t milliseconds) { setTyped (DateType::getInstance(), value_detail::writer (milliseconds)); }
// The Types constructor registers neither this type nor the one used by setPrettyBoolSelector, so
// getTypeName returns the empty text for such values.
void Value::setDateAndTime (int64_t milliseconds) { setTyped (DateAndTimeType::getInstance(), value_detail::writer (milliseconds)); }
void Value::setBytes (int64_t numBytes) { setTyped (BytesType::getInstance(), value_detail::writer (numBytes)); }
void Value::setPrettyBoolSelector (bool v) { setTyped (PrettyBoolSelectorType::getInstance(), value_detail::writer (v)); }
void Value::setPrettyBool (bool v) { setTyped (PrettyBoolType::getInstance(), value_detail::writer (v)); }

void Value::setString (const juce::String& v) { setTextOfType (StringType::getInstance(), v); }
void Value::setCaseInsensitiveString (const juce::String& v) { setTextOfType (CaseInsensitiveStringType::getInstance(), v); }
void Value::setLimitedInsensitiveString (const juce::String& v) { setTextOfType (LimitedInsensitiveStringType::getInstance(), v); }
void Value::setText (const juce::String& v) { setTextOfType (TextType::getInstance(), v); }
void Value::setLimitedText (const juce::String& v) { setTextOfType (LimitedTextType::getInstance(), v); }
void Value::setWhitespaceInsensitiveString (const juce::String& v) { setTextOfType (WhitespaceInsensitiveStringType::getInstance(), v); }
void Value::setAtomicString (const juce::String& v) { setTextOfType (AtomicStringType::getInstance(), v); }
// clang-format on

void Value::setTextOfType (const Type& textType, const juce::String& text)
{
    // A value that already holds this type takes the type's in-place rule, a converted one its initial rule.
    const auto& stringType = static_cast<const StringType&> (textType);
    // Worked out before setTyped releases anything, so the text may be this value's own, as in
    // v.setText (v.getString()). It also has to happen while the type member still shows whether
    // this is a conversion.
    const auto normalised =
        type == &textType ? stringType.normaliseInPlace (text) : stringType.normalise (text);
    setTyped (textType, [&normalised] (ValueData& d) { StringType::store (d, normalised); });
}

void Value::setFile (const juce::File& v)
{
    setTyped (FileType::getInstance(), [&v] (ValueData& d) { FileType::store (d, v); });
}

void Value::setInputStream (juce::InputStream* stream)
{
    // On a change of type the old type has already released the data, and the write then calls
    // releaseData once more. This relies on the first release leaving the data in a state the
    // stream type accepts.
    setTyped (InputStreamType::getInstance(),
              [stream] (ValueData& d)
              {
                  // Keeping the type: the old holder goes first.
                  InputStreamType::getInstance().releaseData (d);
                  InputStreamType::store (d, stream);
              });
}

bool Value::isDefined() const noexcept
{
    return !isUndefined();
}

bool Value::isUndefined() const noexcept
{
    return type == &UndefinedType::getInstance();
}

const juce::String& Value::getTypeName() const
{
    return Types::getInstance().getTypeName (type);
}

juce::String Value::toString() const
{
    return type->isSerializable (data) ? type->toString (data) : juce::String();
}

juce::String Value::prettyPrint() const
{
    return type->isPrettyPrintable (data) ? type->prettyPrint (data) : juce::String();
}

// The current type does the reading and stays as it is, so the value needs the wanted type
// beforehand; an undefined value always fails here.
bool Value::parse (TokenStream& tokens)
{
    if (!type->parse (data, tokens))
        return false;

    notifyDataChanged();
    return true;
}

void Value::addValueListener (ValueListener* listener)
{
    // The list is created with the first listener, so a value nobody listens to carries just a
    // null pointer.
    if (listeners == nullptr)
        listeners = std::make_unique<
            core::Notifier<Value, ValueListener, core::Notification<Value, ValueListener>>>();

    listeners->addListener (listener);
}

void Value::removeValueListener (ValueListener* listener)
{
    if (listeners != nullptr)
        listeners->removeListener (listener);
}

void Value::notifyTypeChanged()
{
    if (listeners != nullptr)
        listeners->notify (this, value_detail::typeChanged);
}

void Value::notifyDataChanged()
{
    if (listeners != nullptr)
        listeners->notify (this, value_detail::dataChanged);
}

int Value::compare (const Value& other) const
{
    // Types are ordered by address, through std::less because a plain < on unrelated pointers
    // promises no consistent order. A uint8 5 and an int32 5 are therefore unequal, and the order
    // between types can differ from one run to the next.
    if (type != other.type)
        return std::less<const Type*>() (type, other.type) ? -1 : 1;

    if (type->canCompare (data, other.data))
        return type->compare (data, other.data);

    // For data the type cannot compare, only the same address counts as equal, whatever the
    // contents.
    const void* a = data.getData();
    const void* b = other.data.getData();
    if (a == b)
        return 0;
    return std::less<const void*>() (a, b) ? -1 : 1;
}

void Value::measure (SizeRange& size, const Style& style) const
{
    // Keep these cases in the same order as in paint, or the measured size would belong to a
    // different text than the one drawn. When none applies, size keeps what the caller put in.
    if (type->isPresentable (data))
        type->measure (data, size, style);
    else if (type->isPrettyPrintable (data))
        style.measure (type->prettyPrint (data), size);
    else if (type->isSerializable (data))
        style.measure (type->toString (data), size);
}

void Value::paint (juce::Graphics& g, const juce::Rectangle<int>& area, const Style& style) const
{
    if (type->isPresentable (data))
        type->paint (data, g, area, style);
    else if (type->isPrettyPrintable (data))
        style.drawWithLookAndFeel (g, area, type->prettyPrint (data));
    else if (type->isSerializable (data))
        style.drawWithLookAndFeel (g, area, type->toString (data));
}

const Value& Value::getUndefinedValue()
{
    // A function-local static is built on the first call, so static initialisers elsewhere can use
    // it whatever the order in which they run.
    static const Value undefinedValue;
    return undefinedValue;
}

std::ostream& operator<< (std::ostream& stream, const Value& value)
{
    const auto* type = value.getType();

    // An undefined value takes this path and writes "?".
    if (type->isSerializable (value.getValueData()))
        return stream << value.toString().toStdString();

    // For an unregistered type the name is empty and the text starts with "( instance at 0x".
    return stream << "(" << value.getTypeName().toStdString() << " instance at 0x" << value.getData() << ")";
}

} // namespace lube
