#pragma once

#include "control/ControlAddress.h"
#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlEntry.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/Modifiers.h"
#include "control/TriggerMethodInputControl.h"

#include <functional>
#include <thread>
#include <vector>

namespace control_testing
{

/** The pads of one device in family 4: "PlayA", "PlayB" and "PlayC" (ids 10 to 12) form the group
    "PadPlay"; "Stop" (20, labelled "Stop All") may sound an alert; "Quiet" (21, no label) may not. It
    records every command applied to it with its thread and whether the modifier bank was empty, after
    running the test's step. */
class GroupedPads : public control::Controlled
{
public:
    struct Applied
    {
        control::ControlCommand command;
        std::thread::id thread;
        bool modifiersEmpty;
    };

    static constexpr uint32_t family = 4;

    explicit GroupedPads (uint32_t device)
    {
        setAddress (family, device, "Pads");
        for (auto [id, name, label] : {std::tuple{10u, "PlayA", "Play A"}, std::tuple{11u, "PlayB", "Play B"},
                                       std::tuple{12u, "PlayC", "Play C"},
                                       std::tuple{20u, "Stop", "Stop All"}, std::tuple{21u, "Quiet", ""}})
            addControl (new control::TriggerMethodInputControl<GroupedPads> (this, &GroupedPads::fire), id,
                        name, label, control::ControlInfo::Direction::in);
    }

    static control::ControlAddress address (uint32_t device, uint32_t id)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, family, device, 0, id);
    }

    void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
    {
        Controlled::copyControlInfo (out, entry);
        const auto id = out.address.getControlId();
        if (id >= 10 && id <= 12)
            out.group = "PadPlay";
        out.alertSound = id != 21;
    }

    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override
    {
        if (onApply)
            onApply (command);

        bool empty = true;
        for (uint32_t channel = 1; channel <= 15; ++channel)
            empty =
                empty && modifiers.getModifierValue (channel).getKind() == control::ControlValue::Kind::none;
        applied.push_back ({command, std::this_thread::get_id(), empty});
        return Controlled::applyCommand (command, modifiers);
    }

    void fire() { ++fired; }

    std::function<void (const control::ControlCommand&)> onApply;
    std::vector<Applied> applied;
    int fired = 0;
};

/** A real control centre whose chain runs through the pads of devices 1 and 2. */
struct GroupedCentre
{
    GroupedPads pads1{1}, pads2{2};
    control::ControlCenter centre;

    GroupedCentre()
    {
        pads1.setNextControllable (&pads2);
        centre.registerControllable (pads1);
        centre.registerControllable (pads2);
        centre.setRootControllable (&pads1);
    }
};

} // namespace control_testing
