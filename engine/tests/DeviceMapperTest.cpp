/*
 * Checks how the mapper passes commands and queries to registered engine objects by family and
 * device number, including the special numbers for all devices and the current device. The fixture
 * registers three pads as family 6 and two focus objects as family 5. The objects write the device
 * number of an arriving command into one shared list, so a test can see who was asked, in what
 * order and with which address. The current device is worked out from a grid number that the
 * mapper asks for through a callback.
 */
#include "engine/core/DeviceMapper.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/MethodInputControl.h"
#include "control/Modifiers.h"
#include "control/TriggerMethodInputControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlInfo;
using control::ControlValue;
using torvane_engine::DeviceMapper;
using Direction = control::ControlInfo::Direction;

// An engine object with two controls that records which device numbers its commands carried.
class EngineObjectDouble : public control::Controlled
{
public:
    // The list is held by reference and shared by all doubles of a test, so it must outlive them.
    // Control 1 is a trigger and control 2 takes an integer; the tests rely on these ids.
    EngineObjectDouble (uint32_t family, uint32_t device, std::vector<uint32_t>& heardDevices)
        : heard (heardDevices)
    {
        setAddress (family, device, "Object");
        addControl (
            new control::TriggerMethodInputControl<EngineObjectDouble> (this, &EngineObjectDouble::fire), 1,
            "Fire", "Fire", Direction::in);
        addControl (
            new control::IntegerMethodInputControl<EngineObjectDouble> (this, &EngineObjectDouble::setStep),
            2, "Step", "Step", Direction::in);
    }

    bool applyCommand (const ControlCommand& command, const control::Modifiers& modifiers) override
    {
        // Recorded before the base class handles the command, so a command for a control the
        // object lacks still leaves its trace.
        heard.push_back (command.getAddress().getDevice());
        return Controlled::applyCommand (command, modifiers);
    }

    // Goes through applyCommand, so a command is recorded whichever of the two ways it comes in.
    bool performCommand (const ControlCommand& command, const control::Modifiers& modifiers) override
    {
        return applyCommand (command, modifiers);
    }

    void fire() { ++fired; }
    void setStep (int) {}

    std::vector<uint32_t>& heard;
    int fired = 0;
};

// The default id 1 is the Fire control; another id makes a command that no double can carry out.
ControlCommand trigger (uint32_t family, uint32_t device, uint32_t id = 1)
{
    return ControlCommand (ControlAddress (ControlAddress::controlTag, family, device, id),
                           ControlAction (ControlAction::Types::trigger, ControlValue()));
}

struct MapperFixture : ::testing::Test
{
    MapperFixture()
    {
        for (uint32_t row = 1; row <= 3; ++row)
            pads.push_back (std::make_unique<EngineObjectDouble> (6, row, heard));

        loopFocus = std::make_unique<EngineObjectDouble> (5, 1, heard);
        drumFocus = std::make_unique<EngineObjectDouble> (5, 2, heard);

        // Rows registered out of order: fan-outs go by device number.
        mapper.registerControlled (*pads[2], 6, 3);
        mapper.registerControlled (*pads[0], 6, 1);
        mapper.registerControlled (*pads[1], 6, 2);
        mapper.registerControlled (*loopFocus, 5, 1);
        mapper.registerControlled (*drumFocus, 5, 2);
    }

    // The mapper's callback reads this at the time of the call, so a test can switch grids after
    // registration. Grid 0 selects device 1 of family 5 and grid 1 selects device 2.
    int gridView = 0;
    DeviceMapper mapper{[this] { return gridView; }};
    std::vector<uint32_t> heard;
    std::vector<std::unique_ptr<EngineObjectDouble>> pads;
    std::unique_ptr<EngineObjectDouble> loopFocus, drumFocus;
    control::Modifiers modifiers;
};

TEST_F (MapperFixture, CommandsReachTheirObjectAndMissingTargetsTouchNothing)
{
    EXPECT_TRUE (mapper.performCommand (trigger (6, 2), modifiers));
    EXPECT_EQ (1, pads[1]->fired);
    // A registered object's next controllable is the mapper itself.
    EXPECT_EQ (pads[1]->getNextControllable(), &mapper);

    // Drops the entry of the command that did arrive, so the list must stay empty through all
    // three refusals. The last of them shows that the current device has no meaning for family 6.
    heard.clear();
    EXPECT_FALSE (mapper.performCommand (trigger (9, 1), modifiers)); // no such family
    EXPECT_FALSE (mapper.performCommand (trigger (6, 7), modifiers)); // no such device
    EXPECT_FALSE (mapper.performCommand (trigger (6, DeviceMapper::kCurrentDevice), modifiers));
    EXPECT_TRUE (heard.empty());
}

TEST_F (MapperFixture, AllDevicesFansOutInDeviceOrderEachWithItsOwnNumber)
{
    EXPECT_TRUE (
        mapper.applyCommand (trigger (6, DeviceMapper::kAllDevices, 99), modifiers)); // nobody has 99
    // The pads were registered as 3, 1, 2 but are asked as 1, 2, 3, and they see their own number
    // in place of the wildcard. The command counts as delivered although no pad has control 99.
    EXPECT_EQ ((std::vector<uint32_t>{1, 2, 3}), heard);

    for (const auto& pad : pads)
        EXPECT_EQ (0, pad->fired);
}

TEST_F (MapperFixture, TheCurrentFocusedPadFollowsTheGridOnView)
{
    EXPECT_TRUE (mapper.performCommand (trigger (5, DeviceMapper::kCurrentDevice), modifiers));
    gridView = 1;
    EXPECT_TRUE (mapper.performCommand (trigger (5, DeviceMapper::kCurrentDevice), modifiers));
    EXPECT_EQ (1, loopFocus->fired);
    EXPECT_EQ (1, drumFocus->fired);

    ControlInfo info;
    // 254 in the device field is resolved in queries too: with grid 1 on view the description
    // carries device 2, not 254.
    EXPECT_TRUE (mapper.getControlInfo (ControlAddress (ControlAddress::controlTag, 5, 254, 1), info));
    EXPECT_EQ (2u, info.address.getDevice());
}

TEST_F (MapperFixture, WildcardQueriesAskNobodyAndDescriptionsAreMarkedEnabled)
{
    ControlValue value;

    // The special number sits in the device, the family or the control id. A value or an enabled
    // state belongs to one single control, so these must all be answered with false.
    for (const auto& address : {ControlAddress (ControlAddress::controlTag, 6, 255, 1),
                                ControlAddress (ControlAddress::controlTag, 255, 1, 1),
                                ControlAddress (ControlAddress::controlTag, 6, 1, 0xffff),
                                ControlAddress (ControlAddress::controlTag, 6, 1, 254, 1)})
    {
        EXPECT_FALSE (mapper.getValue (address, value)) << address.toString();
        EXPECT_FALSE (mapper.isEnabled (address)) << address.toString();
    }

    EXPECT_TRUE (mapper.isEnabled (ControlAddress (ControlAddress::controlTag, 6, 1, 1)));

    // The description says enabled even for a disabled object, so it can't be used to predict
    // whether a command will be taken. The refusal comes from the object when the command is
    // performed.
    pads[0]->setEnabled (false);
    ControlInfo info;
    EXPECT_TRUE (mapper.getControlInfo (ControlAddress (ControlAddress::controlTag, 6, 1, 1), info));
    EXPECT_TRUE (info.enabled);
    EXPECT_FALSE (mapper.performCommand (trigger (6, 1), modifiers)); // the object still refuses
    EXPECT_EQ (0, pads[0]->fired);

    // All devices are described by the family's first device.
    EXPECT_TRUE (mapper.getControlInfo (ControlAddress (ControlAddress::controlTag, 6, 255, 2), info));
    EXPECT_EQ (1u, info.address.getDevice());
    EXPECT_FALSE (mapper.getControlInfo (ControlAddress (ControlAddress::controlTag, 6, 255, 77), info));

    // A device the family does not have is described by nobody, and the answer is left untouched.
    for (const uint32_t device : {0u, 4u, 77u, 200u})
    {
        // The name is a marker: if the mapper wrote to the answer before finding out that the
        // device is missing, "kept" would be gone. The family has devices 1 to 3, so 0 and 4 are
        // the nearest misses.
        ControlInfo untouched;
        untouched.name = "kept";
        EXPECT_FALSE (
            mapper.getControlInfo (ControlAddress (ControlAddress::controlTag, 6, device, 2), untouched))
            << device;
        EXPECT_EQ (untouched.name, "kept") << device;
        EXPECT_TRUE (untouched.enabled) << device; // as it was given
    }
}

TEST_F (MapperFixture, ControlsAreListedInRegistrationOrder)
{
    // Five objects with two controls make ten, with indices 0 to 9. Pads 3, 1 and 2 came first in
    // that order, so indices 0 and 1 belong to device 3, and index 3 is the second control of
    // device 1.
    EXPECT_EQ (10, mapper.getNumControls());

    ControlInfo info;
    ASSERT_TRUE (mapper.getControlInfo (0, info));
    EXPECT_EQ (3u, info.address.getDevice()); // pad of row 3 registered first
    ASSERT_TRUE (mapper.getControlInfo (3, info));
    EXPECT_EQ (1u, info.address.getDevice());
    EXPECT_EQ (2u, info.address.getControlId());
    EXPECT_FALSE (mapper.getControlInfo (10, info));
    EXPECT_FALSE (mapper.getControlInfo (-1, info));
}

TEST_F (MapperFixture, RegistrationsAfterTheBuildAreRefused)
{
    mapper.closeRegistrations();
    EXPECT_TRUE (mapper.areRegistrationsClosed());
    const int before = mapper.getNumControls();
    // The family is new, so a refusal here can't come from a clash with an existing registration.
    // Its next controllable must stay null, which shows that the mapper left the object itself
    // alone too.
    EngineObjectDouble late (7, 1, heard);
    mapper.registerControlled (late, 7, 1); // a programming error: asserted, then ignored
    EXPECT_EQ (mapper.find (7, 1), nullptr);
    EXPECT_EQ (mapper.getNumControls(), before);
    EXPECT_EQ (late.getNextControllable(), nullptr);
}

} // namespace
