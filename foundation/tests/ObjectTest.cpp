#include "foundation/lube/ClonableObject.h"
#include "foundation/lube/Comparable.h"
#include "foundation/lube/Composite.h"
#include "foundation/lube/Configurable.h"
#include "foundation/lube/Interface.h"
#include "foundation/lube/Object.h"
#include "foundation/lube/Serializable.h"

#include <gtest/gtest.h>

#include <functional>

namespace object_test
{
// Stand-ins for the system's objects: a property set (clonable and configurable) and a task (serializable).
struct StandInProperties : lube::ClonableObject, lube::Configurable
{
    // Returns a new object that nobody references yet; the caller has to take it into a core::Ref
    // or delete it.
    lube::ClonableObject* clone() const override { return new StandInProperties (*this); }
};

struct StandInTask : lube::Serializable
{
    juce::String toString() const override { return "task"; }
    bool parse (lube::TokenStream&) override { return false; }
};

// Implements the four interfaces that the names list in their own order, plus one more.
struct Everything : lube::Composite,
                    lube::ClonableObject,
                    lube::Configurable,
                    lube::Comparable,
                    lube::Serializable
{
    lube::ClonableObject* clone() const override { return new Everything (*this); }
    bool canCompare (const lube::Comparable*) const override { return true; }
    int32_t compare (const lube::Comparable*) const override { return 0; }
    juce::String toString() const override { return {}; }
    bool parse (lube::TokenStream&) override { return false; }
};

struct CountingListener : lube::ObjectListener
{
    // Counts before running the action, so a listener that removes itself there is still counted
    // for the current call.
    void objectChanged (lube::Object* object) override
    {
        ++calls;
        lastObject = object;
        if (action)
            action();
    }
    int calls = 0;
    lube::Object* lastObject = nullptr;
    std::function<void()> action;
};

// These entries follow a different order from the one getInterfaceNames uses, so the table cannot
// stand in for the expected name lists.
const lube::AnyInterface* const allInterfaces[] = {
    &lube::clonableObjectInterface,  &lube::comparableInterface,   &lube::compositeInterface,
    &lube::configurableInterface,    &lube::editableInterface,     &lube::enumerableInterface,
    &lube::logicInterface,           &lube::numericInterface,      &lube::presentableInterface,
    &lube::prettyPrintableInterface, &lube::classifiableInterface, &lube::searchableInterface,
    &lube::serializableInterface,    &lube::storableInterface,     &lube::variableInterface,
};

juce::StringArray namesOf (const lube::Object* object)
{
    // Starts with a stale entry: if getInterfaceNames appended to the array instead of replacing
    // its contents, every comparison would fail.
    juce::StringArray names{"left over"};
    lube::getInterfaceNames (object, names);
    return names;
}
} // namespace object_test

TEST (Object, APropertySetAnswersOnlyClonableObjectAndConfigurable)
{
    object_test::StandInProperties properties;
    const lube::Object& object = properties;

    EXPECT_TRUE (object.isClonableObject());
    EXPECT_TRUE (object.isConfigurable());
    // The remaining thirteen queries, which with the two above cover the same fifteen interfaces
    // as the registry table.
    for (bool other : {object.isComparable(), object.isComposite(), object.isEditable(),
                       object.isEnumerable(), object.isLogic(), object.isNumeric(), object.isPresentable(),
                       object.isPrettyPrintable(), object.isClassifiable(), object.isSearchable(),
                       object.isSerializable(), object.isStorable(), object.isVariable()})
        EXPECT_FALSE (other);

    EXPECT_EQ (object_test::namesOf (&properties), (juce::StringArray{"ClonableObject", "Configurable"}));
    EXPECT_EQ (object.getTypeName(), "Object");
}

TEST (Object, QueriesOnATaskSeeItAsSerializableAndCountOnlyForRealReferences)
{
    auto* task = new object_test::StandInTask();
    // Takes the count from 0 to 1 and keeps the object alive; the raw task pointer is usable only
    // as long as some reference remains.
    core::Ref<lube::Object> held (task);
    EXPECT_EQ (task->getReferenceCount(), 1);

    EXPECT_TRUE (held->isSerializable());
    // An unsupported interface gives null from the plain accessor and an empty reference from the
    // counted one. Neither may change the count, which is checked next.
    EXPECT_EQ (held->asConfigurable(), nullptr);
    EXPECT_FALSE (held->getConfigurable());
    EXPECT_EQ (task->getReferenceCount(), 1);

    EXPECT_EQ (held->asSerializable(), task);
    EXPECT_EQ (std::as_const (*held).asSerializable(), task);
    {
        // The counted accessor adds a reference to the task itself, so the count becomes 2: held
        // plus this one.
        auto serializable = held->getSerializable();
        EXPECT_EQ (serializable.get(), task);
        EXPECT_EQ (serializable->toString(), "task");
        EXPECT_EQ (task->getReferenceCount(), 2);

        // A reference to the const interface counts on the same object, for a third.
        core::Ref<const lube::Serializable> constView = std::as_const (*held).getSerializable();
        EXPECT_EQ (task->getReferenceCount(), 3);
    }
    // Both inner references ended with the scope, leaving held alone.
    EXPECT_EQ (task->getReferenceCount(), 1);
    EXPECT_EQ (object_test::namesOf (task), (juce::StringArray{"Serializable"}));
}

TEST (Object, InterfaceNamesListTheFirstFourInTheirOwnOrder)
{
    object_test::Everything everything;
    // Composite, ClonableObject, Configurable and Comparable come first in this fixed order, which
    // is not alphabetical; anything sorting or comparing the names must expect that.
    EXPECT_EQ (
        object_test::namesOf (&everything),
        (juce::StringArray{"Composite", "ClonableObject", "Configurable", "Comparable", "Serializable"}));
}

TEST (Object, NoRegistryEntryIsImplementedByANullObjectAndEachHasItsName)
{
    object_test::Everything everything;
    for (const auto* entry : object_test::allInterfaces)
        EXPECT_FALSE (entry->isImplementedBy (nullptr));

    EXPECT_TRUE (lube::serializableInterface.isImplementedBy (&everything));
    EXPECT_FALSE (lube::variableInterface.isImplementedBy (&everything));
    EXPECT_STREQ (lube::prettyPrintableInterface.getName(), "PrettyPrintable");
    // Even for a null object the array is cleared, so the stale entry from namesOf is gone.
    EXPECT_TRUE (object_test::namesOf (nullptr).isEmpty());
}

TEST (Object, AListenerRemovingItselfInsideObjectChangedHearsNothingLater)
{
    object_test::StandInTask task;
    object_test::CountingListener leaving, staying;
    // The leaving listener is added first, so it removes itself while the other is still waiting
    // for its call. If the removal shifted the list under the loop, staying could be skipped.
    task.addObjectListener (&leaving);
    task.addObjectListener (&staying);
    leaving.action = [&] { task.removeObjectListener (&leaving); };

    task.notifyObjectChanged();
    EXPECT_EQ (leaving.calls, 1);
    EXPECT_EQ (staying.calls, 1);
    EXPECT_EQ (staying.lastObject, &task);

    task.notifyObjectChanged();
    EXPECT_EQ (leaving.calls, 1);
    EXPECT_EQ (staying.calls, 2);
}

TEST (Object, ACopyStartsUnreferencedWithoutListeners)
{
    object_test::StandInProperties source;
    object_test::CountingListener listener;
    source.addObjectListener (&listener);
    // Gives the source a count of 1 and, with the listener above, state that a plain member copy
    // would carry over.
    source.incReferenceCount();

    core::Ref<lube::ClonableObject> copy (source.clone());
    // The 1 comes from this core::Ref alone; an inherited count would make it 2.
    EXPECT_EQ (copy->getReferenceCount(), 1);
    copy->notifyObjectChanged();
    EXPECT_EQ (listener.calls, 0);

    source.notifyObjectChanged();
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (source.getReferenceCount(), 1);
    // Gives back the manual reference. The source lives on the stack, so it must not be deleted
    // when its count reaches zero.
    source.decReferenceCountWithoutDeleting();
}
