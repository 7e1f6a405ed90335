#include "foundation/lube/Value.h"

#include "foundation/lube/Comparable.h"
#include "foundation/lube/ObjectType.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/SizeRange.h"
#include "foundation/lube/Style.h"
#include "foundation/lube/StringType.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace value_test
{

// Records every notification as "type" or "data".
struct Recorder : lube::ValueListener
{
    void valueTypeChanged (const lube::Value*) override { events.push_back ("type"); }
    void valueDataChanged (const lube::Value*) override { events.push_back ("data"); }

    std::vector<std::string> events;
};

TEST (Value, DefaultValueIsUndefinedAndPrintsAQuestionMark)
{
    lube::Value value;
    EXPECT_TRUE (value.isUndefined());
    EXPECT_FALSE (value.isBool());
    EXPECT_EQ (value.toString(), "?");
    EXPECT_EQ (value.getTypeName(), "void");
    EXPECT_TRUE (lube::Value::getUndefinedValue().isUndefined());
}

TEST (Value, SettingABoolOnAnUndefinedValueSendsTypeThenData)
{
    lube::Value value;
    Recorder recorder;
    value.addValueListener (&recorder);

    value.setBool (true);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"type", "data"}));
    EXPECT_TRUE (value.isBool());
    EXPECT_TRUE (value.getBool());

    recorder.events.clear();
    value.setBool (false);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"data"}));

    value.removeValueListener (&recorder);
}

TEST (Value, ValuesOfDifferentTypesAreNeverEqual)
{
    EXPECT_NE (lube::Value (int32_t (3)), lube::Value (int64_t (3)));
    EXPECT_LT (lube::Value (int32_t (3)), lube::Value (int32_t (4)));
    EXPECT_EQ (lube::Value (int32_t (3)), lube::Value (int32_t (3)));
    EXPECT_EQ (lube::Value ("abc"), lube::Value ("abc"));

    // The order between types is fixed within one run.
    const lube::Value a (int32_t (3)), b (3.0);
    EXPECT_EQ (a.compare (b) < 0, !(b.compare (a) < 0));
}

TEST (Value, ACopyHoldsItsOwnTextAndNoListeners)
{
    lube::Value original ("first");
    Recorder recorder;
    original.addValueListener (&recorder);

    lube::Value copy (original);
    copy.setString ("second");

    EXPECT_EQ (original.getString(), "first");
    EXPECT_EQ (copy.getString(), "second");
    EXPECT_TRUE (recorder.events.empty());

    original.removeValueListener (&recorder);
}

TEST (Value, AssigningADoubleOverATextSendsTypeThenDataToTheListener)
{
    lube::Value value ("text");
    Recorder recorder;
    value.addValueListener (&recorder);

    value = lube::Value (2.5);
    EXPECT_TRUE (value.isDouble());
    EXPECT_EQ (value.getDouble(), 2.5);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"type", "data"}));

    value.removeValueListener (&recorder);
}

TEST (Value, SwapTellsBothSidesTypesFirstThenData)
{
    lube::Value a ("text"), b (int32_t (1));
    std::vector<std::string> order;

    struct Named : lube::ValueListener
    {
        Named (std::vector<std::string>& o, std::string n) : out (o), name (std::move (n)) {}
        void valueTypeChanged (const lube::Value*) override { out.push_back (name + " type"); }
        void valueDataChanged (const lube::Value*) override { out.push_back (name + " data"); }
        std::vector<std::string>& out;
        std::string name;
    } la (order, "a"), lb (order, "b");

    a.addValueListener (&la);
    b.addValueListener (&lb);
    a.swap (b);

    EXPECT_EQ (order, (std::vector<std::string>{"a type", "b type", "a data", "b data"}));
    EXPECT_TRUE (a.isInt32());
    EXPECT_EQ (b.getString(), "text");

    order.clear();
    lube::Value c (int32_t (9));
    a.swap (c);
    EXPECT_EQ (order, (std::vector<std::string>{"a data"}));
    EXPECT_EQ (a.getInt32(), 9);

    a.removeValueListener (&la);
    b.removeValueListener (&lb);
}

TEST (Value, AListenerAddedTwiceHearsOnceAndOneThatLeavesHearsNoMore)
{
    lube::Value value (int32_t (0));
    Recorder twice;
    value.addValueListener (&twice);
    value.addValueListener (&twice);

    struct Leaver : lube::ValueListener
    {
        void valueTypeChanged (const lube::Value*) override {}
        void valueDataChanged (const lube::Value* v) override
        {
            ++calls;
            const_cast<lube::Value*> (v)->removeValueListener (this);
        }
        int calls = 0;
    } leaver;
    value.addValueListener (&leaver);

    value.setInt32 (1);
    value.setInt32 (2);

    EXPECT_EQ (twice.events.size(), 2u);
    EXPECT_EQ (leaver.calls, 1);

    value.removeValueListener (&twice);
}

TEST (Value, SetNumberOnAnUndefinedValueFailsSilently)
{
    lube::Value value;
    Recorder recorder;
    value.addValueListener (&recorder);

    EXPECT_FALSE (value.setNumber (3.0));
    EXPECT_TRUE (recorder.events.empty());

    lube::Value number (int16_t (0));
    number.addValueListener (&recorder);
    EXPECT_TRUE (number.setNumber (-7.9));
    EXPECT_EQ (number.getInt16(), -7);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"data"}));

    value.removeValueListener (&recorder);
    number.removeValueListener (&recorder);
}

TEST (Value, ChoiceAndLogicSettersForwardAndTellTheData)
{
    lube::Value value (false);
    Recorder recorder;
    value.addValueListener (&recorder);

    value.setChoiceIndex (lube::Index (5));
    EXPECT_TRUE (value.getBool());
    value.setLogic (false);
    EXPECT_FALSE (value.getLogic());
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"data", "data"}));

    value.removeValueListener (&recorder);
}

TEST (Value, WritesItsTextFormOrItsTypeAndAddressToAStream)
{
    std::ostringstream text;
    text << lube::Value (int32_t (42));
    EXPECT_EQ (text.str(), "42");

    lube::Value stream;
    stream.setInputStream (new juce::MemoryInputStream ("x", 1, false));
    std::ostringstream unprintable;
    unprintable << stream;
    EXPECT_EQ (unprintable.str().rfind ("(InputStream instance at 0x", 0), 0u);
}

// An object that counts as comparable and lets the test send change notices.
struct Counter : lube::Comparable
{
    bool canCompare (const lube::Comparable* other) const override
    {
        return dynamic_cast<const Counter*> (other) != nullptr;
    }
    int32_t compare (const lube::Comparable* other) const override
    {
        return n - static_cast<const Counter*> (other)->n;
    }
    int32_t n = 0;
};

// The object type of the tests: shares one counter object by reference.
struct CounterType : lube::ObjectType
{
    void copyData (const lube::ValueData& source, lube::ValueData& target) const override
    {
        if (auto* o = objectOf (source))
            o->incReferenceCount();
        target = source;
    }
    void releaseData (lube::ValueData& data) const override
    {
        if (auto* o = objectOf (data))
            if (o->decReferenceCountWithoutDeleting())
                delete o;
        data.clear();
    }
};

TEST (ObjectType, ForwardsQueriesToTheObjectAndRegistersDataListeners)
{
    static const CounterType counterType;
    auto* first = new Counter();
    auto* second = new Counter();
    second->n = 5;
    first->incReferenceCount();
    second->incReferenceCount();
    lube::ValueData a (static_cast<void*> (static_cast<lube::Object*> (first)));
    lube::ValueData b (static_cast<void*> (static_cast<lube::Object*> (second)));

    EXPECT_TRUE (counterType.isObservable());
    EXPECT_TRUE (counterType.isComparable (a));
    EXPECT_TRUE (counterType.canCompare (a, b));
    EXPECT_LT (counterType.compare (a, b), 0);
    EXPECT_FALSE (counterType.isNumeric (a));
    EXPECT_FALSE (counterType.isSerializable (a));
    EXPECT_EQ (counterType.toString (a), "");
    EXPECT_FALSE (counterType.canCompare (a, lube::ValueData()));

    lube::Value listener;
    Recorder recorder;
    listener.addValueListener (&recorder);
    counterType.addDataListener (a, &listener);
    first->notifyObjectChanged();
    counterType.removeDataListener (a, &listener);
    first->notifyObjectChanged();
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"type", "data"}));
    listener.removeValueListener (&recorder);

    counterType.releaseData (a);
    counterType.releaseData (b);
    EXPECT_TRUE (a.isVoid());
}

TEST (Value, MeasuresItsDisplayTextWhenItsTypeIsNotPresentable)
{
    lube::Style style;
    lube::SizeRange measured, expected;
    lube::Value (int32_t (1234)).measure (measured, style);
    style.measure ("1234", expected);

    EXPECT_GT (measured.getPreferred(), 0);
    EXPECT_EQ (measured.getPreferred(), expected.getPreferred());
    EXPECT_EQ (measured.getMin(), expected.getMin());
}

} // namespace value_test
