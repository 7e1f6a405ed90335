/*
 * Exercises the learning object through doubles for the skin, the MIDI setup and the prompts, with
 * the posted control states recorded for inspection. The layer's clock and mouse sources are read
 * from the fixture, so most tests set a resting position, call ticks at chosen seconds and then
 * look at what the mapping double has learnt. A learn or a real prompt is modal, so the code that
 * acts during it is queued in a script that runs through the message loop. Later tests paint the
 * layer into an image and compare single pixels.
 */
#include "engine/session/ControlLearning.h"
#include "engine/core/DeviceMapper.h"
#include "engine/session/ControlLearningLayer.h"
#include "engine/tests/support/LearningDoubles.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include <deque>
#include <thread>

namespace
{

using control::ControlAddress;
using torvane_engine::ControlLearning;
using torvane_engine::ControlLearningLayer;
using torvane_engine::LearningMidiSetup;
using LearningIds = ControlLearning::Ids;

// Stands in as the current host for as long as it lives, so the states posted by the code under
// test land here. Normal commands are ignored, since the tests look only at what is posted.
struct LearningPostedStates : control::ControllableHost
{
    LearningPostedStates() { setCurrent (this); }
    ~LearningPostedStates() override { setCurrent (nullptr); }

    void applyNormal (control::NormalValueControl&, const control::ControlCommand&,
                      control::ControlValue&) override
    {
    }

    // May be called from a thread other than the message thread, as the count test does from its
    // MIDI thread, hence the lock. The thread flag is pushed under the same lock as the state, so
    // index n in both vectors describes the same post.
    void postState (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        states.push_back (state);
        onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }

    // Returns a copy in posting order, so a test can compare the whole history of one control id
    // and notice a repeated post as well as a wrong value.
    std::vector<control::ControlValue> valuesOf (uint32_t id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::vector<control::ControlValue> values;

        for (const auto& state : states)
            if (state.getAddress().getControlId() == id)
                values.push_back (state.getValue());

        return values;
    }

    std::mutex mutex;
    std::vector<control::ControlState> states;
    std::vector<bool> onMessageThread;
};

// Answers at once and without any modal loop: the callback runs inside chooseFrom, so the choice
// must be set before learning is switched on.
struct LearningPromptsDouble : ControlLearning::Prompts
{
    void showMessage (const juce::String& title, const juce::String& text) override
    {
        // Title and text are joined with a slash so that one string comparison checks both.
        messages.add (title + " / " + text);
    }

    void chooseFrom (const juce::StringArray& names, std::function<void (int)> chosen) override
    {
        menus.push_back (names);
        chosen (choice);
    }

    juce::StringArray messages;
    std::vector<juce::StringArray> menus;
    // Counts from one in the offered names, with 0 for a dismissed menu: with One, Two, Three on
    // offer, 2 picks Two.
    int choice = 0;
};

/** Runs its steps one per tick on the message thread, so they run inside modal loops; a step left over
    after the deadline cancels every modal loop so that no test hangs. A closing step, when there is one,
    runs at every tick after the last step until the script goes: a loop that opens only after the close was
    first asked for is closed all the same. */
class ModalScript : private juce::Timer
{
public:
    // The deadline is measured from construction, so build the script directly before the call
    // that opens the modal loop. Ticks come about every 20 ms.
    explicit ModalScript (std::deque<std::function<void()>> scriptSteps,
                          std::function<void()> closingStep = {})
        : steps (std::move (scriptSteps)), closing (std::move (closingStep))
    {
        startedAt = juce::Time::getMillisecondCounter();
        startTimer (20);
    }

    ~ModalScript() override { stopTimer(); }

    // Turns true when the last step has been taken from the queue and posted, not when it has
    // returned. After a timeout it stays false even if the queue is empty, so a wait on it then
    // fails.
    bool finished() const noexcept { return steps.empty() && !timedOut; }

private:
    void timerCallback() override
    {
        // Unsigned subtraction keeps the elapsed time right even when the millisecond counter
        // wraps round to zero between start and now.
        if (juce::Time::getMillisecondCounter() - startedAt > 5000)
        {
            // Stopping the timer also ends the closing step's repeats; from here on nothing more
            // is posted by this script.
            timedOut = true;
            stopTimer();
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            return;
        }

        // The step runs as a message of its own, so that a modal loop it opens never holds up the timer.
        if (stepRunning)
            return;

        if (!steps.empty())
        {
            // Each step is moved out because it runs once, while the closing step below is passed
            // by copy because it is posted again and again.
            post (std::move (steps.front()));
            steps.pop_front();
        }
        else if (closing)
        {
            post (closing);
        }

        // With every step taken and no closing step, the deadline still holds: a modal loop left open is
        // cancelled, never waited for.
    }

    // Queues one step and blocks further posts until that step begins. The step is moved into the
    // message itself, so it no longer depends on the queue it came from.
    void post (std::function<void()> step)
    {
        stepRunning = true;
        juce::MessageManager::callAsync (
            [this, alive = std::weak_ptr<bool> (token), step = std::move (step)]
            {
                // The message can still be waiting when the script is destroyed. The token dies
                // with the script, so this test has to come before anything that touches a member.
                if (alive.expired())
                    return;
                // Cleared before the step runs, not after. A step that opens a modal loop does not
                // return until that loop ends, and the next step may be the very one that ends it;
                // clearing afterwards would leave both waiting until the deadline.
                stepRunning = false;
                step();
            });
    }

    std::deque<std::function<void()>> steps;
    std::function<void()> closing;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);
    bool stepRunning = false;
    juce::uint32 startedAt = 0;
    bool timedOut = false;
};

// Gives the text form of a control address in the learning family and device, so widgets can be
// built with addresses that parse. Only the id differs between calls, which makes two ids two
// distinct learnable controls.
juce::String learningAddressText (uint32_t id)
{
    return ControlAddress (ControlAddress::controlTag, ControlLearning::kFamily, ControlLearning::kDevice, 0,
                           id)
        .toString();
}

// Owns the doubles and the learning object built over them. Tests that need a controller at
// switch-on add it to the MIDI double first, then call start or startLearning, and then drive time
// with tickAt.
class ControlLearningFixture : public ::testing::Test
{
protected:
    using Skin = learning_doubles::SkinDouble;

    /** Builds the learning object over the doubles; with realPrompts it shows JUCE's box and menu. */
    void start (bool realPrompts = false)
    {
        std::unique_ptr<ControlLearning::Prompts> prompts;

        if (!realPrompts)
        {
            auto owned = std::make_unique<LearningPromptsDouble>();
            // The learning object takes ownership of the prompts, so this is only a view into it
            // and must not be used once learning has been reset. It stays null when real prompts
            // are asked for.
            promptsDouble = owned.get();
            prompts = std::move (owned);
        }

        learning = std::make_unique<ControlLearning> (mapper, &skin, &midi, std::move (prompts));
        learning->connectToMidiSetup();
        skin.load();
        // Both readers capture the fixture and are asked afresh, so changing secondsNow or mice is
        // enough to move time or the mouse. Second 1.5 becomes 1,000,000 + 1,500 = 1,001,500 ms.
        layer().setClock ([this] { return juce::Time (clockBase + juce::int64 (secondsNow * 1000.0)); });
        layer().setMouseSourceReader ([this] { return mice; });
    }

    /** Learn mode on with one plugged controller, the layer's own timer stopped (the test ticks it). */
    learning_doubles::MappingDouble& startLearning()
    {
        // Added before the switch-on: with exactly one controller plugged there is no menu to
        // answer and this mapping is the one selected, so the returned reference is where learnt
        // addresses appear.
        auto& mapping = midi.add ("Pad Controller", true);
        start();
        learning->setLearning (true);
        layer().stopTimer (0);
        return mapping;
    }

    ControlLearningLayer& layer() { return learning->getLayer(); }

    // The time is set before the callback runs, because the layer's clock reads secondsNow during
    // it. Nothing else advances the clock, so the gaps between calls are exact and do not depend
    // on how fast the test runs.
    void tickAt (double seconds)
    {
        secondsNow = seconds;
        layer().timerCallback (0);
    }

    // Replaces all mouse sources with a single one. Passing another x on the same node counts as a
    // move, which a test needs to have the same widget learnt twice in a row.
    void restOn (juce::Component& node, float x = 1.0f) { mice = {{&node, {x, 1.0f}}}; }

    /** Ticks at the time, then the steps run through the message loop while the learn it starts is under
        way; a closing step then runs at every tick until no learn is under way. */
    bool tickWithSteps (double seconds, std::deque<std::function<void()>> steps,
                        std::function<void()> closing = {})
    {
        // The script is built before the tick so that its timer is already running if the tick
        // opens a learn.
        ModalScript script (std::move (steps), std::move (closing));
        tickAt (seconds);
        // Ten seconds is longer than the script's five-second deadline, so a stuck learn is first
        // cancelled by the script. The wait then runs out and the method returns false instead of
        // hanging.
        testing_support::waitUntil ([&] { return script.finished() && !learning->isLearnUnderway(); },
                                    std::chrono::milliseconds (10000));
        return script.finished() && !learning->isLearnUnderway();
    }

    /** tickWithSteps, then every learn loop still open is ended. */
    bool tickThenEndLearn (double seconds, std::deque<std::function<void()>> steps)
    {
        // Asks for the exit at every script tick, so it also ends a learn that a late step has
        // started, such as a switch to a second widget.
        return tickWithSteps (seconds, std::move (steps), [this] { layer().exitModalState (0); });
    }

    Skin skin{420, 315};
    learning_doubles::MidiSetupDouble midi;
    LearningPostedStates states;
    torvane_engine::DeviceMapper mapper;
    LearningPromptsDouble* promptsDouble = nullptr;
    std::vector<ControlLearningLayer::MouseSource> mice;
    juce::int64 clockBase = 1'000'000;
    double secondsNow = 0.0;
    // Declared last so that it is destroyed first: its destructor still needs the skin, the MIDI
    // setup and the host state recorder alive.
    std::unique_ptr<ControlLearning> learning;
};

//==============================================================================
TEST_F (ControlLearningFixture, CountsPluggedControllersWithoutTheTabletLinkAndPostsOnlyChanges)
{
    auto& first = midi.add ("First", true);
    midi.add ("KEZ", true);
    start();

    // Two notifications with nothing changed in between must not add a second 1 to the history.
    // KEZ is plugged as well but is left out of the count.
    midi.notifyChange();
    midi.notifyChange();
    EXPECT_EQ (learning->getPluggedControllerCount(), 1);

    midi.add ("Second", false);
    midi.notifyChange();
    first.plugged = false;
    midi.notifyChange();

    std::thread midiThread (
        [this]
        {
            // Index 2 is Second, after First and KEZ. The new count is expected in the record
            // right after the join, with no message loop run in between, so this post is not
            // deferred to the message thread.
            midi.mappings[2]->plugged = true;
            midi.notifyChange();
        });
    midiThread.join();

    std::vector<int> posted;
    for (const auto& value : states.valuesOf (LearningIds::pluggedCount))
        posted.push_back (value.getInteger());

    // First plugged gives 1; adding Second unplugged changes nothing; unplugging First gives 0;
    // plugging Second gives 1. Four situations thus leave three posts.
    EXPECT_EQ (posted, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ (learning->getPluggedControllerCount(), 1);
}

TEST_F (ControlLearningFixture, NothingPluggedTellsSoAndStaysOff)
{
    midi.add ("KEZ", true);
    midi.add ("Unplugged", false);
    start();

    learning->setLearning (true);

    EXPECT_EQ (promptsDouble->messages, juce::StringArray ("No device detected / No device to learn from"));
    EXPECT_FALSE (learning->isLearning());
    // The refused switch-on posts no state at all, not even a false one.
    EXPECT_TRUE (states.valuesOf (LearningIds::showLayer).empty());
    EXPECT_EQ (learning->getSelectedMapping(), nullptr);
}

TEST_F (ControlLearningFixture, OneControllerNeedsNoMenuAndIsMadeEditable)
{
    auto& only = midi.add ("Pad Controller", true);
    midi.add ("KEZ", true);
    // A built-in controller cannot be edited, so switching on has to replace it with a custom
    // copy. Pads and Pads (1) are both taken, which makes the copy Pads (2).
    only.controller = new learning_doubles::ControllerDouble ("Pads", true);
    midi.controllerNames = {"Pads", "Pads (1)"};
    start();

    learning->setLearning (true);

    EXPECT_TRUE (promptsDouble->menus.empty());
    EXPECT_TRUE (learning->isLearning());
    EXPECT_EQ (learning->getSelectedMapping().get(), &only);
    ASSERT_NE (only.controller, nullptr);
    EXPECT_FALSE (only.controller->isBuiltin());
    EXPECT_EQ (only.controller->getName(), "Pads (2)");
    ASSERT_EQ (states.valuesOf (LearningIds::showLayer).size(), 1u);
    EXPECT_TRUE (states.valuesOf (LearningIds::showLayer)[0].getLogic());

    // Switching off only hides the layer; the next switch-on keeps the custom copy.
    const auto copy = only.controller;
    learning->setLearning (false);
    EXPECT_FALSE (learning->isLearning());
    EXPECT_EQ (learning->getSelectedMapping().get(), &only);
    learning->setLearning (true);
    EXPECT_EQ (only.controller, copy);
    // Still the two original names plus one copy; a second copy at the next switch-on would make
    // it four.
    EXPECT_EQ (midi.controllerNames.size(), 3);
}

TEST_F (ControlLearningFixture, AMappingWithoutControllerGetsANewCustomOne)
{
    auto& only = midi.add ("Pad Controller", true);
    start();

    learning->setLearning (true);

    ASSERT_NE (only.controller, nullptr);
    EXPECT_FALSE (only.controller->isBuiltin());
}

TEST (LearningCopyName, TakesTheFirstFreeNumberAfterTheBareName)
{
    const juce::StringArray taken{"Pads", "Pads (1)", "Keys"};
    const auto isTaken = [&taken] (const juce::String& name) { return taken.contains (name); };

    EXPECT_EQ (LearningMidiSetup::makeCopyName ("Pads", isTaken), "Pads (2)");
    // A number in brackets at the end is dropped before the search: Pads (7) becomes Pads, which
    // is taken, Pads (1) is taken too, and Pads (2) is free.
    EXPECT_EQ (LearningMidiSetup::makeCopyName ("Pads (7)", isTaken), "Pads (2)");
    // The bare name is tried before any number, so Drums (3) turns into plain Drums. In the next
    // case (x) is no number, so it stays part of the name.
    EXPECT_EQ (LearningMidiSetup::makeCopyName ("Drums (3)", isTaken), "Drums");
    EXPECT_EQ (LearningMidiSetup::makeCopyName ("Keys (x)", isTaken), "Keys (x)");
    // When every candidate is taken the search gives up and returns the bare name, so it ends for
    // any predicate.
    EXPECT_EQ (LearningMidiSetup::makeCopyName ("Keys", [] (const juce::String&) { return true; }), "Keys");
}

TEST_F (ControlLearningFixture, SeveralControllersAreOfferedByNameAndADismissedMenuLeavesLearningOff)
{
    midi.add ("One", true);
    midi.add ("KEZ", true);
    auto& two = midi.add ("Two", true);
    midi.add ("Three", true);
    start();

    learning->setLearning (true);

    ASSERT_EQ (promptsDouble->menus.size(), 1u);
    // The menu lists only the plugged controllers that count, so KEZ is missing and the choice
    // refers to this shorter list.
    EXPECT_EQ (promptsDouble->menus[0], juce::StringArray ({"One", "Two", "Three"}));
    EXPECT_FALSE (learning->isLearning());
    EXPECT_TRUE (states.valuesOf (LearningIds::showLayer).empty());

    promptsDouble->choice = 2;
    learning->setLearning (true);
    EXPECT_EQ (learning->getSelectedMapping().get(), &two);
    EXPECT_TRUE (learning->isLearning());
}

TEST_F (ControlLearningFixture, TheRealMessageBoxAndMenuAreModalAndEndWhenCancelled)
{
    start (true);
    juce::String title;

    {
        // Built before the switch-on, since the real box is modal and the test's own next line may
        // not run until it has gone. The block ends the script, so its timer and deadline cannot
        // reach into the second half.
        ModalScript script ({[&title]
                             {
                                 if (auto* box =
                                         juce::ModalComponentManager::getInstance()->getModalComponent (0))
                                     title = box->getName();
                                 juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
                             }});
        learning->setLearning (true);
        EXPECT_TRUE (testing_support::waitUntil ([&script] { return script.finished(); }));
    }

    EXPECT_EQ (title, "No device detected");
    EXPECT_FALSE (learning->isLearning());

    midi.add ("One", true);
    midi.add ("Two", true);
    midi.add ("Three", true);
    int modalCount = 0;

    {
        ModalScript script ({[&modalCount]
                             {
                                 modalCount =
                                     juce::ModalComponentManager::getInstance()->getNumModalComponents();
                                 juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
                             }});
        learning->setLearning (true);
        EXPECT_TRUE (testing_support::waitUntil ([&script] { return script.finished(); }));
    }

    // One modal component proves that the menu was really up when the script cancelled it; without
    // this check a menu that never opened would pass as a dismissed one.
    EXPECT_EQ (modalCount, 1);
    EXPECT_FALSE (learning->isLearning());
    EXPECT_EQ (learning->getSelectedMapping(), nullptr);
}

TEST_F (ControlLearningFixture, DeletedWhileItsRealBoxOrMenuIsUpItTakesThemDownAndIsNeverCalledBack)
{
    // A host may delete the plug-in's program while the box (nothing plugged) or the menu (several plugged)
    // is up: what the learning object put up goes with it, and no answer comes back into it.
    auto* modal = juce::ModalComponentManager::getInstance();

    // Zero plugged brings up the message box, three the menu. The first pass deletes the learning
    // object and start builds a new one for the second, while the MIDI double keeps its mappings.
    for (const int plugged : {0, 3})
    {
        SCOPED_TRACE (plugged);
        for (int i = 0; i < plugged; ++i)
            midi.add ("Controller " + juce::String (i + 1), true);
        start (true);
        int upBefore = 0;
        bool takenDown = false;

        ModalScript script ({[&]
                             {
                                 upBefore = modal->getNumModalComponents();
                                 learning.reset();
                             },
                             [&]
                             {
                                 // Two seconds is well inside the script's five-second deadline,
                                 // so the deadline's own cancelling cannot be what makes this wait
                                 // succeed. The cancel after it only clears up when the wait has
                                 // failed.
                                 takenDown = testing_support::waitUntil (
                                     [modal] { return modal->getNumModalComponents() == 0; },
                                     std::chrono::milliseconds (2000));
                                 modal->cancelAllModalComponents();
                             }});
        learning->setLearning (true);
        EXPECT_TRUE (testing_support::waitUntil ([&script] { return script.finished(); }));

        EXPECT_EQ (upBefore, 1);
        EXPECT_TRUE (takenDown);
        EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
    }
}

TEST_F (ControlLearningFixture, DeletedWhileALearnIsUnderwayItEndsTheLearnAndIsNeverCalledBack)
{
    // The learn over the layer once a control is picked: a host may delete the program meanwhile.
    auto& mapping = startLearning();
    auto& a = skin.addNode ("a", {20, 20, 60, 30}, Skin::clickingTo (learningAddressText (1)));
    auto* modal = juce::ModalComponentManager::getInstance();
    restOn (a);
    // The first tick only notes where the mouse rests. The script is set up after it, so that its
    // single step falls into the learn started by the tick at 1.5.
    tickAt (0.0);
    bool layerWasModal = false;

    ModalScript script ({[&]
                         {
                             layerWasModal = layer().isCurrentlyModal();
                             learning.reset();
                         }});
    tickAt (1.5);
    EXPECT_TRUE (testing_support::waitUntil ([&script] { return script.finished(); }));

    EXPECT_TRUE (layerWasModal);
    // The mapping belongs to the MIDI double and outlives the learning object, so it can still be
    // read here.
    EXPECT_EQ (mapping.learned.size(), 1u);
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
    // Lets messages that are still queued run while the test is active, so a late callback into
    // the deleted object would show up here and not in a later test.
    testing_support::drainMessages (std::chrono::milliseconds (100));
}

TEST_F (ControlLearningFixture, ASwitchFromTheMidiThreadActsOnTheMessageThreadAndClosesModalLoops)
{
    midi.add ("Pad Controller", true);
    start();

    std::thread midiThread ([this] { learning->setLearning (true); });
    midiThread.join();
    // The switch is only queued by the other thread. No message has been dispatched since the
    // join, so learning must still be off.
    EXPECT_FALSE (learning->isLearning());

    juce::Component blocker;
    // The steps do nothing; the script is here for its deadline, which cancels the blocker's loop
    // if the switch does not close it.
    ModalScript guard ({[] {}, [] {}, [] {}, [] {}, [] {}});
    const auto result = blocker.runModalLoop();

    EXPECT_EQ (result, 0);
    EXPECT_TRUE (learning->isLearning());
    ASSERT_EQ (states.onMessageThread.size(), 1u);
    EXPECT_TRUE (states.onMessageThread[0]);
}

//==============================================================================
TEST_F (ControlLearningFixture, FollowsTheSkinAndLeavesTheBodyWhenDestroyed)
{
    start();
    EXPECT_EQ (layer().getParentComponent(), &skin.body);
    EXPECT_EQ (layer().getBody(), &skin.body);
    EXPECT_FALSE (layer().isVisible());
    EXPECT_TRUE (layer().isAlwaysOnTop());
    bool clicks = true, childClicks = true;
    layer().getInterceptsMouseClicks (clicks, childClicks);
    // Neither the layer nor its children take clicks, so the widgets underneath go on receiving
    // the mouse.
    EXPECT_FALSE (clicks || childClicks);

    skin.unload();
    EXPECT_EQ (layer().getParentComponent(), nullptr);
    EXPECT_EQ (layer().getBody(), nullptr);

    skin.addNode ("late", {0, 0, 10, 10}, {});
    skin.load();
    // The node was added to the body while the layer was out of it; after the load the layer must
    // again be the last child, which is the front one.
    EXPECT_EQ (skin.body.getChildComponent (skin.body.getNumChildComponents() - 1), &layer());

    learning.reset();
    // The one child left is the late node. The two checks below show that the destructor also
    // signs off from the MIDI setup and the skin.
    EXPECT_EQ (skin.body.getNumChildComponents(), 1);
    EXPECT_TRUE (midi.receivers.empty());
    EXPECT_TRUE (skin.listeners.empty());
}

TEST_F (ControlLearningFixture, RestingMoreThanASecondLearnsAndRestingOnAnotherWidgetSwitchesTheLearn)
{
    auto& mapping = startLearning();
    const auto addressA = learningAddressText (LearningIds::showLayer);
    const auto addressB = learningAddressText (LearningIds::pluggedCount);
    auto& a = skin.addNode ("a", {20, 20, 60, 30}, Skin::clickingTo (addressA, "hint A"));
    auto& b = skin.addNode ("b", {300, 20, 60, 30}, Skin::clickingTo (addressB, "hint B"));

    restOn (a);
    tickAt (0.0);
    // Exactly one second is not enough; the rest has to last longer than that, so the learn starts
    // only at 1.5.
    tickAt (1.0);
    EXPECT_TRUE (mapping.learned.empty());

    // While A is waiting, the mouse comes to rest on B at 2.0 and the tick at 3.1, 1.1 seconds
    // later, switches the learn. That tick is a step of its own because it starts a learn, and the
    // closing step then ends whatever is open.
    EXPECT_TRUE (tickThenEndLearn (1.5, {[&]
                                         {
                                             restOn (b);
                                             tickAt (2.0);
                                         },
                                         [&] { tickAt (3.1); }}));

    ASSERT_EQ (mapping.learned.size(), 2u);
    EXPECT_EQ (mapping.learned[0].toString(), addressA);
    EXPECT_EQ (mapping.learned[1].toString(), addressB);
    EXPECT_EQ (mapping.hints[1], "hint B");

    // The mouse has not moved since the learn: B is skipped, and once more than a second has passed the
    // committed state is cleared without a new learn.
    tickAt (4.0);
    // At 4.0 only 0.9 seconds have passed since B was learnt at 3.1, so it is still committed; at
    // 4.3 it is 1.2 seconds.
    EXPECT_EQ (layer().getCommittedAddresses(), juce::StringArray (addressB));
    tickAt (4.3);
    EXPECT_TRUE (layer().getCommittedAddresses().isEmpty());
    tickAt (5.5);
    EXPECT_EQ (mapping.learned.size(), 2u);

    // A new x on the same widget ends the skipping. The rest starts again at 6.0, and 7.1 is 1.1
    // seconds later, so B is learnt a second time.
    restOn (b, 2.0f);
    tickAt (6.0);
    EXPECT_TRUE (tickThenEndLearn (7.1, {}));
    EXPECT_EQ (mapping.learned.size(), 3u);
}

TEST_F (ControlLearningFixture, LeavingEveryLearnableWidgetCancelsTheWaitingLearn)
{
    auto& mapping = startLearning();
    auto& a = skin.addNode ("a", {20, 20, 60, 30}, Skin::clickingTo (learningAddressText (1)));
    auto& plain = skin.addNode ("plain", {200, 200, 60, 30}, {});

    restOn (a);
    tickAt (0.0);
    bool stillWaiting = false;

    // Uses tickWithSteps without a closing step, because the learn must end by itself. Off the
    // widget since 2.0, it still waits at 3.0, exactly one second later, and is cancelled at 3.1.
    EXPECT_TRUE (tickWithSteps (1.5, {[&]
                                      {
                                          restOn (plain);
                                          tickAt (2.0);
                                          tickAt (3.0);
                                          stillWaiting = layer().isCurrentlyModal();
                                      },
                                      [&] { tickAt (3.1); }}));

    EXPECT_TRUE (stillWaiting);
    EXPECT_EQ (mapping.learned.size(), 1u);
    EXPECT_FALSE (layer().isCurrentlyModal());
    EXPECT_TRUE (layer().getCommittedRectangles().isEmpty());
}

TEST_F (ControlLearningFixture, OnlyTheFirstMouseSourceThatYieldsAWidgetCounts)
{
    auto& mapping = startLearning();
    const auto addressA = learningAddressText (1);
    auto& a = skin.addNode ("a", {20, 20, 60, 30}, Skin::clickingTo (addressA));
    auto& b = skin.addNode ("b", {300, 20, 60, 30}, Skin::clickingTo (learningAddressText (2)));
    auto& child = skin.addNode ("child", {5, 5, 10, 10}, {}, &a);

    // The null source and the body yield no widget and are passed over. The child has no address
    // of its own but lies inside a, so the third source yields a, and b is not considered.
    mice = {{nullptr, {5.0f, 5.0f}}, {&skin.body, {6.0f, 6.0f}}, {&child, {7.0f, 7.0f}}, {&b, {8.0f, 8.0f}}};
    tickAt (0.0);
    EXPECT_TRUE (tickThenEndLearn (1.5, {}));

    ASSERT_EQ (mapping.learned.size(), 1u);
    EXPECT_EQ (mapping.learned[0].toString(), addressA);
    // The rectangle is that of the widget found, not of the child under the mouse.
    EXPECT_EQ (layer().getCommittedRectangles()[0], juce::Rectangle<int> (20, 20, 60, 30));
}

TEST_F (ControlLearningFixture, CommandLearningAndUnparsableOrUnlearnableAddressesAreNeverLearnt)
{
    auto& mapping = startLearning();
    auto& command =
        skin.addNode ("commandLearning", {100, 100, 40, 20}, Skin::clickingTo (learningAddressText (1)));
    auto& garbled = skin.addNode ("garbled", {200, 100, 40, 20}, Skin::clickingTo ("not an address ["));
    auto attributes = Skin::clickingTo (learningAddressText (2));
    attributes.learnable = false;
    auto& locked = skin.addNode ("locked", {300, 100, 40, 20}, attributes);

    // This node has a valid address and passes isLearnable, yet the search refuses it. The locked
    // node passes isLearnable too, so that answer alone does not mean a control will be learnt.
    EXPECT_EQ (layer().findLearnableComponent (&command), nullptr);
    EXPECT_TRUE (layer().isLearnable (command));
    EXPECT_TRUE (layer().isLearnable (locked));

    double at = 0.0;
    // Each node gets a rest of 1.5 seconds, long enough for a learn, and the next starts ten
    // seconds after the last: ticks at 0 and 1.5, 10 and 11.5, 20 and 21.5.
    for (auto* node : {&command, &garbled, &locked})
    {
        restOn (*node);
        tickAt (at);
        tickAt (at + 1.5);
        at += 10.0;
    }

    EXPECT_TRUE (mapping.learned.empty());
    EXPECT_FALSE (layer().isCurrentlyModal());

    // Goes past the layer and its search, to check that the learning object itself also turns down
    // text that does not parse.
    learning->learnControl ("ctl[", "");
    EXPECT_TRUE (mapping.learned.empty());
}

//==============================================================================
class ControlLearningPaintFixture : public ControlLearningFixture
{
protected:
    // Paints straight into a cleared image, without the skin behind it, so a hole in the overlay
    // reads as fully transparent and every other pixel is the layer's own.
    juce::Image paintLayer()
    {
        juce::Image image (juce::Image::ARGB, layer().getWidth(), layer().getHeight(), true);
        juce::Graphics g (image);
        layer().paint (g);
        return image;
    }

    // Allows a difference of 4 per channel, which absorbs the rounding of blended semi-transparent
    // colours.
    static void expectColour (const juce::Image& image, int x, int y, juce::Colour expected)
    {
        const auto actual = image.getPixelAt (x, y);
        const auto near = [] (juce::uint8 p, juce::uint8 q) { return std::abs ((int)p - (int)q) <= 4; };
        EXPECT_TRUE (
            near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed()) &&
            near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            << "at " << x << ", " << y << ": " << actual.toDisplayString (true) << " instead of "
            << expected.toDisplayString (true);
    }

    // Finds text without relying on exact glyph pixels: light letters raise the maximum, while an
    // area without text stays at the dark background. The right and bottom edges are exclusive.
    static int brightestRed (const juce::Image& image, juce::Rectangle<int> area)
    {
        int brightest = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                brightest = std::max (brightest, (int)image.getPixelAt (x, y).getRed());
        return brightest;
    }

    control::ControlCenter centre;
};

TEST_F (ControlLearningPaintFixture, TintsWithAGridAndHolesFramedLearnableWidgets)
{
    startLearning();
    skin.addNode ("a", {30, 40, 50, 30}, Skin::clickingTo (learningAddressText (1)));
    skin.addNode ("plain", {200, 200, 50, 30}, {});
    ASSERT_EQ (layer().getBounds(), juce::Rectangle<int> (0, 0, 420, 315));

    const auto image = paintLayer();
    const auto overlay = ControlLearningLayer::getOverlayColour();
    const auto grid = ControlLearningLayer::getGridColour();
    const auto transparent = juce::Colour (0x00000000);

    expectColour (image, 10, 10, overlay);
    // This point lies inside the plain widget, which has no address and therefore gets no hole.
    expectColour (image, 230, 220, overlay);
    // Fine lines lie on multiples of 21, here x = 21 and y = 84, drawn at half strength. The
    // coarse ones checked below are at 105 and 210, five and ten times 21.
    expectColour (image, 21, 10, overlay.overlaidWith (grid.withAlpha (0.5f)));
    expectColour (image, 10, 84, overlay.overlaidWith (grid.withAlpha (0.5f)));
    // Every coarse line lies on a fine one.
    const auto coarse = overlay.overlaidWith (grid.withAlpha (0.5f)).overlaidWith (grid);
    expectColour (image, 105, 10, coarse);
    expectColour (image, 10, 210, coarse);
    expectColour (image, 50, 50, transparent);
    expectColour (image, 31, 50, transparent);
    // The widget covers x from 30 to 79, so the frame is one pixel wide and lies on its outermost
    // columns; at 31 the hole has already begun.
    expectColour (image, 30, 50, overlay.overlaidWith (grid));
    expectColour (image, 79, 50, overlay.overlaidWith (grid));
}

TEST_F (ControlLearningPaintFixture, AWaitingLearnDarkensAllButItsWidgetAndLabelsItOnTheFreeSide)
{
    startLearning();
    auto& left = skin.addNode ("left", {30, 40, 50, 30}, Skin::clickingTo (learningAddressText (1)));
    auto& right = skin.addNode ("right", {300, 130, 50, 30}, Skin::clickingTo (learningAddressText (2)));
    skin.addNode ("commandLearning", {200, 250, 50, 30}, {});
    const auto overlay = ControlLearningLayer::getOverlayColour();
    const auto dark = overlay.overlaidWith (juce::Colours::black.withAlpha (0.5f));
    juce::Image leftImage, rightImage;

    restOn (left);
    tickAt (0.0);
    // Every image must be painted while its own learn is waiting. The first step paints during the
    // learn on the left widget, the second rests on the right one from 2.0 and switches at 3.1,
    // and the third paints after that switch.
    EXPECT_TRUE (tickThenEndLearn (1.5, {[&] { leftImage = paintLayer(); },
                                         [&]
                                         {
                                             restOn (right);
                                             tickAt (2.0);
                                             tickAt (3.1);
                                         },
                                         [&] { rightImage = paintLayer(); }}));

    ASSERT_TRUE (leftImage.isValid() && rightImage.isValid());
    expectColour (leftImage, 10, 10, dark);
    expectColour (leftImage, 50, 50, juce::Colour (0x00000000));
    // The commandLearning node stays clear during a learn although it has no address, while the
    // rest of the layer darkens.
    expectColour (leftImage, 220, 260, juce::Colour (0x00000000));

    // Left half: the name to the right of the widget, left-aligned; the label below it, dimmer.
    const auto leftName = brightestRed (leftImage, {82, 42, 150, 14});
    const auto leftLabel = brightestRed (leftImage, {82, 68, 150, 10});
    EXPECT_GT (leftName, 200);
    EXPECT_GT (leftLabel, 60);
    EXPECT_LT (leftLabel, 160);
    EXPECT_LT (brightestRed (leftImage, {0, 42, 29, 14}), 60);

    // Right half: the name to the left of the widget, right-aligned.
    EXPECT_GT (brightestRed (rightImage, {150, 132, 149, 14}), 200);
    EXPECT_LT (brightestRed (rightImage, {352, 132, 68, 14}), 60);
    EXPECT_LT (brightestRed (rightImage, {0, 132, 100, 14}), 60);
}

} // namespace
