/*
 * Forwards type operations from a ValueData to the lube::Object that its custom data points to.
 * Apart from isObservable, the methods first go through objectOf, then ask the object for the
 * interface the operation belongs to, and answer a neutral default when either is absent. The isX
 * queries call the object's isX while the operations call its asX, so a class deriving from Object
 * must keep the two in agreement. Changes made here land in the object, so every ValueData with
 * the same pointer sees them.
 */
#include "foundation/lube/ObjectType.h"

#include "foundation/lube/ClonableObject.h"
#include "foundation/lube/Comparable.h"
#include "foundation/lube/Composite.h"
#include "foundation/lube/Configurable.h"
#include "foundation/lube/Editable.h"
#include "foundation/lube/Enumerable.h"
#include "foundation/lube/Logic.h"
#include "foundation/lube/Numeric.h"
#include "foundation/lube/Presentable.h"
#include "foundation/lube/PrettyPrintable.h"
#include "foundation/lube/Classifiable.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/Searchable.h"
#include "foundation/lube/Serializable.h"
#include "foundation/lube/Storable.h"
#include "foundation/lube/Variable.h"

namespace lube
{

// The cast checks nothing at run time, so custom data handed to this type must hold an Object
// pointer. Data of another kind gives null, and the methods below rely on that to reach their
// defaults.
Object* ObjectType::objectOf (const ValueData& data) noexcept
{
    return data.isCustomData() ? static_cast<Object*> (data.getCustomData()) : nullptr;
}

// Each operation finds the object's interface of its group and answers the default when there is none.
#define LUBE_OBJECT_TYPE_WITH(X, fallback)                                                                   \
    auto* object = objectOf (data);                                                                          \
    auto* x = object != nullptr ? object->as##X() : nullptr;                                                 \
    if (x == nullptr)                                                                                        \
        return fallback;

// True whatever the data holds, even when it refers to no object; adding or removing a listener
// then does nothing.
bool ObjectType::isObservable() const
{
    return true;
}

// The listener joins the object's own list, so it is tied to the object and not to this ValueData.
void ObjectType::addDataListener (const ValueData& data, ObjectListener* listener) const
{
    if (auto* object = objectOf (data))
        object->addObjectListener (listener);
}

// Must run while data still refers to the object the listener was added to; once the pointer has
// been replaced, this searches another object's list.
void ObjectType::removeDataListener (const ValueData& data, ObjectListener* listener) const
{
    if (auto* object = objectOf (data))
        object->removeObjectListener (listener);
}

bool ObjectType::isComposite (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isComposite();
}

Composite* ObjectType::asComposite (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr ? object->asComposite() : nullptr;
}

bool ObjectType::isClonableObject (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isClonableObject();
}

ClonableObject* ObjectType::cloneData (const ValueData& data) const
{
    // The macro declares object and x in this scope and returns the fallback when x is null, so
    // the statement after it can use x unchecked. It fits once per method, because a second use
    // would declare both names again.
    LUBE_OBJECT_TYPE_WITH (ClonableObject, nullptr)
    return x->clone();
}

bool ObjectType::isComparable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isComparable();
}

// Both sides need a Comparable part, and then a's part alone decides whether it accepts b's, so
// swapping the arguments may change the answer. Two values without objects are not comparable
// either.
bool ObjectType::canCompare (const ValueData& a, const ValueData& b) const
{
    auto* objectA = objectOf (a);
    auto* objectB = objectOf (b);
    auto* comparableB = objectB != nullptr ? objectB->asComparable() : nullptr;
    if (comparableB == nullptr)
        return false;
    auto* comparableA = objectA != nullptr ? objectA->asComparable() : nullptr;
    return comparableA != nullptr && comparableA->canCompare (comparableB);
}

// A pair that cannot be compared also gives 0, so 0 alone does not prove equality; canCompare
// tells the cases apart.
int32_t ObjectType::compare (const ValueData& a, const ValueData& b) const
{
    if (!canCompare (a, b))
        return 0;
    // canCompare has just found both objects and their Comparable parts, which is why this chain
    // has no null checks.
    return objectOf (a)->asComparable()->compare (objectOf (b)->asComparable());
}

bool ObjectType::isConfigurable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isConfigurable();
}

Configurable* ObjectType::asConfigurable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr ? object->asConfigurable() : nullptr;
}

bool ObjectType::isEditable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isEditable();
}

ValueEditor* ObjectType::createEditor (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Editable, nullptr)
    return x->createEditor();
}

bool ObjectType::acceptsEditor (const ValueData& data, const ValueEditor* editor) const
{
    LUBE_OBJECT_TYPE_WITH (Editable, false)
    return x->acceptsEditor (editor);
}

bool ObjectType::isEnumerable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isEnumerable();
}

// Data that is not enumerable has 0 choices, so a loop over its choices runs zero times.
Index ObjectType::getNumChoices (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Enumerable, Index (0))
    return x->getNumChoices();
}

// Index 0 also comes back without an Enumerable part, where it names no choice; getNumChoices is 0
// in that case.
Index ObjectType::getChoiceIndex (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Enumerable, Index (0))
    return x->getChoiceIndex();
}

void ObjectType::setChoiceIndex (ValueData& data, Index index) const
{
    // The empty second argument expands to a bare return, as a void method needs. The index is
    // passed on without a range check here.
    LUBE_OBJECT_TYPE_WITH (Enumerable, )
    x->setChoiceIndex (index);
}

bool ObjectType::isLogic (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isLogic();
}

// False can mean either a false state or no Logic part; isLogic tells which.
bool ObjectType::getLogic (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Logic, false)
    return x->getLogicValue();
}

void ObjectType::setLogic (ValueData& data, bool state) const
{
    LUBE_OBJECT_TYPE_WITH (Logic, )
    x->setLogic (state);
}

bool ObjectType::isNumeric (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isNumeric();
}

void ObjectType::getRange (const ValueData& data, Range<double>& range) const
{
    LUBE_OBJECT_TYPE_WITH (Numeric, )
    x->getRange (range);
}

double ObjectType::getNumber (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Numeric, 0.0)
    return x->getNumber();
}

// False without a Numeric part; otherwise the result is the object's own answer.
bool ObjectType::setNumber (ValueData& data, double number) const
{
    LUBE_OBJECT_TYPE_WITH (Numeric, false)
    return x->setNumber (number);
}

core::ScopedPtr<NumberFormatter> ObjectType::createNumberFormatter (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Numeric, {})
    return x->createNumberFormatter();
}

bool ObjectType::isPresentable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isPresentable();
}

// Without a Presentable part size stays as the caller filled it, so its starting values then count
// as the result.
void ObjectType::measure (const ValueData& data, SizeRange& size, const Style& style) const
{
    LUBE_OBJECT_TYPE_WITH (Presentable, )
    x->measure (size, style);
}

// Draws nothing without a Presentable part. No clip region is set here, so keeping inside area is
// up to the object.
void ObjectType::paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                        const Style& style) const
{
    LUBE_OBJECT_TYPE_WITH (Presentable, )
    x->paint (g, area, style);
}

int ObjectType::presentationQuery (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Presentable, 0)
    return x->presentationQuery();
}

bool ObjectType::isPrettyPrintable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isPrettyPrintable();
}

juce::String ObjectType::prettyPrint (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (PrettyPrintable, {})
    return x->prettyPrint();
}

bool ObjectType::isClassifiable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isClassifiable();
}

Classifier* ObjectType::createClassifier (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Classifiable, nullptr)
    return x->createClassifier();
}

bool ObjectType::isSearchable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isSearchable();
}

bool ObjectType::matches (const ValueData& data, const TextSearch& search) const
{
    LUBE_OBJECT_TYPE_WITH (Searchable, false)
    return x->matches (search);
}

bool ObjectType::isSerializable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isSerializable();
}

// An empty string may just mean that there is no Serializable part; ask isSerializable before
// treating it as the object's text.
juce::String ObjectType::toString (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Serializable, {})
    return x->toString();
}

// Parses into the object that data already refers to. None is created here, so data without an
// object returns false before any token is read.
bool ObjectType::parse (ValueData& data, TokenStream& tokens) const
{
    LUBE_OBJECT_TYPE_WITH (Serializable, false)
    return x->parse (tokens);
}

bool ObjectType::isStorable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isStorable();
}

// Without a Storable part this returns false before output is touched, so the stream gains no
// bytes.
bool ObjectType::store (const ValueData& data, juce::OutputStream& output) const
{
    LUBE_OBJECT_TYPE_WITH (Storable, false)
    return x->store (output);
}

// Like parse, this needs an existing object to fill; otherwise it returns false and input keeps
// its read position.
bool ObjectType::restore (ValueData& data, juce::InputStream& input) const
{
    LUBE_OBJECT_TYPE_WITH (Storable, false)
    return x->restore (input);
}

bool ObjectType::isVariable (const ValueData& data) const
{
    auto* object = objectOf (data);
    return object != nullptr && object->isVariable();
}

bool ObjectType::hasVariableValue (const ValueData& data) const
{
    LUBE_OBJECT_TYPE_WITH (Variable, false)
    return x->hasVariableValue();
}

bool ObjectType::getVariableValue (const ValueData& data, Value& value) const
{
    LUBE_OBJECT_TYPE_WITH (Variable, false)
    return x->getVariableValue (value);
}

// data can be const because the new value goes into the object and the pointer to it stays the
// same.
bool ObjectType::setVariableValue (const ValueData& data, const Value& value) const
{
    LUBE_OBJECT_TYPE_WITH (Variable, false)
    return x->setVariableValue (value);
}

#undef LUBE_OBJECT_TYPE_WITH

} // namespace lube
