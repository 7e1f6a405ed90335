/*
 * Holds one call that has to land on the beat grid and decides when it goes out. The schedule
 * methods go through arm, which stores a pointer to a private step method together with the
 * parameters. The owner then calls process, which either runs that step at once or loads the
 * owner's countdown with the time to the next grid point; when the countdown ends, fire runs the
 * step. The step calls the target and clears the action, except for a target call answered with
 * false.
 */
#include "audio/QuantizedAction.h"

#include "audio/BeatClock.h"
#include "audio/QuantizeCountdown.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brio
{

namespace
{
    // The tolerance is absolute, so it matters for small numbers only: 1.0 and the next double
    // above it lie exactly epsilon apart and count as equal, while from 2.0 up any two different
    // doubles differ by more.
    bool quantizedParameterDiffers (double a, double b) noexcept
    {
        return std::abs (a - b) > std::numeric_limits<double>::epsilon();
    }
} // namespace

QuantizedAction::QuantizedAction (QuantizedActionTarget* targetToCall) noexcept : target (targetToCall) {}

void QuantizedAction::reset() noexcept
{
    pendingStep = nullptr;
    type = noQuantization;
    value = 0.0;
    anticipationMs = 0.0;
    latenessMs = 0.0;
    waitForGrid = false;
}

// Compares before it assigns, since it needs the old values. The answer covers these four
// parameters alone, not the pending call, flag or context. The hand-over restarts its countdown on
// true, so an identical arming leaves a wait in progress alone.
bool QuantizedAction::setParameters (int newType, bool newWaitForGrid, double newValue,
                                     double newAnticipationMs) noexcept
{
    const bool changed = newType != type || newWaitForGrid != waitForGrid ||
                         quantizedParameterDiffers (newValue, value) ||
                         quantizedParameterDiffers (newAnticipationMs, anticipationMs);
    type = newType;
    waitForGrid = newWaitForGrid;
    value = newValue;
    anticipationMs = newAnticipationMs;
    return changed;
}

bool QuantizedAction::arm (StepFunction step, int newType, uint64_t newContext, bool newWaitForGrid,
                           double newValue, double newAnticipationMs) noexcept
{
    pendingStep = step;
    context = newContext;
    latenessMs = 0.0;
    return setParameters (newType, newWaitForGrid, newValue, newAnticipationMs);
}

bool QuantizedAction::scheduleValueCall (int newType, uint64_t newContext, double newValue,
                                         double newAnticipationMs) noexcept
{
    return arm (&QuantizedAction::valueStep, newType, newContext, false, newValue, newAnticipationMs);
}

bool QuantizedAction::scheduleValueCallWithFollowUp (int newType, uint64_t newContext, double newValue,
                                                     double newAnticipationMs) noexcept
{
    return arm (&QuantizedAction::valueWithFollowUpStep, newType, newContext, false, newValue,
                newAnticipationMs);
}

bool QuantizedAction::scheduleSecondValueCall (int newType, uint64_t newContext, double newValue,
                                               double newAnticipationMs) noexcept
{
    return arm (&QuantizedAction::secondValueStep, newType, newContext, false, newValue, newAnticipationMs);
}

bool QuantizedAction::scheduleFlagOn (int newType, uint64_t newContext, double newValue,
                                      double newAnticipationMs) noexcept
{
    flagArgument = true;
    return arm (&QuantizedAction::flagStep, newType, newContext, true, newValue, newAnticipationMs);
}

bool QuantizedAction::scheduleFlagOff (int newType, uint64_t newContext, double newValue,
                                       double newAnticipationMs) noexcept
{
    flagArgument = false;
    return arm (&QuantizedAction::flagStep, newType, newContext, true, newValue, newAnticipationMs);
}

bool QuantizedAction::scheduleTargetCallWithValue (int newType, uint64_t newContext) noexcept
{
    return arm (&QuantizedAction::targetStep, newType, newContext, true, 0.0, 0.0);
}

bool QuantizedAction::scheduleTargetCall (int newType, double newAnticipationMs) noexcept
{
    return arm (&QuantizedAction::targetStep, newType, 0, false, 0.0, newAnticipationMs);
}

// Works from the grid points on either side of the clock's place, the earlier one as a negative
// offset. With previous at -4 and next at 496, a call that need not wait is 4 ms late, inside the
// window, and goes out now; at -40 and 460 the countdown gets 460.
void QuantizedAction::process (const clocks::BeatClock& clock, QuantizeCountdown& countdown,
                               double sinceTriggerMs)
{
    if (type == noQuantization)
        return;

    if (!clock.isRunning())
    {
        latenessMs = 0.0;
        invokePending (0.0);
        return;
    }

    const double previous = clock.previousGridPointMs (type, anticipationMs);
    const double next = clock.nextGridPointMs (type, anticipationMs);
    double late = -previous;
    double wait = next;

    // Running backwards, the clock comes from the later grid point and heads for the earlier one:
    // with previous at -300 and next at 5, it is 5 ms late and waits 300.
    if (clock.isRunningBackwards())
    {
        late = next;
        wait = -previous;
    }

    // The late window counts from the trigger, which came up to sinceTriggerMs before the clock's place.
    if (!waitForGrid && late - std::max (sinceTriggerMs, 0.0) < lateWindowMs)
    {
        latenessMs = late;
        invokePending (0.0);
        return;
    }

    // The order matters: setRemainingMs forgets the old tempo, and followTempo then names the one
    // this wait was measured at, from which later tempo changes are scaled.
    countdown.setRemainingMs (wait);
    countdown.followTempo (clock.getValue (0));
}

void QuantizedAction::fire (double offsetMs)
{
    invokePending (offsetMs);
}

// The null test is needed because setParameters can set a type while nothing is pending, and
// process then still gets here.
void QuantizedAction::invokePending (double offsetMs)
{
    if (pendingStep != nullptr)
        (this->*pendingStep) (offsetMs);
}

// The inverse of the mapping in getState. A new kind of call needs an entry in both, or it is lost
// when a state is copied.
QuantizedAction::StepFunction QuantizedAction::stepFunctionFor (Step step) noexcept
{
    switch (step)
    {
    case Step::valueCall:
        return &QuantizedAction::valueStep;
    case Step::valueCallWithFollowUp:
        return &QuantizedAction::valueWithFollowUpStep;
    case Step::secondValueCall:
        return &QuantizedAction::secondValueStep;
    case Step::flagCall:
        return &QuantizedAction::flagStep;
    case Step::targetCall:
        return &QuantizedAction::targetStep;
    case Step::none:
        break;
    }

    return nullptr;
}

QuantizedAction::State QuantizedAction::getState() const noexcept
{
    State state;

    if (pendingStep == &QuantizedAction::valueStep)
        state.step = Step::valueCall;
    else if (pendingStep == &QuantizedAction::valueWithFollowUpStep)
        state.step = Step::valueCallWithFollowUp;
    else if (pendingStep == &QuantizedAction::secondValueStep)
        state.step = Step::secondValueCall;
    else if (pendingStep == &QuantizedAction::flagStep)
        state.step = Step::flagCall;
    else if (pendingStep == &QuantizedAction::targetStep)
        state.step = Step::targetCall;

    state.type = type;
    state.value = value;
    state.anticipationMs = anticipationMs;
    state.waitForGrid = waitForGrid;
    state.flag = flagArgument;
    state.context = context;
    return state;
}

bool QuantizedAction::setState (const State& state) noexcept
{
    flagArgument = state.flag;
    return arm (stepFunctionFor (state.step), state.type, state.context, state.waitForGrid, state.value,
                state.anticipationMs);
}

// Each step calls its target, then clears the action.

void QuantizedAction::valueStep (double)
{
    target->quantizedValueDue (value, latenessMs);
    reset();
}

void QuantizedAction::valueWithFollowUpStep (double)
{
    target->quantizedValueDue (value, latenessMs);
    target->quantizedValueFollowUp();
    reset();
}

void QuantizedAction::secondValueStep (double)
{
    target->quantizedSecondValueDue (value, latenessMs);
    reset();
}

void QuantizedAction::flagStep (double)
{
    target->quantizedFlagDue (flagArgument);
    reset();
}

// A true answer clears the action even when the target has re-armed it during the call, so a
// target that re-arms must answer false.
void QuantizedAction::targetStep (double)
{
    // The target may re-arm from inside its call (a pending retrigger or stop); answering false keeps
    // the action armed, with whatever the target armed.
    if (target->quantizedActionDue())
        reset();
}

} // namespace brio
