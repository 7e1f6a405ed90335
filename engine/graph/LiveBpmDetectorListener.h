#pragma once

namespace torvane_engine
{

/** Receives the tempos a live BPM detector finds. Message thread. */
class LiveBpmDetectorListener
{
public:
    /** A tempo in 85 ≤ bpm < 170 (or 60/120 for silence). Message thread. */
    virtual void liveBpmDetected (double bpm) = 0;

protected:
    ~LiveBpmDetectorListener() = default;
};

} // namespace torvane_engine
