#include "control/ControllerMappingTable.h"

#include "control/tests/KeyPressEventDouble.h"

#include <gtest/gtest.h>

using control::ControlAddress;
using control::ControllerMapping;
using control::ControllerMappingTable;

namespace
{
struct TableTestMapping : ControllerMapping
{
    explicit TableTestMapping (int32_t mappingKind) : kind (mappingKind) {}
    int32_t getKind() const override { return kind; }
    int32_t kind;
};

core::Ref<ControllerMapping> tableTestMapping (int32_t kind)
{
    return core::Ref<ControllerMapping> (new TableTestMapping (kind));
}

} // namespace

TEST (ControllerMappingTable, HoldsMappingsByKindInInsertionOrder)
{
    using Kinds = ControllerMapping::Kinds;
    ControllerMappingTable table;
    auto keys = tableTestMapping (Kinds::keyboard);
    auto midiA = tableTestMapping (Kinds::midi);
    auto midiB = tableTestMapping (Kinds::midi);

    table.add (midiA);
    table.add (keys);
    table.add (midiB);
    EXPECT_EQ (table.getCount (Kinds::midi), 2);
    EXPECT_EQ (table.getCount (Kinds::keyboard), 1);
    EXPECT_EQ (table.get (Kinds::midi, 0), midiA);
    EXPECT_EQ (table.get (Kinds::midi, 1), midiB);
    EXPECT_EQ (table.get (Kinds::midi, 2).get(), nullptr);
    EXPECT_EQ (table.get (7, 0).get(), nullptr);

    auto midiC = tableTestMapping (Kinds::midi);
    table.set (midiC);
    EXPECT_EQ (table.get (Kinds::midi, 0), midiC);
    EXPECT_EQ (table.getCount (Kinds::midi), 2);

    table.remove (*midiB);
    table.remove (*midiA);
    EXPECT_EQ (table.getCount (Kinds::midi), 1);
    EXPECT_EQ (table.get (Kinds::midi, 0), midiC);

    ControllerMappingTable empty;
    empty.set (keys);
    EXPECT_EQ (empty.get (Kinds::keyboard, 0), keys);

    table.clear();
    EXPECT_EQ (table.getCount (Kinds::keyboard), 0);
    EXPECT_EQ (keys->getReferenceCount(), 2);
}

TEST (EventMappingSet, FindsTheEventMappingsThatTargetAnAddressAndCopiesTheirEvents)
{
    const ControlAddress play (ControlAddress::applicationTag, 5);
    const ControlAddress stop (ControlAddress::applicationTag, 6);
    control::EventMappingSet set;

    for (auto [key, target] : {std::pair{'p', play}, std::pair{'s', stop}, std::pair{'q', play}})
    {
        control::EventMapping mapping;
        mapping.addEvent (std::make_unique<control_test_doubles::KeyPressEventDouble> (juce::KeyPress (key)));
        mapping.addCommand (control::ControlCommand (target, control::ControlAction::trigger));
        set.add (mapping);
    }

    EXPECT_EQ (set.count (play), 2);
    EXPECT_EQ (set.count (ControlAddress (ControlAddress::modifierTag, 1)), 0);

    control::EventMapping found;
    ASSERT_TRUE (set.get (play, 1, found));
    EXPECT_EQ (found.getKeyPress(), juce::KeyPress ('q'));
    EXPECT_EQ (found.getCommandCount(), 1);
    EXPECT_FALSE (found.targetsModifier());
    EXPECT_FALSE (set.get (play, 2, found));
    EXPECT_EQ (found.getKeyPress(), juce::KeyPress ('q'));

    control::EventMapping onModifier;
    onModifier.addCommand (control::ControlCommand (ControlAddress (ControlAddress::modifierTag, 1)));
    EXPECT_TRUE (onModifier.targetsModifier());
    EXPECT_FALSE (onModifier.getKeyPress().isValid());
}
