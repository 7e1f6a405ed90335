/*
 * Registers recording elements with blink clocks and checks which phases reach them and when a
 * clock runs. A clock starts with its first element and flips its phase as time passes; a refresh
 * hands the current phase to the elements. Some tests leave refreshing to the shared refresh
 * manager, others hold FrameClockPaused and call refresh themselves, so that no phase is missed.
 * As ticks come with time, the tests poll with waitUntil before they check.
 */
#include "foundation/vice/Blinker.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/RefreshManager.h"
#include "foundation/vice/SlowBlinker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using testing_support::waitUntil;

/** Records every state a clock hands it; an optional action runs inside blink. */
struct RecordingElement final : vice::BlinkingElement
{
    void blink (bool on) override
    {
        // The state is stored before the action runs, so an action that looks at states already
        // finds the phase being delivered.
        states.push_back (on);
        if (onBlink)
            onBlink();
    }

    std::vector<bool> states;
    std::function<void()> onBlink;
};

// Well below the 300 and 500 of the shared clocks, so that a wait for several phases ends soon.
constexpr int32_t kQuickPeriod = 60;

/** Stops the refresh manager's frames while it lives, so that the test alone delivers a clock's phases. */
struct FrameClockPaused
{
    // The pause is tied to a scope because a failed ASSERT returns from the test early; the
    // destructor then still restarts the frames for the tests that follow.
    FrameClockPaused() { vice::RefreshManager::getInstance()->stopClock(); }
    ~FrameClockPaused() { vice::RefreshManager::getInstance()->startClock(); }
    // A copy would restart the frames in its own destructor while the original still counts on
    // them being stopped.
    FrameClockPaused (const FrameClockPaused&) = delete;
    FrameClockPaused& operator= (const FrameClockPaused&) = delete;
};

} // namespace

TEST (Blinker, AClockWithoutElementsDoesNotTickAndDeliversNothing)
{
    vice::Blinker blinker (kQuickPeriod);
    EXPECT_FALSE (blinker.isRunning());
    EXPECT_FALSE (blinker.getPhase());

    RecordingElement element;
    blinker.addElement (&element);
    blinker.removeElement (&element);
    // Counted after the removal, so whatever adding and removing delivered is allowed; a state
    // that arrives later, while the messages are drained, fails the test.
    const auto delivered = element.states.size();

    EXPECT_FALSE (blinker.isRunning());
    testing_support::drainMessages();
    EXPECT_EQ (element.states.size(), delivered);
}

TEST (Blinker, TheFirstElementTurnsThePhaseOnAndTheFirstTickTurnsItOff)
{
    // Each phase is handed out by the test, as in the test of elements leaving inside blink below: a
    // late frame would show only the latest phase.
    const FrameClockPaused framesPaused;
    vice::Blinker blinker (kQuickPeriod);
    RecordingElement element;

    blinker.addElement (&element);
    EXPECT_TRUE (blinker.getPhase());
    EXPECT_TRUE (blinker.isRunning());
    EXPECT_TRUE (element.isOn());
    EXPECT_EQ (element.getBlinker(), &blinker);

    // Refresh before waiting: the phase flips with time alone, and a state that was not handed out
    // before the flip is lost. Three refreshes around two flips give on, off, on.
    blinker.refresh (0.0);
    ASSERT_TRUE (waitUntil ([&] { return !blinker.getPhase(); }));
    blinker.refresh (0.0);
    ASSERT_TRUE (waitUntil ([&] { return blinker.getPhase(); }));
    blinker.refresh (0.0);
    ASSERT_EQ (element.states.size(), 3u);
    EXPECT_EQ (element.states[0], true) << "shown on at once";
    EXPECT_EQ (element.states[1], false);
    EXPECT_EQ (element.states[2], true);
    blinker.removeElement (&element);
}

TEST (Blinker, AnElementAddedTwiceIsHeldOnceAndBlinksOncePerPhase)
{
    vice::Blinker blinker (kQuickPeriod);
    RecordingElement element;
    RecordingElement witness;

    blinker.addElement (&element);
    blinker.addElement (&element);
    // The witness is registered once and shows what a single registration receives. If the second
    // add of element counted, its list would grow faster than this one.
    blinker.addElement (&witness);
    EXPECT_EQ (blinker.getNumElements(), 2);

    ASSERT_TRUE (waitUntil ([&] { return witness.states.size() >= 4; }));
    EXPECT_EQ (element.states, witness.states);
}

TEST (Blinker, AllElementsOfOneClockShareEveryPhase)
{
    // Both clocks are shared by whoever asks for them, so each round has to take its elements off
    // again before the test ends.
    auto* slow = vice::SlowBlinker::getInstance();
    auto* fast = vice::FastBlinker::getInstance();
    ASSERT_NE (slow, nullptr);
    ASSERT_NE (fast, nullptr);
    EXPECT_EQ (vice::SlowBlinker::getInstance(), slow);
    EXPECT_EQ (slow->getPeriod(), 500);
    EXPECT_EQ (fast->getPeriod(), 300);

    // The casts give both pointers one type, which a braced list in a range-for needs.
    for (auto* clock : {static_cast<vice::Blinker*> (slow), static_cast<vice::Blinker*> (fast)})
    {
        SCOPED_TRACE (clock->getPeriod());
        std::vector<std::unique_ptr<RecordingElement>> elements;

        for (int i = 0; i < 5; ++i)
        {
            // The clock is given raw pointers, so each element lives in its own allocation and
            // keeps its address while the vector grows.
            elements.push_back (std::make_unique<RecordingElement>());
            clock->addElement (elements.back().get());
        }

        EXPECT_EQ (clock->getRunningPeriod(), clock->getPeriod());
        ASSERT_TRUE (waitUntil ([&] { return elements.front()->states.size() >= 3; }));

        for (auto& element : elements)
        {
            EXPECT_EQ (element->states, elements.front()->states);
            EXPECT_EQ (element->isOn(), clock->getPhase());
        }

        for (size_t i = 1; i < elements.front()->states.size(); ++i)
            EXPECT_NE (elements.front()->states[i], elements.front()->states[i - 1])
                << "the phase alternates";

        // No removeElement is needed: an element's destruction takes it off its clock, and after
        // the fifth none is left.
        elements.clear();
        EXPECT_FALSE (clock->isRunning()) << "the last element to go stops the clock";
    }
}

TEST (Blinker, RemovingTheLastElementStopsTheClockAndTheNextStartUsesTheNewPeriodWithThePhaseOn)
{
    vice::Blinker blinker (kQuickPeriod);
    RecordingElement element;

    blinker.addElement (&element);
    // The phase has to be off before the element leaves; otherwise the check for "on" after the
    // next start could pass with a phase that was merely kept.
    ASSERT_TRUE (waitUntil ([&] { return !blinker.getPhase(); }));
    blinker.removeElement (&element);

    EXPECT_FALSE (blinker.isRunning());
    EXPECT_EQ (element.getBlinker(), nullptr);
    EXPECT_FALSE (element.isOn());
    EXPECT_FALSE (blinker.getPhase()) << "the phase keeps its last value";

    // Set while the clock stands still, so the running period reads 0 until the next element
    // starts it with 30. The later change to 60 comes while it runs and leaves the 30 in force.
    blinker.setPeriod (30);
    EXPECT_EQ (blinker.getRunningPeriod(), 0);
    blinker.addElement (&element);
    EXPECT_TRUE (blinker.getPhase());
    EXPECT_EQ (blinker.getRunningPeriod(), 30);

    blinker.setPeriod (60);
    EXPECT_EQ (blinker.getRunningPeriod(), 30) << "a running clock keeps its period";
    blinker.removeElement (&element);
}

TEST (Blinker, RemovingAnUnregisteredElementLeavesItsRegistrationElsewhereAlone)
{
    vice::Blinker first (kQuickPeriod);
    vice::Blinker second (kQuickPeriod);
    RecordingElement element;

    EXPECT_FALSE (element.isOn());
    second.removeElement (&element);
    EXPECT_EQ (element.getBlinker(), nullptr);
    EXPECT_FALSE (second.isRunning());

    first.addElement (&element);
    // The second clock does not hold this element and must not touch its link. Clearing it would
    // leave the first clock with an element that no longer knows where it is registered.
    second.removeElement (&element);
    EXPECT_EQ (element.getBlinker(), &first);
    EXPECT_TRUE (first.hasElement (&element));

    // Adding to another clock moves the element: the first clock loses it, is empty and stops.
    second.addElement (&element);
    EXPECT_EQ (element.getBlinker(), &second);
    EXPECT_FALSE (first.hasElement (&element)) << "one element, one clock";
    EXPECT_FALSE (first.isRunning());
    second.removeElement (&element);
}

TEST (Blinker, AnElementThatStopsBlinkingInsideBlinkLeavesAndTheOthersAreStillCalled)
{
    // The test hands out the phases itself, one delivery per phase, rather than the manager's frames: the
    // first frame refreshes nothing, and a second frame that comes after the first tick shows only the
    // latest phase, so on a loaded machine the "on" phase would never be delivered.
    const FrameClockPaused framesPaused;
    vice::Blinker blinker (kQuickPeriod);
    std::vector<std::unique_ptr<RecordingElement>> elements;

    for (int i = 0; i < 4; ++i)
    {
        elements.push_back (std::make_unique<RecordingElement>());
        blinker.addElement (elements.back().get());
    }

    for (auto& element : elements)
    {
        auto* self = element.get();
        self->onBlink = [self]
        {
            // The first state is "on" and the second "off", so all four elements leave during one
            // delivery, and the clock's registrations shrink from four to none while it is still
            // calling them.
            if (self->states.size() == 2)
                self->stopBlinking();
        };
    }

    // Delivers "on" before the first tick. Without it "off" would be the first state, no element
    // would reach two states in the next refresh, and the clock would keep running.
    blinker.refresh (0.0);
    ASSERT_TRUE (waitUntil ([&] { return !blinker.getPhase(); }));
    blinker.refresh (0.0);
    EXPECT_FALSE (blinker.isRunning());

    for (auto& element : elements)
    {
        EXPECT_EQ (element->states, (std::vector<bool>{true, false})) << "none skipped in the same phase";
        EXPECT_EQ (element->getBlinker(), nullptr);
    }
}

TEST (Blinker, DestroyingAClockOrAnElementLeavesNoDanglingRegistration)
{
    RecordingElement survivor;
    auto blinker = std::make_unique<vice::Blinker> (kQuickPeriod);

    {
        // Goes out of scope while still registered, so its destructor has to take it off the
        // clock; the count of 1 below is the survivor.
        RecordingElement shortLived;
        blinker->addElement (&shortLived);
        blinker->addElement (&survivor);
    }

    EXPECT_EQ (blinker->getNumElements(), 1);
    // The clock goes first this time and must clear the survivor's link, so that stopBlinking and
    // the survivor's own destructor do not reach for a clock that is gone.
    blinker.reset();
    EXPECT_EQ (survivor.getBlinker(), nullptr);
    EXPECT_FALSE (survivor.isOn());
    survivor.stopBlinking();
}

TEST (Blinker, AnElementMayRegisterFromAnotherThread)
{
    vice::Blinker blinker (kQuickPeriod);
    RecordingElement element;

    // Joined at once, so the test's own thread does nothing meanwhile; what counts is that the
    // clock still ticks and delivers after being started from another thread.
    std::thread other ([&] { blinker.addElement (&element); });
    other.join();

    EXPECT_TRUE (waitUntil ([&] { return element.states.size() >= 2; }));

    std::thread leaving ([&] { element.stopBlinking(); });
    leaving.join();
    EXPECT_FALSE (blinker.isRunning());
}

TEST (Blinker, APhaseChangeAllocatesNothing)
{
    vice::Blinker blinker (kQuickPeriod);
    std::vector<std::unique_ptr<RecordingElement>> elements;

    for (int i = 0; i < 64; ++i)
    {
        elements.push_back (std::make_unique<RecordingElement>());
        // The recording itself pushes into this vector. Room is reserved beforehand so that its
        // growth is not counted as an allocation of the clock.
        elements.back()->states.reserve (4);
        blinker.addElement (elements.back().get());
    }

    {
        testing_support::ScopedRealtimeCheck check;
        blinker.refresh (0.0);
        EXPECT_EQ (check.getAllocationCount(), 0);
    }

    EXPECT_EQ (elements.back()->states.size(), 1u);
    elements.clear();
}
