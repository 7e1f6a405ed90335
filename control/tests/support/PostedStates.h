#pragma once

#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace control_testing
{

/** The control centre's host while it lives: applies Normal commands and records every posted state (any
    thread); the previous host comes back at its end. */
struct PostedStates : control::ControllableHost
{
    PostedStates() : previous (getCurrent()) { setCurrent (this); }
    ~PostedStates() override { setCurrent (previous); }

    void applyNormal (control::NormalValueControl& c, const control::ControlCommand& command,
                      control::ControlValue& value) override
    {
        c.getValue (value);
        command.getAction().apply (value);
        c.setValue (value);
    }

    void postState (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> hold (mutex);
        states.push_back (state);
    }

    /** The values posted for the control id (of a family the filter accepts, every family without one),
        in order, then forgotten. */
    std::vector<control::ControlValue> take (uint32_t id,
                                             const std::function<bool (uint32_t family)>& family = {})
    {
        const std::lock_guard<std::mutex> hold (mutex);
        std::vector<control::ControlValue> values;
        std::vector<control::ControlState> kept;
        for (const auto& state : states)
            if (state.getAddress().getControlId() == id &&
                (!family || family (state.getAddress().getFamily())))
                values.push_back (state.getValue());
            else
                kept.push_back (state);
        states = kept;
        return values;
    }

    /** Forgets every recorded state. */
    void clear()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        states.clear();
    }

    control::ControllableHost* previous;
    std::mutex mutex;
    std::vector<control::ControlState> states;
};

} // namespace control_testing
