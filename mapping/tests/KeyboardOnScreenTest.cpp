// Built outside the unity build: it presses keys through XTest on a connection of its own.
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/controllers/CustomController.h"

#include "control/ControllerKind.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// X11 names clash with the framework's: its headers come last.
#include "mapping/tests/support/XTestKeys.h"

namespace
{

using keyboard_testing::XTestKeys;

TEST (KeyboardOnScreen, TheSpaceBarOfARealKeyboardTogglesTheBoundControl)
{
    keyboard_testing::Keyboard k;
    testing_support::TempDirectory folder;
    const auto file = folder.getFolder().getChildFile ("keys.mappings");
    file.replaceWithText (controller_testing::documentText (
        "keyboard", "9", "major=\"1\" minor=\"0\"",
        "<input-mappings><mapping control=\"" + k.alias (k.deck.hold) +
            "\"><keyboard keys=\"spacebar\"/><preset name=\"Toggler Button\"><parameters>"
            "<parameter object=\"invert\" key=\"on\" value=\"off\"/></parameters></preset></mapping>"
            "</input-mappings><output-mappings/>"));

    core::Ref<control::KeyboardControllerMapping> mapping (
        new control::KeyboardControllerMapping (&k.centre, &k.aliases));
    mapping->setController (core::Ref<control::Controller> (
        new control::CustomController (file, control::keyboardController, false)));

    juce::DocumentWindow window ("keys", juce::Colours::black, 0);
    window.setBounds (10, 10, 300, 200);
    window.addKeyListener (mapping->getKeyListener());
    window.setVisible (true);
    window.toFront (true);
    window.setWantsKeyboardFocus (true);
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            window.grabKeyboardFocus();
            return window.hasKeyboardFocus (true);
        }));

    XTestKeys keys;
    ASSERT_NE (keys.display, nullptr);
    for (const bool expected : {true, false})
    {
        SCOPED_TRACE (expected ? "started" : "stopped");
        keys.tap (XK_space);
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return k.deck.held == expected && mapping->getEventPool().getHeldKeyCount() == 0; }));
    }
    window.removeKeyListener (mapping->getKeyListener());
}

} // namespace
