/*
 * Declares a type whose answers depend on the object behind each piece of data and not on the type
 * alone. Two values of this same type can therefore support different operations, so ask the isX
 * query with the data at hand before relying on a result. Without the matching interface, an
 * operation returns null, false, zero or an empty result, or does nothing.
 */
#pragma once

#include "foundation/lube/EmptyType.h"

namespace lube
{

class Object;

/** The type of data that refers to a lube::Object (the custom-data pointer): every interface operation
    is forwarded to the object's interface of the same group, and a value holding such data listens to
    the object. Copying and releasing stay to a concrete object type; the library has none. */
class ObjectType : public EmptyType
{
public:
    /** The object in the data, or null. */
    static Object* objectOf (const ValueData& data) noexcept;

    /** Forwarded to the object. */
    bool isObservable() const override;
    // A call on data without an object is not remembered: the listener is not attached when an
    // object arrives later.
    void addDataListener (const ValueData& data, ObjectListener* listener) const override;
    void removeDataListener (const ValueData& data, ObjectListener* listener) const override;
    bool isComposite (const ValueData& data) const override;
    Composite* asComposite (const ValueData& data) const override;
    bool isClonableObject (const ValueData& data) const override;
    // The clone comes back as a bare object pointer, not wrapped in a ValueData; null when the
    // object is not clonable.
    [[nodiscard]] ClonableObject* cloneData (const ValueData& data) const override;
    bool isComparable (const ValueData& data) const override;
    bool canCompare (const ValueData& a, const ValueData& b) const override;
    int32_t compare (const ValueData& a, const ValueData& b) const override;
    bool isConfigurable (const ValueData& data) const override;
    Configurable* asConfigurable (const ValueData& data) const override;
    bool isEditable (const ValueData& data) const override;
    // Null when the object has no Editable part, so check before use.
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;
    bool isEnumerable (const ValueData& data) const override;
    Index getNumChoices (const ValueData& data) const override;
    Index getChoiceIndex (const ValueData& data) const override;
    // Changes the object and leaves the pointer in data alone; the same holds for setLogic,
    // setNumber, parse and restore.
    void setChoiceIndex (ValueData& data, Index index) const override;
    bool isLogic (const ValueData& data) const override;
    bool getLogic (const ValueData& data) const override;
    void setLogic (ValueData& data, bool state) const override;
    bool isNumeric (const ValueData& data) const override;
    // Leaves range untouched without a Numeric part, so give it a sensible value before the call.
    void getRange (const ValueData& data, Range<double>& range) const override;
    double getNumber (const ValueData& data) const override;
    bool setNumber (ValueData& data, double number) const override;
    // The pointer is empty when the object has no Numeric part.
    core::ScopedPtr<NumberFormatter> createNumberFormatter (const ValueData& data) const override;
    bool isPresentable (const ValueData& data) const override;
    void measure (const ValueData& data, SizeRange& size, const Style& style) const override;
    void paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                const Style& style) const override;
    int presentationQuery (const ValueData& data) const override;
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;
    bool isClassifiable (const ValueData& data) const override;
    [[nodiscard]] Classifier* createClassifier (const ValueData& data) const override;
    bool isSearchable (const ValueData& data) const override;
    bool matches (const ValueData& data, const TextSearch& search) const override;
    bool isSerializable (const ValueData& data) const override;
    juce::String toString (const ValueData& data) const override;
    bool parse (ValueData& data, TokenStream& tokens) const override;
    bool isStorable (const ValueData& data) const override;
    bool store (const ValueData& data, juce::OutputStream& output) const override;
    bool restore (ValueData& data, juce::InputStream& input) const override;
    bool isVariable (const ValueData& data) const override;
    bool hasVariableValue (const ValueData& data) const override;
    // Without a Variable part this returns false and value keeps its old content.
    bool getVariableValue (const ValueData& data, Value& value) const override;
    bool setVariableValue (const ValueData& data, const Value& value) const override;

protected:
    // Protected, so that an ObjectType exists only as the base of a derived type.
    ObjectType() = default;
};

} // namespace lube
