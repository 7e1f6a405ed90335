/*
 * Holds one typed option value as a variant and tells listeners about changes. Setters,
 * assignment, swapping, parsing and reading from a property set store the payload first and then
 * call changed(), so a listener reading the value sees the new state. changed() takes a snapshot
 * of the listeners under the anchor's lock and hands each one to deliver(), which calls it
 * directly on the message thread and posts a message from another thread. The lock covers the
 * listener list and the anchor's pointer back to the value, not the payload. Text conversion goes
 * through toString(), setFromString(), writeTo() and readFrom(), and the last two work with a
 * property set.
 */
#include "settings/PropertyValue.h"

#include "settings/AsyncPropertyValueMessage.h"

#include <juce_events/juce_events.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace settings
{

namespace property_value_detail
{
    // Formatted explicitly rather than through juce::var or juce::String, whose double texts differ between
    // JUCE versions; std::to_chars is also independent of the C locale.
    juce::String doubleText (double value, int significantDigits)
    {
        // The longest text, 20 digits with sign, point, leading zeros or exponent, stays under 30
        // characters, so 64 leave room to spare. In general format with 6 digits, 1234567.0
        // becomes "1.23457e+06" and 0.1 stays "0.1".
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value,
                                           std::chars_format::general, significantDigits);
        // to_chars writes no terminating zero, so the length has to come from the end pointer.
        return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
    }

    // Collects the listeners in list order instead of calling them: a change is delivered after the walk,
    // outside the listener lock, so that no listener code ever runs under it.
    class ListenerSnapshot final : public core::Notification<PropertyValue, PropertyValueListener>
    {
    public:
        explicit ListenerSnapshot (juce::Array<PropertyValueListener*>& destination) : listeners (destination)
        {
        }

        void deliver (PropertyValue*, PropertyValueListener* listener) const override
        {
            // Possible in a const method because the array is only referenced; the notification
            // object itself does not change.
            listeners.add (listener);
        }

    private:
        juce::Array<PropertyValueListener*>& listeners;
    };
} // namespace property_value_detail

// The other constructors delegate here, so each value gets an anchor of its own, even a copy. They
// then assign the payload directly, without a notification, as nobody can be registered yet.
PropertyValue::PropertyValue() : anchor (std::make_shared<Anchor>())
{
    anchor->value = this;
}

PropertyValue::PropertyValue (bool value) : PropertyValue()
{
    payload = value;
}

PropertyValue::PropertyValue (int value) : PropertyValue()
{
    payload = value;
}

PropertyValue::PropertyValue (double value) : PropertyValue()
{
    payload = value;
}

PropertyValue::PropertyValue (const juce::String& value) : PropertyValue()
{
    payload = value;
}

PropertyValue::PropertyValue (const char* value) : PropertyValue (juce::String (value)) {}

PropertyValue::PropertyValue (const CustomPropertyValue& value) : PropertyValue()
{
    payload = std::unique_ptr<CustomPropertyValue> (value.clone());
}

PropertyValue::PropertyValue (const PropertyValue& other) : PropertyValue()
{
    payload = copyOf (other.payload);
}

PropertyValue& PropertyValue::operator= (const PropertyValue& other)
{
    // Self-assignment skips the copy but still notifies, like any other assignment.
    if (&other != this)
        payload = copyOf (other.payload);

    changed (0);
    return *this;
}

PropertyValue::~PropertyValue()
{
    // Clearing the pointer under the lock makes the destructor wait for a thread that holds it.
    // Posted messages share ownership of the anchor, so the lock outlives this object, and the
    // guard lets go of it before the members are destroyed.
    const juce::ScopedLock sl (anchor->lock);
    anchor->value = nullptr;
}

// The variant cannot be copied as it stands because of its unique_ptr alternative, so custom
// payloads are cloned here and the other kinds are copied by the visitor. A custom value with a
// null pointer stays custom and null.
PropertyValue::Payload PropertyValue::copyOf (const Payload& source)
{
    if (const auto* custom = std::get_if<std::unique_ptr<CustomPropertyValue>> (&source))
        return std::unique_ptr<CustomPropertyValue> (*custom != nullptr ? (*custom)->clone() : nullptr);

    return std::visit (
        [] (const auto& held) -> Payload
        {
            using Held = std::decay_t<decltype (held)>;

            // Never taken at run time, since custom payloads have returned above, but the visitor
            // must compile for every alternative and a unique_ptr cannot be copied.
            if constexpr (std::is_same_v<Held, std::unique_ptr<CustomPropertyValue>>)
                return std::monostate();
            else
                return held;
        },
        source);
}

bool PropertyValue::getBool() const noexcept
{
    // getType() is the variant index cast to the enum, so the enum's order must match the order of
    // the alternatives in Payload. Were they to drift apart, std::get would throw inside a
    // noexcept function and end the program.
    switch (getType())
    {
    case Bool:
        return std::get<bool> (payload);
    case Int:
        return std::get<int> (payload) != 0;
    case Double:
        return std::get<double> (payload) != 0.0;
    case Undefined:
    case String:
    case Custom:
        break;
    }

    return false;
}

int PropertyValue::getInt() const noexcept
{
    switch (getType())
    {
    case Bool:
        return std::get<bool> (payload) ? 1 : 0;
    case Int:
        return std::get<int> (payload);
    case Double:
    {
        const double d = std::get<double> (payload);

        // NaN has to go first: it passes through the clamp unchanged, and casting it to int is
        // undefined.
        if (std::isnan (d))
            return 0;

        // Clamping before the cast keeps it defined for large values: 3e9 gives 2147483647. Within
        // the range the fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int> (
            juce::jlimit<double> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), d));
    }
    case Undefined:
    case String:
    case Custom:
        break;
    }

    return 0;
}

double PropertyValue::getDouble() const noexcept
{
    switch (getType())
    {
    case Bool:
        return std::get<bool> (payload) ? 1.0 : 0.0;
    case Int:
        return std::get<int> (payload);
    case Double:
        return std::get<double> (payload);
    case Undefined:
    case String:
    case Custom:
        break;
    }

    return 0.0;
}

juce::String PropertyValue::getString() const
{
    // No conversion takes place: an int 5 gives the empty text here, while toString() gives "5".
    if (const auto* text = std::get_if<juce::String> (&payload))
        return *text;

    return {};
}

CustomPropertyValue* PropertyValue::getCustom() const noexcept
{
    // A null result can mean another kind or a custom value without a payload, so isCustom() alone
    // does not make the pointer usable.
    if (const auto* custom = std::get_if<std::unique_ptr<CustomPropertyValue>> (&payload))
        return custom->get();

    return nullptr;
}

void PropertyValue::setBool (bool value)
{
    payload = value;
    changed (0);
}

void PropertyValue::setInt (int value)
{
    payload = value;
    changed (0);
}

void PropertyValue::setDouble (double value)
{
    payload = value;
    changed (0);
}

void PropertyValue::setString (const juce::String& value)
{
    if (auto* text = std::get_if<juce::String> (&payload))
        *text = value;
    else
        payload = value;

    changed (0);
}

void PropertyValue::setCustom (const CustomPropertyValue& value)
{
    // Cloned before the old payload goes, so that a value may be given its own payload.
    std::unique_ptr<CustomPropertyValue> copy (value.clone());
    payload = std::move (copy);
    changed (0);
}

void PropertyValue::clear()
{
    payload = std::monostate();
    changed (0);
}

void PropertyValue::swapWith (PropertyValue& other)
{
    // Both payloads are in place before either side notifies, so a listener of one value that
    // reads the other sees the finished exchange.
    payload.swap (other.payload);
    changed (0);
    other.changed (0);
}

bool PropertyValue::differsFrom (const PropertyValue& other) const
{
    // Kinds are compared before contents, so an int 1 differs from a bool true although both read
    // as "1".
    if (getType() != other.getType())
        return true;

    switch (getType())
    {
    case Undefined:
        return false;
    case Bool:
        return std::get<bool> (payload) != std::get<bool> (other.payload);
    case Int:
        return std::get<int> (payload) != std::get<int> (other.payload);
    case Double:
        return !(std::get<double> (payload) == std::get<double> (other.payload));
    case String:
        return std::get<juce::String> (payload) != std::get<juce::String> (other.payload);
    case Custom:
        // Two custom payloads of different types count as equal when their texts match;
        // isSameTypeAs() compares the types.
        return toString() != other.toString();
    }

    return true;
}

juce::String PropertyValue::toString() const
{
    switch (getType())
    {
    case Bool:
        return std::get<bool> (payload) ? "1" : "0";
    case Int:
        return juce::String (std::get<int> (payload));
    case Double:
        return property_value_detail::doubleText (std::get<double> (payload), 6);
    case String:
        return std::get<juce::String> (payload);
    case Custom:
        return getCustom() != nullptr ? getCustom()->toString() : juce::String();
    case Undefined:
        break;
    }

    return {};
}

void PropertyValue::setFromString (const juce::String& text)
{
    switch (getType())
    {
    case Undefined:
        return;

    case Bool:
    {
        // The text is read as a number: "1" and "2" give true, while "0" and words such as "true"
        // give false.
        const bool parsed = text.getIntValue() != 0;

        if (parsed == std::get<bool> (payload))
            return;

        payload = parsed;
        break;
    }

    case Int:
    {
        const int parsed = text.getIntValue();

        if (parsed == std::get<int> (payload))
            return;

        payload = parsed;
        break;
    }

    case Double:
    {
        const double parsed = text.getDoubleValue();

        // The tolerance is absolute. Near 1.0 it covers the neighbouring double, but from 2.0
        // upwards doubles lie further apart, so only an equal value passes. A NaN on either side
        // fails the test and counts as a change.
        if (std::abs (parsed - std::get<double> (payload)) <= std::numeric_limits<double>::epsilon())
            return;

        payload = parsed;
        break;
    }

    case String:
    {
        auto& current = std::get<juce::String> (payload);

        if (current == text)
            return;

        current = text;
        break;
    }

    case Custom:
        if (auto* custom = getCustom())
            custom->fromString (text);

        break;
    }

    changed (0);
}

void PropertyValue::writeTo (juce::PropertySet& set, const juce::String& key) const
{
    switch (getType())
    {
    case Undefined:
        return;
    case Double:
        // The 6 digits of toString() would lose precision in storage, turning 0.123456789 into
        // "0.123457"; 20 digits exceed the 17 needed to tell any two doubles apart.
        set.setValue (key, property_value_detail::doubleText (std::get<double> (payload), 20));
        return;
    case Bool:
    case Int:
    case String:
    case Custom:
        set.setValue (key, toString());
        return;
    }
}

void PropertyValue::readFrom (const juce::String& key, const juce::PropertySet& set,
                              const PropertyValue& defaultValue)
{
    const bool hasDefault = defaultValue.isDefined();

    // The value's own kind decides how the entry is read, not the default's, so a value must have
    // its kind before it is loaded. An undefined value stays undefined and still notifies.
    switch (getType())
    {
    case Undefined:
        break;
    case Bool:
        payload = set.getBoolValue (key, hasDefault && defaultValue.getBool());
        break;
    case Int:
        payload = set.getIntValue (key, hasDefault ? defaultValue.getInt() : 0);
        break;
    case Double:
        payload = set.getDoubleValue (key, hasDefault ? defaultValue.getDouble() : 0.0);
        break;
    case String:
        payload = set.getValue (key, hasDefault ? defaultValue.getString() : juce::String());
        break;

    case Custom:
    {
        const auto stored = set.getValue (key);
        auto* current = getCustom();

        if (stored.isNotEmpty())
        {
            if (current != nullptr)
                current->fromString (stored);
        }
        else if (defaultValue.getCustom() != nullptr)
        {
            payload = std::unique_ptr<CustomPropertyValue> (defaultValue.getCustom()->clone());
        }
        else if (current != nullptr)
        {
            // The clone is finished before the assignment destroys the current payload, which
            // supplies the empty value.
            payload = std::unique_ptr<CustomPropertyValue> (current->getEmptyValue().clone());
        }

        break;
    }
    }

    changed (0);
}

std::unique_ptr<juce::XmlElement> PropertyValue::createXml (const juce::String& key) const
{
    // A temporary set is used so that the text is exactly what writeTo() stores. An undefined
    // value writes nothing, which leaves no text to parse and gives null.
    juce::PropertySet temporary;
    writeTo (temporary, key);
    return temporary.getXmlValue (key);
}

void PropertyValue::setEditable (bool shouldBeEditable)
{
    if (editable == shouldBeEditable)
        return;

    editable = shouldBeEditable;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // No lock is held here, so a callback may add or remove listeners. Each one is looked up
        // again by address before its call, because an earlier callback may have removed it.
        for (auto* listener : listenersNow())
            if (hasListener (listener))
                listener->propertyEditionPermissionChanged (this);

        return;
    }

    // On another thread the lock stays held over the calls: a listener on the message thread must not
    // leave (and be destroyed) while it is being called here.
    const juce::ScopedLock sl (anchor->lock);

    // listenersNow() and hasListener() take the same lock again, which works because a
    // CriticalSection is re-entrant.
    for (auto* listener : listenersNow())
        if (hasListener (listener))
            listener->propertyEditionPermissionChanged (this);
}

juce::String PropertyValue::getTypeName() const
{
    switch (getType())
    {
    case Undefined:
        return {};
    case Bool:
        return "bool";
    case Int:
        return "int";
    case Double:
        return "double";
    case String:
        return "string";
    case Custom:
        return getCustom() != nullptr ? getCustom()->getTypeName() : juce::String();
    }

    return {};
}

bool PropertyValue::isOfType (const juce::String& typeName) const
{
    if (isCustom())
        return getCustom() != nullptr && getCustom()->isOfType (typeName);

    return getTypeName() == typeName;
}

bool PropertyValue::isSameTypeAs (const PropertyValue& other) const
{
    if (getType() != other.getType())
        return false;

    if (!isCustom())
        return true;

    // A custom value without a payload has the same type as no other, not even another empty one.
    return getCustom() != nullptr && other.getCustom() != nullptr &&
           other.getCustom()->isSameTypeAs (*getCustom());
}

void PropertyValue::addListener (PropertyValueListener* listener, bool atFront)
{
    // Hides the base method to add the lock; calling the Notifier version directly would bypass
    // it.
    const juce::ScopedLock sl (anchor->lock);
    Notifier::addListener (listener, atFront);
}

void PropertyValue::removeListener (PropertyValueListener* listener)
{
    const juce::ScopedLock sl (anchor->lock);
    Notifier::removeListener (listener);
}

bool PropertyValue::hasListener (const PropertyValueListener* listener) const
{
    const juce::ScopedLock sl (anchor->lock);
    return Notifier::hasListener (listener);
}

juce::Array<PropertyValueListener*> PropertyValue::listenersNow()
{
    juce::Array<PropertyValueListener*> snapshot;
    const juce::ScopedLock sl (anchor->lock);
    // notify() walks the list and the snapshot object merely records the pointers, so the lock is
    // held for the copying alone.
    notify (this, property_value_detail::ListenerSnapshot (snapshot));
    return snapshot;
}

void PropertyValue::changed (int reason)
{
    for (auto* listener : listenersNow())
        deliver (listener, reason, true);
}

void PropertyValue::sendValueTo (PropertyValueListener* listener)
{
    // Passing false lets a listener receive the current value on the message thread before it is
    // registered.
    deliver (listener, 0, false);
}

// Posted messages carry the anchor, the listener and the reason but no copy of the value. If
// another thread sets 2 and then 3 before the message loop runs, two messages are queued and both
// deliveries can find 3.
void PropertyValue::deliver (PropertyValueListener* listener, int reason, bool onlyWhileRegistered)
{
    if (listener == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // An earlier listener of the same change may have removed this one: it hears nothing more.
        if (!onlyWhileRegistered || hasListener (listener))
            listener->propertyValueChangedAsync (this, reason);

        return;
    }

    // post() releases the message itself when the message loop has stopped.
    (new AsyncPropertyValueMessage (anchor, listener, reason))->post();
}

} // namespace settings
