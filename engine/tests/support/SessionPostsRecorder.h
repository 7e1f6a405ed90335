#pragma once

// Takes the control centre's place as the host of the Session's controls and records what they post
// (header only: the folder's test support is not compiled on its own).

#include "engine/session/Session.h"

#include "control/tests/support/PostedStates.h"

#include <vector>

namespace session_test
{

/** Records every state posted while it lives; the previous host comes back at its end. */
struct SessionPosts : control_testing::PostedStates
{
    /** The values posted on the Session's control id, then forgotten. */
    std::vector<control::ControlValue> take (uint32_t id)
    {
        return PostedStates::take (id, [] (uint32_t family)
                                   { return family == torvane_engine::Session::kFamily; });
    }

    /** The integers posted on the Session's control id, then forgotten. */
    std::vector<int> integers (uint32_t id)
    {
        std::vector<int> result;
        for (const auto& value : take (id))
            result.push_back (value.getInteger());
        return result;
    }
};

} // namespace session_test
