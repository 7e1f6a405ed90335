/*
 * Exercises a bank of registers through its command, query and listener interfaces. A fixture
 * pairs a bank with a listener that records every notification, so a test sends an action to a
 * channel and then compares what was announced with what the bank returns. The cases cover a new
 * bank, integer wrapping, values of other kinds, lookup by index and by address, and refusals.
 * Channels 1 to 15 are the bank's range, and a refused command must leave both the bank and the
 * listener's record untouched.
 */
#include "control/Registers.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Modifiers.h"

#include <gtest/gtest.h>

#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlInfo;
using control::ControlValue;
using control::Registers;

namespace
{
// Appends one entry to both vectors per notification, so channels[i] and values[i] describe the
// same change and the order of changes is kept.
struct RecordingRegistersListener : control::RegistersListener
{
    void registerChanged (const Registers*, control::Channel<control::Reg> channel,
                          const ControlValue& value) override
    {
        channels.push_back (channel.get());
        values.push_back (value);
    }

    std::vector<uint32_t> channels;
    std::vector<ControlValue> values;
};

struct ListenedRegisters
{
    // Both members are fully built before this body runs and still alive when the destructor body
    // runs, so the bank never holds a pointer to a listener that is gone.
    ListenedRegisters() { bank.addListener (&listener); }
    ~ListenedRegisters() { bank.removeListener (&listener); }

    bool perform (uint32_t channel, const ControlAction& action)
    {
        return bank.performCommand (
            ControlCommand (ControlAddress (ControlAddress::registerTag, channel), action),
            control::Modifiers());
    }

    Registers bank;
    RecordingRegistersListener listener;
};

ControlAction integerAction (int32_t type, int32_t argument)
{
    return ControlAction (type, ControlValue (ControlValue::integerTag, argument));
}
} // namespace

TEST (Registers, ANewBankListsNothingAndReadsValuesWithoutKind)
{
    Registers bank;
    EXPECT_EQ (bank.getNumControls(), 0);
    // Starting from integer 3 shows that getValue overwrites the output: an unset register in
    // range succeeds and yields a value of kind none.
    ControlValue value (ControlValue::integerTag, 3);
    EXPECT_TRUE (bank.getValue (ControlAddress (ControlAddress::registerTag, 2), value));
    EXPECT_TRUE (value.isNone());
}

TEST (Registers, StoringAValueDefinesTheRegisterAndIntegersWrapIntoZeroToSeven)
{
    ListenedRegisters registers;
    EXPECT_TRUE (registers.perform (2, integerAction (ControlAction::Types::setInteger, 5)));
    EXPECT_EQ (registers.bank.getNumControls(), 1);
    // The assertion stops the test here if nothing was announced, because the next line indexes
    // the first entry.
    ASSERT_EQ (registers.listener.channels, (std::vector<uint32_t>{2}));
    EXPECT_EQ (registers.listener.values[0], ControlValue (ControlValue::integerTag, 5));

    ControlInfo info;
    // The 0 is a position in the list of defined registers, not a channel; the register found
    // there is channel 2. Its name is empty because storing a value defined it, without a call to
    // defineRegister.
    ASSERT_TRUE (registers.bank.getControlInfo (0, info));
    EXPECT_EQ (info.address.toString(), "@reg[0x2]");
    EXPECT_EQ (info.owner, "Registers");
    EXPECT_EQ (info.direction, ControlInfo::Direction::inOut);
    EXPECT_EQ (info.kind, ControlValue::Kind::integer);
    EXPECT_TRUE (info.name.isEmpty());

    // Sums are kept modulo 8: 5 + 4 = 9 becomes 1, and then 1 - 2 = -1 becomes 7. The listener
    // gets the wrapped result, not the raw sum.
    EXPECT_TRUE (registers.perform (2, integerAction (ControlAction::Types::addInteger, 4)));
    EXPECT_EQ (registers.listener.values.back(), ControlValue (ControlValue::integerTag, 1));
    EXPECT_TRUE (registers.perform (2, integerAction (ControlAction::Types::addInteger, -2)));
    EXPECT_EQ (registers.listener.values.back(), ControlValue (ControlValue::integerTag, 7));
    EXPECT_EQ (registers.bank.getRegisterValue (2), ControlValue (ControlValue::integerTag, 7));
}

TEST (Registers, ARegisterDefinedOnItsOwnIsDescribedByItsAddress)
{
    ListenedRegisters registers;
    EXPECT_TRUE (registers.perform (5, integerAction (ControlAction::Types::setInteger, 3)));

    ControlInfo info;
    ASSERT_TRUE (registers.bank.getControlInfo (ControlAddress (ControlAddress::registerTag, 5), info));
    EXPECT_EQ (info.address.toString(), "@reg[0x5]");
    // Describing a register needs it to be defined, unlike getValue, which also answers for an
    // unset channel in range.
    EXPECT_FALSE (registers.bank.getControlInfo (ControlAddress (ControlAddress::registerTag, 1), info));
}

TEST (Registers, OtherKindsAreStoredUnchanged)
{
    ListenedRegisters registers;
    // 9.5 lies above 7 and still comes back as 9.5, so the wrapping applies to integers and not to
    // reals.
    EXPECT_TRUE (registers.perform (
        3, ControlAction (ControlAction::Types::setReal, ControlValue (ControlValue::realTag, 9.5))));
    EXPECT_EQ (registers.bank.getRegisterValue (3), ControlValue (ControlValue::realTag, 9.5));
}

TEST (Registers, OtherSpacesAndChannelsOutsideTheBankAreRefused)
{
    ListenedRegisters registers;
    EXPECT_FALSE (registers.bank.performCommand (
        ControlCommand (ControlAddress (ControlAddress::modifierTag, 1), ControlAction::toggle),
        control::Modifiers()));

    // 0 and 16 are the nearest channels on either side of the valid range.
    for (uint32_t channel : {0u, 16u})
    {
        SCOPED_TRACE (channel);
        EXPECT_FALSE (registers.perform (channel, integerAction (ControlAction::Types::setInteger, 5)));
        registers.bank.defineRegister (channel, "Bad", "Bad", ControlValue::Kind::integer);
        ControlAddress address (ControlAddress::registerTag, 1);
        address.setRegister (channel);
        ControlValue value;
        EXPECT_FALSE (registers.bank.getValue (address, value));
    }
    // The test takes no result from defineRegister, so the count of 0 is what shows that its calls
    // were refused as well.
    EXPECT_EQ (registers.bank.getNumControls(), 0);
    EXPECT_TRUE (registers.listener.channels.empty());

    // "@reg[*]" is register 15, nothing more.
    EXPECT_TRUE (registers.bank.performCommand (
        ControlCommand (ControlAddress::allRegister, integerAction (ControlAction::Types::setInteger, 2)),
        control::Modifiers()));
    EXPECT_EQ (registers.listener.channels, (std::vector<uint32_t>{15}));
}
