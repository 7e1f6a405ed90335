#pragma once

#include "foundation/lube/Index.h"
#include "foundation/lube/NumberFormatter.h"
#include "foundation/lube/ValueData.h"

#include "foundation/core/ScopedPtr.h"

#include <juce_graphics/juce_graphics.h>

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lube
{

class Classifier;
class ClonableObject;
class Composite;
class Configurable;
class ObjectListener;
class SizeRange;
class Style;
class TextSearch;
class TokenStream;
class Value;
class ValueEditor;
template <typename T> class Range;

/** A value type: tells the typed-object library how to handle one kind of ValueData. A type holds no
    state and exists once in the process; two values have the same type exactly when they point at the
    same instance. Every operation but isObservable and getTypeNote receives the value's data; a and b are
    the data of two values. The groups follow the interface order of lube::Object: an isX query, then the
    operations of X applied to the data. Types are stateless, so every operation may run on any thread
    that may touch the data; the presentation and editing operations belong to the message thread. */
class Type
{
public:
    /** Types live until the process ends. */
    virtual ~Type() = default;

    /** Writes a copy of source into target, which holds nothing of this type (any old data was released).
        Thread that owns both data. */
    virtual void copyData (const ValueData& source, ValueData& target) const = 0;
    /** Frees what the data owns and leaves it void. Thread that owns the data. */
    virtual void releaseData (ValueData& data) const = 0;

    /** Whether data of this type can report changes to an object listener. Any thread. */
    virtual bool isObservable() const = 0;
    /** Registers the listener with the object in the data. Thread that owns the data. */
    virtual void addDataListener (const ValueData& data, ObjectListener* listener) const = 0;
    /** Unregisters the listener from the object in the data. Thread that owns the data. */
    virtual void removeDataListener (const ValueData& data, ObjectListener* listener) const = 0;

    /** The Composite group. Thread that owns the data. */
    virtual bool isComposite (const ValueData& data) const = 0;
    virtual Composite* asComposite (const ValueData& data) const = 0;

    /** The ClonableObject group; cloneData gives a new object owned by the caller. Thread that owns the
        data. */
    virtual bool isClonableObject (const ValueData& data) const = 0;
    [[nodiscard]] virtual ClonableObject* cloneData (const ValueData& data) const = 0;

    /** The Comparable group: compare answers below, at or above 0, and is called only when canCompare is
        true. Thread that owns both data. */
    virtual bool isComparable (const ValueData& data) const = 0;
    virtual bool canCompare (const ValueData& a, const ValueData& b) const = 0;
    virtual int32_t compare (const ValueData& a, const ValueData& b) const = 0;

    /** The Configurable group. Thread that owns the data. */
    virtual bool isConfigurable (const ValueData& data) const = 0;
    virtual Configurable* asConfigurable (const ValueData& data) const = 0;

    /** The Editable group; createEditor gives a new editor owned by the caller. Message thread. */
    virtual bool isEditable (const ValueData& data) const = 0;
    [[nodiscard]] virtual ValueEditor* createEditor (const ValueData& data) const = 0;
    virtual bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const = 0;

    /** The Enumerable group. Thread that owns the data. */
    virtual bool isEnumerable (const ValueData& data) const = 0;
    virtual Index getNumChoices (const ValueData& data) const = 0;
    virtual Index getChoiceIndex (const ValueData& data) const = 0;
    virtual void setChoiceIndex (ValueData& data, Index index) const = 0;

    /** The Logic group. Thread that owns the data. */
    virtual bool isLogic (const ValueData& data) const = 0;
    virtual bool getLogic (const ValueData& data) const = 0;
    virtual void setLogic (ValueData& data, bool state) const = 0;

    /** The Numeric group; setNumber answers whether the number was taken. Thread that owns the data. */
    virtual bool isNumeric (const ValueData& data) const = 0;
    virtual void getRange (const ValueData& data, Range<double>& range) const = 0;
    virtual double getNumber (const ValueData& data) const = 0;
    virtual bool setNumber (ValueData& data, double number) const = 0;
    virtual core::ScopedPtr<NumberFormatter> createNumberFormatter (const ValueData& data) const = 0;

    /** The Presentable group. Message thread. */
    virtual bool isPresentable (const ValueData& data) const = 0;
    virtual void measure (const ValueData& data, SizeRange& size, const Style& style) const = 0;
    virtual void paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                        const Style& style) const = 0;
    virtual int presentationQuery (const ValueData& data) const = 0;

    /** The PrettyPrintable group: the display text, which may be localised. Thread that owns the data. */
    virtual bool isPrettyPrintable (const ValueData& data) const = 0;
    virtual juce::String prettyPrint (const ValueData& data) const = 0;

    /** The Classifiable group; createClassifier gives a new classifier owned by the caller. Thread that
        owns the data. */
    virtual bool isClassifiable (const ValueData& data) const = 0;
    [[nodiscard]] virtual Classifier* createClassifier (const ValueData& data) const = 0;

    /** The Searchable group. Thread that owns the data. */
    virtual bool isSearchable (const ValueData& data) const = 0;
    virtual bool matches (const ValueData& data, const TextSearch& search) const = 0;

    /** The Serializable group: the text form, never localised; parse reads it from the stream and answers
        false, consuming nothing, when it is not there. Thread that owns the data. */
    virtual bool isSerializable (const ValueData& data) const = 0;
    virtual juce::String toString (const ValueData& data) const = 0;
    virtual bool parse (ValueData& data, TokenStream& tokens) const = 0;

    /** The Storable group. Thread that owns the data. */
    virtual bool isStorable (const ValueData& data) const = 0;
    virtual bool store (const ValueData& data, juce::OutputStream& output) const = 0;
    virtual bool restore (ValueData& data, juce::InputStream& input) const = 0;

    /** The Variable group. Thread that owns the data. */
    virtual bool isVariable (const ValueData& data) const = 0;
    virtual bool hasVariableValue (const ValueData& data) const = 0;
    virtual bool getVariableValue (const ValueData& data, Value& value) const = 0;
    virtual bool setVariableValue (const ValueData& data, const Value& value) const = 0;

    /** A note about the type; the empty text for every type of the library. Any thread. */
    virtual const juce::String& getTypeNote() const = 0;

protected:
    Type() = default;
    Type (const Type&) = delete;
    Type& operator= (const Type&) = delete;
};

} // namespace lube
