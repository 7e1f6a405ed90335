#pragma once

// Test doubles for the quantised actions: a beat clock with a settable time and the block step of a pad
// processor (header only: the folder's test support is not compiled on its own).

#include "audio/BeatClock.h"
#include "audio/QuantizedActionHandOver.h"

#include <cmath>
#include <vector>

namespace quantize_test
{

/** A beat clock at a fixed tempo whose time the test sets; grid points of type t lie every
    2^(t - 3) beats from time 0. */
class GridClock : public clocks::BeatClock
{
public:
    double bpm = 120.0;
    double nowMs = 0.0;
    bool running = true;
    bool backwards = false;

    static double beatsOf (int type) { return std::ldexp (1.0, type - 3); }
    double gridMs (int type) const { return beatsOf (type) * 60000.0 / bpm; }

    bool isRunning() const override { return running; }
    bool isReversed() const override { return backwards; }

    double previousGridPointMs (int type, double anticipationMs) const override
    {
        if (!running || bpm <= 0.0)
            return 0.0;
        const double g = gridMs (type);
        const double t = nowMs + anticipationMs;
        return -(t - std::floor (t / g) * g);
    }

    double nextGridPointMs (int type, double anticipationMs) const override
    {
        if (!running || bpm <= 0.0)
            return 0.0;
        const double since = -previousGridPointMs (type, anticipationMs);
        return since == 0.0 ? 0.0 : gridMs (type) - since;
    }
};

/** A pad processor's quantised part: its block step, its arming and cancel, and the pad as target,
    which records where it fired and can ask to stay armed (re-arming from inside its call). */
class PadDouble : public brio::QuantizedActionTarget
{
public:
    struct Firing
    {
        int block;
        double offsetMs;
    };

    brio::QuantizedActionHandOver handOver{this};
    std::vector<Firing> firings;
    int block = 0;
    bool hostClockDrives = false;
    int rearmsLeft = 0;
    int rearmType = 3;
    double rearmAnticipationMs = 0.0;
    bool rearmChanged = false;

    PadDouble() { firings.reserve (64); }

    bool scheduleQuantizedAction (int type, double anticipationMs)
    {
        return handOver.scheduleTargetCall (type, anticipationMs);
    }

    void cancelQuantizedAction() { handOver.cancel(); }

    /** One block on the audio thread; the clock has already moved by elapsedMs. */
    void processBlock (const clocks::BeatClock& clock, double elapsedMs, double blockMs)
    {
        ++block;
        handOver.takeRequests();
        auto& countdown = handOver.getCountdown();
        const bool wasIdle = !countdown.isRunning();

        if (elapsedMs > 0.0 && elapsedMs < 3.0 * blockMs)
        {
            double offset = elapsedMs;
            lastOffsetMs = 0.0;

            if (countdown.advance (offset))
            {
                lastOffsetMs = offset;
                handOver.fire (offset);
            }

            if (!countdown.isRunning())
                handOver.process (clock);
        }
        else if (hostClockDrives && wasIdle)
        {
            handOver.process (clock);
        }
    }

    bool quantizedActionDue() override
    {
        firings.push_back ({block, lastOffsetMs});

        if (rearmsLeft > 0)
        {
            --rearmsLeft;
            rearmChanged = handOver.scheduleTargetCall (rearmType, rearmAnticipationMs);
            return false;
        }

        return true;
    }

private:
    double lastOffsetMs = 0.0;
};

} // namespace quantize_test
