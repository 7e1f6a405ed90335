/*
 * Gives each type operation the answer of a type that lacks the feature. The questions return
 * false, and the matching operations return null, zero or empty results or leave their arguments
 * alone. No method reads the data it is given, so a call needs no check of what the data holds.
 */
#include "foundation/lube/EmptyType.h"

#include "foundation/lube/Range.h"

namespace lube
{

bool EmptyType::isObservable() const
{
    return false;
}

// Nothing is registered, so removing a listener that was never added has no effect either.
void EmptyType::addDataListener (const ValueData&, ObjectListener*) const {}

void EmptyType::removeDataListener (const ValueData&, ObjectListener*) const {}

bool EmptyType::isComposite (const ValueData&) const
{
    return false;
}

Composite* EmptyType::asComposite (const ValueData&) const
{
    return nullptr;
}

bool EmptyType::isClonableObject (const ValueData&) const
{
    return false;
}

ClonableObject* EmptyType::cloneData (const ValueData&) const
{
    return nullptr;
}

bool EmptyType::isComparable (const ValueData&) const
{
    return false;
}

bool EmptyType::canCompare (const ValueData&, const ValueData&) const
{
    return false;
}

// Returns 0 without looking at either side, so the result is no sign of equality. canCompare,
// false for every pair, tells the two cases apart.
int32_t EmptyType::compare (const ValueData&, const ValueData&) const
{
    return 0;
}

bool EmptyType::isConfigurable (const ValueData&) const
{
    return false;
}

Configurable* EmptyType::asConfigurable (const ValueData&) const
{
    return nullptr;
}

bool EmptyType::isEditable (const ValueData&) const
{
    return false;
}

ValueEditor* EmptyType::createEditor (const ValueData&) const
{
    return nullptr;
}

bool EmptyType::acceptsEditor (const ValueData&, const ValueEditor*) const
{
    return false;
}

bool EmptyType::isEnumerable (const ValueData&) const
{
    return false;
}

Index EmptyType::getNumChoices (const ValueData&) const
{
    return Index (0);
}

// There are no choices, so this 0 is not a usable position; ask isEnumerable or getNumChoices
// first.
Index EmptyType::getChoiceIndex (const ValueData&) const
{
    return Index (0);
}

void EmptyType::setChoiceIndex (ValueData&, Index) const {}

bool EmptyType::isLogic (const ValueData&) const
{
    return false;
}

bool EmptyType::getLogic (const ValueData&) const
{
    return false;
}

void EmptyType::setLogic (ValueData&, bool) const {}

bool EmptyType::isNumeric (const ValueData&) const
{
    return false;
}

// The range keeps what the caller put in it, so it must hold sensible limits before the call.
void EmptyType::getRange (const ValueData&, Range<double>&) const {}

double EmptyType::getNumber (const ValueData&) const
{
    return 0.0;
}

// The false says that the number was not taken; the data keeps its old value.
bool EmptyType::setNumber (ValueData&, double) const
{
    return false;
}

core::ScopedPtr<NumberFormatter> EmptyType::createNumberFormatter (const ValueData&) const
{
    return {};
}

bool EmptyType::isPresentable (const ValueData&) const
{
    return false;
}

// The size stays as passed in, as the range does in getRange.
void EmptyType::measure (const ValueData&, SizeRange&, const Style&) const {}

void EmptyType::paint (const ValueData&, juce::Graphics&, const juce::Rectangle<int>&, const Style&) const {}

int EmptyType::presentationQuery (const ValueData&) const
{
    return 0;
}

bool EmptyType::isPrettyPrintable (const ValueData&) const
{
    return false;
}

juce::String EmptyType::prettyPrint (const ValueData&) const
{
    return {};
}

bool EmptyType::isClassifiable (const ValueData&) const
{
    return false;
}

Classifier* EmptyType::createClassifier (const ValueData&) const
{
    return nullptr;
}

bool EmptyType::isSearchable (const ValueData&) const
{
    return false;
}

bool EmptyType::matches (const ValueData&, const TextSearch&) const
{
    return false;
}

bool EmptyType::isSerializable (const ValueData&) const
{
    return false;
}

juce::String EmptyType::toString (const ValueData&) const
{
    return {};
}

// Fails without touching the stream, so the next token is still there for another reader.
bool EmptyType::parse (ValueData&, TokenStream&) const
{
    return false;
}

bool EmptyType::isStorable (const ValueData&) const
{
    return false;
}

bool EmptyType::store (const ValueData&, juce::OutputStream&) const
{
    return false;
}

// No byte is read, so the stream position does not move.
bool EmptyType::restore (ValueData&, juce::InputStream&) const
{
    return false;
}

bool EmptyType::isVariable (const ValueData&) const
{
    return false;
}

bool EmptyType::hasVariableValue (const ValueData&) const
{
    return false;
}

// Leaves value unchanged, so use it only after a true result.
bool EmptyType::getVariableValue (const ValueData&, Value&) const
{
    return false;
}

bool EmptyType::setVariableValue (const ValueData&, const Value&) const
{
    return false;
}
const juce::String& EmptyType::getTypeNote() const
{
    // The method returns a reference, so the text needs static storage; a local string would be
    // gone once the call returned.
    static const juce::String emptyNote;
    return emptyNote;
}

} // namespace lube
