/*
 * Pins down the contract between chips and pins: naming and indexes, connections, the order in
 * which a push spreads, and who keeps a pin alive. A push stores the value, tells the pin's
 * listeners and then, for an enabled input, runs its chip, whose outputs may push further before
 * the first call returns. The tests steer this through the probes' hooks, which change wiring or
 * push again in the middle of a delivery. Since such nesting could go on for ever, later tests
 * cover the depth limit per thread and the traversal budget per push.
 */
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/ValuePin.h"
#include "mapping/tests/support/CircuitProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <thread>
#include <utility>
#include <vector>

using mapping::ChipPin;
using mapping::IntPin;
using mapping::LogicPin;
using mapping::TriggerPin;
using mapping_testing::makeProbe;
using mapping_testing::ProbeChip;
using mapping_testing::RecordingListener;

namespace
{

// A pin that writes its name into a log when it is destroyed.
class LoggingPin : public TriggerPin
{
public:
    // The log is kept by reference and written to in the destructor, so it has to outlive the pin;
    // the name is a copy of its own.
    LoggingPin (mapping::Chip* ownerChip, std::vector<juce::String>& logToUse, juce::String nameToLog)
        : TriggerPin (ownerChip), log (logToUse), name (std::move (nameToLog))
    {
    }

    ~LoggingPin() override { log.push_back (name); }

private:
    std::vector<juce::String>& log;
    juce::String name;
};

// A trigger pin placed where the test says, so that a test can create pins at falling addresses.
class PlacedTriggerPin : public TriggerPin
{
public:
    using TriggerPin::TriggerPin;

    // Holds the place for one allocation only. Set it directly before creating the pin that should
    // land there.
    static inline void* nextPlace = nullptr;

    static void* operator new (std::size_t size)
    {
        // Taking the place also clears it, so the next pin without a given place comes from the
        // heap instead of landing on top of this one.
        return nextPlace != nullptr ? std::exchange (nextPlace, nullptr) : ::operator new (size);
    }

    // A given place is released here too, so it must have come from ::operator new and be large
    // enough for the pin.
    static void operator delete (void* p) { ::operator delete (p); }
};

} // namespace

// Indexes start at 1 and are counted across inputs and outputs together, while names are looked up
// per table: "b" exists only as an output. The lookup is case-sensitive, so "A" does not find "a".
TEST (Chip, PinsTakeIndexesInRegistrationOrderAcrossBothTables)
{
    auto chip = makeProbe();
    auto* first = chip->input<IntPin> ("a", "0");
    auto* second = chip->output<IntPin> ("b");
    auto* third = chip->input<IntPin> ("c", "0");

    EXPECT_EQ (chip->getPinIndex (first), 1);
    EXPECT_EQ (chip->getPinIndex (second), 2);
    EXPECT_EQ (chip->getPinIndex (third), 3);
    EXPECT_EQ (first->getKind(), ChipPin::input);
    EXPECT_EQ (second->getKind(), ChipPin::output);
    EXPECT_EQ (chip->findInputPin ("a"), first);
    EXPECT_EQ (chip->findOutputPin ("b"), second);
    EXPECT_EQ (chip->findInputPin ("b"), nullptr);
    EXPECT_EQ (chip->findInputPin ("A"), nullptr);
}

// The name table has one entry per name and the later pin takes it over, but the earlier pin stays
// registered under its index. Indexes therefore do not follow from the size of the table.
TEST (Chip, ALaterPinUnderOneNameIsFoundAndBothKeepTheirIndexes)
{
    auto chip = makeProbe();
    auto* earlier = chip->input<IntPin> ("same", "0");
    auto* later = chip->input<IntPin> ("same", "0");

    EXPECT_EQ (chip->findInputPin ("same"), later);
    EXPECT_EQ (chip->getPinIndex (earlier), 1);
    EXPECT_EQ (chip->getPinIndex (later), 2);
    ASSERT_EQ (chip->getInputPins().size(), 1u);
    EXPECT_EQ (chip->getInputPins().begin()->second, later);
}

TEST (Chip, TheEmptyNameFindsNothingEvenWhenRegistered)
{
    auto chip = makeProbe();
    chip->input<IntPin> ("", "0");
    chip->output<IntPin> ("");

    EXPECT_EQ (chip->findInputPin (""), nullptr);
    EXPECT_EQ (chip->findOutputPin (""), nullptr);
}

// Capital B (66) comes before a (97), and a name comes before a longer one that it begins, so the
// order is neither that of registration nor that of a dictionary.
TEST (Chip, PinsAreListedInAscendingCodePointOrder)
{
    auto chip = makeProbe();
    for (auto* name : {"b", "a", "B", "ab"})
        chip->input<IntPin> (name, "0");

    std::vector<juce::String> names;
    for (const auto& [name, pin] : chip->getInputPins())
        names.push_back (name);

    EXPECT_EQ (names, (std::vector<juce::String>{"B", "a", "ab", "b"}));
}

TEST (Chip, ADefaultTextSetsTheValueSilentlyAndTheInputEndsEnabled)
{
    auto chip = makeProbe();
    RecordingListener listener;

    auto* accepted = new IntPin (chip.get());
    accepted->addListener (&listener);
    // Disabled before registration, so that the enabled state at the end can only come from
    // addInputPin.
    accepted->setEnabled (false);
    chip->addInputPin ("accepted", accepted, "42");

    auto* refused = new LogicPin (chip.get());
    // Storing true first tells "left alone" from "reset to off" once the text has been refused.
    refused->storeValue (true);
    refused->addListener (&listener);
    // A logic pin takes "on", and the capital letter is enough to have the text refused. The pin
    // is still registered and enabled.
    chip->addInputPin ("refused", refused, "On");

    EXPECT_EQ (accepted->value, 42);
    EXPECT_TRUE (refused->getValue());
    EXPECT_TRUE (listener.heard.empty());
    EXPECT_TRUE (chip->processed.empty());
    EXPECT_TRUE (accepted->isEnabled());
    EXPECT_TRUE (refused->isEnabled());

    accepted->removeListener (&listener);
    refused->removeListener (&listener);
}

// The return value tells whether the set of connections changed. A repeated target, null and a pin
// of another value type are turned down without effect, so the count stays at 1, and disconnecting
// what is not connected is just as harmless.
TEST (Chip, ConnectingRecordsEachTargetOnceOnTheSource)
{
    auto source = makeProbe();
    auto target = makeProbe();
    auto* out = source->output<IntPin> ("out");
    auto* in = target->input<IntPin> ("in", "0");
    auto* logic = target->input<LogicPin> ("logic", "off");

    EXPECT_TRUE (out->connect (in));
    EXPECT_FALSE (out->connect (in));
    EXPECT_FALSE (out->connect (nullptr));
    EXPECT_FALSE (out->connect (logic));
    EXPECT_TRUE (out->isConnectedTo (in));
    EXPECT_EQ (out->getNumConnections(), 1);

    EXPECT_TRUE (out->disconnect (in));
    EXPECT_FALSE (out->disconnect (in));
    EXPECT_FALSE (out->disconnect (nullptr));
    EXPECT_EQ (out->getNumConnections(), 0);
}

TEST (Chip, TraversalReachesOnlyWhatTheKindAndTheEnabledFlagAllow)
{
    struct Case
    {
        const char* name;
        bool registerAsOutput;
        bool registerAsInput;
        bool enabled;
        bool heard;
        bool processed;
    };

    const Case cases[] = {
        {"an unbound pin tells its listeners only", false, false, true, true, false},
        {"an unconnected output tells its listeners only", true, false, true, true, false},
        {"an input tells its listeners, then runs its chip", false, true, true, true, true},
        {"a disabled input stores its value and does nothing", false, true, false, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto chip = makeProbe();
        // The Ref keeps the pin alive in the unbound case, where no chip takes it over.
        core::Ref<IntPin> pin = new IntPin (chip.get());
        if (c.registerAsOutput)
            chip->addOutputPin ("pin", pin.get());
        if (c.registerAsInput)
            chip->addInputPin ("pin", pin.get(), "0");

        RecordingListener listener;
        pin->addListener (&listener);
        // This has to follow the registration, because addInputPin switches an input on and would
        // undo an earlier false.
        pin->setEnabled (c.enabled);

        // Setting the text succeeds even on a disabled pin: the flag holds back the effects of a
        // value, not its storage.
        EXPECT_TRUE (pin->setValueText ("5", true));
        EXPECT_EQ (pin->value, 5);
        EXPECT_EQ (!listener.heard.empty(), c.heard);
        EXPECT_EQ (!chip->processed.empty(), c.processed);
        pin->removeListener (&listener);
    }
}

TEST (Chip, ADisabledTargetStopsTheDeliveryThatReachesIt)
{
    auto source = makeProbe();
    auto target = makeProbe();
    auto* out = source->output<IntPin> ("out");
    auto* in = target->input<IntPin> ("in", "0");
    out->connect (in);
    in->setEnabled (false);

    // Assigning the field sends nothing; the value leaves only with traverse. It is still copied
    // into the disabled target, which then neither runs its chip nor keeps its old value.
    out->value = 9;
    out->traverse();

    EXPECT_EQ (in->value, 9);
    EXPECT_TRUE (target->processed.empty());
}

TEST (Chip, AnOutputWiredToItsOwnChipRunsItAgainBeforeTheSetterReturns)
{
    auto chip = makeProbe();
    auto* in = chip->input<IntPin> ("in", "0");
    auto* loop = chip->input<IntPin> ("loop", "0");
    auto* out = chip->output<IntPin> ("out");
    ASSERT_TRUE (out->connect (loop));

    chip->onProcess = [&] (ChipPin* pin)
    {
        // Without this test the arrival on the loop pin would push the output again and again
        // until the nesting limit stops it.
        if (pin == in)
        {
            out->value = in->value * 2;
            out->traverse();
        }
    };

    in->setValueText ("21", true);

    // The order shows that the second run happens inside the first: 21 arrives on "in", 42 leaves
    // the output and reaches "loop", and only then does the setter return.
    EXPECT_EQ (chip->processed, (std::vector<ChipPin*>{in, loop}));
    EXPECT_EQ (loop->value, 42);
}

// Adding and removing act at different times. A listener removed before its turn is skipped in the
// running traversal already, so "removed" never hears a thing, while an added one waits for the
// next traversal.
TEST (Chip, ListenersChangedDuringATraversalTakeEffectAfterIt)
{
    auto chip = makeProbe();
    auto* pin = chip->input<TriggerPin> ("in");
    RecordingListener changer, removed, added;

    pin->addListener (&changer);
    pin->addListener (&removed);
    changer.onTraversed = [&] (const ChipPin*)
    {
        pin->addListener (&added);
        pin->removeListener (&removed);
        changer.onTraversed = nullptr;
    };

    pin->trigger();
    EXPECT_EQ (changer.heard.size(), 1u);
    EXPECT_TRUE (removed.heard.empty());
    EXPECT_TRUE (added.heard.empty());

    pin->trigger();
    EXPECT_EQ (changer.heard.size(), 2u);
    EXPECT_TRUE (removed.heard.empty());
    EXPECT_EQ (added.heard.size(), 1u);

    pin->removeListener (&changer);
    pin->removeListener (&added);
}

TEST (Chip, TargetsCreatedFirstReceiveFirstWithTheirWholeDownstream)
{
    // The targets are made in document order, the first at the higher address; they are connected in
    // the opposite order.
    void* places[] = {::operator new (sizeof (PlacedTriggerPin)), ::operator new (sizeof (PlacedTriggerPin))};
    // Descending order puts the first target at the higher address. Address order and connection
    // order then both contradict creation order, so only the latter can explain the expected
    // result.
    std::sort (std::begin (places), std::end (places), std::greater<>());

    auto source = makeProbe();
    auto first = makeProbe();
    auto second = makeProbe();
    auto* out = source->output<TriggerPin> ("out");
    PlacedTriggerPin::nextPlace = places[0];
    auto* firstIn = first->input<PlacedTriggerPin> ("in");
    PlacedTriggerPin::nextPlace = places[1];
    auto* secondIn = second->input<PlacedTriggerPin> ("in");
    auto* firstOut = first->output<TriggerPin> ("out");
    // Checks the premise of the test: if the pins were not placed as planned, the result could
    // come from address order by chance.
    ASSERT_GT ((void*)firstIn, (void*)secondIn);
    // Created after the second target but expected to run before it, because delivery goes down
    // one branch completely before it turns to the next target.
    auto downstream = makeProbe();
    auto* downstreamIn = downstream->input<TriggerPin> ("in");

    ASSERT_TRUE (out->connect (secondIn));
    ASSERT_TRUE (out->connect (firstIn));
    ASSERT_TRUE (firstOut->connect (downstreamIn));

    std::vector<juce::String> order;
    first->onProcess = [&] (ChipPin*)
    {
        order.push_back ("first");
        firstOut->trigger();
    };
    downstream->onProcess = [&] (ChipPin*) { order.push_back ("downstream of first"); };
    second->onProcess = [&] (ChipPin*) { order.push_back ("second"); };

    out->trigger();

    EXPECT_EQ (order, (std::vector<juce::String>{"first", "downstream of first", "second"}));
}

// The first target changes the connections while the output is still delivering. The third is
// dropped before its turn and gets nothing; the late one was created after the others, so its turn
// is still to come and the same trigger serves it. Dropping itself does not disturb the rest: the
// second and fourth run exactly once.
TEST (Chip, ConnectionsChangedDuringADeliveryAreServedFromTheCurrentSet)
{
    auto source = makeProbe();
    auto* out = source->output<TriggerPin> ("out");

    std::vector<core::Ref<ProbeChip>> targets;
    std::vector<TriggerPin*> ins;
    for (int i = 0; i < 4; ++i)
    {
        targets.push_back (makeProbe());
        ins.push_back (targets.back()->input<TriggerPin> ("in"));
    }
    auto lateChip = makeProbe();
    auto* late = lateChip->input<TriggerPin> ("in");

    // The first target drops itself and the third, and adds one created after all of them.
    for (int i : {0, 1, 2, 3})
        out->connect (ins[(size_t)i]);
    targets[0]->onProcess = [&] (ChipPin*)
    {
        out->disconnect (ins[0]);
        out->disconnect (ins[2]);
        out->connect (late);
    };

    out->trigger();

    EXPECT_EQ (targets[0]->processed.size(), 1u);
    EXPECT_EQ (targets[1]->processed.size(), 1u);
    EXPECT_TRUE (targets[2]->processed.empty());
    EXPECT_EQ (targets[3]->processed.size(), 1u);
    EXPECT_EQ (lateChip->processed.size(), 1u);
    EXPECT_FALSE (out->isConnectedTo (ins[0]));
}

TEST (Chip, ARunawayCycleStopsAtTheNestingLimit)
{
    auto chip = makeProbe();
    auto* in = chip->input<IntPin> ("in", "0");
    auto* out = chip->output<IntPin> ("out");
    out->connect (in);
    // Nothing in the chip ends this loop, so the push returns only because the pins stop nesting.
    chip->onProcess = [&] (ChipPin*)
    {
        out->value = in->value + 1;
        out->traverse();
    };

    in->setValueText ("0", true);

    // Two traversals per turn of the cycle: the input, then the output.
    EXPECT_EQ (chip->processed.size(), (size_t)ChipPin::kMaxTraversalDepth / 2);

    // The limit is a depth, not a budget: the next push runs as far again.
    chip->processed.clear();
    in->setValueText ("0", true);
    EXPECT_EQ (chip->processed.size(), (size_t)ChipPin::kMaxTraversalDepth / 2);
}

TEST (Chip, ALoopThatFansOutEndsWithinTheTraversalBudgetOfItsPush)
{
    // The first chip's output feeds both inputs of the second, whose output feeds the first back: every
    // turn doubles the traversals while the nesting stays far below its limit.
    auto first = makeProbe();
    auto second = makeProbe();
    auto* in = first->input<IntPin> ("in", "0");
    auto* out = first->output<IntPin> ("out");
    auto* left = second->input<IntPin> ("left", "0");
    auto* right = second->input<IntPin> ("right", "0");
    auto* back = second->output<IntPin> ("back");
    ASSERT_TRUE (out->connect (left) && out->connect (right) && back->connect (in));
    first->onProcess = [out] (ChipPin*) { out->traverse(); };
    second->onProcess = [back] (ChipPin*) { back->traverse(); };

    for (const auto* push : {"first push", "next push"})
    {
        // The second pass shows that the budget starts anew with each push. The lists are cleared
        // first so that leftovers of the first push cannot satisfy the check.
        SCOPED_TRACE (push);
        first->processed.clear();
        second->processed.clear();
        in->setValueText ("1", true);
        // The count can still be read after the push has returned, and it has to match the budget
        // exactly.
        EXPECT_EQ (ChipPin::getTraversalsOfPush(), ChipPin::kMaxTraversalsPerPush);
        EXPECT_GT (second->processed.size(), (size_t)ChipPin::kMaxTraversalsPerPush / 4)
            << "the budget, not the nesting, ended it";
    }
}

TEST (Chip, EachThreadHasANestingLimitOfItsOwn)
{
    // Two cycles run at once on two threads; each goes as deep as it would alone.
    const auto runCycle = []
    {
        // The cycle is built inside the lambda, so the threads share no chip or pin; only a depth
        // counter common to all threads could make one run cut the other short.
        auto chip = makeProbe();
        auto* in = chip->input<IntPin> ("in", "0");
        auto* out = chip->output<IntPin> ("out");
        out->connect (in);
        chip->onProcess = [out] (ChipPin*) { out->traverse(); };
        in->setValueText ("1", true);
        return chip->processed.size();
    };

    size_t first = 0, second = 0;
    std::thread one ([&] { first = runCycle(); });
    std::thread two ([&] { second = runCycle(); });
    // The results are written by the threads, so they may be read only after both joins.
    one.join();
    two.join();

    EXPECT_EQ (first, (size_t)ChipPin::kMaxTraversalDepth / 2);
    EXPECT_EQ (second, (size_t)ChipPin::kMaxTraversalDepth / 2);
}

TEST (Chip, DestructionReleasesTheOutputsThenTheInputsInRegistrationOrder)
{
    // Declared outside the block because the pins write to it while the chip is being destroyed.
    // Inputs and outputs are registered alternately, so plain registration order would give a
    // different log.
    std::vector<juce::String> log;
    {
        auto chip = makeProbe();
        chip->addInputPin ("in 1", new LoggingPin (chip.get(), log, "in 1"), {});
        chip->addOutputPin ("out 1", new LoggingPin (chip.get(), log, "out 1"));
        chip->addInputPin ("in 2", new LoggingPin (chip.get(), log, "in 2"), {});
        chip->addOutputPin ("out 2", new LoggingPin (chip.get(), log, "out 2"));
    }

    EXPECT_EQ (log, (std::vector<juce::String>{"out 1", "out 2", "in 1", "in 2"}));
}

TEST (Chip, APinHeldElsewhereOutlivesItsChip)
{
    // A pin is shared by reference count: the chip gives up its share when it goes, which leaves
    // exactly this one. The 3 from the default text is still there because the pin holds its own
    // value.
    core::Ref<IntPin> kept;
    {
        auto chip = makeProbe();
        kept = chip->input<IntPin> ("in", "3");
    }

    EXPECT_EQ (kept->getReferenceCount(), 1);
    EXPECT_EQ (kept->value, 3);
}
