/*
 * Checks a colour field and the picker it opens as a separate desktop window. Colours go in
 * through the field or through the open picker, and change listeners hear of them once the message
 * loop runs. The tests that open the picker put the field in a visible window, since the popup is
 * placed by the field's screen position. The last test covers the popup component alone, which
 * closes by its own delay.
 */
#include "foundation/vice/PopupColourSelector.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::drainMessages;
using testing_support::waitUntil;

struct ChangeCounter : juce::ChangeListener
{
    int changes = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
};

/** A shown window with a 100 × 20 colour field at (10, 10). */
struct FieldInWindow
{
    juce::DocumentWindow window{"Colour", juce::Colours::black, 0, true};
    juce::Component content;
    vice::PopupColourSelector field;

    FieldInWindow (bool opaque, juce::Colour colour) : field (opaque, colour)
    {
        content.setSize (300, 100);
        content.addAndMakeVisible (field);
        field.setBounds (10, 10, 100, 20);
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
    }

    // The window does not own the content, and both content and field are destroyed before it, so
    // it has to let go of them first.
    ~FieldInWindow() { window.clearContentComponent(); }

    // The popup is no child of the window, so it is looked up among the desktop's top-level
    // components.
    juce::Component* popupWindow() const
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i);
                dynamic_cast<vice::PopupComponent*> (c))
                return c;

        return nullptr;
    }
};
} // namespace

TEST (PopupColourSelector, AnOpaqueFieldKeepsItsFirstColourAndMakesLaterOnesOpaque)
{
    vice::PopupColourSelector field (true, juce::Colour (0x80112233));
    ChangeCounter counter;
    field.addChangeListener (&counter);
    EXPECT_EQ (field.getColour(), juce::Colour (0x80112233));

    // The constructor kept alpha 0x80, but the setter replaces 0x40 with 0xff.
    field.setColour (juce::Colour (0x40445566), true);
    EXPECT_EQ (field.getColour(), juce::Colour (0xff445566));
    // Equal to the colour now stored, so it must not add a change.
    field.setColour (juce::Colour (0xff445566), true);
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.changes, 1);

    vice::PopupColourSelector transparent (false, juce::Colour (0xff000000));
    // Without the opaque flag even alpha 0 is kept.
    transparent.setColour (juce::Colour (0x00abcdef), false);
    EXPECT_EQ (transparent.getColour(), juce::Colour (0x00abcdef));
    field.removeChangeListener (&counter);
}

TEST (PopupColourSelector, TheSwatchOpensAndClosesThePickerBelowItselfAsWideAsItself)
{
    FieldInWindow ui (false, juce::Colour (0xff336699));
    EXPECT_FALSE (ui.field.isPopupShown());

    ui.field.showPopup();
    ASSERT_TRUE (ui.field.isPopupShown());
    auto* popup = ui.popupWindow();
    ASSERT_NE (popup, nullptr);
    const auto swatch = ui.field.getScreenBounds();
    // The popup's top is the swatch's bottom edge; the width of 100 comes from the field, the
    // height of 200 does not.
    EXPECT_EQ (popup->getScreenBounds(), juce::Rectangle<int> (swatch.getX(), swatch.getBottom(), 100, 200));

    // It follows the swatch when the field changes size.
    ui.field.setBounds (10, 10, 150, 30);
    EXPECT_EQ (popup->getWidth(), 150);
    EXPECT_EQ (popup->getY(), ui.field.getScreenBounds().getBottom());

    ui.field.hidePopup();
    EXPECT_FALSE (ui.field.isPopupShown());
    EXPECT_EQ (ui.popupWindow(), nullptr);
}

TEST (PopupColourSelector, APickInTheOpenPickerReachesTheSwatchOnce)
{
    FieldInWindow ui (false, juce::Colour (0xff336699));
    ChangeCounter counter;
    ui.field.addChangeListener (&counter);
    ui.field.showPopup();
    auto* popup = dynamic_cast<vice::PopupComponent*> (ui.popupWindow());
    ASSERT_NE (popup, nullptr);
    auto* picker = dynamic_cast<juce::ColourSelector*> (popup->getChildComponent (0));
    ASSERT_NE (picker, nullptr);

    // The notification is asynchronous, so the field takes the colour only when the message loop
    // runs.
    picker->setCurrentColour (juce::Colour (0xff00ff00), juce::sendNotificationAsync);
    ASSERT_TRUE (waitUntil ([&] { return ui.field.getColour() == juce::Colour (0xff00ff00); }));
    // Gives a second notice time to arrive, such as one caused by the colour echoing between field
    // and picker.
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.changes, 1);
    ui.field.removeChangeListener (&counter);
}

TEST (PopupColourSelector, DestroyingTheFieldTakesItsOpenPickerOffTheDesktop)
{
    auto ui = std::make_unique<FieldInWindow> (true, juce::Colours::red);
    ui->field.showPopup();
    ASSERT_NE (ui->popupWindow(), nullptr);
    // The picker is still open here, so the field's destructor has to remove it.
    ui.reset();

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<vice::PopupComponent*> (juce::Desktop::getInstance().getComponent (i)),
                   nullptr);
}

TEST (PopupComponent, HidesItselfAfterItsDelayWhenTheMouseNeverComes)
{
    juce::Component content;
    vice::PopupComponent popup (&content);
    popup.setSize (50, 50);
    popup.setHideDelay (30);
    popup.show();
    EXPECT_TRUE (popup.isShown());
    // No mouse event is sent, so only the delay can end the wait.
    EXPECT_TRUE (waitUntil ([&] { return !popup.isShown(); }));
}
