#pragma once

#include "engine/session/SessionAnimation.h"

namespace torvane_engine
{

/** The lit row runs from the top row to the bottom one, between two unlit frames. Message thread. */
class SessionAnimationTopBottom : public SessionAnimation
{
public:
    /** An idle animation over the session's grid. */
    explicit SessionAnimationTopBottom (SessionServices& s) noexcept : SessionAnimation (s) {}

    /** The duration divided by the number of steps the grid gives this show. Message thread. */
    int getStepInterval() const override;

    /** Draws the next frame. Message thread. */
    void step() override;
};

} // namespace torvane_engine
