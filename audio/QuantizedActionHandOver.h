#pragma once

#include "audio/QuantizeCountdown.h"
#include "audio/QuantizedAction.h"
#include "audio/TripleBuffer.h"

#include <juce_core/juce_core.h>

namespace brio
{

/** One owner's quantised action and countdown, with the hand-over between the threads that arm it and
    the audio thread that drives it. Armings and cancels from the trigger threads are applied at once to
    a copy of the action kept on their side, which gives the caller its "changed" answer, and that copy
    is published whole; the audio thread takes the newest published copy at the start of its block, so an
    arming is seen whole, and in the next block at the latest. What the audio thread does to the action
    (a firing that clears it, a re-arm from inside the target's call) goes back the same way and is folded
    into the trigger side's copy at its next arming. The trigger threads serialise among themselves with a
    spin lock that the audio thread never takes. */
class QuantizedActionHandOver
{
public:
    /** Idle, firing at the target (not owned). Any thread. */
    explicit QuantizedActionHandOver (QuantizedActionTarget* target) noexcept;

    /** Arms a target call with the anticipation and asks for the countdown to restart when that changed
        the arming; returns whether it did. Any trigger thread, or the audio thread from inside this
        hand-over's own firing; lock-free for the audio thread, allocates nothing. */
    bool scheduleTargetCall (int type, double anticipationMs) noexcept;

    /** Arms a target call that always waits for the next grid point, like scheduleTargetCall. Any
        trigger thread, or the audio thread from inside this hand-over's own firing. */
    bool scheduleTargetCallWithValue (int type, uint64_t context) noexcept;

    /** Resets the action and the countdown. Any trigger thread, or the audio thread from inside this
        hand-over's own firing. */
    void cancel() noexcept;

    /** Takes the newest arming or cancel, restarting the countdown when it asks so or changed the
        action. Audio thread, at the start of the block: no locks, allocation or waiting. */
    void takeRequests() noexcept;

    /** Fires the pending call (offsetMs into the block) and hands what it did back. Audio thread. */
    void fire (double offsetMs);

    /** Processes the action against the clock (fire now or start the countdown) and hands what it did
        back. Audio thread, when the countdown is not running. */
    void process (const clocks::BeatClock& clock);

    /** The audio thread's countdown. Audio thread, or under the owner's lock before playing. */
    QuantizeCountdown& getCountdown() noexcept { return countdown; }

    /** The audio thread's action. Audio thread. */
    const QuantizedAction& getAction() const noexcept { return action; }

private:
    struct Request
    {
        QuantizedAction::State state;
        uint32_t countdownResets = 0;
        uint64_t sequence = 0;
    };

    struct Echo
    {
        QuantizedAction::State state;
        uint64_t basedOnSequence = 0;
    };

    template <typename Arming> bool armOnEitherSide (Arming&& arming) noexcept;
    void foldEcho() noexcept;
    void publishRequest (bool resetCountdown) noexcept;
    void publishEcho() noexcept;

    class FiringScope;

    // Trigger side, under requestLock.
    juce::SpinLock requestLock;
    QuantizedAction mirror;
    uint32_t countdownResets = 0;
    uint64_t publishedSequence = 0;
    TripleBuffer<Request> requests;
    TripleBuffer<Echo> echoes;

    // Audio side.
    QuantizedAction action;
    QuantizeCountdown countdown;
    uint32_t appliedCountdownResets = 0;
    uint64_t appliedSequence = 0;

    static thread_local const QuantizedActionHandOver* firingHandOver;

    JUCE_DECLARE_NON_COPYABLE (QuantizedActionHandOver)
};

} // namespace brio
