/*
 * Checks a bank of modifier slots through its public calls: slots are defined, commands addressed
 * to a modifier channel are performed, and the values, descriptions and notifications that follow
 * are compared. Most tests work on a small fixture that joins a bank with one slot to a listener
 * that records what it hears, so a change is seen both from the bank and from the outside. The
 * last test builds its own bank and a listener that blocks, because it needs a notification to be
 * still running while a second thread removes that listener.
 */
#include "control/Modifiers.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlInfo;
using control::ControlValue;
using control::Modifiers;

namespace
{
struct ModifierChange
{
    uint32_t channel;
    ControlValue value;
};

// Keeps the plain channel number and its own copy of the value, so the checks can run after the
// command has returned. It has no lock, so it suits only commands performed on the test's own
// thread.
struct RecordingModifiable : control::Modifiable
{
    void modifierChanged (const Modifiers*, control::Channel<control::Mod> channel,
                          const ControlValue& value) override
    {
        changes.push_back ({channel.get(), value});
    }

    std::vector<ModifierChange> changes;
};

ControlCommand modifierCommand (uint32_t channel, const ControlAction& action)
{
    return ControlCommand (ControlAddress (ControlAddress::modifierTag, channel), action);
}

// The bank holds a pointer to the listener, and members are destroyed in reverse order, listener
// first. The destructor therefore unregisters it before either member goes away.
struct ShiftBank
{
    ShiftBank()
    {
        bank.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);
        bank.addListener (&listener);
    }
    ~ShiftBank() { bank.removeListener (&listener); }

    bool perform (const ControlCommand& command) { return bank.performCommand (command, Modifiers()); }

    Modifiers bank;
    RecordingModifiable listener;
};
} // namespace

TEST (Modifiers, ANewBankListsNothingAndReadsValuesWithoutKind)
{
    Modifiers bank;
    EXPECT_EQ (bank.getNumControls(), 0);
    ControlInfo info;
    EXPECT_FALSE (bank.getControlInfo (0, info));

    // The value starts as the integer 3, so finding none afterwards shows that getValue overwrote
    // it and did not merely leave it alone.
    ControlValue value (ControlValue::integerTag, 3);
    // True means that the address belongs to the bank, not that the slot was defined. Channel 1
    // has no definition here and still reads successfully.
    EXPECT_TRUE (bank.getValue (ControlAddress (ControlAddress::modifierTag, 1), value));
    EXPECT_TRUE (value.isNone());
    EXPECT_EQ (bank.getNextControllable(), nullptr);
}

TEST (Modifiers, TheShiftModifierIsDescribedAsTheSessionDefinesIt)
{
    ShiftBank shift;
    ASSERT_EQ (shift.bank.getNumControls(), 1);

    ControlInfo info;
    ASSERT_TRUE (shift.bank.getControlInfo (0, info));
    EXPECT_EQ (info.address.toString(), "@mod[0x1]");
    EXPECT_EQ (info.owner, "Modifiers");
    EXPECT_EQ (info.name, "ShiftLogic");
    EXPECT_EQ (info.label, "Shift Logic ");
    EXPECT_EQ (info.direction, ControlInfo::Direction::inOut);
    EXPECT_EQ (info.kind, ControlValue::Kind::logic);
    EXPECT_TRUE (info.enabled);
    EXPECT_EQ (shift.bank.getModifierValue (1), ControlValue (ControlValue::logicTag, false));

    ControlInfo byAddress;
    ASSERT_TRUE (shift.bank.getControlInfo (info.address, byAddress));
    EXPECT_EQ (byAddress.name, "ShiftLogic");
    // Channel 2 is within the bank but undefined, so it has no description, although a value can
    // be read from such a channel.
    EXPECT_FALSE (shift.bank.getControlInfo (ControlAddress (ControlAddress::modifierTag, 2), byAddress));
}

TEST (Modifiers, ACommandThatChangesTheValueTellsEveryListenerOnce)
{
    ShiftBank shift;
    EXPECT_TRUE (shift.perform (modifierCommand (1, ControlAction::toggle)));
    ASSERT_EQ (shift.listener.changes.size(), 1u);
    EXPECT_EQ (shift.listener.changes[0].channel, 1u);
    EXPECT_EQ (shift.listener.changes[0].value, ControlValue (ControlValue::logicTag, true));

    // The same value again changes nothing and tells nobody.
    ControlAction setOn (ControlAction::Types::setLogic, ControlValue (ControlValue::logicTag, true));
    // The false result means that nothing changed. A refused address gives the same result, so
    // false alone does not tell the two apart.
    EXPECT_FALSE (shift.perform (modifierCommand (1, setOn)));
    EXPECT_EQ (shift.listener.changes.size(), 1u);
    EXPECT_EQ (shift.bank.getModifierValue (1), ControlValue (ControlValue::logicTag, true));
}

TEST (Modifiers, ModifierValuesAreBroughtIntoZeroToSevenBeforeListenersHear)
{
    struct Case
    {
        const char* name;
        int32_t start;
        int32_t actionType;
        int32_t argument;
        int32_t expected;
    };
    // Values wrap modulo 8 and are not clamped: 9 - 8 = 1, -3 + 8 = 5 and -1 + 8 = 7. Clamping to
    // the range would give 7, 0 and 0 instead.
    const Case cases[] = {
        {"SetModifier 9 gives 1", 0, ControlAction::Types::setModifier, 9, 1},
        {"ToggleModifier -3 on 0 gives 5", 0, ControlAction::Types::toggleModifier, -3, 5},
        {"SetModifier -1 gives 7", 0, ControlAction::Types::setModifier, -1, 7},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShiftBank shift;
        // The listener is already registered at this point, so the count of one below also shows
        // that defining a slot sends no notification.
        shift.bank.defineModifier (2, "Layer", "Layer", ControlValue::Kind::modifier);
        ControlAction action (c.actionType, ControlValue (ControlValue::modifierTag, c.argument));
        EXPECT_TRUE (shift.perform (modifierCommand (2, action)));
        ASSERT_EQ (shift.listener.changes.size(), 1u);
        EXPECT_EQ (shift.listener.changes[0].value, ControlValue (ControlValue::modifierTag, c.expected));
        EXPECT_EQ (shift.bank.getModifierValue (2), ControlValue (ControlValue::modifierTag, c.expected));
    }
}

TEST (Modifiers, CommandsOfOtherSpacesAreRefused)
{
    ShiftBank shift;
    // The register has the number 1, like the defined modifier, so the refusal must come from the
    // address space and not from an unknown channel.
    ControlCommand onRegister (ControlAddress (ControlAddress::registerTag, 1), ControlAction::toggle);
    EXPECT_FALSE (shift.perform (onRegister));
    ControlValue value;
    EXPECT_FALSE (shift.bank.getValue (onRegister.getAddress(), value));
    EXPECT_TRUE (shift.listener.changes.empty());
}

TEST (Modifiers, TheSpecialChannelsActOnTheirOwnSlots)
{
    ShiftBank shift;
    shift.bank.defineModifier (15, "Fifteen", "Fifteen", ControlValue::Kind::logic);
    shift.bank.defineModifier (14, "Fourteen", "Fourteen", ControlValue::Kind::logic);

    // Despite its name, this address toggles slot 15 alone. Slots 14 and 1 are read afterwards to
    // show that the command is not spread over the bank.
    ControlCommand all (ControlAddress::allModifier, ControlAction::toggle);
    EXPECT_EQ (all.getAddress().toString(), "@mod[*]");
    EXPECT_TRUE (shift.perform (all));
    EXPECT_TRUE (shift.bank.getModifierValue (15).getLogic());
    EXPECT_FALSE (shift.bank.getModifierValue (14).getLogic());
    EXPECT_FALSE (shift.bank.getModifierValue (1).getLogic());

    // The form with @ reaches slot 14, which was still off after the previous command, so its new
    // value can come only from this toggle.
    ControlAddress current;
    ASSERT_TRUE (current.parse ("@mod[@]"));
    EXPECT_TRUE (shift.perform (ControlCommand (current, ControlAction::toggle)));
    EXPECT_TRUE (shift.bank.getModifierValue (14).getLogic());
}

TEST (Modifiers, ChannelZeroAndChannelsAboveFifteenAreRefused)
{
    // The values lie on both sides of the valid range 1 to 15, and 255 is the largest number a
    // channel byte can hold.
    for (uint32_t channel : {0u, 16u, 255u})
    {
        SCOPED_TRACE (channel);
        ShiftBank shift;
        shift.bank.defineModifier (channel, "Bad", "Bad", ControlValue::Kind::logic);
        // The one control is the fixture's own slot 1. A definition with a bad channel is dropped
        // and leaves the count as it was.
        EXPECT_EQ (shift.bank.getNumControls(), 1);
        EXPECT_TRUE (shift.bank.getModifierName (channel).isEmpty());
        EXPECT_TRUE (shift.bank.getModifierValue (channel).isNone());

        // An address whose channel byte was set past the bank, as a raw address can be.
        ControlAddress address (ControlAddress::modifierTag, 1);
        address.setModifier (channel);
        EXPECT_FALSE (shift.perform (ControlCommand (address, ControlAction::toggle)));
        ControlValue value;
        EXPECT_FALSE (shift.bank.getValue (address, value));
        ControlInfo info;
        EXPECT_FALSE (shift.bank.getControlInfo (address, info));
        EXPECT_TRUE (shift.listener.changes.empty());
    }
}

TEST (Modifiers, ARemovalOnAnotherThreadWaitsForTheNotificationInFlight)
{
    struct Blocking : control::Modifiable
    {
        // The callback sets the first flag on entry and the last one just before it returns. The
        // test sets the middle one to let it go.
        std::atomic<bool> entered{false}, released{false}, finished{false};
        void modifierChanged (const Modifiers*, control::Channel<control::Mod>, const ControlValue&) override
        {
            entered = true;
            // The deadline ends the callback even if the test fails before it sets released.
            // Without it, joining the command thread would hang.
            const auto deadline =
                std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::seconds (5));
            while (!released && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            finished = true;
        }
    } listener;
    Modifiers bank;
    bank.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);
    bank.addListener (&listener);

    // A jthread joins in its destructor. If the assertion below returns early, the thread thus
    // ends before the bank and listener it uses are destroyed.
    std::jthread command ([&]
                          { bank.performCommand (modifierCommand (1, ControlAction::toggle), Modifiers()); });
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return listener.entered.load(); }));

    std::atomic<bool> removed{false}, finishedAtRemoval{false};
    std::thread removal (
        [&]
        {
            bank.removeListener (&listener);
            // The flag must be read here, directly after the removal returns. Read after the joins
            // it would be true in any case and prove nothing.
            finishedAtRemoval = listener.finished.load();
            removed = true;
        });
    // Give the removal time to return early, which it must not do.
    const auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);
    while (!removed && std::chrono::steady_clock::now() < grace)
        std::this_thread::yield();
    // The callback is released only after the grace period. A removal that returned during that
    // period has therefore sampled finished as false, and the last check fails.
    listener.released = true;
    removal.join();
    command.join();
    EXPECT_TRUE (finishedAtRemoval);
}
