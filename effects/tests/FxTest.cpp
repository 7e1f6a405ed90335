/*
 * Follows an effect from activation to its last release, using a small gain effect that records
 * the state its unit was run with. Control calls only leave a request, and the next process call
 * takes it, runs the unit and returns the state that follows. The recorded state can therefore
 * differ from the returned one: a stopping block returns off, a starting block returns on. Tweak
 * access, listener calls and requests from a second thread are checked on the same effect type.
 */
#include "effects/BypassScratch.h"
#include "effects/Fx.h"
#include "effects/InvalidTweak.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using fx_test::GainTestFx;

struct FxBlock
{
    // A JUCE buffer starts with undefined samples, so it is cleared before use.
    FxBlock() { block.clear(); }
    juce::AudioBuffer<float> block{2, 64};
};

TEST (Fx, ActivationRequestsAreTakenAtTheNextBlockAndTheLastOneWins)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    FxBlock b;

    // 2 asks for a start and 0 for a stop. No block runs between the two calls, so the start is
    // never seen, and the stop still runs one stopping block although the effect was off.
    effect->setActivation (2);
    effect->setActivation (0);
    EXPECT_EQ (effect->process (b.block), fx::Fx::off); // stopping, then off
    EXPECT_EQ (effect->lastState, fx::Fx::stopping);

    effect->setActivation (2);
    EXPECT_EQ (effect->process (b.block), fx::Fx::on);
    EXPECT_EQ (effect->lastState, fx::Fx::starting); // the first block after a start
    EXPECT_EQ (effect->process (b.block), fx::Fx::on);
    EXPECT_EQ (effect->lastState, fx::Fx::on);

    effect->setActivation (1); // neither start nor stop
    EXPECT_EQ (effect->process (b.block), fx::Fx::on);

    effect->setActivation (0);
    EXPECT_EQ (effect->process (b.block), fx::Fx::off);
    EXPECT_EQ (effect->lastState, fx::Fx::stopping); // the last block before a stop
}

TEST (Fx, StopRequestsOnlyStopARunningEffectAndCanBeCancelledIntoAStart)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    FxBlock b;

    // The effect is off, so the request is dropped and not kept for a later start.
    effect->requestStop();
    EXPECT_FALSE (effect->isStopRequested());
    effect->process (b.block);
    EXPECT_EQ (effect->getState(), fx::Fx::off);

    effect->setActivation (2);
    effect->process (b.block);
    effect->requestStop();
    EXPECT_TRUE (effect->isStopRequested());
    // Cancelling before the stop was taken does not simply carry on: the next block runs as a
    // starting block, not as an ordinary one.
    effect->cancelStopRequest();
    EXPECT_FALSE (effect->isStopRequested());
    effect->process (b.block);
    EXPECT_EQ (effect->lastState, fx::Fx::starting);

    // Taken stop, then cancelled: the next block starts again.
    effect->requestStop();
    effect->process (b.block);
    EXPECT_EQ (effect->getState(), fx::Fx::off);
    effect->cancelStopRequest();
    effect->process (b.block);
    EXPECT_EQ (effect->lastState, fx::Fx::starting);
}

TEST (Fx, UnknownAndNegativeIndexesAnswerTheInvalidTweakDescriptorAndText)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    fx_test::CountingListener listener;
    effect->addListener (&listener);

    // The effect has two tweaks, so 2 is the first index past the end. Addresses are compared
    // because every bad index must answer with the same shared objects.
    for (int index : {-1, -7, 2, 100})
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (&effect->getTweak (index), &fx::InvalidTweak::get());
        EXPECT_EQ (&effect->getTweakInfo (index), &fx::TweakInfo::invalid());
        EXPECT_TRUE (effect->getTweakText (index, 0).isEmpty());
        // Setting a bad index must do nothing, so the listener count checked after the loop stays
        // at 0.
        effect->setTweak (index, fx::MultiTweak<1u> (1.0));
    }
    EXPECT_EQ (listener.changes, 0);
    EXPECT_EQ (fx::InvalidTweak::get().getValue(), 0.0);
    EXPECT_EQ (fx::TweakInfo::invalid().kind, -1);
    EXPECT_EQ (fx::TweakInfo::invalid().isTime, -1);
    EXPECT_EQ (fx::TweakInfo::invalid().valueCount, 1);
    effect->removeListener (&listener);
}

TEST (Fx, TweaksAreFoundByExactNameAndShowTheirDefaultTexts)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    EXPECT_EQ (effect->findTweak ("Enabled"), 1);
    EXPECT_EQ (effect->findTweak ("enabled"), -1);

    fx_test::CountingListener listener;
    effect->addListener (&listener);
    effect->setTweak (1, fx::MultiTweak<1u> (0.5));
    EXPECT_EQ (listener.changes, 2); // the effect's own set, then the base's
    EXPECT_FALSE (effect->getTweak (1).isOn());
    EXPECT_EQ (effect->getTweakText (1, 0), "false");
    effect->setTweak (1, fx::MultiTweak<1u> (1.0));
    EXPECT_EQ (effect->getTweakText (1, 0), "true");

    effect->setTweak (0, fx::MultiTweak<1u> (0.25));
    EXPECT_EQ (effect->getTweakText (0, 0), "0.250");
    EXPECT_EQ (effect->unit->gain.load(), 0.25f);
    effect->removeListener (&listener);
}

TEST (Fx, TheLastReleaseTellsTheListenersBeforeTheListsGo)
{
    fx_test::CountingListener listener;
    {
        core::Ref<GainTestFx> effect (new GainTestFx());
        effect->addListener (&listener);
        // Two references go out of scope here, but only the last one ends the effect, so the
        // listener hears a single deletion. It never removed itself, and it must outlive the
        // effect because it is called during the release.
        core::Ref<GainTestFx> second = effect;
    }
    EXPECT_EQ (listener.deletions, 1);
}

TEST (Fx, RequestsFromAnotherThreadEndInTheLastRequestsState)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    FxBlock b;
    std::atomic<bool> go{true};

    std::thread control (
        [&]
        {
            for (int i = 0; i < 20000; ++i)
            {
                // Even rounds ask for a start and odd rounds for a stop, with stop requests and
                // cancellations mixed in at other intervals, while the main thread keeps taking
                // whatever is pending.
                effect->setActivation ((i % 2) == 0 ? 2 : 0);
                if (i % 7 == 0)
                    effect->requestStop();
                if (i % 11 == 0)
                    effect->cancelStopRequest();
            }
            // The last round, 19999, is odd and divisible by 7 but not by 11, so it leaves a stop
            // and a stop request that nothing cancels. This start comes after both and has to win
            // over them. It is made before the flag falls, so it is in place when the main loop
            // ends.
            effect->setActivation (2);
            go = false;
        });
    while (go.load())
        effect->process (b.block);
    control.join();

    // The loop may have ended before the final request was taken, so one more block is needed
    // after the join.
    effect->process (b.block);
    EXPECT_EQ (effect->getState(), fx::Fx::on);
}

} // namespace
