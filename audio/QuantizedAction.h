#pragma once

#include "audio/QuantizedActionTarget.h"

#include <cstdint>

namespace clocks
{
class BeatClock;
}

namespace brio
{

class QuantizeCountdown;

/** One pending call to a target that must happen on the beat grid, with its quantisation type: at once
    when the trigger comes less than lateWindowMs after a grid point, else when the owner's countdown to
    the next grid point runs out. A plain fixed-size value with no lock: it is armed by its owner and
    driven from the owner's audio block; QuantizedActionHandOver carries armings between the threads. */
class QuantizedAction
{
public:
    /** The quantisation type that means no quantisation and no pending call. */
    static constexpr int noQuantization = 9;

    /** How long after a grid point a trigger still counts as on it, in milliseconds. */
    static constexpr double lateWindowMs = 10.0;

    /** The kinds of pending call. */
    enum class Step
    {
        none,
        valueCall,
        valueCallWithFollowUp,
        secondValueCall,
        flagCall,
        targetCall
    };

    /** Everything an arming writes, copied whole between threads by the hand-over. */
    struct State
    {
        Step step = Step::none;
        int type = noQuantization;
        double value = 0.0;
        double anticipationMs = 0.0;
        bool waitForGrid = false;
        bool flag = false;
        uint64_t context = 0;

        bool operator== (const State&) const noexcept = default;
    };

    /** Idle, calling the target (not owned) when fired. Any thread. */
    explicit QuantizedAction (QuantizedActionTarget* target) noexcept;

    /** Back to idle: nothing pending, type none, value, anticipation and lateness 0, no wait for the
        grid; the flag argument and the context word stay. Owner's thread. */
    void reset() noexcept;

    /** Arms quantizedValueDue (value, lateness). True when type, value or anticipation changed, or the
        wait for the grid was set before. Owner's thread; these armings allocate nothing. */
    bool scheduleValueCall (int type, uint64_t context, double value, double anticipationMs) noexcept;

    /** Arms quantizedValueDue (value, lateness) followed by quantizedValueFollowUp. Owner's thread. */
    bool scheduleValueCallWithFollowUp (int type, uint64_t context, double value,
                                        double anticipationMs) noexcept;

    /** Arms quantizedSecondValueDue (value, lateness). Owner's thread. */
    bool scheduleSecondValueCall (int type, uint64_t context, double value, double anticipationMs) noexcept;

    /** Arms quantizedFlagDue (true), always waiting for the next grid point. Owner's thread. */
    bool scheduleFlagOn (int type, uint64_t context, double value, double anticipationMs) noexcept;

    /** Arms quantizedFlagDue (false), always waiting for the next grid point. Owner's thread. */
    bool scheduleFlagOff (int type, uint64_t context, double value, double anticipationMs) noexcept;

    /** Arms quantizedActionDue, always waiting for the next grid point, with value and anticipation 0.
        Owner's thread. */
    bool scheduleTargetCallWithValue (int type, uint64_t context) noexcept;

    /** Arms quantizedActionDue with the anticipation, firing at once within the late window; value and
        context 0. Owner's thread. */
    bool scheduleTargetCall (int type, double anticipationMs) noexcept;

    /** Updates the parameters as an arming does, leaving the pending call as it is; true on a change.
        Owner's thread. */
    bool setParameters (int type, bool waitForGrid, double value, double anticipationMs) noexcept;

    /** Fires the pending call at once, or starts the countdown to the next grid point. Called by the owner
        when its countdown is not running. sinceTriggerMs: how far the clock may have moved since the
        trigger came (an owner that runs this after its block's clock step: that block's length), so that a
        grid point the block passed, which came after the trigger, counts as on time. Audio thread: no
        locks or allocation. */
    void process (const clocks::BeatClock& clock, QuantizeCountdown& countdown, double sinceTriggerMs = 0.0);

    /** Invokes the pending call, if any; offsetMs is the grid point's offset into the block. Audio
        thread. */
    void fire (double offsetMs);

    /** True when a call is pending. Owner's thread. */
    bool hasPendingCall() const noexcept { return pendingStep != nullptr; }

    /** True when the pending call is a value call. Owner's thread. */
    bool isValueCallPending() const noexcept { return pendingStep == &QuantizedAction::valueStep; }

    /** True when the pending call is a value call with follow-up. Owner's thread. */
    bool isValueCallWithFollowUpPending() const noexcept
    {
        return pendingStep == &QuantizedAction::valueWithFollowUpStep;
    }

    /** True when the pending call is a second value call. Owner's thread. */
    bool isSecondValueCallPending() const noexcept
    {
        return pendingStep == &QuantizedAction::secondValueStep;
    }

    /** True when the pending call is a flag call. Owner's thread. */
    bool isFlagCallPending() const noexcept { return pendingStep == &QuantizedAction::flagStep; }

    /** The quantisation type; noQuantization when idle. Owner's thread. */
    int getType() const noexcept { return type; }

    /** The value argument. Owner's thread. */
    double getValue() const noexcept { return value; }

    /** The anticipation in milliseconds. Owner's thread. */
    double getAnticipationMs() const noexcept { return anticipationMs; }

    /** How late the last immediate firing came after its grid point, in milliseconds. Owner's thread. */
    double getLatenessMs() const noexcept { return latenessMs; }

    /** True when the action always waits for the next grid point. Owner's thread. */
    bool waitsForGrid() const noexcept { return waitForGrid; }

    /** The context word stored by the last arming; the action never reads it. Owner's thread. */
    uint64_t getContext() const noexcept { return context; }

    /** The pending call and parameters as one value. Owner's thread. */
    State getState() const noexcept;

    /** Takes over a whole state as an arming would (lateness 0); true when type, value, anticipation or
        the wait for the grid changed. Owner's thread. */
    bool setState (const State& state) noexcept;

private:
    using StepFunction = void (QuantizedAction::*) (double offsetMs);

    bool arm (StepFunction step, int newType, uint64_t newContext, bool newWaitForGrid, double newValue,
              double newAnticipationMs) noexcept;
    void invokePending (double offsetMs);
    static StepFunction stepFunctionFor (Step step) noexcept;

    void valueStep (double offsetMs);
    void valueWithFollowUpStep (double offsetMs);
    void secondValueStep (double offsetMs);
    void flagStep (double offsetMs);
    void targetStep (double offsetMs);

    StepFunction pendingStep = nullptr;
    int type = noQuantization;
    double value = 0.0;
    double anticipationMs = 0.0;
    double latenessMs = 0.0;
    bool waitForGrid = false;
    bool flagArgument = false;
    uint64_t context = 0;
    QuantizedActionTarget* const target;
};

} // namespace brio
