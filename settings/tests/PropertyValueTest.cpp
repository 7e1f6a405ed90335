/*
 * Checks how PropertyValue holds, compares, parses and stores its payload, and how it tells
 * listeners about changes. A RecordingPropertyListener logs what it hears, together with the
 * thread and the text seen at that moment. Changes made on the message thread, where the tests
 * run, are delivered before the setter returns, so those tests read the log at once. Changes made
 * on a worker thread are posted, so the later tests pump messages with waitUntil() or
 * drainMessages() before they look.
 */
#include "settings/PropertyValue.h"
#include "settings/StringArrayPropertyValue.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using settings::PropertyValue;

// Keeps a log of change calls and a count of permission calls. The log is a plain vector without a
// lock, which works because deliveries arrive on the message thread, the same one that reads it.
struct RecordingPropertyListener : settings::PropertyValueListener
{
    struct Call
    {
        const PropertyValue* value;
        int reason;
        bool onMessageThread;
        juce::String textAtDelivery;
    };

    void propertyValueChangedAsync (const PropertyValue* value, int reason) override
    {
        // The text is read from the value when the call arrives, so a posted delivery records what
        // the value holds by then and not what it held when it changed.
        calls.push_back ({value, reason, juce::MessageManager::existsAndIsCurrentThread(),
                          readValueAtDelivery ? value->toString() : juce::String()});

        // Runs inside the notification, so a test can add or remove listeners while the value is
        // still going through them.
        if (onChange)
            onChange();
    }

    void propertyEditionPermissionChanged (const PropertyValue*) override { ++permissionChanges; }

    std::vector<Call> calls;
    int permissionChanges = 0;
    bool readValueAtDelivery = true;
    std::function<void()> onChange;
};

// Gives an empty array both for an empty list and for a value that is not a string list. A test
// that must tell them apart has to check the type as well.
juce::StringArray itemsOf (const PropertyValue& value)
{
    auto* list = dynamic_cast<settings::StringArrayPropertyValue*> (value.getCustom());
    return list != nullptr ? list->getItems() : juce::StringArray();
}

PropertyValue stringList (const juce::StringArray& items)
{
    return PropertyValue (settings::StringArrayPropertyValue (items));
}
} // namespace

TEST (PropertyValue, SettersAlwaysNotifyButParsingOnlyOnARealChange)
{
    PropertyValue value (5);
    RecordingPropertyListener listener;
    value.addListener (&listener);

    // Sets the value it already has, and the listener is still told, with reason 0. Parsing the
    // same number below stays silent.
    value.setInt (5);
    ASSERT_EQ (listener.calls.size(), 1u);
    EXPECT_EQ (listener.calls[0].value, &value);
    EXPECT_EQ (listener.calls[0].reason, 0);
    EXPECT_TRUE (listener.calls[0].onMessageThread);

    value.setFromString ("5");
    EXPECT_EQ (listener.calls.size(), 1u);

    // The listener was declared after the value and is destroyed first, so it is taken off while
    // both still exist.
    value.removeListener (&listener);
}

TEST (PropertyValue, ParsingKeepsTheKindAndFollowsItsRules)
{
    struct ParseCase
    {
        const char* name;
        PropertyValue start;
        const char* text;
        const char* expected;
        bool notifies;
    };

    // Unreadable numbers become 0 instead of keeping the old value. A bool takes the leading
    // integer, so "12abc" reads as 12 and counts as true. Doubles are compared with a tolerance,
    // so going from 0 to 1e-17 is no change, and a custom payload notifies even for an equal text.
    const std::vector<ParseCase> cases{
        {"tiny double difference is no change", PropertyValue (0.0), "1e-17", "0", false},
        {"double change", PropertyValue (0.0), "0.5", "0.5", true},
        {"unparsable int becomes 0", PropertyValue (3), "abc", "0", true},
        {"unparsable bool becomes false", PropertyValue (true), "abc", "0", true},
        {"bool from a leading integer", PropertyValue (false), "12abc", "1", true},
        {"equal string", PropertyValue ("A"), "A", "A", false},
        {"strings compare case-sensitively", PropertyValue ("A"), "a", "a", true},
        {"undefined reads nothing", PropertyValue(), "7", "", false},
        {"custom always notifies", stringList ({"x"}), "x", "x", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Works on a copy, so that the start value in the table stays available for the type check
        // below.
        PropertyValue value (c.start);
        RecordingPropertyListener listener;
        value.addListener (&listener);
        value.setFromString (c.text);
        EXPECT_EQ (value.getType(), c.start.getType());
        EXPECT_EQ (value.toString(), c.expected);
        EXPECT_EQ (listener.calls.size(), c.notifies ? 1u : 0u);
        value.removeListener (&listener);
    }
}

TEST (PropertyValue, DifferenceComparesKindsAndPayloads)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The kind is part of the comparison: an int 1 and a double 1.0 differ although both display
    // as "1".
    EXPECT_TRUE (PropertyValue (1).differsFrom (PropertyValue (1.0)));
    EXPECT_FALSE (PropertyValue().differsFrom (PropertyValue()));
    EXPECT_TRUE (PropertyValue ("A").differsFrom (PropertyValue ("a")));
    // NaN compares unequal even to itself, so two NaN values count as different.
    EXPECT_TRUE (PropertyValue (nan).differsFrom (PropertyValue (nan)));
    EXPECT_FALSE (PropertyValue (0.25).differsFrom (PropertyValue (0.25)));
    EXPECT_FALSE (stringList ({"a", "b"}).differsFrom (stringList ({"a", "b"})));
    // Joined with plain spaces, both lists would read "a b". The comparison has to respect where
    // one item ends and the next begins.
    EXPECT_TRUE (stringList ({"a b"}).differsFrom (stringList ({"a", "b"})));
}

TEST (PropertyValue, DisplayAndStoredTextsHaveTheirOwnDoubleForms)
{
    struct TextCase
    {
        PropertyValue value;
        const char* display;
        const char* stored;
    };

    // The display form rounds to about six significant digits, so 1234567.0 shows as 1.23457e+06.
    // The stored form has enough digits to give back the same double, which is why 0.1 becomes
    // 0.10000000000000000555 there.
    const std::vector<TextCase> cases{
        {PropertyValue (0.1), "0.1", "0.10000000000000000555"},
        {PropertyValue (1.0), "1", "1"},
        {PropertyValue (0.75), "0.75", "0.75"},
        {PropertyValue (0.5), "0.5", "0.5"},
        {PropertyValue (1234567.0), "1.23457e+06", "1234567"},
        {PropertyValue (true), "1", "1"},
        {PropertyValue (false), "0", "0"},
        {PropertyValue (-42), "-42", "-42"},
        {PropertyValue ("text"), "text", "text"},
        {stringList ({"a b", "c"}), "\"a b\" c", "\"a b\" c"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display);
        EXPECT_EQ (c.value.toString(), c.display);

        juce::PropertySet set;
        c.value.writeTo (set, "key");
        EXPECT_EQ (set.getValue ("key"), c.stored);

        // The set holds nothing but text, so the copy is there to supply the kind as which that
        // text is read.
        PropertyValue readBack (c.value);
        readBack.readFrom ("key", set, PropertyValue());
        EXPECT_FALSE (readBack.differsFrom (c.value));
    }

    juce::PropertySet untouched;
    // An undefined value writes no entry at all, so a later read finds the key absent and not an
    // empty text.
    PropertyValue().writeTo (untouched, "key");
    EXPECT_FALSE (untouched.containsKey ("key"));
}

TEST (PropertyValue, ReadingAnAbsentKeyUsesTheDefaultAndNotifies)
{
    const juce::PropertySet empty;

    PropertyValue flag (true);
    RecordingPropertyListener listener;
    flag.addListener (&listener);
    // The key is missing and the default is undefined, so the value falls back to its own kind's
    // empty value, here false, and does not keep the old true.
    flag.readFrom ("missing", empty, PropertyValue());
    EXPECT_FALSE (flag.getBool());
    EXPECT_EQ (listener.calls.size(), 1u);
    flag.removeListener (&listener);

    PropertyValue number (1);
    number.readFrom ("missing", empty, PropertyValue (9));
    EXPECT_EQ (number.getInt(), 9);

    PropertyValue text ("x");
    text.readFrom ("missing", empty, PropertyValue ("fallback"));
    EXPECT_EQ (text.getString(), "fallback");

    PropertyValue list = stringList ({"a"});
    list.readFrom ("missing", empty, stringList ({"d1", "d2"}));
    EXPECT_EQ (itemsOf (list), juce::StringArray ({"d1", "d2"}));
    // With an undefined default a list becomes empty but stays a "StringArray". The type check is
    // needed because itemsOf() would also return an empty array for another kind.
    list.readFrom ("missing", empty, PropertyValue());
    EXPECT_TRUE (itemsOf (list).isEmpty());
    EXPECT_TRUE (list.isOfType ("StringArray"));
}

TEST (PropertyValue, StringListsSurviveAWriteAndARead)
{
    // Items with spaces, tabs or line breaks must not be split, and a list holding one empty
    // string must stay different from a list with no items.
    const std::vector<juce::StringArray> lists{
        {"a b", "c"}, {"tab\there", "line\nbreak"}, {""}, {"a", "", "b"}, {},
    };

    for (const auto& items : lists)
    {
        SCOPED_TRACE (items.joinIntoString ("|"));
        const auto value = stringList (items);
        // Starts with an item of its own, so a parse that does nothing would fail, even for the
        // empty list.
        PropertyValue readBack = stringList ({"stale"});
        readBack.setFromString (value.toString());
        EXPECT_EQ (itemsOf (readBack), items);
    }

    PropertyValue list = stringList ({});
    // A single space separates items, so two in a row enclose an empty one.
    list.setFromString ("a  b");
    EXPECT_EQ (itemsOf (list), juce::StringArray ({"a", "", "b"}));
    list.setFromString ("");
    EXPECT_TRUE (itemsOf (list).isEmpty());
}

TEST (PropertyValue, TypeInformation)
{
    EXPECT_EQ (PropertyValue().getTypeName(), "");
    EXPECT_EQ (PropertyValue (true).getTypeName(), "bool");
    EXPECT_EQ (PropertyValue (1).getTypeName(), "int");
    EXPECT_EQ (PropertyValue (1.0).getTypeName(), "double");
    EXPECT_EQ (PropertyValue ("s").getTypeName(), "string");
    // For a custom payload the name comes from the payload, and the match by name is
    // case-sensitive, as "Int" shows below.
    EXPECT_EQ (stringList ({}).getTypeName(), "StringArray");
    EXPECT_TRUE (PropertyValue (1).isOfType ("int"));
    EXPECT_FALSE (PropertyValue (1).isOfType ("Int"));
    EXPECT_TRUE (stringList ({"a"}).isSameTypeAs (stringList ({})));
    EXPECT_FALSE (stringList ({}).isSameTypeAs (PropertyValue ("a")));
    EXPECT_FALSE (PropertyValue (1).isSameTypeAs (PropertyValue (1.0)));
}

TEST (PropertyValue, CopiesTakeThePayloadButNeverTheListeners)
{
    PropertyValue original = stringList ({"a"});
    RecordingPropertyListener listener;
    original.addListener (&listener);
    original.setEditable (false);

    PropertyValue copy (original);
    // The edit permission is not copied either: the original is locked, but its copy starts out
    // editable.
    EXPECT_TRUE (copy.isEditable());
    EXPECT_FALSE (copy.hasListener (&listener));
    // Different pointers show that the payload was cloned and is not shared between the two
    // values.
    EXPECT_NE (copy.getCustom(), original.getCustom());

    // The locked state does not stop an assignment from code. The new payload arrives with one
    // notification, while the listener and the permission stay with the object.
    original = PropertyValue (3);
    EXPECT_EQ (original.getInt(), 3);
    EXPECT_FALSE (original.isEditable());
    EXPECT_EQ (listener.calls.size(), 1u);

    PropertyValue other ("x");
    // Exchanges the payloads and tells the original's listener once more, which makes two calls in
    // total.
    original.swapWith (other);
    EXPECT_EQ (original.getString(), "x");
    EXPECT_EQ (other.getInt(), 3);
    EXPECT_EQ (listener.calls.size(), 2u);
    original.removeListener (&listener);
}

TEST (PropertyValue, EditionPermissionIsToldOncePerChange)
{
    PropertyValue value (1);
    RecordingPropertyListener listener;
    value.addListener (&listener);
    value.setEditable (false);
    // Repeats the current state, so the count stays at 1.
    value.setEditable (false);
    EXPECT_EQ (listener.permissionChanges, 1);
    value.setEditable (true);
    EXPECT_EQ (listener.permissionChanges, 2);
    value.removeListener (&listener);
}

TEST (PropertyValue, XmlTextsAreReadAsElements)
{
    // The text itself is parsed as XML. A string that is no XML and an undefined value both give
    // null, so the result must be tested before use elsewhere.
    EXPECT_EQ (PropertyValue ("<mapping id=\"3\"/>").createXml ("k")->getIntAttribute ("id"), 3);
    EXPECT_EQ (PropertyValue ("not xml").createXml ("k"), nullptr);
    EXPECT_EQ (PropertyValue().createXml ("k"), nullptr);
}

TEST (PropertyValue, AListenerRemovedDuringAChangeHearsNothingMoreOfIt)
{
    PropertyValue value (0);
    RecordingPropertyListener first, second, late;
    // Changes the listener list in the middle of a notification: one that has not been reached yet
    // is taken out and a new one is put in.
    first.onChange = [&]
    {
        value.removeListener (&second);
        value.addListener (&late);
    };
    // The order matters: first must be called before second, so that second is removed while its
    // call is still to come.
    value.addListener (&first);
    value.addListener (&second);

    value.setInt (1);
    EXPECT_EQ (first.calls.size(), 1u);
    EXPECT_TRUE (second.calls.empty());
    // A listener added during a round has to wait for the next change.
    EXPECT_TRUE (late.calls.empty());

    // Cleared so that the next round does not remove and add the listeners again.
    first.onChange = nullptr;
    value.setInt (2);
    EXPECT_EQ (late.calls.size(), 1u);
    value.removeListener (&first);
    value.removeListener (&late);
}

TEST (PropertyValue, WorkerThreadChangesReachListenersOnTheMessageThread)
{
    PropertyValue value (0);
    RecordingPropertyListener listener;
    value.addListener (&listener);

    std::thread worker (
        [&]
        {
            value.setInt (1);
            value.setInt (2);
            // Sends the current value to one listener without a change, and from a worker thread
            // this is posted like the two changes before it.
            value.sendValueTo (&listener);
        });
    worker.join();
    // The worker has finished, but this thread has not pumped any messages since, so the three
    // deliveries are still queued.
    EXPECT_TRUE (listener.calls.empty());

    // Two changes and one direct send give three calls, so posted deliveries are not merged into
    // one.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.calls.size() == 3; }));

    for (const auto& call : listener.calls)
    {
        EXPECT_EQ (call.value, &value);
        EXPECT_EQ (call.reason, 0);
        EXPECT_TRUE (call.onMessageThread);
        EXPECT_EQ (call.textAtDelivery, "2"); // the live value, not a copy taken at the change
    }

    value.removeListener (&listener);
}

TEST (PropertyValue, PostedDeliveriesToDepartedListenersOrValuesAreDropped)
{
    RecordingPropertyListener stays, leaves;
    auto value = std::make_unique<PropertyValue> (0);
    value->addListener (&stays);
    value->addListener (&leaves);

    std::thread ([&] { value->setInt (1); }).join();
    // The delivery was posted while this listener was still registered. Removing it before the
    // queue runs must be enough to cancel its call.
    value->removeListener (&leaves);
    testing_support::drainMessages();
    EXPECT_EQ (stays.calls.size(), 1u);
    EXPECT_TRUE (leaves.calls.empty());

    std::thread ([&] { value->setInt (2); }).join();
    // Destroys the value while a delivery from it is still queued. Running the queue must drop
    // that delivery, so the count stays at 1.
    value.reset();
    testing_support::drainMessages();
    EXPECT_EQ (stays.calls.size(), 1u);
}

TEST (PropertyValue, WorkerChangesWhileTheMessageThreadChangesListenersAreSafe)
{
    PropertyValue value (0);
    RecordingPropertyListener resident;
    // Keeps the 2000 deliveries from reading the value's text, as this test needs just the
    // reasons.
    resident.readValueAtDelivery = false;
    value.addListener (&resident);

    std::atomic<bool> done{false};
    std::thread worker (
        [&]
        {
            // The loop counter is sent as the reason, so a delivery carries its own sequence
            // number for the order check at the end.
            for (int i = 0; i < 2000; ++i)
                value.changed (i);

            done = true;
        });

    // Visitors stay allocated after their removal, so a new one cannot get the address of an
    // earlier one while old deliveries may be waiting.
    std::vector<std::unique_ptr<RecordingPropertyListener>> visitors;

    while (!done)
    {
        auto visitor = std::make_unique<RecordingPropertyListener>();
        visitor->readValueAtDelivery = false;
        // The second argument alternates between true and false, so both ways of adding a listener
        // run against the busy worker.
        value.addListener (visitor.get(), visitors.size() % 2 == 0);
        testing_support::drainMessages();
        value.removeListener (visitor.get());
        visitors.push_back (std::move (visitor));
    }

    worker.join();
    // The resident was registered throughout, so it must receive the full 2000 calls, with none
    // lost or merged.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return resident.calls.size() == 2000; }));

    for (size_t i = 0; i < resident.calls.size(); ++i)
        ASSERT_EQ (resident.calls[i].reason, static_cast<int> (i)); // posting order is kept

    visitors.clear(); // deliveries still queued for them must not reach freed memory
    testing_support::drainMessages();
    value.removeListener (&resident);
}
