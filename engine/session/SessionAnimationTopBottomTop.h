#pragma once

#include "engine/session/SessionAnimation.h"

namespace torvane_engine
{

/** The lit row runs from the top row down to the bottom one and back up to the top, then one unlit frame.
 * Message thread. */
class SessionAnimationTopBottomTop : public SessionAnimation
{
public:
    /** An idle animation over the session's grid. */
    explicit SessionAnimationTopBottomTop (SessionServices& s) noexcept : SessionAnimation (s) {}

    /** The duration divided by the number of steps the grid gives this show. Message thread. */
    int getStepInterval() const override;

    /** Draws the next frame. Message thread. */
    void step() override;
};

} // namespace torvane_engine
