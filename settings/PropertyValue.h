#pragma once

#include "settings/CustomPropertyValue.h"
#include "settings/PropertyValueListener.h"

#include "foundation/core/Notifier.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <variant>

namespace settings
{

/** The typed value of one option: undefined, a bool, an int, a double, a string or a custom payload.
    Every change and every change of the edition permission is told to the listeners; change deliveries
    always reach a listener on the message thread (at once when the change happens there, else through
    one posted message per listener, in posting order). The payload itself has no lock: its owner
    serialises changes (the settings manager holds its manager lock). The listener list is guarded, so
    listeners may be added and removed on the message thread while another thread changes the value; a
    posted delivery whose listener has left, or whose value has been destroyed, is dropped. */
class PropertyValue : public core::Notifier<PropertyValue, PropertyValueListener>
{
public:
    enum Type
    {
        Undefined = 0,
        Bool = 1,
        Int = 2,
        Double = 3,
        String = 4,
        Custom = 5
    };

    /** An undefined value. Any thread. */
    PropertyValue();
    /** A bool value. Any thread. */
    explicit PropertyValue (bool value);
    /** An int value. Any thread. */
    explicit PropertyValue (int value);
    /** A double value. Any thread. */
    explicit PropertyValue (double value);
    /** A string value (copied). Any thread. */
    explicit PropertyValue (const juce::String& value);
    /** A string value; keeps a literal from turning into a bool. Any thread. */
    explicit PropertyValue (const char* value);
    /** A custom value holding a clone of the payload. Any thread. */
    explicit PropertyValue (const CustomPropertyValue& value);
    /** The other's kind and payload (the payload cloned), editable, with no listeners. Any thread. */
    PropertyValue (const PropertyValue& other);

    /** Takes a copy of the other's kind and payload, keeps its own listeners and permission, and notifies
        (reason 0) even when nothing changed. Owner's thread. */
    PropertyValue& operator= (const PropertyValue& other);

    /** Drops the payload; posted deliveries not yet run are dropped. Never while another thread uses it. */
    ~PropertyValue() override;

    /** The kind. Owner's thread. */
    Type getType() const noexcept { return static_cast<Type> (payload.index()); }
    /** True unless undefined. Owner's thread. */
    bool isDefined() const noexcept { return getType() != Undefined; }
    /** True for a bool. Owner's thread. */
    bool isBool() const noexcept { return getType() == Bool; }
    /** True for an int. Owner's thread. */
    bool isInt() const noexcept { return getType() == Int; }
    /** True for a double. Owner's thread. */
    bool isDouble() const noexcept { return getType() == Double; }
    /** True for a string. Owner's thread. */
    bool isString() const noexcept { return getType() == String; }
    /** True for a custom payload. Owner's thread. */
    bool isCustom() const noexcept { return getType() == Custom; }

    // Getters read the payload; callers test the kind first. For another kind the numeric getters convert
    // between bool, int and double, and everything else gives false, 0, the empty text or null.

    /** The bool. Owner's thread. */
    bool getBool() const noexcept;
    /** The int. Owner's thread. */
    int getInt() const noexcept;
    /** The double. Owner's thread. */
    double getDouble() const noexcept;
    /** A copy of the string. Owner's thread. */
    juce::String getString() const;
    /** The custom payload, still owned by the value; null for another kind. Owner's thread. */
    CustomPropertyValue* getCustom() const noexcept;

    // Setters store the new kind and payload, then notify with reason 0, also when the value is unchanged.

    /** Makes the value the bool. Owner's thread. */
    void setBool (bool value);
    /** Makes the value the int. Owner's thread. */
    void setInt (int value);
    /** Makes the value the double. Owner's thread. */
    void setDouble (double value);
    /** Makes the value the string (assigned in place when it already is one). Owner's thread. */
    void setString (const juce::String& value);
    /** Stores a clone of the payload. Owner's thread. */
    void setCustom (const CustomPropertyValue& value);
    /** Makes the value undefined. Owner's thread. */
    void clear();

    /** Exchanges kind and payload with the other value and notifies both (reason 0). Owner's thread. */
    void swapWith (PropertyValue& other);

    /** True when the kinds differ or the payloads do: doubles exactly (NaN differs from itself), strings
        case-sensitively, custom payloads by their text forms. Owner's thread. */
    bool differsFrom (const PropertyValue& other) const;

    /** The display text: "1"/"0", decimal, a double with 6 significant digits, the string, the payload's
        text form, or empty. Owner's thread. */
    juce::String toString() const;

    /** Parses the text into the current kind (which never changes) and notifies only on a real change; a
        double within the double epsilon of the current one counts as unchanged. Owner's thread. */
    void setFromString (const juce::String& text);

    /** Stores the value under the key: "1"/"0", decimal, a double with 20 significant digits (0.1 gives
        "0.10000000000000000555", 1.0 gives "1"), the string or the payload's text form; an undefined value
        writes nothing. Owner's thread. */
    void writeTo (juce::PropertySet& set, const juce::String& key) const;

    /** Reads the entry under the key into the current kind, the default serving when the key is absent (a
        custom payload returns to the default's, or to its empty value, when the stored text is empty);
        then notifies with reason 0. Owner's thread. */
    void readFrom (const juce::String& key, const juce::PropertySet& set, const PropertyValue& defaultValue);

    /** The stored text under the key parsed as XML, owned by the caller; null when it is not XML.
        Owner's thread. */
    std::unique_ptr<juce::XmlElement> createXml (const juce::String& key) const;

    /** True while editors may change the value. Any thread. */
    bool isEditable() const noexcept { return editable; }

    /** Changes the edition permission and, when it differs, tells every listener on this thread. */
    void setEditable (bool shouldBeEditable);

    /** The kind's fixed name ("", "bool", "int", "double", "string") or the payload's type name. Any thread.
     */
    juce::String getTypeName() const;

    /** True when the kind's fixed name (or the payload's type) is the text. Any thread. */
    bool isOfType (const juce::String& typeName) const;

    /** True for equal kinds and, for custom values, payloads of the same type. Any thread. */
    bool isSameTypeAs (const PropertyValue& other) const;

    /** Registers a listener (at the back, or at the front on request). Any thread. */
    void addListener (PropertyValueListener* listener, bool atFront = false);

    /** Unregisters a listener; a delivery posted to it and not yet run is dropped. Any thread. */
    void removeListener (PropertyValueListener* listener);

    /** True when the listener is registered. Any thread. */
    bool hasListener (const PropertyValueListener* listener) const;

    /** Delivers a change with the reason to every listener (see the class comment). Any thread. */
    virtual void changed (int reason);

    /** Delivers a change with reason 0 to this one listener only; from another thread than the message
        thread the delivery reaches it only while it is registered. Any thread. */
    virtual void sendValueTo (PropertyValueListener* listener);

    /** What a posted delivery holds on to: the value's listener lock and a pointer to the value that the
        value clears when it is destroyed. */
    struct Anchor
    {
        juce::CriticalSection lock;
        PropertyValue* value = nullptr;
    };

private:
    using Payload =
        std::variant<std::monostate, bool, int, double, juce::String, std::unique_ptr<CustomPropertyValue>>;

    static Payload copyOf (const Payload& source);
    void deliver (PropertyValueListener* listener, int reason, bool onlyWhileRegistered);
    juce::Array<PropertyValueListener*> listenersNow();

    std::shared_ptr<Anchor> anchor;
    bool editable = true;
    Payload payload;

    JUCE_LEAK_DETECTOR (PropertyValue)
};

} // namespace settings
