/*
 * Serves as a base on which a concrete type overrides just the features it supports. The
 * operations mostly come in groups: a question such as isNumeric, then the calls that do the work
 * when the answer is true. Override a group as a whole, because a question answered true over
 * default operations would lead callers to null editors, zero numbers or empty text. The value
 * comes in as an argument and the class adds no fields, so one instance can serve many values.
 */
#pragma once

#include "foundation/lube/Type.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The defaults of every type operation: false, 0, null, an empty formatter or the empty text, with no
    effect on the data. copyData and releaseData stay abstract. Any thread, as for lube::Type. */
class EmptyType : public Type
{
public:
    /** Answers the default of every operation. */
    bool isObservable() const override;
    // The two listener calls belong together with isObservable: the defaults drop the listener
    // without telling the caller.
    void addDataListener (const ValueData& data, ObjectListener* listener) const override;
    void removeDataListener (const ValueData& data, ObjectListener* listener) const override;
    bool isComposite (const ValueData& data) const override;
    Composite* asComposite (const ValueData& data) const override;
    bool isClonableObject (const ValueData& data) const override;
    [[nodiscard]] ClonableObject* cloneData (const ValueData& data) const override;
    bool isComparable (const ValueData& data) const override;
    bool canCompare (const ValueData& a, const ValueData& b) const override;
    int32_t compare (const ValueData& a, const ValueData& b) const override;
    bool isConfigurable (const ValueData& data) const override;
    Configurable* asConfigurable (const ValueData& data) const override;
    bool isEditable (const ValueData& data) const override;
    // An override returns a new editor, as DateType does with its DateEditor, and the caller must
    // not drop the result. The default is null.
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;
    bool isEnumerable (const ValueData& data) const override;
    Index getNumChoices (const ValueData& data) const override;
    Index getChoiceIndex (const ValueData& data) const override;
    // Returns nothing, so the caller can't tell from the call that the index was ignored.
    void setChoiceIndex (ValueData& data, Index index) const override;
    bool isLogic (const ValueData& data) const override;
    bool getLogic (const ValueData& data) const override;
    void setLogic (ValueData& data, bool state) const override;
    bool isNumeric (const ValueData& data) const override;
    void getRange (const ValueData& data, Range<double>& range) const override;
    double getNumber (const ValueData& data) const override;
    // Unlike setChoiceIndex and setLogic, this one reports whether the value was taken.
    bool setNumber (ValueData& data, double number) const override;
    // Empty by default, so test the pointer before formatting with it.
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
    // An override fills the data and advances the tokens; FileType, for one, leaves both alone
    // when it refuses.
    bool parse (ValueData& data, TokenStream& tokens) const override;
    bool isStorable (const ValueData& data) const override;
    bool store (const ValueData& data, juce::OutputStream& output) const override;
    bool restore (ValueData& data, juce::InputStream& input) const override;
    bool isVariable (const ValueData& data) const override;
    bool hasVariableValue (const ValueData& data) const override;
    bool getVariableValue (const ValueData& data, Value& value) const override;
    // The data is const here, unlike in setNumber, so an override can't replace the data it is
    // given.
    bool setVariableValue (const ValueData& data, const Value& value) const override;
    /** The empty text. Any thread. */
    const juce::String& getTypeNote() const override;

protected:
    EmptyType() = default;
};

} // namespace lube
