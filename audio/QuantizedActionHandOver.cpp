#include "audio/QuantizedActionHandOver.h"

namespace brio
{

thread_local const QuantizedActionHandOver* QuantizedActionHandOver::firingHandOver = nullptr;

/** Marks the audio thread as inside this hand-over's firing, so that the target's own calls back into
    the hand-over act on the audio side directly, and hands any change of the action back afterwards. */
class QuantizedActionHandOver::FiringScope
{
public:
    explicit FiringScope (QuantizedActionHandOver& h) noexcept
        : handOver (h), previous (firingHandOver), before (h.action.getState())
    {
        firingHandOver = &h;
    }

    ~FiringScope()
    {
        firingHandOver = previous;

        if (!(handOver.action.getState() == before))
            handOver.publishEcho();
    }

    FiringScope (const FiringScope&) = delete;
    FiringScope& operator= (const FiringScope&) = delete;

private:
    QuantizedActionHandOver& handOver;
    const QuantizedActionHandOver* previous;
    QuantizedAction::State before;
};

QuantizedActionHandOver::QuantizedActionHandOver (QuantizedActionTarget* target) noexcept
    : mirror (target), action (target)
{
}

template <typename Arming> bool QuantizedActionHandOver::armOnEitherSide (Arming&& arming) noexcept
{
    if (firingHandOver == this)
    {
        // The audio thread, inside the target's call: the change is made on the audio side and handed
        // back when the firing ends.
        const bool changed = arming (action);

        if (changed)
            countdown.reset();

        return changed;
    }

    const juce::SpinLock::ScopedLockType lock (requestLock);
    foldEcho();
    const bool changed = arming (mirror);
    publishRequest (changed);
    return changed;
}

bool QuantizedActionHandOver::scheduleTargetCall (int type, double anticipationMs) noexcept
{
    return armOnEitherSide ([type, anticipationMs] (QuantizedAction& a)
                            { return a.scheduleTargetCall (type, anticipationMs); });
}

bool QuantizedActionHandOver::scheduleTargetCallWithValue (int type, uint64_t context) noexcept
{
    return armOnEitherSide ([type, context] (QuantizedAction& a)
                            { return a.scheduleTargetCallWithValue (type, context); });
}

void QuantizedActionHandOver::cancel() noexcept
{
    // A cancel always restarts the countdown, whatever the action held.
    armOnEitherSide (
        [] (QuantizedAction& a)
        {
            a.reset();
            return true;
        });
}

void QuantizedActionHandOver::foldEcho() noexcept
{
    // An echo made after the audio thread took this side's newest request is the truth; an older one
    // is overtaken by that request, which the audio thread applies whole.
    if (echoes.takeLatest() && echoes.front().basedOnSequence == publishedSequence)
        mirror.setState (echoes.front().state);
}

void QuantizedActionHandOver::publishRequest (bool resetCountdown) noexcept
{
    if (resetCountdown)
        ++countdownResets;

    auto& request = requests.back();
    request.state = mirror.getState();
    request.countdownResets = countdownResets;
    request.sequence = ++publishedSequence;
    requests.publish();
}

void QuantizedActionHandOver::publishEcho() noexcept
{
    auto& echo = echoes.back();
    echo.state = action.getState();
    echo.basedOnSequence = appliedSequence;
    echoes.publish();
}

void QuantizedActionHandOver::takeRequests() noexcept
{
    if (!requests.takeLatest())
        return;

    const auto& request = requests.front();
    const bool changed = action.setState (request.state);

    if (changed || request.countdownResets != appliedCountdownResets)
        countdown.reset();

    appliedCountdownResets = request.countdownResets;
    appliedSequence = request.sequence;
}

void QuantizedActionHandOver::fire (double offsetMs)
{
    const FiringScope scope (*this);
    action.fire (offsetMs);
}

void QuantizedActionHandOver::process (const clocks::BeatClock& clock)
{
    const FiringScope scope (*this);
    action.process (clock, countdown);
}

} // namespace brio
