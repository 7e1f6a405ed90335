/*
 * Answers at run time which interfaces an object implements, and tells its listeners when it has
 * changed. The queries keep no table of abilities: a class gains an interface simply by deriving
 * from it, and the cast finds it. Listeners sit in one list per object, which the add, remove and
 * notify methods at the end share.
 */
#include "foundation/lube/Object.h"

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

#include "foundation/core/NullaryNotification.h"

namespace lube
{

Object::~Object() = default;

// Every query is the run-time cast from the shared object part to the interface.
#define LUBE_OBJECT_DEFINE_QUERIES(X)                                                                        \
    bool Object::is##X() const                                                                               \
    {                                                                                                        \
        return dynamic_cast<const X*> (this) != nullptr;                                                     \
    }                                                                                                        \
    const X* Object::as##X() const                                                                           \
    {                                                                                                        \
        return dynamic_cast<const X*> (this);                                                                \
    }                                                                                                        \
    X* Object::as##X()                                                                                       \
    {                                                                                                        \
        return dynamic_cast<X*> (this);                                                                      \
    }                                                                                                        \
    core::Ref<X> Object::get##X()                                                                            \
    {                                                                                                        \
        return core::Ref<X> (as##X());                                                                       \
    }                                                                                                        \
    core::Ref<const X> Object::get##X() const                                                                \
    {                                                                                                        \
        return core::Ref<const X> (as##X());                                                                 \
    }

// Each line defines five methods; for Logic they are isLogic, two forms of asLogic and two of
// getLogic. The casts need the complete interface classes, which Object.h only declares, hence the
// includes above. Because the interfaces derive virtually from Object, a static_cast down to them
// would not compile. In a class that overrides asLogic, getLogic follows the override because it
// calls it, but isLogic does its own cast and must be overridden too. A new interface needs its
// declarations in the header, its include and a line here.
LUBE_OBJECT_DEFINE_QUERIES (ClonableObject)
LUBE_OBJECT_DEFINE_QUERIES (Comparable)
LUBE_OBJECT_DEFINE_QUERIES (Composite)
LUBE_OBJECT_DEFINE_QUERIES (Configurable)
LUBE_OBJECT_DEFINE_QUERIES (Editable)
LUBE_OBJECT_DEFINE_QUERIES (Enumerable)
LUBE_OBJECT_DEFINE_QUERIES (Logic)
LUBE_OBJECT_DEFINE_QUERIES (Numeric)
LUBE_OBJECT_DEFINE_QUERIES (Presentable)
LUBE_OBJECT_DEFINE_QUERIES (PrettyPrintable)
LUBE_OBJECT_DEFINE_QUERIES (Classifiable)
LUBE_OBJECT_DEFINE_QUERIES (Searchable)
LUBE_OBJECT_DEFINE_QUERIES (Serializable)
LUBE_OBJECT_DEFINE_QUERIES (Storable)
LUBE_OBJECT_DEFINE_QUERIES (Variable)

#undef LUBE_OBJECT_DEFINE_QUERIES

const juce::String& Object::getTypeName() const
{
    // One string serves all objects, so the returned reference stays valid after the object is
    // gone. A derived class that does not override this also reports "Object".
    static const juce::String typeName ("Object");
    return typeName;
}

void Object::addObjectListener (ObjectListener* listener)
{
    listeners.addListener (listener, false);
}

void Object::removeObjectListener (ObjectListener* listener)
{
    listeners.removeListener (listener);
}

void Object::notifyObjectChanged()
{
    // The callback is fixed as a template argument, and the notification can live on the stack
    // because delivery ends before this method returns. Call it once a change is complete:
    // listeners run inside the call and may read the object straight away.
    core::NullaryNotification<Object, ObjectListener, &ObjectListener::objectChanged> notification;
    listeners.notify (this, notification);
}

} // namespace lube
