#include "foundation/lube/Interface.h"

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
#include "foundation/lube/Searchable.h"
#include "foundation/lube/Serializable.h"
#include "foundation/lube/Storable.h"
#include "foundation/lube/Variable.h"

namespace lube
{

namespace interface_names_detail
{
    template <typename T>
    void addIfImplemented (const Interface<T>& entry, const Object* object, juce::StringArray& names)
    {
        if (entry.isImplementedBy (object))
            names.add (entry.getName());
    }
} // namespace interface_names_detail

template <typename T> bool Interface<T>::isImplementedBy (const Object* object) const
{
    return object != nullptr && dynamic_cast<const T*> (object) != nullptr;
}

template class Interface<ClonableObject>;
template class Interface<Comparable>;
template class Interface<Composite>;
template class Interface<Configurable>;
template class Interface<Editable>;
template class Interface<Enumerable>;
template class Interface<Logic>;
template class Interface<Numeric>;
template class Interface<Presentable>;
template class Interface<PrettyPrintable>;
template class Interface<Classifiable>;
template class Interface<Searchable>;
template class Interface<Serializable>;
template class Interface<Storable>;
template class Interface<Variable>;

const Interface<ClonableObject> clonableObjectInterface ("ClonableObject");
const Interface<Comparable> comparableInterface ("Comparable");
const Interface<Composite> compositeInterface ("Composite");
const Interface<Configurable> configurableInterface ("Configurable");
const Interface<Editable> editableInterface ("Editable");
const Interface<Enumerable> enumerableInterface ("Enumerable");
const Interface<Logic> logicInterface ("Logic");
const Interface<Numeric> numericInterface ("Numeric");
const Interface<Presentable> presentableInterface ("Presentable");
const Interface<PrettyPrintable> prettyPrintableInterface ("PrettyPrintable");
const Interface<Classifiable> classifiableInterface ("Classifiable");
const Interface<Searchable> searchableInterface ("Searchable");
const Interface<Serializable> serializableInterface ("Serializable");
const Interface<Storable> storableInterface ("Storable");
const Interface<Variable> variableInterface ("Variable");

void getInterfaceNames (const Object* object, juce::StringArray& names)
{
    names.clear();

    // The first four are listed in an order of their own; callers see it in the names.
    interface_names_detail::addIfImplemented (compositeInterface, object, names);
    interface_names_detail::addIfImplemented (clonableObjectInterface, object, names);
    interface_names_detail::addIfImplemented (configurableInterface, object, names);
    interface_names_detail::addIfImplemented (comparableInterface, object, names);
    interface_names_detail::addIfImplemented (editableInterface, object, names);
    interface_names_detail::addIfImplemented (enumerableInterface, object, names);
    interface_names_detail::addIfImplemented (logicInterface, object, names);
    interface_names_detail::addIfImplemented (numericInterface, object, names);
    interface_names_detail::addIfImplemented (presentableInterface, object, names);
    interface_names_detail::addIfImplemented (prettyPrintableInterface, object, names);
    interface_names_detail::addIfImplemented (classifiableInterface, object, names);
    interface_names_detail::addIfImplemented (searchableInterface, object, names);
    interface_names_detail::addIfImplemented (serializableInterface, object, names);
    interface_names_detail::addIfImplemented (storableInterface, object, names);
    interface_names_detail::addIfImplemented (variableInterface, object, names);
}

} // namespace lube
