#pragma once

namespace torvane_engine
{

/** The drum-pattern sequencer of a loop pad as its pad processor drives it: told the pad's loop phase and the
    session clock's elapsed beats once per block, and the sample rate it counts with. */
class PadSequencer
{
public:
    virtual ~PadSequencer() = default;

    /** Advances recording or replay: loopPhase is the pad's "Progress" (its play position over its loop),
        beatPosition the clock's elapsed beats. Audio thread: no locks or allocation. */
    virtual void process (double loopPhase, double beatPosition) noexcept = 0;

    /** Stores the audio sample rate. Message thread. */
    virtual void setSampleRate (double rate) = 0;
};

} // namespace torvane_engine
