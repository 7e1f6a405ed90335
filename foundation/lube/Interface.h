#pragma once

#include "foundation/lube/AnyInterface.h"
#include "foundation/lube/Object.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The registry entry of the interface T, named as the registry lists it. Any thread. */
template <typename T> class Interface final : public AnyInterface
{
public:
    /** An entry with the interface's name, which must live as long as the entry. */
    explicit Interface (const char* interfaceName) noexcept : name (interfaceName) {}

    /** False for a null object, else whether the object implements T. Any thread. */
    bool isImplementedBy (const Object* object) const override;

    /** The interface's name, for example "Serializable". Any thread. */
    const char* getName() const noexcept { return name; }

private:
    const char* name;

    JUCE_LEAK_DETECTOR (Interface)
};

extern template class Interface<ClonableObject>;
extern template class Interface<Comparable>;
extern template class Interface<Composite>;
extern template class Interface<Configurable>;
extern template class Interface<Editable>;
extern template class Interface<Enumerable>;
extern template class Interface<Logic>;
extern template class Interface<Numeric>;
extern template class Interface<Presentable>;
extern template class Interface<PrettyPrintable>;
extern template class Interface<Classifiable>;
extern template class Interface<Searchable>;
extern template class Interface<Serializable>;
extern template class Interface<Storable>;
extern template class Interface<Variable>;

// The fifteen registry entries, set up at static initialisation, in registry order.
extern const Interface<ClonableObject> clonableObjectInterface;
extern const Interface<Comparable> comparableInterface;
extern const Interface<Composite> compositeInterface;
extern const Interface<Configurable> configurableInterface;
extern const Interface<Editable> editableInterface;
extern const Interface<Enumerable> enumerableInterface;
extern const Interface<Logic> logicInterface;
extern const Interface<Numeric> numericInterface;
extern const Interface<Presentable> presentableInterface;
extern const Interface<PrettyPrintable> prettyPrintableInterface;
extern const Interface<Classifiable> classifiableInterface;
extern const Interface<Searchable> searchableInterface;
extern const Interface<Serializable> serializableInterface;
extern const Interface<Storable> storableInterface;
extern const Interface<Variable> variableInterface;

/** Clears the names, then appends the name of every interface the object implements, in the order
    Composite, ClonableObject, Configurable, Comparable, then the rest in registry order. Any thread that
    may read the object. */
void getInterfaceNames (const Object* object, juce::StringArray& names);

} // namespace lube
