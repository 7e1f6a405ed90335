/*
 * Checks the table that holds controller mappings by kind: add appends, set replaces the first
 * mapping of a kind or adds one if there is none, and remove and clear give up the table's
 * references. The mappings are minimal doubles that report a chosen kind.
 */
#include "control/ControllerMappingTable.h"

#include "control/tests/support/MappingSetDouble.h"

#include <gtest/gtest.h>

using control::ControllerMapping;
using control::ControllerMappingTable;

namespace
{
struct TableTestMapping : ControllerMapping
{
    explicit TableTestMapping (int32_t mappingKind)
        : ControllerMapping (new control_testing::MappingSetDouble<control::EventMappingSet>(), nullptr,
                             nullptr),
          kind (mappingKind)
    {
    }
    int32_t getKind() const override { return kind; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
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
    // An index past the end, or a kind without mappings, gives a null reference.
    EXPECT_EQ (table.get (Kinds::midi, 2).get(), nullptr);
    EXPECT_EQ (table.get (7, 0).get(), nullptr);

    auto midiC = tableTestMapping (Kinds::midi);
    // Replaces the first midi mapping, turning A, B into C, B, so the count stays 2.
    table.set (midiC);
    EXPECT_EQ (table.get (Kinds::midi, 0), midiC);
    EXPECT_EQ (table.getCount (Kinds::midi), 2);

    table.remove (*midiB);
    // midiA already left the table with the set above, so removing it changes nothing and C
    // remains.
    table.remove (*midiA);
    EXPECT_EQ (table.getCount (Kinds::midi), 1);
    EXPECT_EQ (table.get (Kinds::midi, 0), midiC);

    ControllerMappingTable empty;
    empty.set (keys);
    EXPECT_EQ (empty.get (Kinds::keyboard, 0), keys);

    table.clear();
    EXPECT_EQ (table.getCount (Kinds::keyboard), 0);
    // One reference is the local handle, the other is held by empty; table gave up its own in
    // clear.
    EXPECT_EQ (keys->getReferenceCount(), 2);
}
