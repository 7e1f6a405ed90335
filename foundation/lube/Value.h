#pragma once

#include "foundation/lube/Id.h"
#include "foundation/lube/Index.h"
#include "foundation/lube/ObjectListener.h"
#include "foundation/lube/Type.h"
#include "foundation/lube/ValueData.h"
#include "foundation/lube/ValueListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_graphics/juce_graphics.h>

#include <juce_core/juce_core.h>

#include <iosfwd>
#include <memory>

namespace lube
{

/** A typed value: one piece of data and the value type that interprets it. A value may change its type
    at any time; its listeners hear the change of type, then the change of data. Texts, files and streams
    are owned through the type. A value has no lock: reads, writes and notifications happen on one thread
    at a time ("the value's thread"); only the reference count may change on any thread. */
class Value : public core::RefCounted, public ObjectListener
{
public:
    /** An undefined value: nothing held, no listener list. */
    Value() noexcept;
    /** A value of that kind's type holding the argument. Value's thread. */
    explicit Value (bool v);
    explicit Value (uint8_t v);
    explicit Value (uint16_t v);
    explicit Value (uint32_t v);
    explicit Value (uint64_t v);
    explicit Value (int8_t v);
    explicit Value (int16_t v);
    explicit Value (int32_t v);
    explicit Value (int64_t v);
    explicit Value (float v);
    explicit Value (double v);
    explicit Value (const juce::String& v);
    explicit Value (const char* v);
    explicit Value (Index v);
    explicit Value (Id v);

    /** The same type and a copy of the data (a text duplicated, a stream shared); no listeners. */
    Value (const Value& other);
    /** Takes a copy of the other's content by swapping; this value's listeners stay and are told. */
    Value& operator= (const Value& other);
    /** Unregisters from observable data, releases the data, deletes the listener list. */
    ~Value() override;

    /** Exchanges types and data with the other value; both sides' listeners are told (see the type and
        data order in the implementation). Value's thread for both. */
    void swap (Value& other);

    /** A new editor for this value, owned by the caller, or null. Message thread. */
    [[nodiscard]] virtual ValueEditor* createEditor() const;
    /** Whether the editor is the type's own kind. Message thread. */
    virtual bool acceptsEditor (const ValueEditor* editor) const;
    /** The Enumerable operations of the type; setChoiceIndex then tells valueDataChanged. */
    virtual Index getNumChoices() const;
    virtual Index getChoiceIndex() const;
    virtual void setChoiceIndex (Index index);
    /** The Logic operations of the type; setLogic then tells valueDataChanged. */
    virtual bool getLogic() const;
    virtual void setLogic (bool state);
    /** The Numeric operations of the type; setNumber tells valueDataChanged only when the type took the
        number. */
    virtual void getRange (Range<double>& range) const;
    virtual double getNumber() const;
    virtual bool setNumber (double number);
    virtual core::ScopedPtr<NumberFormatter> createNumberFormatter() const;
    /** The object in observable data changed: tells valueTypeChanged, then valueDataChanged. */
    void objectChanged (Object* object) override;

    // Typed access. A tester is true when the type is exactly the kind's type; a getter reads the payload
    // as the kind whatever the type (callers test first); a setter keeps or changes the type as needed.
    bool isBool() const noexcept;
    bool isUint8() const noexcept;
    bool isUint16() const noexcept;
    bool isUint32() const noexcept;
    bool isUint64() const noexcept;
    bool isInt8() const noexcept;
    bool isInt16() const noexcept;
    bool isInt32() const noexcept;
    bool isInt64() const noexcept;
    bool isFloat() const noexcept;
    bool isDouble() const noexcept;
    bool isString() const noexcept;
    bool isIndex() const noexcept;
    bool isId() const noexcept;

    bool getBool() const noexcept { return data.getBool(); }
    uint8_t getUint8() const noexcept { return data.getUint8(); }
    uint16_t getUint16() const noexcept { return data.getUint16(); }
    uint32_t getUint32() const noexcept { return data.getUint32(); }
    uint64_t getUint64() const noexcept { return data.getUint64(); }
    int8_t getInt8() const noexcept { return data.getInt8(); }
    int16_t getInt16() const noexcept { return data.getInt16(); }
    int32_t getInt32() const noexcept { return data.getInt32(); }
    int64_t getInt64() const noexcept { return data.getInt64(); }
    float getFloat() const noexcept { return data.getFloat(); }
    double getDouble() const noexcept { return data.getDouble(); }
    /** The text of any text type; the empty text for a value of another type. */
    const juce::String& getString() const noexcept;
    Index getIndex() const noexcept { return Index (data.getInt64()); }
    Id getId() const noexcept { return Id (data.getUint64()); }
    /** The file of a file value; the empty file for a value of another type. */
    const juce::File& getFile() const noexcept;
    /** The stream of a stream value, shared by its copies; null for a value of another type. */
    juce::InputStream* getInputStream() const noexcept;

    void setBool (bool v);
    void setUint8 (uint8_t v);
    void setUint16 (uint16_t v);
    void setUint32 (uint32_t v);
    void setUint64 (uint64_t v);
    void setInt8 (int8_t v);
    void setInt16 (int16_t v);
    void setInt32 (int32_t v);
    void setInt64 (int64_t v);
    void setFloat (float v);
    void setDouble (double v);
    void setString (const juce::String& v);
    void setIndex (Index v);
    void setId (Id v);
    void setCaseInsensitiveString (const juce::String& v);
    void setLimitedInsensitiveString (const juce::String& v);
    void setText (const juce::String& v);
    void setLimitedText (const juce::String& v);
    void setWhitespaceInsensitiveString (const juce::String& v);
    void setAtomicString (const juce::String& v);
    void setFile (const juce::File& v);
    /** Takes ownership of the stream, shared by the copies of this value. */
    void setInputStream (juce::InputStream* stream);
    /** A duration in seconds. */
    void setRelativeTime (double seconds);
    /** A point in time in milliseconds since 1970 (0 means none). */
    void setDate (int64_t milliseconds);
    void setDateAndTime (int64_t milliseconds);
    /** A byte count. */
    void setBytes (int64_t numBytes);
    void setPrettyBoolSelector (bool v);
    /** A boolean drawn as a check box. */
    void setPrettyBool (bool v);

    /** The type, never null. Any thread that may read the value. */
    const Type* getType() const noexcept { return type; }
    /** The data. Value's thread. */
    const ValueData& getValueData() const noexcept { return data; }
    /** Where the payload lives (ValueData::getData). Value's thread. */
    const void* getData() const noexcept { return data.getData(); }
    /** Whether the type is not / is the undefined type. */
    bool isDefined() const noexcept;
    bool isUndefined() const noexcept;
    /** The registered name of the type, the empty text for an unregistered type. */
    const juce::String& getTypeName() const;

    /** The text form of the type ("?" for an undefined value), the empty text when the type has none. */
    juce::String toString() const;
    /** The display text, the empty text when the type has none. */
    juce::String prettyPrint() const;
    /** Reads the data's text form through the type; on success tells valueDataChanged. */
    bool parse (TokenStream& tokens);

    /** Adds a listener at the end of the list, once (during a notification: after it). Value's thread. */
    void addValueListener (ValueListener* listener);
    /** Removes a listener (during a notification: deferred, and it hears nothing more). Value's thread. */
    void removeValueListener (ValueListener* listener);
    /** Tells the listeners, in list order, when there is a list. Value's thread. */
    void notifyTypeChanged();
    void notifyDataChanged();

    /** Negative, 0 or positive: values of different types by a fixed order of the types; of one type by
        the type's compare when it can compare them, else by the payload address. Value's thread. */
    int compare (const Value& other) const;
    bool operator== (const Value& other) const { return compare (other) == 0; }
    bool operator!= (const Value& other) const { return compare (other) != 0; }
    bool operator<(const Value& other) const { return compare (other) < 0; }
    bool operator<= (const Value& other) const { return compare (other) <= 0; }
    bool operator> (const Value& other) const { return compare (other) > 0; }
    bool operator>= (const Value& other) const { return compare (other) >= 0; }

    /** The type's measure when presentable, else the style measures the display text, else the text form,
        else nothing is filled. Message thread. */
    void measure (SizeRange& size, const Style& style) const;
    /** The type's paint when presentable, else the look-and-feel draws the display text or the text form.
        Message thread. */
    void paint (juce::Graphics& g, const juce::Rectangle<int>& area, const Style& style) const;

    /** The process-wide undefined value, shared as the empty value. Any thread (never changed). */
    static const Value& getUndefinedValue();

private:
    const Type* type;
    ValueData data;
    std::unique_ptr<core::Notifier<Value, ValueListener, core::Notification<Value, ValueListener>>> listeners;

    template <typename Write> void setTyped (const Type& newType, Write&& write);
    void setTextOfType (const Type& textType, const juce::String& text);
    void leaveData();
    void enterData();

    JUCE_LEAK_DETECTOR (Value)
};

/** Writes the text form when the type has one, else "(" name " instance at 0x" address ")". */
std::ostream& operator<< (std::ostream& stream, const Value& value);

} // namespace lube
