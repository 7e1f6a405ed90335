#pragma once

// The states a control centre delivers, kept for the pad tests to look at (header only).

#include "control/ControlState.h"
#include "control/StateChangeListener.h"

#include <mutex>
#include <vector>

namespace pad_test
{

/** Collects the states the control centre delivers. */
struct DeliveredStates : control::StateChangeListener
{
    void stateChanged (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> locked (mutex);
        states.push_back (state);
    }

    /** The states delivered for the control at the family and device. */
    std::vector<control::ControlValue> at (uint32_t family, uint32_t device, uint32_t id)
    {
        const std::lock_guard<std::mutex> locked (mutex);
        std::vector<control::ControlValue> values;
        for (const auto& s : states)
            if (s.getAddress().getFamily() == family && s.getAddress().getDevice() == device &&
                s.getAddress().getControlId() == id)
                values.push_back (s.getValue());
        return values;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> locked (mutex);
        states.clear();
    }

    std::mutex mutex;
    std::vector<control::ControlState> states;
};

} // namespace pad_test
