/*
 * Checks a named set of typed values and the copying of its contents into other objects, then does
 * the same for indexed lists. A property set hands its entries one by one to a target that may
 * refuse them, and a composite does so with its elements. Both report success only if nothing was
 * refused. Listener counts tell the storing call that gives notice from the one that stays silent.
 */
#include "foundation/lube/Properties.h"

#include "foundation/lube/Composite.h"
#include "foundation/lube/Interface.h"

#include <gtest/gtest.h>

#include <memory>

namespace properties_test
{

// Counts the change notices of one object.
struct ChangeCounter : lube::ObjectListener
{
    void objectChanged (lube::Object*) override { ++changes; }
    int changes = 0;
};

TEST (Properties, ListsNamesInCharacterCodeOrder)
{
    lube::Properties properties;
    properties.putProperty ("b", lube::Value (int32_t (1)));
    properties.putProperty ("a", lube::Value (int32_t (2)));
    properties.putProperty ("B", lube::Value (int32_t (3)));

    // The list starts with an entry to show that names are appended and what the caller had stays.
    juce::StringArray names ("kept");
    properties.getPropertyNames (names);
    // Capital B (0x42) sorts before a (0x61), so the order is not alphabetical in the usual sense.
    EXPECT_EQ (names.joinIntoString (","), "kept,B,a,b");
}

TEST (Properties, ReadsOnlyStoredNamesAndReplacesValuesWithTheirType)
{
    lube::Properties properties;
    lube::Value value (int32_t (7));
    // A failed read leaves the caller's value alone, so 7 is still there and can serve as a
    // default.
    EXPECT_FALSE (properties.getProperty ("x", value));
    EXPECT_EQ (value.getInt32(), 7);

    properties.putProperty ("x", lube::Value (int32_t (1)));
    // The same name gets a string in place of an integer: the old type does not stick and no
    // second entry appears.
    properties.putProperty ("x", lube::Value ("text"));

    juce::StringArray names;
    properties.getPropertyNames (names);
    EXPECT_EQ (names.size(), 1);

    EXPECT_TRUE (properties.getProperty ("x", value));
    EXPECT_TRUE (value.isString());
    EXPECT_EQ (value.getString(), "text");
}

TEST (Properties, SetPropertyTellsTheListenersOnceAndPutPropertyNever)
{
    lube::Properties properties;
    ChangeCounter counter;
    properties.addObjectListener (&counter);

    properties.putProperty ("quiet", lube::Value (true));
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (properties.setProperty ("usage", lube::Value (true)));
    EXPECT_EQ (counter.changes, 1);

    properties.removeObjectListener (&counter);
}

TEST (Properties, ConfiguresAnotherSetOneNoticePerProperty)
{
    lube::Properties source, target;
    source.putProperty ("one", lube::Value (int32_t (1)));
    source.putProperty ("two", lube::Value ("2"));
    source.putProperty ("three", lube::Value (3.0));

    ChangeCounter counter;
    target.addObjectListener (&counter);
    // Three notices for three properties show that the target is filled through the notifying
    // call, not through putProperty.
    EXPECT_TRUE (source.configure (target));
    EXPECT_EQ (counter.changes, 3);

    lube::Value value;
    EXPECT_TRUE (target.getProperty ("two", value));
    EXPECT_EQ (value.getString(), "2");
    target.removeObjectListener (&counter);

    // The base refuses every property: configuring it stops at the first.
    lube::Configurable refusing;
    ChangeCounter refusals;
    refusing.addObjectListener (&refusals);
    EXPECT_FALSE (source.configure (refusing));
    EXPECT_EQ (refusals.changes, 0);
    refusing.removeObjectListener (&refusals);

    // An empty set has nothing that could be refused, so configuring with it succeeds.
    EXPECT_TRUE (lube::Properties().configure (target));
}

TEST (Properties, AccessByIndexFollowsTheCurrentNames)
{
    lube::Properties properties;
    juce::String name;
    EXPECT_FALSE (properties.getPropertyName (0, name));

    properties.putProperty ("m", lube::Value (int32_t (1)));
    EXPECT_TRUE (properties.getPropertyName (0, name));
    EXPECT_EQ (name, "m");

    // The new name sorts before "m" and takes index 0, which now reads 2 instead of 1. An index is
    // therefore good only until the names change.
    properties.putProperty ("a", lube::Value (int32_t (2)));
    lube::Value value;
    EXPECT_TRUE (properties.getProperty (0, value));
    EXPECT_EQ (value.getInt32(), 2);
    // Two names are stored, so 2 is the first index past the end.
    EXPECT_FALSE (properties.getPropertyName (2, name));
    EXPECT_FALSE (properties.getPropertyName (-1, name));

    properties.clear();
    EXPECT_FALSE (properties.getPropertyName (0, name));
    // Resetting a name that is no longer stored answers false.
    EXPECT_FALSE (properties.resetProperty ("a"));
}

TEST (Properties, ACloneIsIndependentOfItsSource)
{
    lube::Properties source;
    source.putProperty ("x", lube::Value ("first"));

    // The clone comes back as a raw pointer that the caller must delete.
    std::unique_ptr<lube::Properties> clone (source.clone());
    clone->putProperty ("x", lube::Value ("second"));

    lube::Value value;
    source.getProperty ("x", value);
    EXPECT_EQ (value.getString(), "first");
    clone->getProperty ("x", value);
    EXPECT_EQ (value.getString(), "second");

    juce::StringArray names;
    lube::getInterfaceNames (&source, names);
    EXPECT_EQ (names.joinIntoString (","), "ClonableObject,Configurable");
}

// A composite of a fixed list that refuses appends after a limit.
struct ListComposite : lube::Composite
{
    int getNumElements() const override { return elements.size(); }
    bool getElement (int index, lube::Value& value) const override
    {
        // A refused index returns before value is written.
        if (!hasElement (index))
            return false;
        value = lube::Value (elements[index]);
        return true;
    }
    bool appendElement (const lube::Value& value) override
    {
        // Tested before adding, so a limit of 2 takes two elements and refuses the third.
        if (elements.size() >= limit)
            return false;
        elements.add (value.getInt32());
        return true;
    }
    juce::Array<int32_t> elements;
    int limit = 100;
};

TEST (Composite, ComposesEveryElementIntoTheTargetUntilOneIsRefused)
{
    // With no elements to hand over, composing succeeds whatever the target accepts.
    EXPECT_TRUE (lube::Composite().compose (*std::make_unique<ListComposite>()));
    EXPECT_FALSE (lube::Composite().hasElement (0));

    ListComposite source, target, small;
    source.elements = {1, 2, 3};
    EXPECT_TRUE (source.compose (target));
    EXPECT_EQ (target.elements, juce::Array<int32_t> ({1, 2, 3}));

    small.limit = 2;
    // 1 and 2 are appended and 3 is refused. What was already appended stays, so a failed compose
    // leaves the target partly filled.
    EXPECT_FALSE (source.compose (small));
    EXPECT_EQ (small.elements.size(), 2);

    lube::Composite base;
    // The base refuses appends, so the first element already fails.
    EXPECT_FALSE (source.compose (base));
}

} // namespace properties_test
