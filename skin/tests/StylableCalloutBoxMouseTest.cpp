// Built outside the unity build: it clicks the real mouse and presses real keys through XTest, so that the
// modal box hears the attempts as it does from the performer.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that other headers trip over.
#include "skin/tests/support/XTestMouse.h"

#include <X11/keysym.h>

namespace
{

using maquillage::StylableCalloutBox;
using skin_testing::XTestMouse;

/** A call-out box that counts the input attempts it hears while modal and the presses inside it. */
struct CountingBox : StylableCalloutBox
{
    CountingBox (juce::Component* shown) : StylableCalloutBox (shown, {}) {}
    void inputAttemptWhenModal() override
    {
        ++attempts;
        StylableCalloutBox::inputAttemptWhenModal();
    }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int attempts = 0, presses = 0;
};

/** A window of its own that can take the keyboard focus. */
struct FocusWindow : juce::Component
{
    FocusWindow (juce::Rectangle<int> bounds)
    {
        setWantsKeyboardFocus (true);
        setBounds (bounds);
        addToDesktop (0);
        setVisible (true);
    }
};

/** Launches the box modally at the target and returns a time no earlier than the box's own launch time, from
    which it counts the time it ignores clicks for: the launch itself (the window's creation) may take a
    while on a busy machine. */
juce::Time launchModally (CountingBox& box, juce::Component& target)
{
    box.launch (&target, nullptr, true);
    return juce::Time::getCurrentTime();
}

/** Waits until the given time has passed since the start. */
bool waitSince (juce::Time start, int ms)
{
    return testing_support::waitUntil (
        [&] { return (juce::Time::getCurrentTime() - start).inMilliseconds() >= ms; });
}

/** A click of the left button at the point, handled before it returns. */
void clickAt (const XTestMouse& mouse, juce::Point<int> where)
{
    mouse.dragTo (where);
    mouse.left (true);
    mouse.left (false);
}

void pressEscape (const XTestMouse& mouse)
{
    const auto code = XKeysymToKeycode (mouse.display, XK_Escape);
    XTestFakeKeyEvent (mouse.display, code, 1, 0);
    XTestFakeKeyEvent (mouse.display, code, 0, 0);
    XFlush (mouse.display);
}

/** A target window, a window elsewhere and a box around content that leaves the clicks to the box. */
struct ModalScene
{
    ModalScene() { content.setInterceptsMouseClicks (false, false); }

    bool shown()
    {
        return testing_support::waitUntil (
            [this] { return mouse.isViewable (target) && mouse.isViewable (elsewhere); });
    }

    XTestMouse mouse;
    FocusWindow target{{300, 300, 60, 30}};
    FocusWindow elsewhere{{600, 500, 100, 60}};
    juce::Component content;
    CountingBox box{&content};
};

} // namespace

TEST (StylableCalloutBoxMouse, AModalBoxEndsOnRealClicksOutsideItOrLateOnItsTarget)
{
    ModalScene scene;
    ASSERT_NE (scene.mouse.display, nullptr);
    ASSERT_TRUE (scene.shown());
    auto& [mouse, target, elsewhere, content, box] = scene;
    content.setSize (80, 40);

    // Soon after the launch a click on the target is ignored; a later one ends the box afterwards. On a busy
    // machine the first click may be handled only after the box's quiet time, and end it: the box is then
    // launched again, until a click is heard in time.
    mouse.moveTo (target.getScreenBounds().getCentre());
    juce::Time launched;
    bool heardInTime = false;
    for (int launches = 0; launches < 10 && !heardInTime; ++launches)
    {
        const auto before = box.attempts;
        const auto launching = juce::Time::getCurrentTime();
        launched = launchModally (box, target);
        mouse.left (true);
        mouse.left (false);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return box.attempts == before + 1; }));
        heardInTime = (juce::Time::getCurrentTime() - launching).inMilliseconds() < 200;
        if (!heardInTime)
        {
            ASSERT_TRUE (testing_support::waitUntil (
                [&]
                {
                    if (box.isCurrentlyModal())
                        box.exitModalState (0);
                    return !box.isVisible() && !box.isCurrentlyModal();
                }));
        }
    }
    ASSERT_TRUE (heardInTime) << "no click was heard within the quiet time of ten launches";
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (box.isCurrentlyModal());

    const auto attemptsInTime = box.attempts;
    ASSERT_TRUE (waitSince (launched, 250));
    clickAt (mouse, target.getScreenBounds().getCentre());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !box.isVisible() && !box.isCurrentlyModal(); }));
    EXPECT_EQ (box.attempts, attemptsInTime + 1);

    // A click inside the bubble is its own; one outside both ends it.
    const auto relaunched = launchModally (box, target);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (box); }));
    ASSERT_TRUE (waitSince (relaunched, 200));
    clickAt (mouse, box.getScreenBounds().getCentre());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return box.presses == 1; }));
    EXPECT_TRUE (box.isCurrentlyModal());
    clickAt (mouse, elsewhere.getScreenBounds().getCentre());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !box.isVisible() && !box.isCurrentlyModal(); }));
    EXPECT_FALSE (box.isOnDesktop());
}

TEST (StylableCalloutBoxMouse, EscapeAndFocusMovingOutsideActAsAClick)
{
    ModalScene scene;
    ASSERT_NE (scene.mouse.display, nullptr);
    ASSERT_TRUE (scene.shown());
    auto& [mouse, target, elsewhere, content, box] = scene;
    content.setSize (80, 40);

    // With the pointer over the bubble neither ends it; away from it both do.
    for (const bool byEscape : {true, false})
    {
        SCOPED_TRACE (byEscape ? "escape" : "focus elsewhere");
        const auto launched = launchModally (box, target);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (box); }));
        ASSERT_TRUE (waitSince (launched, 200));

        const auto act = [&] (juce::Component& focused)
        {
            const auto before = box.attempts;
            if (byEscape)
                pressEscape (mouse);
            else
                focused.grabKeyboardFocus();
            return testing_support::waitUntil ([&] { return box.attempts > before; });
        };

        mouse.moveTo (box.getScreenBounds().getCentre());
        ASSERT_TRUE (act (elsewhere));
        testing_support::drainMessages (std::chrono::milliseconds (20));
        EXPECT_TRUE (box.isCurrentlyModal());

        mouse.moveTo (elsewhere.getScreenBounds().getCentre());
        ASSERT_TRUE (act (target));
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return !box.isVisible() && !box.isCurrentlyModal(); }));
    }
}
