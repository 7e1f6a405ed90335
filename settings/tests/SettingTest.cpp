/*
 * Covers a single setting from its declaration to its stored text, without a settings file.
 * Declaring gives a setting its name, default value and editor, and the kind of that value then
 * decides how later assignments are converted. Assigning reports whether the value changed and
 * tells the listeners, while storing and loading go through a property set under the setting's
 * name. The tests use plain Setting objects, so they need no provider or message loop.
 */
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/DefaultPropertyEditor.h"
#include "settings/IntPropertyEditor.h"
#include "settings/Setting.h"
#include "settings/StringArrayPropertyValue.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace setting_test
{
using settings::PropertyValue;
using settings::Setting;

struct ChangeCounter : settings::PropertyValueListener
{
    // Despite its name the call arrives during assign: the tests read the count straight
    // afterwards without running any messages.
    void propertyValueChangedAsync (const PropertyValue*, int) override { ++changes; }
    int changes = 0;
};

TEST (Setting, TheShortDeclarationHidesTheSettingBehindADefaultEditor)
{
    Setting setting (4);
    EXPECT_FALSE (setting.isDeclared());
    EXPECT_EQ (setting.getFlags(), 0);

    // With only a name and a value the setting is hidden and gets a DefaultPropertyEditor, but it
    // is still persistent.
    setting.declare ("launchCount", PropertyValue (2));
    EXPECT_TRUE (setting.isDeclared());
    EXPECT_TRUE (setting.isHidden());
    EXPECT_TRUE (setting.isPersistent());
    EXPECT_EQ (setting.getValue().getInt(), 2);
    EXPECT_NE (dynamic_cast<const settings::DefaultPropertyEditor*> (setting.getEditor()), nullptr);

    Setting shown (5);
    shown.declare ("volume", PropertyValue (0.5), "Output level", "Audio",
                   std::make_unique<settings::IntPropertyEditor> (0, 100), 30, "Output");
    EXPECT_FALSE (shown.isHidden());
    EXPECT_EQ (shown.getGroup(), "Audio");
    EXPECT_EQ (shown.getSection(), "Output");
    EXPECT_EQ (shown.getRowHeight(), 30);
    shown.setPersistent (false);
    // An exact comparison, so it also shows that no other flag, such as the one for hidden
    // settings, is set.
    EXPECT_EQ (shown.getFlags(), Setting::notPersistentFlag);

    // A copy clones the editor and copies the values without their listeners.
    ChangeCounter counter;
    shown.getValue().addListener (&counter);
    const Setting copy (shown);
    EXPECT_NE (copy.getEditor(), shown.getEditor());
    // The copy has the derived editor type, so the clone is a full one and not just a copy of the
    // base part.
    EXPECT_NE (dynamic_cast<const settings::IntPropertyEditor*> (copy.getEditor()), nullptr);
    EXPECT_FALSE (copy.getValue().hasListener (&counter));
    EXPECT_EQ (copy.getValue().getDouble(), 0.5);
    // The counter is declared after the setting and so is destroyed first. It has to be removed
    // before that, or the value would keep a listener that is gone.
    shown.getValue().removeListener (&counter);
}

TEST (Setting, AssignNotifiesOnlyWhenTheValueDiffers)
{
    Setting setting (1);
    setting.declare ("level", PropertyValue (3));
    ChangeCounter counter;
    setting.getValue().addListener (&counter);

    EXPECT_FALSE (setting.assign (PropertyValue (3)));
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (setting.assign (PropertyValue (4)));
    EXPECT_EQ (counter.changes, 1);
    // True because 4 goes back to the declared 3. The default is the value given to declare, not
    // the one held before the last assignment.
    EXPECT_TRUE (setting.resetToDefault());
    EXPECT_EQ (setting.getValue().getInt(), 3);
    setting.getValue().removeListener (&counter);
}

TEST (Setting, AssignConvertsAValueOfAnotherKindToTheSettingsKind)
{
    // These arguments appear in the texts below as useIn:1 useOut:0 forced:1 controllerId:7.
    const settings::ControllerMappingPropertyValue mapping ("A", "B", 7, true, false, true);
    const settings::StringArrayPropertyValue list (juce::StringArray{"x"});

    struct Case
    {
        const char* name;
        // Its kind is the one the setting keeps, whatever is written later.
        PropertyValue initial;
        PropertyValue written;
        // The expected result of assign. It is false for a refused value, which leaves the initial
        // text in place.
        bool changes;
        juce::String expectedText; // the setting's text afterwards
    };

    // The numbers pick out the rule: 6.6 becomes 7, where cutting off the fraction would give 6,
    // and 1.0e12 is far above the largest 32-bit int, 2147483647. The text "in:C out:D" names only
    // two fields of the mapping, so the other four keep their initial values.
    const Case cases[] = {
        {"a whole double into an int", PropertyValue (3), PropertyValue (7.0), true, "7"},
        {"a fractional double into an int rounds", PropertyValue (3), PropertyValue (6.6), true, "7"},
        {"an out-of-range double into an int is refused", PropertyValue (3), PropertyValue (1.0e12), false,
         "3"},
        {"a bool into an int", PropertyValue (3), PropertyValue (true), true, "1"},
        {"a text into an int is parsed", PropertyValue (3), PropertyValue ("12"), true, "12"},
        {"a number into a bool", PropertyValue (false), PropertyValue (2.0), true, "1"},
        {"zero into a bool", PropertyValue (true), PropertyValue (0), true, "0"},
        {"a text into a bool is parsed", PropertyValue (false), PropertyValue ("1"), true, "1"},
        {"an int into a double", PropertyValue (0.5), PropertyValue (2), true, "2"},
        {"a number into a string", PropertyValue ("x"), PropertyValue (2), true, "2"},
        {"a text into a mapping is parsed", PropertyValue (mapping), PropertyValue ("in:C out:D"), true,
         "in:C out:D useIn:1 useOut:0 forced:1 controllerId:7"},
        {"a mapping into an int is refused", PropertyValue (3), PropertyValue (mapping), false, "3"},
        {"a list into a mapping is refused", PropertyValue (mapping), PropertyValue (list), false,
         mapping.toString()},
        {"an undefined value is refused", PropertyValue (3), PropertyValue(), false, "3"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Setting setting (1);
        setting.declare ("name", c.initial);

        EXPECT_EQ (setting.assign (c.written), c.changes);
        // Checked for refused values too: neither outcome may change the kind of the setting.
        EXPECT_TRUE (setting.getValue().isSameTypeAs (c.initial));
        EXPECT_EQ (setting.getValue().toString(), c.expectedText);
    }
}

TEST (Setting, StoresAndLoadsItsValueUnderItsName)
{
    Setting setting (1);
    setting.declare ("gain", PropertyValue (0.25));
    juce::PropertySet set;

    setting.storeDefault (set);
    EXPECT_EQ (set.getValue ("gain"), "0.25");

    setting.assign (PropertyValue (0.1));
    setting.store (set);
    // 0.1 has no exact binary form. The text carries 20 significant digits, more than the 17 that
    // bring back the same double, so the loaded value can be compared exactly below.
    EXPECT_EQ (set.getValue ("gain"), "0.10000000000000000555");

    Setting other (1);
    other.declare ("gain", PropertyValue (0.25));
    other.load (set);
    EXPECT_EQ (other.getValue().getDouble(), 0.1);

    juce::PropertySet empty;
    // A missing key puts the setting back to its default: 0.25 replaces the 0.1 loaded just
    // before.
    other.load (empty);
    EXPECT_EQ (other.getValue().getDouble(), 0.25);
}

} // namespace setting_test
