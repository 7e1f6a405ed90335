/*
 * Exercises EventMappingSet through a test double: the query mapping built for a control, the
 * operations by address that match against it, change notifications, the feedback table and the
 * dispatch of events. Where a test hands over the centre of a GroupedCentre, the set takes groups
 * from it and has it perform commands on the pads, which record what reached them. The
 * LoggingListener objects of a test share one log, so its content shows who was called and in what
 * order.
 */
#include "control/EventMappingSet.h"

#include "control/KeyboardEvent.h"
#include "control/OutputMappingSet.h"

#include "control/tests/support/GroupedControls.h"
#include "control/tests/support/MappingSetDouble.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::EventMapping;
using control::EventPtr;
using control_testing::GroupedPads;

namespace
{
using TestSet = control_testing::MappingSetDouble<control::EventMappingSet>;

// Hears mapping changes in a shared log and runs the test's step each time.
struct LoggingListener : control::EventMappingSetListener
{
    LoggingListener (std::vector<const LoggingListener*>& sharedLog) : log (sharedLog) {}
    void mappingChanged (const control::EventMappingSet* set) override
    {
        // Logged before the step runs, so a listener that removes itself in onChange still shows
        // up in the log.
        log.push_back (this);
        heardSet = set;
        if (onChange)
            onChange();
    }
    // Refers to the test's own vector, which has to outlive the listener.
    std::vector<const LoggingListener*>& log;
    const control::EventMappingSet* heardSet = nullptr;
    std::function<void()> onChange;
};

} // namespace

TEST (EventMappingSet, TheQueryForAControlHoldsItsGroupOnItsDeviceAndNoEvents)
{
    control_testing::GroupedCentre g;
    TestSet set (&g.centre);

    struct Case
    {
        const char* name;
        ControlAddress address;
        std::vector<ControlAddress> commands;
    };
    // A grouped control expands to its whole group on the device it was asked for: 11 on device 2
    // gives 10, 11 and 12 on device 2. The other addresses yield just themselves, even when the
    // control is unknown.
    const Case cases[]{
        {"a control without name", GroupedPads::address (2, 20), {GroupedPads::address (2, 20)}},
        {"an unknown control", GroupedPads::address (1, 99), {GroupedPads::address (1, 99)}},
        {"an application command",
         ControlAddress (ControlAddress::applicationTag, 0x3001),
         {ControlAddress (ControlAddress::applicationTag, 0x3001)}},
        {"a grouped control",
         GroupedPads::address (2, 11),
         {GroupedPads::address (2, 10), GroupedPads::address (2, 11), GroupedPads::address (2, 12)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto query = set.mappingForControl (c.address);
        EXPECT_EQ (query.getEventCount(), 0);
        ASSERT_EQ (query.getCommandCount(), (int)c.commands.size());
        for (size_t i = 0; i < c.commands.size(); ++i)
        {
            EXPECT_EQ (query.getCommands()[i].getAddress(), c.commands[i]);
            EXPECT_EQ (query.getCommands()[i].getAction(), ControlAction());
        }
    }

    // Without a centre there is no group to look up, so control 11 gives one command instead of
    // three.
    TestSet alone (nullptr);
    EXPECT_EQ (alone.mappingForControl (GroupedPads::address (2, 11)).getCommandCount(), 1);
}

TEST (EventMappingSet, OperationsByAddressGoThroughTheQueryOfTheControl)
{
    control_testing::GroupedCentre g;
    TestSet set (&g.centre);
    const auto stop = GroupedPads::address (1, 20);

    for (int key : {'a', 'b', 'c'})
        set.add (control_testing::keyMapping (key, stop));
    // A mapping of another control, which the counts and indices for stop must pass over.
    set.add (control_testing::keyMapping ('d', GroupedPads::address (1, 21)));

    EXPECT_EQ (set.getMappingCountOfControl (stop), 3);
    EXPECT_EQ (set.getMappingCountOfControl (GroupedPads::address (2, 20)), 0);

    EventMapping found;
    // The index counts from 0 among the mappings of this control. The key added as 'b' reads back
    // in upper case.
    set.getMappingOfControl (stop, 1, found);
    EXPECT_EQ (found.getFirstEvent()->getKey(), 'B');
    // Index 3 is one past the end. The mapping left in found by the call before must be emptied,
    // not kept.
    set.getMappingOfControl (stop, 3, found);
    EXPECT_EQ (found.getEventCount() + found.getCommandCount(), 0);

    set.removeMappingOfControl (stop, 0);
    // Index 0 took the 'a' mapping away; 7 is out of range and removes nothing, so 2 are left.
    set.removeMappingOfControl (stop, 7);
    // Index -1 answers the last mapping of the control, which is now the one for 'c'.
    set.getMappingOfControl (stop, -1, found);
    EXPECT_EQ (set.getMappingCountOfControl (stop), 2);
    EXPECT_EQ (found.getFirstEvent()->getKey(), 'C');
}

TEST (EventMappingSet, ChangeNotificationsKeepTheNotifiersRules)
{
    TestSet set;
    std::vector<const LoggingListener*> log;
    LoggingListener leaving (log), staying (log), removed (log);
    set.addListener (&leaving);
    set.addListener (&staying);
    set.addListener (&removed);
    // Removes the running listener and one that has not been called yet. The loop must go on to
    // staying and must not call removed any more.
    leaving.onChange = [&]
    {
        set.removeListener (&leaving);
        set.removeListener (&removed);
    };

    set.notifyMappingChanged();
    EXPECT_EQ (log, (std::vector<const LoggingListener*>{&leaving, &staying}));
    EXPECT_EQ (staying.heardSet, &set);

    log.clear();
    // Adding a mapping notifies by itself, and staying is the one listener left to hear it.
    set.add (control_testing::keyMapping ('a', GroupedPads::address (1, 20)));
    EXPECT_EQ (log, (std::vector<const LoggingListener*>{&staying}));
    EXPECT_EQ (set.getNumListeners(), 1);
}

TEST (EventMappingSet, TheBaseHasAnEmptyFeedbackTableAndIgnoresItsOutputSet)
{
    TestSet set, other;
    control_testing::OutputSetDouble output;

    EXPECT_TRUE (set.getFeedbackTable().empty());
    // Equal addresses: both sets hand out one shared empty table.
    EXPECT_EQ (&set.getFeedbackTable(), &other.getFeedbackTable());
    set.setOutputMappingSet (&output);
    EXPECT_TRUE (set.getFeedbackTable().empty());
    output.setFeedbackTable (set.getFeedbackTable());
    // The output set has an empty table and no centre here, and sending an event must cope with
    // both.
    output.sendDeviceEvent ("Startup", 0);
    EXPECT_EQ (output.getControlCenter(), nullptr);
}

TEST (EventMappingSet, TheCommandSinkHasTheCentrePerformOnTheCallingThreadWithEmptyModifiers)
{
    control_testing::GroupedCentre g;
    TestSet set (&g.centre);
    EXPECT_EQ (set.getControlCenter(), &g.centre);

    const control::KeyboardEvent a (juce::KeyPress ('a'));
    // Nothing is mapped yet, so this dispatch must not reach a pad.
    set.dispatchEvent (a);
    EXPECT_TRUE (g.pads1.applied.empty());

    set.add (control_testing::keyMapping ('a', GroupedPads::address (1, 20)));
    set.add (control_testing::keyMapping ('b', GroupedPads::address (2, 21)));

    // The join comes before the checks, so the pad's record is complete when it is read. The
    // recorded thread id then shows that the command ran on the dispatching thread and was not
    // passed on to the test's thread.
    std::thread other ([&] { set.dispatchEvent (a); });
    other.join();
    set.dispatchEvent (control::KeyboardEvent (juce::KeyPress ('b')));

    ASSERT_EQ (g.pads1.applied.size(), 1u);
    EXPECT_EQ (g.pads1.applied[0].command.getAddress(), GroupedPads::address (1, 20));
    EXPECT_TRUE (g.pads1.applied[0].modifiersEmpty);
    EXPECT_NE (g.pads1.applied[0].thread, std::this_thread::get_id());
    EXPECT_EQ (g.pads1.fired, 1);
    ASSERT_EQ (g.pads2.applied.size(), 1u);
    EXPECT_EQ (g.pads2.applied[0].thread, std::this_thread::get_id());
    EXPECT_EQ (g.pads2.fired, 1);
}
