#pragma once

// Takes the control centre's place as the host of the Session's controls and records what they post
// (header only: the folder's test support is not compiled on its own).

#include "engine/session/Session.h"

#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"

#include <mutex>
#include <vector>

namespace session_test
{

/** Records every state posted while it lives; the previous host comes back at its end. */
struct SessionPosts : control::ControllableHost
{
    SessionPosts() : previous (getCurrent()) { setCurrent (this); }
    ~SessionPosts() override { setCurrent (previous); }

    void applyNormal (control::NormalValueControl& c, const control::ControlCommand& command,
                      control::ControlValue& value) override
    {
        c.getValue (value);
        command.getAction().apply (value);
        c.setValue (value);
    }

    void postState (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        states.push_back (state);
    }

    /** The values posted on the Session's control id, then forgotten. */
    std::vector<control::ControlValue> take (uint32_t id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::vector<control::ControlValue> values;
        std::vector<control::ControlState> kept;
        for (const auto& state : states)
            if (state.getAddress().getFamily() == torvane_engine::Session::kFamily &&
                state.getAddress().getControlId() == id)
                values.push_back (state.getValue());
            else
                kept.push_back (state);
        states = kept;
        return values;
    }

    /** The integers posted on the Session's control id, then forgotten. */
    std::vector<int> integers (uint32_t id)
    {
        std::vector<int> result;
        for (const auto& value : take (id))
            result.push_back (value.getInteger());
        return result;
    }

    control::ControllableHost* previous;
    std::mutex mutex;
    std::vector<control::ControlState> states;
};

} // namespace session_test
