/*
 * Checks who owns a modal window and who still gets its answer once it closes, its owner is
 * deleted or another window takes its place. A test window logs its own destruction and the answer
 * callback logs the result, so one joined string shows both what happened and in which order.
 * Modal endings arrive through the message loop, so the log is compared only after messages have
 * been pumped.
 */
#include "foundation/vice/OwnedModalWindow.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// A window that says, when it goes, whether it still had a look-and-feel of its own.
struct Window : juce::Component
{
    explicit Window (juce::StringArray& sharedLog, juce::String windowName)
        : log (sharedLog), name (std::move (windowName))
    {
    }
    ~Window() override { log.add (name + (isLookAndFeelSet() ? " gone styled" : " gone")); }
    // A component without a look-and-feel of its own or from a parent falls back to the default,
    // so a different address means that one is set.
    bool isLookAndFeelSet() const { return &getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel(); }

    juce::StringArray& log;
    juce::String name;
};

// Pumps messages while it waits and returns false if a modal component is still there at the end.
bool nothingIsModal()
{
    return testing_support::waitUntil (
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

TEST (OwnedModalWindow, AnAnsweredWindowLeavesItsOwnerFirstAndAnOwnerGoneOrShowingAnotherGetsNoAnswer)
{
    enum class Ending
    {
        answered,
        ownerDeleted,
        anotherShown
    };
    struct Case
    {
        const char* name;
        Ending ending;
        const char* log;
    };
    // In the answered row, "showing 0" means the owner has already let go of the window when the
    // callback runs, and "gone" after it means the window outlives the callback. A log with "gone
    // styled" would mean the window died still pointing at the style.
    const Case cases[] = {
        {"answered", Ending::answered, "first answered 7 showing 0,first gone"},
        {"owner deleted", Ending::ownerDeleted, "first gone"},
        {"another shown", Ending::anotherShown, "first gone,second answered 7 showing 0,second gone"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::LookAndFeel_V4 style;
        juce::StringArray log;
        // Declared after the style and the log, and so destroyed before them, because the windows
        // refer to both.
        auto owner = std::make_unique<vice::OwnedModalWindow<Window>>();
        const auto show = [&] (const juce::String& name)
        {
            auto made = std::make_unique<Window> (log, name);
            made->setLookAndFeel (&style);
            owner->show (std::move (made),
                         [&log, &owner] (int result, auto window)
                         {
                             log.add (window->name + " answered " + juce::String (result) + " showing " +
                                      juce::String ((int)owner->isShowing()));
                         });
        };
        show ("first");
        ASSERT_TRUE (owner->isShowing());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), owner->get());

        if (c.ending == Ending::ownerDeleted)
            owner.reset();
        else
        {
            // Showing a second window drops the first without an answer, so get() below returns
            // the second and the 7 goes to its callback.
            if (c.ending == Ending::anotherShown)
                show ("second");
            owner->get()->exitModalState (7);
        }
        EXPECT_TRUE (nothingIsModal());
        // Gives a late or repeated callback time to reach the log before the comparison.
        testing_support::drainMessages (std::chrono::milliseconds (50));
        EXPECT_EQ (log.joinIntoString (","), c.log);
    }
}

TEST (OwnedModalWindow, AGuardedCallbackIsCalledOnlyWhileItsOwnerExists)
{
    int calls = 0;
    std::function<void (int)> guarded;
    {
        vice::OwnedModalWindow<Window> owner;
        guarded = owner.guard (std::function<void (int)> ([&calls] (int n) { calls += n; }));
        guarded (2);
    }
    // The owner went out of scope, so this call must do nothing: the total stays 2, where an
    // unguarded callback would make it 7.
    guarded (5);
    EXPECT_EQ (calls, 2);
}

} // namespace
