// Built outside the unity build: it presses the mouse through XTest on a connection of its own, since the
// pop-over reads the real mouse buttons.

#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that other headers trip over.
#include "skin/tests/support/XTestMouse.h"

namespace
{

using maquillage::StylableImageButtonComponent;
using skin_testing::XTestMouse;

/** A button made from the element text, in a panel on the desktop. */
struct PanelButton
{
    explicit PanelButton (const juce::String& text, juce::Point<int> at = {200, 200})
    {
        const auto element = juce::parseXML (text);
        button = std::make_unique<StylableImageButtonComponent>();
        button->initialise ({}, {}, nullptr, nullptr, element.get());
        panel.setBounds (at.x, at.y, 120, 80);
        panel.addAndMakeVisible (*button);
        button->setBounds (20, 20, 60, 30);
        panel.addToDesktop (0);
        panel.setVisible (true);
    }

    juce::Component panel;
    std::unique_ptr<StylableImageButtonComponent> button;
};

const char* const kPopover = R"(<button><popover class="pop"><block id="inside"/></popover></button>)";

} // namespace

TEST (StylableImageButtonPopover, APressWithTheLeftButtonHeldOpensItModallyOnTheDesktop)
{
    skin_testing::StyledProgramSkin skin ("<pop width='90' height='50'/>");
    ASSERT_EQ (skin.loaded, 0);
    XTestMouse mouse;
    ASSERT_NE (mouse.display, nullptr);

    PanelButton shown (kPopover);
    auto* box = shown.button->getPopoverBox();
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isVisible());

    // A press without the real mouse button (a script's click) opens nothing.
    shown.button->setState (juce::Button::buttonDown);
    shown.button->setState (juce::Button::buttonNormal);
    EXPECT_FALSE (box->isVisible());

    mouse.moveTo (shown.button->getScreenBounds().getCentre());
    mouse.left (true);
    const auto opened =
        testing_support::waitUntil ([&] { return box->isCurrentlyModal() && box->isOnDesktop(); });
    mouse.left (false);
    ASSERT_TRUE (opened);
    EXPECT_EQ (box->getTargetArea(), shown.button->getScreenBounds());

    // Hiding the panel that holds the button dismisses it.
    shown.panel.setVisible (false);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !box->isVisible() && !box->isCurrentlyModal(); }));
}

TEST (StylableImageButtonPopover, WithoutAutoCreateThereIsNoneAndTheButtonTakesItsBoxAlong)
{
    skin_testing::StyledProgramSkin skin ("<pop width='90' height='50'/>");
    ASSERT_EQ (skin.loaded, 0);
    PanelButton none (R"(<button><popover autoCreate="false"><block/></popover><popover/></button>)",
                      {500, 200});
    EXPECT_EQ (none.button->getPopoverBox(), nullptr);

    XTestMouse mouse;
    PanelButton shown (kPopover);
    mouse.moveTo (shown.button->getScreenBounds().getCentre());
    mouse.left (true);
    const auto opened =
        testing_support::waitUntil ([&] { return shown.button->getPopoverBox()->isCurrentlyModal(); });
    mouse.left (false);
    ASSERT_TRUE (opened);

    const juce::Component::SafePointer<juce::Component> box (shown.button->getPopoverBox());
    shown.button.reset();
    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
