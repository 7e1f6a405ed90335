/*
 * Checks how EventMapping owns and copies its events, removes commands, expands to a group and
 * describes its control with the help of a centre, and how EventMappingLess orders mappings. The
 * helpers mappingOf and play build the mappings from plain keys and ids. CountedEvent keeps its
 * number of live instances in a static, so the copy test can see clones being made and freed; it
 * expects the count to start at zero, so mappings of other tests must be gone by then.
 */
#include "control/EventMapping.h"

#include "control/EventMappingLess.h"
#include "control/KeyboardEvent.h"

#include "control/tests/support/GroupedControls.h"

#include <gtest/gtest.h>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::EventMapping;
using control::EventPtr;
using control_testing::GroupedPads;

namespace
{
// An event that counts the instances alive.
struct CountedEvent : control::Event
{
    explicit CountedEvent (int eventKey) : key (eventKey) { ++alive; }
    ~CountedEvent() override { --alive; }
    // Goes through the constructor that counts. The implicit copy constructor would not raise
    // alive, while the destructor would still lower it.
    Event* clone() const override { return new CountedEvent (key); }
    int getKey() const override { return key; }
    juce::String getShortDescription (bool) const override { return {}; }
    juce::String getDescription (bool) const override { return {}; }
    std::unique_ptr<juce::XmlElement> createXml() const override { return {}; }
    bool loadXml (const juce::XmlElement*) override { return false; }

    int key;
    static inline int alive = 0;
};

EventMapping mappingOf (std::initializer_list<int> eventKeys, std::initializer_list<ControlCommand> commands)
{
    EventMapping mapping;
    for (auto key : eventKeys)
        mapping.addEvent (EventPtr (new CountedEvent (key)));
    for (const auto& command : commands)
        mapping.addCommand (command);
    return mapping;
}

// A command for a control on device 1. Passing another type gives a command with an equal address
// but a different action.
ControlCommand play (uint32_t id, int32_t type = ControlAction::Types::trigger)
{
    return ControlCommand (GroupedPads::address (1, id), ControlAction (type));
}
} // namespace

TEST (EventMapping, ACopyClonesTheEventsAndLeavesTheSourcesWhenItGoes)
{
    {
        const auto source = mappingOf ({7, 9}, {play (10)});
        ASSERT_EQ (CountedEvent::alive, 2);
        {
            auto copy = std::make_unique<EventMapping> (source);
            EXPECT_EQ (CountedEvent::alive, 4);
            // Different pointers with equal keys mean that the copy holds clones and does not
            // share the events.
            EXPECT_NE (copy->getFirstEvent(), source.getFirstEvent());
            EXPECT_EQ (copy->getEvents()[1]->getKey(), 9);
            EventMapping assigned;
            assigned = *copy;
            // Assignment clones too: source, copy and assigned hold two events each, 6 in all.
            EXPECT_EQ (CountedEvent::alive, 6);
        }
        // The end of the scope destroyed copy and assigned with their 4 events, and the source
        // must still have its own two.
        EXPECT_EQ (CountedEvent::alive, 2);
        EXPECT_EQ (source.getFirstEvent()->getKey(), 7);
        EXPECT_EQ (source.getEvents()[1]->getKey(), 9);

        EventMapping cleared = source;
        // Set beforehand so that clear() has a flag to reset besides the lists.
        cleared.setHasOutputMapping (true);
        cleared.clear();
        EXPECT_EQ (cleared.getEventCount() + cleared.getCommandCount(), 0);
        EXPECT_FALSE (cleared.hasOutputMapping());
        // A null event is dropped instead of stored, so the count stays 0.
        cleared.addEvent (EventPtr());
        EXPECT_EQ (cleared.getEventCount(), 0);
    }
    EXPECT_EQ (CountedEvent::alive, 0);
}

TEST (EventMapping, RemoveCommandTakesOnlyTheFirstWithEqualAddressAndAction)
{
    auto mapping = mappingOf ({}, {play (10), play (11), play (10)});

    // The address matches but the action does not, so nothing is removed.
    mapping.removeCommand (play (10, ControlAction::Types::toggleLogic));
    EXPECT_EQ (mapping.getCommandCount(), 3);

    // Of two equal commands the first goes and the rest keep their order: 10, 11, 10 becomes 11,
    // 10.
    mapping.removeCommand (play (10));
    EXPECT_EQ (mapping.getCommands(), (std::vector<ControlCommand>{play (11), play (10)}));
}

TEST (EventMappingLess, FewerCommandsComeFirstAndOnlyTheFirstCommandDecides)
{
    const control::EventMappingLess less;
    const auto none = mappingOf ({1}, {});
    const auto noneOther = mappingOf ({2}, {});
    const auto one = mappingOf ({1}, {play (12)});
    const auto oneOtherEvent = mappingOf ({5, 6}, {play (12)});
    const auto oneLower = mappingOf ({1}, {play (10)});
    const auto two = mappingOf ({1}, {play (10), play (11)});
    const auto twoOther = mappingOf ({3}, {play (10), play (12)});

    EXPECT_TRUE (less (none, one));
    EXPECT_FALSE (less (one, none));
    // Neither is less than the other, so the two count as equivalent although their events differ.
    // A sort needs this to hold in both directions.
    EXPECT_FALSE (less (none, noneOther));
    EXPECT_FALSE (less (noneOther, none));
    EXPECT_FALSE (less (one, oneOtherEvent));
    EXPECT_FALSE (less (oneOtherEvent, one));
    // With one command on both sides the first address decides, and 10 comes before 12.
    EXPECT_TRUE (less (oneLower, one));
    EXPECT_TRUE (less (one, two)); // fewer commands first, whatever the first command
    // Both begin with play (10), so the second commands, 11 against 12, leave them equivalent.
    EXPECT_FALSE (less (two, twoOther));
    EXPECT_FALSE (less (twoOther, two));
}

TEST (EventMapping, WithoutCommandsOrEventsTheFirstOnesAnswerNothing)
{
    control_testing::GroupedCentre g;
    const EventMapping empty;

    EXPECT_EQ (empty.getFirstEvent(), nullptr);
    // With no command to return, the answer has an invalid address, and the questions to the
    // centre below end in false or an empty text.
    EXPECT_FALSE (empty.getFirstCommand().getAddress().isValid());
    EXPECT_FALSE (empty.targetsModifier());
    EXPECT_FALSE (empty.hasCatalogName (g.centre));
    EXPECT_FALSE (empty.isAlertControl (g.centre));
    EXPECT_EQ (empty.describeControl (g.centre), "");

    EventMapping expanded;
    expanded.expandByName (g.centre);
    EXPECT_EQ (expanded.getCommandCount(), 0);
}

TEST (EventMapping, TheCentreDescribesTheFirstCommandsControl)
{
    control_testing::GroupedCentre g;

    struct Case
    {
        const char* name;
        ControlAddress address;
        bool named, alert;
        const char* description;
    };
    // The three answers are independent: control 20 has no catalog name but is an alert, and
    // control 21 has neither yet still has a description.
    const Case cases[]{
        {"a grouped control", GroupedPads::address (2, 11), true, true, "Play B"},
        {"a grouped control on the current device", GroupedPads::address (254, 12), true, true, "Play C"},
        {"an alert control", GroupedPads::address (1, 20), false, true, "Stop All"},
        {"a silent control without label", GroupedPads::address (1, 21), false, false, "Quiet"},
        {"an unknown control", GroupedPads::address (1, 99), false, false, ""},
        {"a modifier nobody defined", ControlAddress (ControlAddress::modifierTag, 3), false, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The second command is the alert control "Stop All". A query that looked past the first
        // command would report an alert for the silent and unknown controls.
        const auto mapping = mappingOf ({}, {ControlCommand (c.address), play (20)});
        EXPECT_EQ (mapping.hasCatalogName (g.centre), c.named);
        EXPECT_EQ (mapping.isAlertControl (g.centre), c.alert);
        EXPECT_EQ (mapping.describeControl (g.centre), c.description);
    }

    auto grouped =
        mappingOf ({4}, {ControlCommand (GroupedPads::address (2, 12), ControlAction::trigger), play (20)});
    // Expansion replaces the whole command list: play (20) is dropped, and the three members of
    // the group on device 2 take its place in order, as commands built from the address alone. The
    // event stays.
    grouped.expandByName (g.centre);
    EXPECT_EQ (grouped.getCommands(),
               (std::vector<ControlCommand>{ControlCommand (GroupedPads::address (2, 10)),
                                            ControlCommand (GroupedPads::address (2, 11)),
                                            ControlCommand (GroupedPads::address (2, 12))}));
    EXPECT_EQ (grouped.getEventCount(), 1);

    auto single = mappingOf ({}, {play (20)});
    // Control 20 belongs to no group, so its command stays as it was, action included.
    single.expandByName (g.centre);
    EXPECT_EQ (single.getCommands(), (std::vector<ControlCommand>{play (20)}));

    EXPECT_TRUE (
        mappingOf ({}, {ControlCommand (ControlAddress (ControlAddress::modifierTag, 1))}).targetsModifier());
}
