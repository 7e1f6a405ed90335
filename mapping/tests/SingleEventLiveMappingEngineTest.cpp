/*
 * Drives SingleEventLiveMappingEngine by hand: keys go in through eventReceived, time comes from a
 * counter the engine reads as its clock, and results are read back from the mapping set that the
 * engine edits live. Learning puts a trial mapping into the set at once; confirmConflicts then
 * asks about other mappings of the same event, and revert takes the trial out and restores what it
 * displaced. KeyboardLearn runs this on the keyboard set, where a key belongs to one command, and
 * SharedLearn on a test double that can let several mappings share an event. Held-back events are
 * brought in by calling timerCallback directly, so the burst tests wait for no real time.
 */
#include "mapping/learn/SingleEventLiveMappingEngine.h"

#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/keyboard/KeyboardSingleEventLiveMappingEngineAdapter.h"
#include "mapping/tests/support/AlertBoxTesting.h"
#include "mapping/tests/support/KeyboardFixture.h"
#include "mapping/tests/support/TestPresets.h"

#include "control/tests/support/MappingSetDouble.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using control::EventMapping;
using control::SingleEventLiveMappingEngine;
using keyboard_testing::keyEvent;
using Answer = SingleEventLiveMappingEngine::Answer;

using SharedSet = control_testing::MappingSetDouble<control::EventMappingSet>;

// A preset list of one test preset, selected or not, for the sets that keep no parameters.
struct TestAdapter : control::SingleEventLiveMappingEngineAdapter
{
    mapping_testing::TestPreset preset{"Test", 1};
    // When false, getPresetParameters fails and the engine has no parameters to install a trial
    // mapping with.
    bool selected = true;
    // Counts the engine's notices of a new event, which come even when nothing gets installed.
    int eventsChanged = 0;

    mapping::PresetListModel* getPresetList() override { return nullptr; }
    void eventChanged (const control::Event&) override { ++eventsChanged; }
    void loadMapping (const EventMapping&, const mapping::PresetParameters&) override {}
    bool getPresetParameters (mapping::PresetParameters& parameters) override
    {
        if (selected)
            parameters.setPreset (&preset);
        return selected;
    }
    bool hasPresetToSelect() override { return false; }
    void selectPresetToSelect() override {}
};

// The engine's confirmation with the test's question, which answers at once.
bool confirm (SingleEventLiveMappingEngine& engine)
{
    // The callback writes to this local by reference, so the answer has to come before
    // confirmConflicts returns. That holds for a question function that answers in place, and for
    // an event without conflicts, which is confirmed without a question. The engine's own box
    // answers later and needs a recorder that outlives the call.
    bool confirmed = false;
    engine.confirmConflicts ([&confirmed] (bool answer) { confirmed = answer; });
    return confirmed;
}

// Counts delivered change messages. A ChangeBroadcaster posts them asynchronously and merges those
// still pending, so a test has to call dispatchPendingMessages before it reads the count.
struct ChangeCount : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

// What one control's mappings hold: each event's key description, name and preset.
juce::String describeMappings (const control::EventMappingSet& set, const control::ControlAddress& address)
{
    const auto query = set.mappingForControl (address);
    juce::StringArray rows;
    for (int i = 0; i < set.getMappingCount (query); ++i)
    {
        EventMapping m;
        set.getMapping (query, i, m);
        mapping::PresetParameters p;
        set.getMappingParameters (m, i, p);
        // A row reads key/name/preset: "G//Trigger Button" is key G with an empty name, and "-"
        // stands for a mapping without an event. A control without mappings gives an empty string.
        rows.add ((m.getFirstEvent() != nullptr ? m.getFirstEvent()->getDescription (false) : "-") + "/" +
                  set.getMappingName (query, i) + "/" + p.getPresetName());
    }
    return rows.joinIntoString (" ");
}

// The keyboard set over the deck of the keyboard fixture, with its presets and a stepped clock.
struct KeyboardLearn
{
    // Declared before the set, which is given a pointer to k.centre and so has to be destroyed
    // first.
    keyboard_testing::Keyboard k;
    control::KeyboardEventMappingSet set{&k.centre};
    // In milliseconds. The learners' clock functions read it at each call, so a test lets time
    // pass by adding to it.
    uint32_t now = 100000;

    void map (const control::ControlAddress& address, const char* key, const char* presetName,
              const char* name = "")
    {
        auto mapping = set.mappingForControl (address);
        mapping.addEvent (control::EventPtr (keyEvent (key).clone()));
        mapping::PresetParameters parameters;
        parameters.initFromPreset (control::KeyboardPresetRegistry::getInstance().findByName (presetName));
        // The index -1 appends, and the -1 below names the mapping just appended: after "first"
        // and "second" are mapped to one control, position 0 still reads "first".
        set.insertMapping (mapping, parameters, -1);
        set.setMappingName (mapping, -1, name);
    }

    struct Learner
    {
        // The order of these members counts: the adapter points to the list and the engine to the
        // adapter, so they are built in this order and destroyed in reverse.
        control::KeyboardPresetListModel list;
        control::KeyboardSingleEventLiveMappingEngineAdapter adapter{&list};
        SingleEventLiveMappingEngine engine;

        // The position is the index of the control's mapping to edit, or -1 to learn a new one.
        // The clock captures l by reference, so the KeyboardLearn has to outlive the learner.
        Learner (KeyboardLearn& l, const control::ControlAddress& address, int position)
            : list (&l.k.centre, l.set.mappingForControl (address)),
              engine (&adapter, &l.set, l.set.mappingForControl (address), position)
        {
            engine.setClock ([&l] { return l.now; });
            engine.loadExistingMapping();
        }
    };

    // A key a second after the last one: learnt at once.
    void press (SingleEventLiveMappingEngine& engine, const char* key)
    {
        // Moved on before the event is sent, so the engine already sees the gap when it reads the
        // clock.
        now += 1000;
        engine.eventReceived (keyEvent (key));
    }
};

// Key A arrives at 101000 and is learnt at once. B follows at 101200, too soon, so it waits for
// the 500 ms timer and is learnt at 101700.
TEST (SingleEventLiveMappingEngine, LearnsTheFirstEventOfABurstAtOnceAndTheLastOneHalfASecondLater)
{
    KeyboardLearn l;
    KeyboardLearn::Learner learner (l, l.k.deck.fire, -1);
    auto& engine = learner.engine;
    const auto learnt = [&] { return engine.getLearntEvent()->getDescription (false); };

    l.press (engine, "A");
    EXPECT_EQ (learnt(), "A");

    l.now += 200;
    engine.eventReceived (keyEvent ("B"));
    EXPECT_EQ (learnt(), "A");
    EXPECT_TRUE (engine.isTimerRunning());
    EXPECT_EQ (engine.getTimerInterval(), 500);
    l.now += 500;
    // Called in place of the running timer, after the clock was moved on by the same 500 ms.
    engine.timerCallback();
    EXPECT_EQ (learnt(), "B");
    EXPECT_FALSE (engine.isTimerRunning());

    // C comes 80 ms after B was learnt, and the others follow at the same distance. Each is held
    // back and takes the place of the one before, so a single callback learns G.
    for (const char* key : {"C", "D", "E", "F", "G"})
    {
        l.now += 80;
        engine.eventReceived (keyEvent (key));
        EXPECT_EQ (learnt(), "B");
    }
    engine.timerCallback();
    EXPECT_EQ (learnt(), "G");
    // One mapping is left, because A and B were trial mappings too and were replaced in turn. The
    // name is empty as none was set.
    EXPECT_EQ (describeMappings (l.set, l.k.deck.fire), "G//Trigger Button");
}

TEST (SingleEventLiveMappingEngine, TheInstalledKeyAgainChangesNothing)
{
    KeyboardLearn l;
    KeyboardLearn::Learner learner (l, l.k.deck.fire, -1);
    ChangeCount changes;
    learner.engine.addChangeListener (&changes);

    l.press (learner.engine, "A");
    // Delivers a pending message now. With none pending it calls no listener, so a count that
    // stays at 1 below shows that the second A sent no change.
    learner.engine.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);

    l.press (learner.engine, "A");
    learner.engine.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    // The listener is declared after the learner and destroyed before it, so it has to be taken
    // off the engine first.
    learner.engine.removeChangeListener (&changes);
}

// Each key replaces the trial mapping of the key before it, so of A, B and C only C stays, behind
// the existing X. The name is set before the first key and has to survive each replacement.
TEST (SingleEventLiveMappingEngine, ANewMappingLearntThreeTimesLeavesOneTrialMappingLast)
{
    KeyboardLearn l;
    l.map (l.k.deck.fire, "X", "Trigger Button", "first");
    KeyboardLearn::Learner learner (l, l.k.deck.fire, -1);
    learner.engine.setName ("mine");

    for (const char* key : {"A", "B", "C"})
        l.press (learner.engine, key);

    EXPECT_EQ (describeMappings (l.set, l.k.deck.fire), "X/first/Trigger Button C/mine/Trigger Button");
}

TEST (SingleEventLiveMappingEngine, CancellingAnEditLeavesTheSetAsItWas)
{
    KeyboardLearn l;
    l.map (l.k.deck.hold, "X", "Toggler Button", "first");
    l.map (l.k.deck.hold, "Y", "Toggler Button", "second");
    const auto before = describeMappings (l.set, l.k.deck.hold);

    // Both rounds work on the same set, so the second one starts from what the first revert left
    // behind.
    for (const bool learn : {false, true})
    {
        SCOPED_TRACE (learn ? "after a learn" : "untouched");
        // Position 0 edits the first of two mappings. Revert has to put X back in front of Y, with
        // its name and preset; appending it would change the description.
        KeyboardLearn::Learner learner (l, l.k.deck.hold, 0);
        EXPECT_EQ (learner.engine.getName(), "first");
        EXPECT_EQ (learner.engine.getInstalledEvent()->getDescription (false), "X");
        if (learn)
            l.press (learner.engine, "Z");
        EXPECT_TRUE (learner.engine.revert());
        EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), before);
    }
}

// A key in this set belongs to one command. Learning A for fire takes it from hold, and learning B
// gives it back with its name and preset, so the engine has to remember what its current trial
// mapping displaced.
TEST (SingleEventLiveMappingEngine, AKeyOfAnotherCommandLeavesItWhileLearntAndComesBackAfter)
{
    KeyboardLearn l;
    l.map (l.k.deck.hold, "A", "Toggler Button", "held");
    const auto before = describeMappings (l.set, l.k.deck.hold);

    KeyboardLearn::Learner learner (l, l.k.deck.fire, -1);
    juce::String title, message;
    juce::StringArray buttons;
    // Captured by reference, so changing it later changes the reply without a new question
    // function.
    Answer answer = Answer::cancel;
    learner.engine.setQuestionFunction (
        [&] (const juce::String& t, const juce::String& m, const juce::StringArray& b,
             const std::function<void (Answer)>& answered)
        {
            title = t;
            message = m;
            buttons = b;
            answered (answer);
        });

    l.press (learner.engine, "A");
    EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), "");
    l.press (learner.engine, "B");
    EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), before);
    l.press (learner.engine, "A");
    EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), "");

    // Cancelling the question only reports false. The trial mapping stays in place and the same
    // question can be asked again.
    EXPECT_FALSE (confirm (learner.engine));
    EXPECT_EQ (title, "Change event mapping");
    EXPECT_EQ (message, "This event is already assigned to \"Hold\"\n\n"
                        "Do you still want to re-assign it to this command?");
    EXPECT_EQ (buttons.joinIntoString ("|"), "Assign|Cancel");

    // The exclusive question has no Add button, yet an add answer confirms as well and works like
    // an assignment: hold stays without its key.
    answer = Answer::add;
    EXPECT_TRUE (confirm (learner.engine));
    EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), "");

    // A confirmed conflict can still be undone: hold gets its key back and the trial mapping
    // leaves fire.
    learner.engine.revert();
    EXPECT_EQ (describeMappings (l.set, l.k.deck.hold), before);
    EXPECT_EQ (describeMappings (l.set, l.k.deck.fire), "");
}

// The adapter still hears of the event. Without preset parameters the engine goes no further, so
// both the set and the installed event stay empty.
TEST (SingleEventLiveMappingEngine, WithoutASelectedPresetNothingIsInstalled)
{
    keyboard_testing::Keyboard k;
    SharedSet set (&k.centre);
    TestAdapter adapter;
    adapter.selected = false;
    SingleEventLiveMappingEngine engine (&adapter, &set, set.mappingForControl (k.deck.fire), -1);
    engine.setClock ([] { return 100000u; });

    engine.eventReceived (keyEvent ("A"));
    EXPECT_EQ (adapter.eventsChanged, 1);
    EXPECT_TRUE (set.mappings.empty());
    EXPECT_TRUE (engine.getInstalledEvent().isEmpty());
}

// The test set, sharing events unless told otherwise.
struct LearnSet : SharedSet
{
    using SharedSet::SharedSet;
    // False makes the set exclusive: learning an event takes it from its other mapping before any
    // question is asked. That is why the exclusive cases below end in "E=Fire" even after Cancel.
    bool shared = true;
    bool allowsSharedEvents() const override { return shared; }
};

// The shared set with the deck's controls mapped to keys, and a learner for the fire control.
struct SharedLearn
{
    keyboard_testing::Keyboard k;
    LearnSet set{&k.centre};
    TestAdapter adapter;
    uint32_t now = 100000;

    void map (const control::ControlAddress& address, const char* key)
    {
        auto mapping = set.mappingForControl (address);
        mapping.addEvent (control::EventPtr (keyEvent (key).clone()));
        set.add (mapping);
    }

    // Returned by pointer so that a test can delete the engine while its box is open. The engine
    // uses this object's adapter, set and clock, so the SharedLearn has to outlive it.
    std::unique_ptr<SingleEventLiveMappingEngine> learner (const control::ControlAddress& address,
                                                           int position)
    {
        auto engine = std::make_unique<SingleEventLiveMappingEngine> (
            &adapter, &set, set.mappingForControl (address), position);
        engine->setClock ([this] { return now; });
        engine->loadExistingMapping();
        return engine;
    }

    // Rows follow the set's own order: E mapped to hold and then learnt for fire gives "E=Hold
    // E=Fire". Only the first event of a mapping is printed, so each mapping needs at least one.
    juce::String keys() const
    {
        juce::StringArray rows;
        for (const auto& m : set.mappings)
            rows.add (m.getFirstEvent()->getDescription (false) + "=" +
                      k.centre.getControlLabel (m.getFirstCommand().getAddress()));
        return rows.joinIntoString (" ");
    }
};

// Sharing is allowed, so learning E removes nothing. The trial mapping joins the other two as a
// third, and the conflicts are those two without the trial itself.
TEST (SingleEventLiveMappingEngine, TwoSharedConflictsAreAskedAboutAndReassignRemovesBoth)
{
    SharedLearn l;
    l.map (l.k.deck.hold, "E");
    l.map (l.k.deck.count, "E");
    auto engine = l.learner (l.k.deck.fire, -1);

    l.now += 1000;
    engine->eventReceived (keyEvent ("E"));
    ASSERT_EQ (engine->getConflicts().size(), 2u);
    EXPECT_EQ (l.keys(), "E=Hold E=Count E=Fire");

    juce::String title, message;
    juce::StringArray buttons;
    Answer answer = Answer::cancel;
    engine->setQuestionFunction (
        [&] (const juce::String& t, const juce::String& m, const juce::StringArray& b,
             const std::function<void (Answer)>& answered)
        {
            // Events that arrive while the question is on screen are not learnt.
            l.now += 1000;
            // The clock is a second further, so Q would be learnt at once if the engine were not
            // waiting for an answer.
            engine->eventReceived (keyEvent ("Q"));
            title = t;
            message = m;
            buttons = b;
            answered (answer);
        });

    EXPECT_FALSE (confirm (*engine));
    EXPECT_EQ (title, "Change event mapping");
    EXPECT_EQ (message, "This event is already assigned to \"Hold\" & \"Count\".\n\n"
                        "Do you want to add or re-assign to this command?");
    EXPECT_EQ (buttons.joinIntoString ("|"), "Add|Re-assign|Cancel");
    EXPECT_EQ (engine->getLearntEvent()->getDescription (false), "E");

    // Re-assign removes the mappings of hold and count and keeps the trial mapping, which takes
    // the set from three mappings to one.
    answer = Answer::reassign;
    EXPECT_TRUE (confirm (*engine));
    EXPECT_EQ (l.keys(), "E=Fire");
}

// No question function is set, so the engine puts up its own box. Deleting the engine closes the
// box without calling the callback. It does not revert either: the trial mapping stays in the set.
TEST (SingleEventLiveMappingEngine, ItsOwnConflictBoxGoesWithTheEngineUnansweredAndItsButtonsStillAnswer)
{
    // A plug-in's host may delete the editor, and with it the engine, while the box is up.
    struct Case
    {
        bool shared;
        const char* button; // empty: the engine is deleted
        bool confirmed;
        const char* after;
    };
    // Cancel and deletion leave the set as it was when the question came up. In the exclusive
    // cases hold has lost E by then, so those three end with the same set and differ only in the
    // answer.
    for (const auto& c : {Case{true, "", false, "E=Hold E=Fire"}, Case{true, "Add", true, "E=Hold E=Fire"},
                          Case{true, "Re-assign", true, "E=Fire"},
                          Case{true, "Cancel", false, "E=Hold E=Fire"}, Case{false, "", false, "E=Fire"},
                          Case{false, "Assign", true, "E=Fire"}, Case{false, "Cancel", false, "E=Fire"}})
    {
        SCOPED_TRACE (juce::String (c.shared ? "shared, " : "exclusive, ") + c.button);
        SharedLearn l;
        l.set.shared = c.shared;
        l.map (l.k.deck.hold, "E");
        auto engine = l.learner (l.k.deck.fire, -1);
        l.now += 1000;
        engine->eventReceived (keyEvent ("E"));
        mapping_testing::Confirmations answers;
        engine->confirmConflicts (answers.record());
        ASSERT_TRUE (engine->isAsking());
        // The box is looked up as JUCE's frontmost modal component, so no other modal component
        // may be open in front of it.
        auto* box = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Change event mapping");

        // Not learnt while the question is up.
        l.now += 1000;
        engine->eventReceived (keyEvent ("Q"));
        EXPECT_EQ (engine->getLearntEvent()->getDescription (false), "E");

        const juce::String pressed (c.button);
        EXPECT_EQ (mapping_testing::buttonTexts (*box), c.shared ? "Add|Re-assign|Cancel" : "Assign|Cancel");
        EXPECT_TRUE (mapping_testing::answerOrDeleteOwner (*box, pressed, engine));
        // The count tells an answer of false from no answer at all, since the last recorded value
        // is false in both.
        EXPECT_EQ (answers.count, pressed.isEmpty() ? 0 : 1);
        EXPECT_EQ (answers.last, c.confirmed);
        EXPECT_EQ (l.keys(), c.after);
        // The engine is null after the cases with an empty button. After an answer, even a
        // confirming one, it goes on learning.
        if (engine != nullptr)
        {
            EXPECT_FALSE (engine->isAsking());
            l.now += 1000;
            engine->eventReceived (keyEvent ("R"));
            EXPECT_EQ (engine->getLearntEvent()->getDescription (false), "R") << "learning again";
        }
    }
}

TEST (SingleEventLiveMappingEngine, ReassignFindsSharedConflictsByWhatTheyAre)
{
    // Two mappings of one control share the learnt event: removing the first moves the second, and a trial
    // mapping inserted before them moves both.
    struct Case
    {
        const char* name;
        bool ownControl;
        int position;
        const char* expected;
    };
    // In the first case hold has E, F, E at 0, 1 and 2. Removing index 0 moves the second E to 1,
    // so an index of 2 noted earlier would miss it. In the second case F at 0 is edited, and the
    // conflicts are the E's at 1 and 3: the trial E replaces F, both old ones go and G stays.
    const Case cases[] = {{"another control's", false, -1, "F=Hold E=Fire"},
                          {"the edited control's", true, 0, "E=Fire G=Fire"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SharedLearn l;
        const auto& target = c.ownControl ? l.k.deck.fire : l.k.deck.hold;
        for (const char* key : c.ownControl ? std::vector<const char*>{"F", "E", "G", "E"}
                                            : std::vector<const char*>{"E", "F", "E"})
            l.map (target, key);

        auto engine = l.learner (l.k.deck.fire, c.position);
        l.now += 1000;
        engine->eventReceived (keyEvent ("E"));
        ASSERT_EQ (engine->getConflicts().size(), 2u);

        engine->setQuestionFunction ([] (auto&&, auto&&, auto&&, auto&& answered)
                                     { answered (Answer::reassign); });
        EXPECT_TRUE (confirm (*engine));
        EXPECT_EQ (l.keys(), c.expected);
    }
}

// The engine takes no installed event from a mapping of two, so it does not replace that mapping:
// the trial Z goes in front of it at position 0. Revert then has to take out Z and nothing more,
// as putting the original back too would give "X=Fire X=Fire". Y does not show because keys()
// prints first events.
TEST (SingleEventLiveMappingEngine, CancellingTheEditOfAMappingOfTwoEventsDoesNotDoubleIt)
{
    SharedLearn l;
    auto twoKeys = l.set.mappingForControl (l.k.deck.fire);
    twoKeys.addEvent (control::EventPtr (keyEvent ("X").clone()));
    twoKeys.addEvent (control::EventPtr (keyEvent ("Y").clone()));
    l.set.add (twoKeys);

    auto engine = l.learner (l.k.deck.fire, 0);
    EXPECT_TRUE (engine->getInstalledEvent().isEmpty());
    l.now += 1000;
    engine->eventReceived (keyEvent ("Z"));
    EXPECT_EQ (l.keys(), "Z=Fire X=Fire");
    engine->revert();
    EXPECT_EQ (l.keys(), "X=Fire");
}

// A is learnt at once, and B, 100 ms later, waits for the timer. After either answer, three ways
// to change the set have to be closed: the timer callback, a new event and a new target device.
TEST (SingleEventLiveMappingEngine, OnceTheWindowIsAnsweredNoEventHeldBurstOrNewDeviceChangesTheSet)
{
    // Events from the driver thread, and the window's posted notices, still arrive after its answer.
    const struct
    {
        const char* name;
        bool cancelled;
        const char* expected;
    } cases[] = {{"cancelled", true, ""}, {"confirmed", false, "A=Fire"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SharedLearn l;
        auto engine = l.learner (l.k.deck.fire, -1);
        l.now += 1000;
        engine->eventReceived (keyEvent ("A"));
        l.now += 100;
        engine->eventReceived (keyEvent ("B"));
        ASSERT_TRUE (engine->isTimerRunning()) << "B is held back";
        if (c.cancelled)
            EXPECT_TRUE (engine->revert());
        else
        {
            // No other mapping uses A, so this succeeds without a question. Confirming does not
            // end learning; stopLearning does.
            EXPECT_TRUE (confirm (*engine));
            engine->stopLearning();
        }
        EXPECT_FALSE (engine->isLearning());
        EXPECT_FALSE (engine->isTimerRunning());

        // Acts as a callback that was already on its way when the timer stopped. It must not bring
        // in B.
        engine->timerCallback();
        l.now += 1000;
        engine->eventReceived (keyEvent ("C"));
        engine->setTargetDevice (2);
        EXPECT_EQ (l.keys(), c.expected);
        // Revert empties the set but keeps the learnt event, so this reads A in both cases.
        EXPECT_EQ (engine->getLearntEvent()->getDescription (false), "A");
    }
}

// The device is part of a control's address. The trial mapping has to be moved and not copied, so
// the set still holds one mapping, and the engine's own mapping has to name the same new address.
TEST (SingleEventLiveMappingEngine, ANewTargetDeviceMovesTheTrialMappingToItsControl)
{
    SharedLearn l;
    auto engine = l.learner (l.k.deck.fire, -1);
    l.now += 1000;
    engine->eventReceived (keyEvent ("A"));
    auto moved = l.k.deck.fire;
    moved.setDevice (2);

    engine->setTargetDevice (2);
    ASSERT_EQ (l.set.mappings.size(), 1u);
    EXPECT_EQ (l.set.mappings[0].getFirstCommand().getAddress(), moved);
    EXPECT_EQ (engine->getMapping().getFirstCommand().getAddress(), moved);
}

} // namespace
