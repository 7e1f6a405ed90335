#pragma once

#include "engine/session/SessionAnimation.h"

namespace torvane_engine
{

/** A lit diagonal runs from the top-left pad to the bottom-right one; the frames before and after are unlit.
 * Message thread. */
class SessionAnimationTopleftBottomright : public SessionAnimation
{
public:
    /** An idle animation over the session's grid. */
    explicit SessionAnimationTopleftBottomright (SessionServices& s) noexcept : SessionAnimation (s) {}

    /** The duration divided by the number of steps the grid gives this show. Message thread. */
    int getStepInterval() const override;

    /** Draws the next frame. Message thread. */
    void step() override;
};

} // namespace torvane_engine
