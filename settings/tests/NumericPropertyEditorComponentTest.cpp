/*
 * Checks the components that edit a PropertyValue: sliders for whole and fractional numbers, and a
 * file box. Each test builds a component from a prototype, which holds range, scale and labels,
 * and from the value it edits. Changes are then made on either side and looked for on the other: a
 * user's edit must reach the value, and a change of the value must reach the component. The
 * component is touched only on the message thread, so a change made elsewhere arrives later,
 * through a message.
 */
#include "settings/DoublePropertyEditor.h"
#include "settings/DoublePropertyEditorComponent.h"
#include "settings/FilePropertyEditor.h"
#include "settings/FilePropertyEditorComponent.h"
#include "settings/IntPropertyEditor.h"
#include "settings/IntPropertyEditorComponent.h"
#include "settings/PropertyValue.h"

#include "settings/tests/support/EditorComponentSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

TEST (IntPropertyEditorComponent, ShowsThroughTheScaleAndStoresRoundedQuotients)
{
    // Declared before the slider, so it is destroyed after it; the slider works on this very
    // object.
    settings::PropertyValue value (5);
    const settings::IntPropertyEditor prototype (0, 100, 0, 10.0);
    auto slider = editor_test_support::create<settings::IntPropertyEditorComponent> (prototype, value);
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getValue(), 50.0);

    struct Case
    {
        double position;
        int stored;
    };

    // The position is divided by the scale and rounded, with halves going to the even number: 37 /
    // 10 = 3.7 gives 4, 3.5 gives 4, but 2.5 gives 2.
    for (const auto& c : {Case{37.0, 4}, Case{35.0, 4}, Case{25.0, 2}, Case{0.0, 0}})
    {
        SCOPED_TRACE (c.position);
        slider->setValue (c.position, juce::sendNotificationSync);
        EXPECT_EQ (value.getInt(), c.stored);
        EXPECT_EQ (slider->getValue(), c.stored * 10.0); // the stored number is shown back at once
    }
}

TEST (IntPropertyEditorComponent, ADoubleValueGetsTheUnroundedQuotient)
{
    // The type held by the value decides, not the editor's: a double keeps 37 / 10 as 3.7 where an
    // int would store 4.
    settings::PropertyValue value (0.5);
    const settings::IntPropertyEditor prototype (0, 100, 0, 10.0);
    auto slider = editor_test_support::create<settings::IntPropertyEditorComponent> (prototype, value);
    EXPECT_EQ (slider->getValue(), 5.0);
    slider->setValue (37.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (value.getDouble(), 3.7);
}

TEST (IntPropertyEditorComponent, DoubleClickRestoresTheDefaultOnlyWhenItIsInTheRange)
{
    settings::PropertyValue value (10);
    const settings::IntPropertyEditor withDefault (1, 100, 3, 1.0);
    auto slider = editor_test_support::create<settings::IntPropertyEditorComponent> (withDefault, value);
    EXPECT_TRUE (slider->isDoubleClickReturnEnabled());
    EXPECT_EQ (slider->getDoubleClickReturnValue(), 3.0);
    EXPECT_EQ (slider->getMinimum(), 1.0);
    EXPECT_EQ (slider->getMaximum(), 100.0);

    // With no default given, double-click has nothing within 1 to 100 to go back to, so it stays
    // off.
    const settings::IntPropertyEditor withoutDefault (1, 100);
    EXPECT_FALSE (editor_test_support::create<settings::IntPropertyEditorComponent> (withoutDefault, value)
                      ->isDoubleClickReturnEnabled());
}

TEST (IntPropertyEditorComponent, AChangeOnAnotherThreadArrivesThroughThePostedMessage)
{
    settings::PropertyValue value (1);
    const settings::IntPropertyEditor prototype (0, 100, 0, 1.0);
    auto slider = editor_test_support::create<settings::IntPropertyEditorComponent> (prototype, value);

    std::thread worker (
        [&]
        {
            value.setInt (7);
            // Called from the worker as a change there would be; it may only post a message,
            // because JUCE components belong to the message thread.
            slider->propertyValueChangedAsync (&value, 0);
        });
    worker.join();
    // The worker has finished, but no message has been handled yet, so the slider still shows the
    // old number.
    EXPECT_EQ (slider->getValue(), 1.0); // the slider is only touched on the message thread
    EXPECT_TRUE (testing_support::waitUntil ([&] { return slider->getValue() == 7.0; }));
}

TEST (DoublePropertyEditorComponent, ASliderOverTheUnitRangeResetsToItsMiddle)
{
    settings::PropertyValue value (0.25);
    // The first two arguments are zero, and the component still comes out 100 by 20. Its
    // double-click value is the middle of the range, (0 + 1) / 2 = 0.5.
    const settings::DoublePropertyEditor prototype (0, 0, 0.0, 1.0, 0.0001);
    auto slider = editor_test_support::create<settings::DoublePropertyEditorComponent> (prototype, value);
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getWidth(), 100);
    EXPECT_EQ (slider->getHeight(), 20);
    EXPECT_EQ (slider->getValue(), 0.25);
    EXPECT_EQ (slider->getDoubleClickReturnValue(), 0.5);

    slider->setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (value.getDouble(), 0.75);

    settings::PropertyValue integer (2);
    const settings::DoublePropertyEditor wide (0, 0, 0.0, 10.0, 0.5);
    auto intSlider = editor_test_support::create<settings::DoublePropertyEditorComponent> (wide, integer);
    // 2.5 is a valid step for this slider, but the value holds an int, so the fraction is lost and
    // 2 is stored.
    intSlider->setValue (2.5, juce::sendNotificationSync);
    EXPECT_EQ (integer.getInt(), 2);
}

TEST (FilePropertyEditorComponent, ShowsStoresAndLaysOutThePath)
{
    const testing_support::TempDirectory temp;
    settings::PropertyValue value{juce::String()};
    const settings::FilePropertyEditor prototype ("...", true, "*");
    auto box = editor_test_support::create<settings::FilePropertyEditorComponent> (prototype, value);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getChooser().getCurrentFileText(), "");

    // The second argument puts the folder on the recent list, and the synchronous notification
    // stores the path before the next line.
    box->getChooser().setCurrentFile (temp.getFolder(), true, juce::sendNotificationSync);
    EXPECT_EQ (value.getString(), temp.getFolder().getFullPathName());
    EXPECT_TRUE (box->getChooser().getRecentlyUsedFilenames().contains (temp.getFolder().getFullPathName()));

    // The path names nothing on disk; the box shows it all the same, without waiting for a
    // message.
    value.setString (temp.file ("other").getFullPathName());
    EXPECT_EQ (box->getChooser().getCurrentFile(), temp.file ("other"));

    box->setBounds (0, 0, 200, 60);
    // The chooser is 25 high and centred: (60 - 25) / 2 = 17.5, cut to 17. In a box only 20 high
    // it takes the whole height from the top.
    EXPECT_EQ (box->getChooser().getBounds(), juce::Rectangle<int> (0, 17, 200, 25));
    box->setBounds (0, 0, 200, 20);
    EXPECT_EQ (box->getChooser().getBounds(), juce::Rectangle<int> (0, 0, 200, 20));

    value.setEditable (false);
    EXPECT_FALSE (box->isEnabled());
}

// A fork of the program would hold its audio thread up while a musician plays (a drop-out); the box's
// browse button is the program's first chooser here.
TEST (FilePropertyEditorComponent,
      TheBrowseButtonOpensTheToolkitsChooserWithoutForkingAndItsCancelKeepsThePath)
{
    const testing_support::TempDirectory temp;
    settings::PropertyValue value{temp.getFolder().getFullPathName()};
    const settings::FilePropertyEditor prototype ("Browse", true, "*");
    auto box = editor_test_support::create<settings::FilePropertyEditorComponent> (prototype, value);
    ASSERT_NE (box, nullptr);
    // Done before counting, so whatever this step does stays out of the comparison.
    testing_support::readDisplaysOnce();
    const auto forksBefore = testing_support::forksOfProcess();
    // Two negative counts would compare equal below and prove nothing, so such a result stops the
    // test.
    ASSERT_GE (forksBefore, 0);

    juce::Button* browse = nullptr;
    // The chooser offers no access to its button, so it is looked up by type among the children;
    // the text check below confirms the right one was found.
    for (auto* child : box->getChooser().getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            browse = button;
    ASSERT_NE (browse, nullptr);
    EXPECT_EQ (browse->getButtonText(), "Browse");
    // triggerClick only posts the click. Without handling the messages there would be no dialog to
    // find yet.
    browse->triggerClick();
    testing_support::drainMessages();

    // The cast works only for JUCE's own dialog. A native chooser would leave it null and stop the
    // test here.
    auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Choose a new directory");
    EXPECT_EQ (testing_support::forksOfProcess(), forksBefore);
    // Result 0 means cancel. The dialog closes through the message loop, so the path is compared
    // only once nothing is modal any more.
    dialog->exitModalState (0);
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (value.getString(), temp.getFolder().getFullPathName());
}
