/*
 * Checks that trigger controls react to being set at all, whatever the value, and that application
 * commands run on the message thread. A method trigger counts its calls in a small counter object,
 * while an application trigger reaches a controlled object that stores the thread of each run. Set
 * from the message thread, the command runs before setValue returns; set from another thread, it
 * waits until the message thread handles its messages.
 */
#include "control/ApplicationTriggerInputControl.h"

#include "control/ControlValue.h"
#include "control/Controlled.h"
#include "control/TriggerMethodInputControl.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using control::ControlValue;

namespace
{
constexpr juce::CommandID showWindowCommand = 0x2101;

// An object with one application command; it records the thread of every perform.
class WindowOpener : public control::Controlled
{
public:
    WindowOpener()
    {
        juce::ApplicationCommandInfo info (showWindowCommand);
        info.setInfo ("ShowWindow", "Show the window", "Application", 0);
        addApplicationCommand (info);
    }

    // Answers true for every command but records just the one registered above, so the vector's
    // length is the number of times that command ran.
    bool perform (const InvocationInfo& info) override
    {
        if (info.commandID == showWindowCommand)
            performedOn.push_back (std::this_thread::get_id());
        return true;
    }

    std::vector<std::thread::id> performedOn;
};

struct Counter
{
    void fire() { ++fired; }
    int fired = 0;
};
} // namespace

TEST (TriggerInputControl, AnyValueFiresTheTriggerOnce)
{
    Counter counter;
    core::Ref<control::TriggerInputControl> trigger (
        new control::TriggerMethodInputControl<Counter> (&counter, &Counter::fire));
    EXPECT_EQ (trigger->getKind(), ControlValue::Kind::trigger);

    // The empty value, a trigger, a number and a text must all count as one firing each, so the
    // value's content plays no part.
    const ControlValue values[]{ControlValue(), ControlValue::trigger,
                                ControlValue (ControlValue::normalTag, 0.5),
                                ControlValue (ControlValue::stringTag, "text")};
    int expected = 0;
    for (const auto& value : values)
    {
        trigger->setValue (value);
        EXPECT_EQ (counter.fired, ++expected);
    }
}

TEST (ApplicationTriggerInputControl, TwoTriggersOfOneCommandRunItTwiceAtOnceOnTheMessageThread)
{
    WindowOpener opener;
    core::Ref<control::ApplicationTriggerInputControl> first (
        new control::ApplicationTriggerInputControl (&opener, showWindowCommand));
    core::Ref<control::ApplicationTriggerInputControl> second (
        new control::ApplicationTriggerInputControl (&opener, showWindowCommand));
    EXPECT_EQ (first->getKind(), ControlValue::Kind::trigger);
    EXPECT_EQ (first->getCommandId(), showWindowCommand);

    first->setValue (ControlValue());
    second->setValue (ControlValue::trigger);
    // No messages are handled between the two calls and this check, so both runs must have
    // happened directly. Two entries also show that equal commands from separate controls are not
    // merged into one.
    EXPECT_EQ (opener.performedOn,
               (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

TEST (ApplicationTriggerInputControl, FromAnotherThreadTheCommandIsPostedToTheMessageThread)
{
    WindowOpener opener;
    core::Ref<control::ApplicationTriggerInputControl> trigger (
        new control::ApplicationTriggerInputControl (&opener, showWindowCommand));

    std::thread midi ([&] { trigger->setValue (ControlValue()); });
    // Joining first means setValue has returned, yet nothing has run: the test itself occupies the
    // message thread and has not handled messages since. The command arrives during the wait
    // below, on this thread.
    midi.join();
    EXPECT_TRUE (opener.performedOn.empty());

    ASSERT_TRUE (testing_support::waitUntil ([&] { return !opener.performedOn.empty(); }));
    EXPECT_EQ (opener.performedOn, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}
