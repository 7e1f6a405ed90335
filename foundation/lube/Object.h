#pragma once

#include "foundation/lube/ObjectListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

namespace lube
{

class ClonableObject;
class Comparable;
class Composite;
class Configurable;
class Editable;
class Enumerable;
class Logic;
class Numeric;
class Presentable;
class PrettyPrintable;
class Classifiable;
class Searchable;
class Serializable;
class Storable;
class Variable;

/** The root of the typed-object library: a reference-counted object that listeners observe for changes
    and that answers at run time which of fifteen interfaces it implements. Interfaces derive from
    lube::ObjectInterface, which derives virtually from this class, so an object has one count and one
    listener list however many interfaces it implements. A query is a run-time cast. */
class Object : public core::RefCounted
{
public:
    /** Count 0 and no listeners. Any thread. */
    Object() = default;

    /** A copy starts at count 0 with no listeners. Any thread. */
    Object (const Object&) = default;

    /** Keeps this object's count and listeners. Any thread that owns both objects. */
    Object& operator= (const Object&) = default;

    /** Releases the listener list; listeners are not told. */
    ~Object() override;

    /** Whether the object implements ClonableObject; the other queries of the group see it as one, or give
       null (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isClonableObject() const;
    virtual const ClonableObject* asClonableObject() const;
    virtual ClonableObject* asClonableObject();
    virtual core::Ref<ClonableObject> getClonableObject();
    virtual core::Ref<const ClonableObject> getClonableObject() const;

    /** Whether the object implements Comparable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isComparable() const;
    virtual const Comparable* asComparable() const;
    virtual Comparable* asComparable();
    virtual core::Ref<Comparable> getComparable();
    virtual core::Ref<const Comparable> getComparable() const;

    /** Whether the object implements Composite; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isComposite() const;
    virtual const Composite* asComposite() const;
    virtual Composite* asComposite();
    virtual core::Ref<Composite> getComposite();
    virtual core::Ref<const Composite> getComposite() const;

    /** Whether the object implements Configurable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isConfigurable() const;
    virtual const Configurable* asConfigurable() const;
    virtual Configurable* asConfigurable();
    virtual core::Ref<Configurable> getConfigurable();
    virtual core::Ref<const Configurable> getConfigurable() const;

    /** Whether the object implements Editable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isEditable() const;
    virtual const Editable* asEditable() const;
    virtual Editable* asEditable();
    virtual core::Ref<Editable> getEditable();
    virtual core::Ref<const Editable> getEditable() const;

    /** Whether the object implements Enumerable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isEnumerable() const;
    virtual const Enumerable* asEnumerable() const;
    virtual Enumerable* asEnumerable();
    virtual core::Ref<Enumerable> getEnumerable();
    virtual core::Ref<const Enumerable> getEnumerable() const;

    /** Whether the object implements Logic; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isLogic() const;
    virtual const Logic* asLogic() const;
    virtual Logic* asLogic();
    virtual core::Ref<Logic> getLogic();
    virtual core::Ref<const Logic> getLogic() const;

    /** Whether the object implements Numeric; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isNumeric() const;
    virtual const Numeric* asNumeric() const;
    virtual Numeric* asNumeric();
    virtual core::Ref<Numeric> getNumeric();
    virtual core::Ref<const Numeric> getNumeric() const;

    /** Whether the object implements Presentable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isPresentable() const;
    virtual const Presentable* asPresentable() const;
    virtual Presentable* asPresentable();
    virtual core::Ref<Presentable> getPresentable();
    virtual core::Ref<const Presentable> getPresentable() const;

    /** Whether the object implements PrettyPrintable; the other queries of the group see it as one, or give
       null (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isPrettyPrintable() const;
    virtual const PrettyPrintable* asPrettyPrintable() const;
    virtual PrettyPrintable* asPrettyPrintable();
    virtual core::Ref<PrettyPrintable> getPrettyPrintable();
    virtual core::Ref<const PrettyPrintable> getPrettyPrintable() const;

    /** Whether the object implements Classifiable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isClassifiable() const;
    virtual const Classifiable* asClassifiable() const;
    virtual Classifiable* asClassifiable();
    virtual core::Ref<Classifiable> getClassifiable();
    virtual core::Ref<const Classifiable> getClassifiable() const;

    /** Whether the object implements Searchable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isSearchable() const;
    virtual const Searchable* asSearchable() const;
    virtual Searchable* asSearchable();
    virtual core::Ref<Searchable> getSearchable();
    virtual core::Ref<const Searchable> getSearchable() const;

    /** Whether the object implements Serializable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isSerializable() const;
    virtual const Serializable* asSerializable() const;
    virtual Serializable* asSerializable();
    virtual core::Ref<Serializable> getSerializable();
    virtual core::Ref<const Serializable> getSerializable() const;

    /** Whether the object implements Storable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isStorable() const;
    virtual const Storable* asStorable() const;
    virtual Storable* asStorable();
    virtual core::Ref<Storable> getStorable();
    virtual core::Ref<const Storable> getStorable() const;

    /** Whether the object implements Variable; the other queries of the group see it as one, or give null
        (a reference query adds a reference to the object). Any thread that may read the object. */
    virtual bool isVariable() const;
    virtual const Variable* asVariable() const;
    virtual Variable* asVariable();
    virtual core::Ref<Variable> getVariable();
    virtual core::Ref<const Variable> getVariable() const;

    /** The type name of every object, "Object". Any thread. */
    virtual const juce::String& getTypeName() const;

    /** Adds a listener at the end of the list (once). Thread that changes the object. */
    void addObjectListener (ObjectListener* listener);

    /** Removes a listener; from inside a notification it hears nothing more and is erased when the
        notification ends. Thread that changes the object. */
    void removeObjectListener (ObjectListener* listener);

    /** Sends objectChanged to every listener, synchronously. Thread that changed the object. */
    void notifyObjectChanged();

private:
    core::Notifier<Object, ObjectListener, core::Notification<Object, ObjectListener>> listeners;

    JUCE_LEAK_DETECTOR (Object)
};

} // namespace lube
