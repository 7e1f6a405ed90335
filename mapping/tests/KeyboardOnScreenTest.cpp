// Built outside the unity build: it presses keys through XTest on a connection of its own.
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/controllers/CustomController.h"

#include "control/ControllerKind.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/XEventQueueWaker.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdlib>

// X11 names clash with the framework's: its headers come last.
#include "mapping/tests/support/XTestKeys.h"

namespace
{

using keyboard_testing::XTestKeys;

/** A keyboard controller of one mapping (the keys toggle the deck's hold) bound in a shown window that
    holds the focus, and XTest on the display. */
struct OnScreenKeys
{
    keyboard_testing::Keyboard k;
    testing_support::TempDirectory folder;
    core::Ref<control::KeyboardControllerMapping> mapping{
        new control::KeyboardControllerMapping (&k.centre, &k.aliases)};
    juce::DocumentWindow window{"keys", juce::Colours::black, 0};
    XTestKeys keys;
    // As in the program: a key event another X call read off the socket waits in Xlib's queue otherwise.
    std::optional<vice::XEventQueueWaker> waker;

    explicit OnScreenKeys (const juce::String& keyText)
    {
        const auto file = folder.getFolder().getChildFile ("keys.mappings");
        file.replaceWithText (controller_testing::documentText (
            "keyboard", "9", "major=\"1\" minor=\"0\"",
            "<input-mappings><mapping control=\"" + k.alias (k.deck.hold) + "\"><keyboard keys=\"" + keyText +
                "\"/><preset name=\"Toggler Button\"><parameters>"
                "<parameter object=\"invert\" key=\"on\" value=\"off\"/></parameters></preset></mapping>"
                "</input-mappings><output-mappings/>"));
        mapping->setController (core::Ref<control::Controller> (
            new control::CustomController (file, control::keyboardController, false)));

        window.setBounds (10, 10, 300, 200);
        window.addKeyListener (mapping->getKeyListener());
        window.setVisible (true);
        window.toFront (true);
        window.setWantsKeyboardFocus (true);
        waker.emplace();
    }

    ~OnScreenKeys() { window.removeKeyListener (mapping->getKeyListener()); }

    bool focused()
    {
        return testing_support::waitUntil (
            [&]
            {
                window.grabKeyboardFocus();
                return window.hasKeyboardFocus (true);
            });
    }

    /** Taps the key, with ctrl held around it when asked. */
    void tap (KeySym symbol, bool withCtrl) const
    {
        if (withCtrl)
            keys.send (XK_Control_L, true);
        keys.tap (symbol);
        if (withCtrl)
            keys.send (XK_Control_L, false);
    }

    bool toggledTo (bool expected)
    {
        return testing_support::waitUntil (
            [&] { return k.deck.held == expected && mapping->getEventPool().getHeldKeyCount() == 0; });
    }
};

/** Sets the display's keyboard layout for the scope, and "us" again after it. */
struct ScopedLayout
{
    explicit ScopedLayout (const char* layout)
        : set (std::system ((juce::String ("setxkbmap ") + layout + " 2>/dev/null").toRawUTF8()) == 0)
    {
    }
    ~ScopedLayout() { (void)std::system ("setxkbmap us 2>/dev/null"); }
    const bool set;
};

TEST (KeyboardOnScreen, TheSpaceBarOfARealKeyboardTogglesTheBoundControl)
{
    OnScreenKeys screen ("spacebar");
    ASSERT_TRUE (screen.focused());
    ASSERT_NE (screen.keys.display, nullptr);
    for (const bool expected : {true, false})
    {
        SCOPED_TRACE (expected ? "started" : "stopped");
        screen.tap (XK_space, false);
        EXPECT_TRUE (screen.toggledTo (expected));
    }
}

TEST (KeyboardOnScreen, CtrlWithADigitRowKeyFiresOnTheLayoutsTheLayoutDocumentsAreWrittenFor)
{
    // The delivered layouts' texts: ctrl+8 arrives from X as a control character on a US keyboard, and a
    // French keyboard's digit row gives its own characters.
    const struct
    {
        const char* layout;
        const char* keys;
        KeySym pressed;
    } cases[] = {
        {"us", "command + 8", XK_8},
        {"us", "command + 1", XK_1},
        {"us", "=", XK_equal},
        {"fr", "command + &amp;", XK_ampersand},
        {"fr", "command + _", XK_underscore},
        {"fr", "=", XK_equal},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layout) + " " + c.keys);
        const ScopedLayout layout (c.layout);
        if (!layout.set)
            GTEST_SKIP() << "setxkbmap cannot set the display's layout";
        OnScreenKeys screen (c.keys);
        ASSERT_TRUE (screen.focused());
        ASSERT_NE (screen.keys.display, nullptr);
        const bool withCtrl = juce::String (c.keys).startsWith ("command");
        screen.tap (c.pressed, withCtrl);
        EXPECT_TRUE (screen.toggledTo (true));
    }
}

} // namespace
