/*
 * Drives MIDI learning with events from a fake device and checks the mappings in the input set,
 * the learn windows, and whether the event queue is wired straight to the set again. Learning
 * waits in a modal state, so a test first builds a ModalScript, whose timer acts while the message
 * loop runs, then calls learnOver or learnInWindow to pump that loop until the learn ends. Rig
 * surrounds a whole controller mapping, MapperRig a single mapper fed through its pin, and
 * SetUpRig the process-wide set-up with three devices. They use process-wide singletons, which
 * their destructors clear before the next test.
 */
#include "midi/MidiSingleEventLiveMapper.h"
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiControllerMapping.h"
#include "midi/MidiEventPin.h"
#include "midi/MidiEventSequenceLiveMapper.h"
#include "midi/MidiLearningSetup.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiSetup.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiInputs.h"
#include "midi/tests/support/FeedbackBoard.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/ControlCenter.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"
#include "mapping/controllers/CustomController.h"
#include "mapping/presets/PresetParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace midi_single_event_live_mapper_test
{

using midi_testing::FeedbackBoard;
using midi_testing::KindBoard;

/** Steps run one after the other from a timer while a modal loop runs; a step answers true when done. A
    step that is not done within its deadline (generous: a step may wait for a flood of events to arrive)
   fails the test and ends every modal loop. */
class ModalScript : private juce::Timer
{
public:
    using Step = std::function<bool()>;

    // The timer calls back on the message thread, so no step runs until the test pumps the message
    // loop. That is why a script can be built before the learn it acts on.
    explicit ModalScript (std::vector<Step> scriptSteps) : steps (std::move (scriptSteps)) { startTimer (5); }
    // The timer stops while the steps still exist; they hold references to the test's locals.
    ~ModalScript() override { stopTimer(); }

    // Also true after a step has missed its deadline, because the callback then jumps to the end.
    // The test fails through ADD_FAILURE in that case, not through this answer.
    bool finished() const noexcept { return next >= steps.size(); }

    /** A step that waits until the host is the foremost modal component, then does the action. */
    static Step onceModal (const juce::Component& host, std::function<void()> action)
    {
        // The host is captured by reference and must outlive the script, so tests declare it
        // first. The action is moved in and runs once, as the step then answers true.
        return [&host, action = std::move (action)]
        {
            // False only means "try again": the same step is called at the next tick, about 5 ms
            // later.
            if (juce::Component::getCurrentlyModalComponent() != &host)
                return false;
            action();
            return true;
        };
    }

private:
    std::vector<Step> steps;
    // Index of the step to run; equal to steps.size() once the script is done or has given up.
    size_t next = 0;
    // When the current step began to wait. It is set again after each finished step, so the
    // deadline counts per step and not for the whole script. The elapsed time is an unsigned
    // difference, which stays right when the millisecond counter wraps to zero.
    juce::uint32 started = juce::Time::getMillisecondCounter();

    void timerCallback() override
    {
        if (finished())
            return stopTimer();
        // At most one step runs per tick. Messages that a step posts, such as a button click, can
        // thus be dispatched before the following step looks at the result.
        if (steps[next]())
        {
            ++next;
            started = juce::Time::getMillisecondCounter();
        }
        else if (juce::Time::getMillisecondCounter() - started >
                 static_cast<juce::uint32> (
                     testing_support::scaledDeadline (std::chrono::seconds (30)).count()))
        {
            ADD_FAILURE() << "step " << next << " not done in time";
            // The remaining steps are dropped, since they may build on what the failed one should
            // have reached.
            next = steps.size();
            // Ending the modal components lets the learn finish, so the test that is pumping the
            // loop returns instead of sitting out its own longer wait.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        }
    }
};

/** Learns over the host as controller learning does, then runs the message loop (and so the script's
    steps) until the learn has ended; true once ended, or at once when no learn was started. */
template <typename Learnable>
bool learnOver (Learnable& learnable, const control::ControlAddress& address, juce::Component& host,
                const juce::String& preset = {})
{
    // Set by the learn's callback through a reference. The callback can run only while this
    // function pumps messages or starts the learn, so the local is still alive then.
    bool ended = false;
    // The lambda is called on the spot so that one variable can take the result of either branch.
    // The result must be held until the wait is over: dropping it ends the learn at once without
    // calling back.
    auto learn = [&]
    {
        if constexpr (std::is_same_v<Learnable, midi::MidiControllerMapping>)
            return learnable.learnMappingWithHost (address, host, preset, [&ended] { ended = true; });
        else
            return learnable.learn (address, host, preset, [&ended] { ended = true; });
    }();
    // Null means the learn was refused, and then no callback will come. The limit of 120 seconds
    // leaves room for a script step to miss its 30 seconds first and report which step it was.
    return learn == nullptr ||
           testing_support::waitUntil ([&ended] { return ended; }, std::chrono::seconds (120));
}

/** Opens the mapping's learn window for the control, then runs the message loop (and so the script's
    steps) until the window is closed; true once closed. */
bool learnInWindow (midi::MidiControllerMapping& mapping, const control::ControlAddress& address)
{
    // The call returns with the window still open, so the wait below is what runs the script. If
    // no window opened, the wait succeeds at once; callers therefore also check that the script
    // has finished.
    mapping.learnMapping (address, -1, nullptr);
    return testing_support::waitUntil ([&mapping] { return !mapping.isLearnWindowOpen(); },
                                       std::chrono::seconds (120));
}

/** The board of every value kind whose normal control the catalogue names "ComboJog". */
struct ComboBoard : KindBoard
{
    // The base class fills the whole entry first, then only a group of "Jog" is renamed. Controls
    // of the other kinds keep the names they had.
    void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
    {
        KindBoard::copyControlInfo (out, entry);
        if (out.group == "Jog")
            out.group = "ComboJog";
    }
};

/** A MIDI controller mapping on the fake device "Pads", the real centre, the registered presets and two
    boards: the feedback board ("light", "level") and the board of every value kind ("ComboJog" names
    one). */
struct Rig
{
    // Declaration order matters here: padsIn is made by the backend, and members are destroyed in
    // reverse, so the centre goes before the boards registered with it and the backend goes last.
    midi::FakeMidiBackend backend;
    juce::String padsIn = backend.plugInput ("Pads");
    FeedbackBoard board;
    ComboBoard kinds;
    control::ControlCenter centre;
    core::Ref<midi::MidiControllerMapping> mapping;

    Rig()
    {
        torvane_engine::registerMappingPresets();
        // The fake backend has to be in place before polling starts below, so that polling looks
        // at "Pads" and not at the machine's real devices.
        midi::MidiDeviceLayer::setBackend (&backend);
        centre.registerControllable (board);
        centre.registerControllable (kinds);
        centre.setRootControllable (&board);
        mapping = new midi::MidiControllerMapping (&centre, nullptr);
        midi::MidiInputs::getInstance().startPolling (true);
        // Whatever the start of polling has posted is dispatched before the device is chosen by
        // its name.
        testing_support::drainMessages();
        mapping->getMidiInputPin().setValueText ("Pads", true);
        mapping->getMidiInputEnablingPin().setValue (true);
    }

    // Takes down in roughly the reverse order of the constructor: first the mapping, then the
    // singletons and the inputs, and last the layer's pointer to the backend, which would
    // otherwise dangle once the members are destroyed. A test may already have cleared the
    // mapping; clearing it again does nothing.
    ~Rig()
    {
        mapping = nullptr;
        torvane_engine::deleteMappingSingletons();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    static control::ControlAddress light() { return FeedbackBoard::address (FeedbackBoard::light); }
    // The control that ComboBoard renames. Learning it in a window opens the sequence window
    // instead of the single-event one, and learning it over a host is refused.
    static control::ControlAddress jog() { return KindBoard::address (control::ControlValue::Kind::normal); }

    // Notes go out on channel 1, pressed with velocity 100. Both are fixed so that the expected
    // descriptions depend on the number alone.
    void note (int number, bool on = true)
    {
        play (on ? juce::MidiMessage::noteOn (1, number, juce::uint8 (100))
                 : juce::MidiMessage::noteOff (1, number));
    }

    // Returns once the backend has delivered the message, so the mapper has heard it by then; what
    // the mapper posts to the message loop in response may still be waiting. A failed ASSERT
    // leaves only this method, and the calling test goes on.
    void play (const juce::MidiMessage& message)
    {
        backend.send (padsIn, message);
        ASSERT_TRUE (backend.waitUntilDelivered());
    }

    /** The queue's output goes to the set's "input" only. */
    bool wiredAsBefore() const
    {
        // The count alone would not tell: during a learn the output also has exactly one
        // connection, but to the mapper. Both conditions are needed.
        auto& output = mapping->getEventQueue().getOutputPin();
        return output.getNumConnections() == 1 && output.isConnectedTo (&mapping->inputSet().getInputPin());
    }

    int mappingsOf (const control::ControlAddress& address) const
    {
        return mapping->inputSet().getMappingCount (mapping->inputSet().mappingForControl (address));
    }

    // One query for the control fetches both the mapping and, when a pointer is given, the preset
    // parameters stored with it. Check the event count before using the first event, as nothing
    // here reports that no mapping was found.
    control::EventMapping learnt (const control::ControlAddress& address,
                                  mapping::PresetParameters* parameters)
    {
        const auto query = mapping->inputSet().mappingForControl (address);
        control::EventMapping found;
        mapping->inputSet().getMapping (query, -1, found);
        if (parameters != nullptr)
            mapping->inputSet().getMappingParameters (query, -1, *parameters);
        return found;
    }
};

/** The learn window in front, or null. */
midi::MidiSingleEventMappingWindow* frontWindow()
{
    // The cast gives null when nothing is modal and also when another kind of component is in
    // front, such as a test's own host. Steps treat both as "not yet".
    return dynamic_cast<midi::MidiSingleEventMappingWindow*> (juce::Component::getCurrentlyModalComponent());
}

// The caller owns the returned component; the tests put it in a unique_ptr at once.
juce::Component* makeHost()
{
    auto* host = new juce::Component ("host");
    host->setSize (200, 200);
    host->addToDesktop (0);
    host->setVisible (true);
    return host;
}

//==============================================================================
TEST (MidiSingleEventLiveMapper, TheWindowShowsThePromptThenTheEventAndCancelLeavesTheMappingsAndTheWiring)
{
    Rig rig;
    const int before = rig.mappingsOf (Rig::light());
    // The steps copy what they see into these locals, because the window is gone by the time the
    // expectations run.
    bool forwardedToInput = false, queueThroughMapper = false, hadEditors = false;
    juce::String title, prompt, shown;

    ModalScript script (
        {[&]
         {
             auto* window = frontWindow();
             if (window == nullptr)
                 return false;
             title = window->getName();
             prompt = window->getShownMessage();
             auto& output = rig.mapping->getEventQueue().getOutputPin();
             // Still one connection, but no longer to the set: the mapper has been put between the
             // queue and the set for the learn.
             queueThroughMapper = output.getNumConnections() == 1 &&
                                  !output.isConnectedTo (&rig.mapping->inputSet().getInputPin());
             rig.note (36);
             return true;
         },
         [&]
         {
             auto* window = frontWindow();
             // The note arrives off the message loop, so its effect on the window comes later. A
             // text other than the prompt is the sign that the update has been handled.
             if (window == nullptr || window->getShownMessage() == prompt)
                 return false;
             shown = window->getShownMessage();
             // Recorded while the window is open, so that the count of zero at the end shows the
             // slots were released and not merely unused.
             for (int i = 0; i < midi::MidiPresetRegistry::getInstance().getCount(); ++i)
                 hadEditors =
                     hadEditors ||
                     midi::MidiPresetRegistry::getInstance().getAt (i)->getOptionEditorSlotCount() > 0;
             forwardedToInput = rig.mappingsOf (Rig::light()) == before + 1;
             // Button 1 is Cancel, button 0 is OK. The click is only posted, so the window still
             // exists when this step returns and is closed by a later message.
             window->getButton (1)->triggerClick();
             return true;
         }});
    EXPECT_TRUE (learnInWindow (*rig.mapping, Rig::light()));

    EXPECT_TRUE (script.finished());
    EXPECT_EQ (title, "MIDI control mapping for \"light\"");
    EXPECT_EQ (prompt, "Please move a MIDI control...");
    // The description gives the number in hexadecimal: note 36 is 2 * 16 + 4, hence 0x24.
    EXPECT_EQ (shown, "MIDI event: Channel 1 - Note 0x24");
    EXPECT_TRUE (queueThroughMapper);
    EXPECT_TRUE (forwardedToInput) << "the trial mapping is installed at the first event";
    EXPECT_EQ (rig.mappingsOf (Rig::light()), before) << "Cancel reverts";
    EXPECT_TRUE (rig.wiredAsBefore());
    EXPECT_EQ (midi::MidiSingleEventMappingWindow::getInstanceCount(), 0);
    EXPECT_TRUE (hadEditors);
    // The registry's presets outlive the window, so editor slots filled for it must be empty
    // again, even after Cancel.
    auto& registry = midi::MidiPresetRegistry::getInstance();
    for (int i = 0; i < registry.getCount(); ++i)
        EXPECT_EQ (registry.getAt (i)->getOptionEditorSlotCount(), 0) << registry.getAt (i)->getName();
}

TEST (MidiSingleEventLiveMapper, TheHostsLoopEndsAtTheFirstEventWhichStaysMappedWithTheNamedPresetWhenListed)
{
    const struct
    {
        const char* named;
        // Whether the learnt mapping ends up with the preset of that name. In the other cases some
        // preset is still expected, only not one called by the name given.
        bool selected;
    } cases[] = {{"Holder Button", true}, {"No Such Preset", false}, {"", false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.named);
        // A new rig for each case, so that a mapping learnt in the previous round cannot be taken
        // for this one's.
        Rig rig;
        std::unique_ptr<juce::Component> host (makeHost());
        ModalScript script ({ModalScript::onceModal (*host, [&] { rig.note (40); })});
        // As controller learning asks it, through the set-up's view of the mapping.
        core::Ref<midi::MidiLearnableControllerMapping> learnable (
            new midi::MidiLearnableControllerMapping (rig.mapping));
        // This view is not a MidiControllerMapping, so learnOver takes its other branch and calls
        // learn, the same call that controller learning makes.
        EXPECT_TRUE (learnOver (*learnable, Rig::light(), *host, c.named));

        EXPECT_TRUE (script.finished());
        EXPECT_FALSE (host->isCurrentlyModal());
        mapping::PresetParameters parameters;
        const auto found = rig.learnt (Rig::light(), &parameters);
        // An ASSERT and not an EXPECT, since the next line dereferences the first event.
        ASSERT_EQ (found.getEventCount(), 1);
        EXPECT_EQ (found.getFirstEvent()->getDescription (false), "Channel 1 - Note 0x28");
        EXPECT_TRUE (parameters.hasAutoMirror() && parameters.getAutoMirror()) << "mirrored to the output";
        ASSERT_NE (parameters.getPreset(), nullptr);
        EXPECT_EQ (parameters.getPreset()->getName() == juce::String (c.named), c.selected);
        EXPECT_TRUE (rig.wiredAsBefore());
    }
}

TEST (MidiSingleEventLiveMapper, AHostThatEndsItselfAModalHostAndANamedControlLearnNothing)
{
    Rig rig;
    const auto jog = Rig::jog();
    // Checks the precondition of the last part: the control is refused because of this name, so
    // the catalogue has to give it.
    ASSERT_EQ (rig.centre.getControlName (jog), "ComboJog");

    std::unique_ptr<juce::Component> host (makeHost());
    {
        // The script lives in its own block, so its timer is gone before the host is used again
        // below.
        ModalScript script ({[&]
                             {
                                 if (juce::Component::getCurrentlyModalComponent() != host.get())
                                     return false;
                                 // The host leaves its loop without any note having been played.
                                 // The learn still has to report that it ended, or learnOver would
                                 // wait in vain.
                                 host->exitModalState (-1);
                                 return true;
                             }});
        EXPECT_TRUE (learnOver (*rig.mapping, Rig::light(), *host));
        EXPECT_TRUE (script.finished());
    }
    EXPECT_EQ (rig.mappingsOf (Rig::light()), 0);

    // Already modal: back at once.
    host->enterModalState (false);
    EXPECT_EQ (rig.mapping->learnMappingWithHost (Rig::light(), *host, {}, {}), nullptr);
    // The refusal must not touch a modal state that the learn did not begin.
    EXPECT_TRUE (host->isCurrentlyModal());
    // The host is released so that the next refusal can only come from the control's name.
    host->exitModalState (0);

    // A control the catalogue names: back at once, the wiring untouched.
    EXPECT_EQ (rig.mapping->learnMappingWithHost (jog, *host, {}, {}), nullptr);
    EXPECT_EQ (rig.mappingsOf (jog), 0);
    EXPECT_TRUE (rig.wiredAsBefore());
}

TEST (MidiSingleEventLiveMapper, ALearnWindowGoesWithItsSourceOrItsMappingAndLeavesTheWiringAsBefore)
{
    // A plug-in's host may delete the mapping editor (the window's source) or the whole program while the
    // learn window is up: the window goes with them, and the queue is wired as before.
    for (const bool sourceGoes : {true, false})
    {
        SCOPED_TRACE (sourceGoes ? "source deleted" : "mapping deleted");
        Rig rig;
        auto source = std::make_unique<juce::Component>();
        rig.mapping->learnMapping (Rig::light(), -1, source.get());
        ASSERT_NE (frontWindow(), nullptr);
        // Shows that the learn really had rewired the queue; without this the later check of the
        // wiring would prove nothing.
        EXPECT_FALSE (rig.wiredAsBefore());

        // Only one of the two is deleted in each round, with the window still open and no button
        // clicked.
        if (sourceGoes)
            source.reset();
        else
            rig.mapping = nullptr;

        // Checked before any message is pumped: the window and its modal state have to go during
        // the deletion itself, not in a message posted for later.
        EXPECT_EQ (midi::MidiSingleEventMappingWindow::getInstanceCount(), 0);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        // Gives messages left over from the learn time to run, so that one which still reached for
        // a deleted object would show up here.
        testing_support::drainMessages (std::chrono::milliseconds (100));
        // In the other round the mapping itself is gone and there is nothing left to ask.
        if (sourceGoes)
        {
            EXPECT_FALSE (rig.mapping->isLearnWindowOpen());
            EXPECT_TRUE (rig.wiredAsBefore());
        }
    }
}

TEST (MidiSingleEventLiveMapper, ALearnDeletedWhileUnderwayEndsTheHostsStateUnwiresAndNeverCallsBack)
{
    // A plug-in's host may delete the program while the learn is up: the learn goes with it, at once.
    Rig rig;
    std::unique_ptr<juce::Component> host (makeHost());
    bool ended = false;
    // The returned object stands for the learn in progress. Here it is kept directly, without
    // learnOver, so that the test can drop it while the learn is underway.
    auto learn = rig.mapping->learnMappingWithHost (Rig::light(), *host, {}, [&ended] { ended = true; });
    ASSERT_NE (learn, nullptr);
    EXPECT_TRUE (host->isCurrentlyModal());
    EXPECT_FALSE (rig.wiredAsBefore());

    learn.reset();
    // No message has run since the reset, so these two checks show that the host and the wiring
    // are restored by the destruction itself.
    EXPECT_FALSE (host->isCurrentlyModal());
    EXPECT_TRUE (rig.wiredAsBefore());
    // The callback could only come late now; the pause lets it arrive if it was posted, before the
    // next line checks that it was not called.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_FALSE (ended);
    EXPECT_EQ (rig.mappingsOf (Rig::light()), 0);
}

TEST (MidiSingleEventLiveMapper, ANoteOnItsWayWhenTheHostEndsItselfIsNotLearnt)
{
    Rig rig;
    std::unique_ptr<juce::Component> host (makeHost());
    // The note reaches the mapper on the driver thread before the host's own code ends its loop; the
    // mapper's message about it is dispatched while the loop is still winding up.
    ModalScript script ({ModalScript::onceModal (*host,
                                                 [&]
                                                 {
                                                     // The order of these two lines is the case under
                                                     // test. Both run inside one timer callback on the
                                                     // message thread, so the mapper's posted message
                                                     // cannot be dispatched between the note and the end
                                                     // of the host's state.
                                                     rig.note (40);
                                                     host->exitModalState (-1);
                                                 })});
    EXPECT_TRUE (learnOver (*rig.mapping, Rig::light(), *host));

    EXPECT_TRUE (script.finished());
    EXPECT_EQ (rig.mappingsOf (Rig::light()), 0);
    EXPECT_TRUE (rig.wiredAsBefore());
}

TEST (MidiSingleEventLiveMapper, LearningAModifierTurnsTheDecoratorOffForTheLearnOnly)
{
    Rig rig;
    auto& decorator = rig.mapping->getEventQueue().getModifierDecorator();
    // The decorator has to be on at the start, otherwise finding it off during the learn and on
    // afterwards would say little about the learn.
    ASSERT_TRUE (decorator.isEnabled());
    const control::ControlAddress modifier (control::ControlAddress::modifierTag, 3);

    bool offDuring = false;
    std::unique_ptr<juce::Component> host (makeHost());
    ModalScript script ({[&]
                         {
                             if (juce::Component::getCurrentlyModalComponent() != host.get())
                                 return false;
                             // Read from inside the modal loop, the only time at which the
                             // decorator is expected to be off.
                             offDuring = !decorator.isEnabled();
                             return true;
                         },
                         [&]
                         {
                             host->exitModalState (-1);
                             return true;
                         }});
    EXPECT_TRUE (learnOver (*rig.mapping, modifier, *host));
    EXPECT_TRUE (script.finished());
    EXPECT_TRUE (offDuring);
    EXPECT_TRUE (decorator.isEnabled());
    EXPECT_TRUE (rig.wiredAsBefore());
}

/** A driver thread playing notes on "Pads", one after another, until the stream is stopped. */
struct NoteStream
{
    std::atomic<bool> playing{true};
    std::atomic<int> played{0};
    // Declared last on purpose: members are initialised in this order, and the thread reads both
    // atomics as soon as it starts.
    std::thread driver;

    explicit NoteStream (Rig& rig)
        : driver (
              [this, &rig]
              {
                  for (int i = 0; playing.load(); ++i)
                  {
                      // Walks through the notes of one channel, then moves to the next. For
                      // example i = 300 gives channel 1 + 300 / 128 = 3 and note 300 % 128 = 44;
                      // after 16 * 128 = 2048 notes it begins again at channel 1, note 0.
                      rig.backend.send (rig.padsIn, juce::MidiMessage::noteOn (1 + (i / 128) % 16, i % 128,
                                                                               juce::uint8 (100)));
                      ++played;
                      // Waiting for each delivery keeps the stream from piling up a backlog. The
                      // thread gives up when the backend does not deliver in time.
                      if (!rig.backend.waitUntilDelivered())
                          return;
                  }
              })
    {
    }

    // Joins the thread, which uses the rig by reference; a stream must therefore be declared after
    // its rig.
    ~NoteStream() { stop(); }

    // The flag is cleared before the join, or the thread would not leave its loop. A second call
    // finds nothing to join, so a test may stop the stream itself and leave the destructor to run
    // later.
    void stop()
    {
        playing = false;
        if (driver.joinable())
            driver.join();
    }
};

TEST (MidiSingleEventLiveMapper, EventsFromTheDriverWhileWindowsOpenAndCloseLeaveTheWiringAndTheMappings)
{
    // Notes keep arriving while each window is cancelled: before it learnt anything, or once it shows an
    // event; one more follows the posted click. Once the learn is over no note may install a mapping.
    Rig rig;
    NoteStream stream (rig);
    // Rounds 0, 2 and 4 cancel as soon as the window is up; rounds 1, 3 and 5 first wait until it
    // shows an event.
    for (int learn = 0; learn < 6; ++learn)
    {
        const bool afterAnEvent = learn % 2 == 1;
        SCOPED_TRACE (afterAnEvent ? "cancelled once an event is shown" : "cancelled at once");
        ModalScript script ({[&]
                             {
                                 auto* window = frontWindow();
                                 if (window == nullptr ||
                                     (afterAnEvent && window->getShownMessage() ==
                                                          midi::MidiSingleEventLiveMapper::promptMessage()))
                                     return false;
                                 // The click is posted: a note played now reaches the mapper after it.
                                 window->getButton (1)->triggerClick();
                                 rig.note (127);
                                 return true;
                             }});
        EXPECT_TRUE (learnInWindow (*rig.mapping, Rig::light()));
        EXPECT_TRUE (script.finished());
        EXPECT_TRUE (rig.wiredAsBefore());
        EXPECT_EQ (rig.mappingsOf (Rig::light()), 0) << "the learn was cancelled";
    }
    // The order matters for the last check: stop the source, wait until its notes are delivered,
    // then dispatch what they posted. Only then could a late note no longer add a mapping after
    // the count.
    stream.stop();
    EXPECT_GT (stream.played.load(), 0);
    ASSERT_TRUE (rig.backend.waitUntilDelivered());
    testing_support::drainMessages();
    EXPECT_EQ (rig.mappingsOf (Rig::light()), 0) << "every learn was cancelled";
    EXPECT_TRUE (rig.wiredAsBefore());
}

//==============================================================================
/** A mapper on a plain set of the centre, its output counted. */
struct MapperRig
{
    midi_testing::MidiPlugin plugin;
    FeedbackBoard board;
    control::ControlCenter centre;
    // Built from the centre above it, so it has to stay declared after it.
    core::Ref<midi::MidiControllerMapping> mapping{new midi::MidiControllerMapping (&centre, nullptr)};
    core::Ref<midi::MidiSingleEventLiveMapper> mapper;
    // Counts traversals of the mapper's output. The count is atomic because the pin is traversed
    // on the thread that sends the event, which in one test is a driver thread.
    struct Counter : mapping::ChipPinListener
    {
        std::atomic<int> count{0};
        void pinTraversed (const mapping::ChipPin*) override { ++count; }
    } forwarded;

    MapperRig()
    {
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        // Built directly on the input set, without a device or an event queue in between, so a
        // test decides when and on which thread an event arrives.
        mapper = new midi::MidiSingleEventLiveMapper (
            mapping->inputSet(), mapping->inputSet().mappingForControl (Rig::light()), -1);
        mapper->getOutputPin()->addListener (&forwarded);
    }

    // The listener is removed first, as the counter is a member that is about to go. The window is
    // closed before the mapper is released, and the mapper before the mapping whose input set it
    // works on.
    ~MapperRig()
    {
        mapper->getOutputPin()->removeListener (&forwarded);
        mapper->closeWindow();
        mapper = nullptr;
        mapping = nullptr;
        midi::MidiInputs::deleteInstance();
        midi::MidiPresetRegistry::deleteInstance();
    }

    // Puts the event straight into the mapper's input pin on the calling thread. From the message
    // thread the learn engine takes it at once; from another thread it has to wait for an update
    // on the message loop.
    void send (const juce::MidiMessage& message)
    {
        static_cast<midi::MidiEventPin*> (mapper->getInputPin())->send (midi::MidiEvent (message));
    }
};

TEST (MidiSingleEventLiveMapper, TwoEventsBeforeTheUpdateReachTheEngineAsTheLaterAndEveryEventIsForwarded)
{
    MapperRig rig;
    // The thread is joined without pumping messages, so both events have reached the mapper before
    // the first update can run. The engine is then expected to hold the later one.
    std::thread driver (
        [&]
        {
            rig.send (juce::MidiMessage::noteOn (1, 36, juce::uint8 (100)));
            rig.send (juce::MidiMessage::controllerEvent (2, 7, 64));
        });
    driver.join();
    // No message has been dispatched yet, so this shows that events are passed on as they arrive
    // and not with the update.
    EXPECT_EQ (rig.forwarded.count.load(), 2);

    // Pumps the message loop until the pending update has handed an event to the engine.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return !rig.mapper->getEngine().getLearntEvent().isEmpty(); }));
    EXPECT_EQ (rig.mapper->getEngine().getLearntEvent()->getDescription (false),
               "Channel 2 - Controller 0x7");

    // On the message thread the engine takes it at once.
    rig.mapper->closeWindow();
    EXPECT_EQ (rig.mapper->getWindow(), nullptr) << "no window: nothing to close";
}

// The host's loop ends on the first learnt note's change message, a few messages after the learn. A second
// note whose update is dispatched between that message and the loop's end, later than the learn engine
// holds a second event back, is not learnt over the first.
TEST (MidiSingleEventLiveMapper, ASecondNoteDispatchedAfterTheFirstEndedTheHostsLoopIsNotLearnt)
{
    MapperRig rig;
    // A clock under the test's control, so that the time between the two notes does not depend on
    // how fast the machine is.
    std::atomic<uint32_t> now{1000};
    rig.mapper->getEngine().setClock ([&now] { return now.load(); });
    std::unique_ptr<juce::Component> host (makeHost());
    bool ended = false;
    ASSERT_TRUE (rig.mapper->setWindow (host.get(), [&ended] { ended = true; }));

    // Sent from the message thread, so it is learnt immediately and posts its change message. The
    // next note comes from another thread, which leaves its update waiting behind that message.
    rig.send (juce::MidiMessage::noteOn (1, 36, juce::uint8 (100)));
    std::thread driver ([&] { rig.send (juce::MidiMessage::noteOn (1, 38, juce::uint8 (100))); });
    driver.join();
    // The clock moves on before anything is dispatched. When the second note's update runs, it is
    // too late for the engine to hold the note back, so something else has to keep it from being
    // learnt.
    now += 600;

    ASSERT_TRUE (testing_support::waitUntil ([&ended] { return ended; }));
    // The second note's update may still be queued after the callback; it has to run before the
    // learnt event is read.
    testing_support::drainMessages();
    ASSERT_FALSE (rig.mapper->getEngine().getLearntEvent().isEmpty());
    // Note 36 is 0x24. Had the second note been learnt over it, 38 would show as 0x26.
    EXPECT_EQ (rig.mapper->getEngine().getLearntEvent()->getDescription (false), "Channel 1 - Note 0x24");
}

TEST (MidiSingleEventLiveMapper, NoSelectedPresetGivesNoParametersAndAnEmptyLabelIsQuoted)
{
    MapperRig rig;
    mapping::PresetParameters parameters;
    // A mark in the output argument: when the adapter answers false, this value has to be still
    // there.
    parameters.setAutoMirror (true);
    rig.mapper->getPresetList().setSelectedPreset (nullptr);
    EXPECT_FALSE (rig.mapper->getAdapter().getPresetParameters (parameters));
    EXPECT_TRUE (parameters.getAutoMirror()) << "untouched";

    // A mapping for a control that is none of the board's own. The expected title shows that its
    // label comes out empty and is put between the quotes as it is.
    control::EventMapping unknown;
    unknown.addCommand (
        control::ControlCommand (control::ControlAddress (control::ControlAddress::controlTag, 77, 1, 0, 1)));
    core::Ref<midi::MidiSingleEventLiveMapper> other (
        new midi::MidiSingleEventLiveMapper (rig.mapping->inputSet(), unknown, -1));
    auto* window = other->createWindow (nullptr);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "MIDI control mapping for \"\"");
    // The rig closes only the window of its own mapper, so this one has to be closed here.
    other->closeWindow();
}

//==============================================================================
/** The sequence window in front, or null. */
midi::MidiEventSequenceMappingWindow* frontSequenceWindow()
{
    return dynamic_cast<midi::MidiEventSequenceMappingWindow*> (
        juce::Component::getCurrentlyModalComponent());
}

TEST (MidiEventSequenceLiveMapper, TheWindowRecordsEachEventOnceAndEnablesOkOnlyWhenEveryInputIsAssigned)
{
    Rig rig;
    const int before = rig.mappingsOf (Rig::jog());
    juce::String title, info;
    float infoHeight = 0;
    // The starting values are the opposite of what is expected, and the row counts start at -1, so
    // a step that did not run cannot pass by accident.
    bool infoItalic = false, okAtFirst = true, okWithOne = true, okWithTwo = false, okAfterReset = true;
    int rowsAfterPad = -1, rowsAfterWheel = -1, rowsAfterReset = -1;
    std::vector<juce::Rectangle<int>> bounds;
    juce::Rectangle<int> contentBounds;
    juce::StringArray columns, names;
    std::vector<int> widths;
    // Kept from one step to the next. It stays valid because the window is closed only by the
    // click at the end of the last step.
    midi::MidiEventSequenceMappingWindow* window = nullptr;

    ModalScript script ({[&]
                         {
                             window = frontSequenceWindow();
                             if (window == nullptr)
                                 return false;
                             title = window->getName();
                             auto& content = window->getContent();
                             contentBounds = content.getLocalBounds();
                             // Only visible children are taken, in the order the content holds
                             // them, which is the order of the expected rectangles below.
                             for (auto* child : content.getChildren())
                                 if (child->isVisible())
                                     bounds.push_back (child->getBounds());
                             auto& sequence = window->getSequenceComponent();
                             info = sequence.getInfoLabel().getText();
                             infoHeight = sequence.getInfoLabel().getFont().getHeight();
                             infoItalic = sequence.getInfoLabel().getFont().isItalic();
                             auto& header = sequence.getListBox().getHeader();
                             for (int i = 0; i < header.getNumColumns (true); ++i)
                             {
                                 const int id = header.getColumnIdOfIndex (i, true);
                                 columns.add (header.getColumnName (id));
                                 widths.push_back (header.getColumnWidth (id));
                             }
                             okAtFirst = window->getButton (0)->isEnabled();
                             return true;
                         },
                         [&]
                         {
                             auto* model = &window->getTableModel();
                             auto* presets = window->getDraft().getPresetList();
                             // The preset list may not be there on the first try; the step then
                             // answers false and is called again.
                             auto* touch = presets != nullptr ? presets->findPresetByName ("Touch") : nullptr;
                             if (touch == nullptr)
                                 return false;
                             presets->setSelectedPreset (touch);
                             names = model->getNames();

                             // Press, release and press again of one note, which should make a
                             // single row.
                             rig.note (36);
                             rig.note (36, false);
                             rig.note (36);
                             // The step occupies the message thread, so a posted update could not
                             // run before the next line. This call carries it out now, and the row
                             // counts and the OK button can be read straight away.
                             model->handleUpdateNowIfNeeded();
                             rowsAfterPad = model->getNumRows();
                             rig.play (juce::MidiMessage::controllerEvent (1, 16, 65));
                             model->handleUpdateNowIfNeeded();
                             rowsAfterWheel = model->getNumRows();

                             // The "Touch" preset asks for two inputs, "Touch" and "Move". With
                             // only the first row assigned OK must stay off, and the second
                             // assignment turns it on.
                             model->assignName (0, "Touch");
                             model->handleUpdateNowIfNeeded();
                             okWithOne = window->getButton (0)->isEnabled();
                             model->assignName (1, "Move");
                             model->handleUpdateNowIfNeeded();
                             okWithTwo = window->getButton (0)->isEnabled();

                             window->getSequenceComponent().getResetButton().triggerClick();
                             return true;
                         },
                         [&]
                         {
                             // The click arrives from the message loop.
                             rowsAfterReset = window->getTableModel().getNumRows();
                             if (rowsAfterReset != 0)
                                 return false;
                             window->getTableModel().handleUpdateNowIfNeeded();
                             okAfterReset = window->getButton (0)->isEnabled();
                             window->getButton (1)->triggerClick();
                             return true;
                         }});
    EXPECT_TRUE (learnInWindow (*rig.mapping, Rig::jog()));

    EXPECT_TRUE (script.finished());
    EXPECT_EQ (title, "Complex midi control mapping for \"kind3\"");
    EXPECT_EQ (contentBounds, juce::Rectangle<int> (0, 0, 620, 500));
    // The rectangles fill the width of 620: 260 + a gap of 20 + 340. Downwards the rows are 10
    // apart: 200 + 10 = 210, 210 + 220 + 10 = 440, 440 + 20 + 10 = 470, and the last ends at 490
    // of the 500.
    const std::vector<juce::Rectangle<int>> expected{
        {0, 0, 260, 200}, {280, 0, 340, 200}, {0, 210, 620, 220}, {0, 440, 620, 20}, {0, 470, 620, 20}};
    EXPECT_EQ (bounds, expected);
    EXPECT_EQ (info, "Please assign all midi events to a group control.");
    EXPECT_FLOAT_EQ (infoHeight, 12.0f);
    EXPECT_TRUE (infoItalic);
    EXPECT_EQ (columns, juce::StringArray ({"#", "Event", "Control"}));
    EXPECT_EQ (widths, (std::vector<int>{20, 100, 100}));
    EXPECT_FALSE (okAtFirst);
    EXPECT_EQ (names, juce::StringArray ({"Touch", "Move"}));
    EXPECT_EQ (rowsAfterPad, 1) << "pressed twice, and released: one event";
    EXPECT_EQ (rowsAfterWheel, 2);
    EXPECT_FALSE (okWithOne);
    EXPECT_TRUE (okWithTwo);
    EXPECT_EQ (rowsAfterReset, 0);
    EXPECT_FALSE (okAfterReset);
    EXPECT_EQ (rig.mappingsOf (Rig::jog()), before) << "Cancel reverts";
    EXPECT_TRUE (rig.wiredAsBefore());
    auto& registry = midi::MidiPresetRegistry::getInstance();
    for (int i = 0; i < registry.getCount(); ++i)
        EXPECT_EQ (registry.getAt (i)->getOptionEditorSlotCount(), 0) << registry.getAt (i)->getName();
}

TEST (MidiEventSequenceLiveMapper, AFloodFromTheDeviceWhileTheWindowPaintsListsEachEventOnce)
{
    // Every note and controller of every channel, pressed and released, while the window's rows are painted.
    Rig rig;
    // Set by the device thread as its last act and read by the script on the message thread, hence
    // atomic.
    std::atomic<bool> flooded{false};
    int rows = -1;
    juce::StringArray texts;
    // Optional, so that the thread can start inside a step and so that the end of the test can
    // tell whether it still has to be joined.
    std::optional<std::thread> device;
    ModalScript script (
        {[&]
         {
             if (frontSequenceWindow() == nullptr)
                 return false;
             device.emplace (
                 [&]
                 {
                     // 16 * 128 = 2048 rounds of three messages make 6144 in all. Press and
                     // release share a row, which leaves 2048 note rows and 2048 controller rows,
                     // 4096 together.
                     for (int channel = 1; channel <= 16; ++channel)
                         for (int number = 0; number < 128; ++number)
                         {
                             rig.backend.send (
                                 rig.padsIn, juce::MidiMessage::noteOn (channel, number, juce::uint8 (100)));
                             rig.backend.send (rig.padsIn, juce::MidiMessage::noteOff (channel, number));
                             rig.backend.send (rig.padsIn,
                                               juce::MidiMessage::controllerEvent (channel, number, number));
                         }
                     flooded = rig.backend.waitUntilDelivered (std::chrono::seconds (60));
                 });
             return true;
         },
         [&]
         {
             auto& model = frontSequenceWindow()->getTableModel();
             model.handleUpdateNowIfNeeded();
             const int now = model.getNumRows();
             // Reads the event text of every 97th row, as painting would, while the device thread
             // is still adding rows. The step is repeated until the flood is over, so reading and
             // recording overlap many times.
             for (int row = 0; row < now; row += 97)
                 (void)model.getCellText (row, 2);
             if (!flooded)
                 return false;
             // The flag is the last thing the thread sets, so this join hardly holds up the
             // message thread.
             device->join();
             device.reset();
             // Counted again: the flood's last events may have come in after the count above.
             rows = model.getNumRows();
             for (int row = 0; row < rows; ++row)
                 texts.add (model.getCellText (row, 2));
             frontSequenceWindow()->getButton (1)->triggerClick();
             return true;
         }});
    EXPECT_TRUE (learnInWindow (*rig.mapping, Rig::jog()));
    // Reached with the thread still there when the script gave up early. Destroying a joinable
    // std::thread would end the whole process, and the thread also uses the rig.
    if (device)
        device->join();

    EXPECT_TRUE (script.finished());
    EXPECT_EQ (rows, 16 * 128 * 2) << "a note's press and release are one event";
    // Compared with regard to case. If the number of texts stays the same after duplicates are
    // dropped, no event was listed twice.
    texts.removeDuplicates (false);
    EXPECT_EQ (texts.size(), rows);
    EXPECT_TRUE (rig.wiredAsBefore());
}

TEST (MidiEventSequenceLiveMapper, AnEventArrivingAsAWindowOfEveryInputAssignedIsCancelledLeavesNoMapping)
{
    // The click is posted, then the driver thread records a row: its table change comes after the revert
    // and must not install the mapping again.
    Rig rig;
    const int before = rig.mappingsOf (Rig::jog());
    bool installed = false;
    midi::MidiEventSequenceMappingWindow* window = nullptr;
    ModalScript script ({[&]
                         {
                             window = frontSequenceWindow();
                             auto* presets = window != nullptr ? window->getDraft().getPresetList() : nullptr;
                             auto* touch = presets != nullptr ? presets->findPresetByName ("Touch") : nullptr;
                             if (touch == nullptr)
                                 return false;
                             presets->setSelectedPreset (touch);
                             rig.note (36);
                             rig.note (37);
                             auto& model = window->getTableModel();
                             model.handleUpdateNowIfNeeded();
                             // Assigning both rows completes the "Touch" preset, and that is what
                             // installs the trial mapping.
                             model.assignName (0, "Touch");
                             model.assignName (1, "Move");
                             model.handleUpdateNowIfNeeded();
                             // Proves that there was a mapping to revert; otherwise the count
                             // after Cancel would mean nothing.
                             installed = rig.mappingsOf (Rig::jog()) == before + 1;
                             return true;
                         },
                         [&]
                         {
                             // A later pass: the table's earlier notices are delivered, so the next one
                             // is posted behind the click.
                             window->getButton (1)->triggerClick();
                             // Played after the click is posted and delivered before the step
                             // returns, so the table's notice lies in the queue behind the Cancel.
                             rig.note (38);
                             return true;
                         }});
    EXPECT_TRUE (learnInWindow (*rig.mapping, Rig::jog()));

    EXPECT_TRUE (script.finished());
    EXPECT_TRUE (installed);
    EXPECT_EQ (rig.mappingsOf (Rig::jog()), before) << "Cancel reverts";
    EXPECT_TRUE (rig.wiredAsBefore());
}

TEST (MidiEventSequenceLiveMapper, AnEventOfAModifierIsForwardedButRecordedOnlyWhenAModifierIsLearnt)
{
    Rig rig;
    auto& set = rig.mapping->inputSet();
    const control::ControlAddress modifier (control::ControlAddress::modifierTag, 2);
    const auto press = juce::MidiMessage::noteOn (1, 50, juce::uint8 (100));
    // A mapping that holds a modifier while note 50 is down. Once it is in the set, the same press
    // counts as a modifier's event, which the mapper has to recognise.
    control::EventMapping held;
    held.addEvent (control::EventPtr (new midi::MidiEvent (press)));
    held.addCommand (control::ControlCommand (modifier));
    mapping::PresetParameters parameters;
    parameters.setPreset (midi::MidiPresetRegistry::getInstance().findByName ("Modifier Holder Button"));
    ASSERT_NE (parameters.getPreset(), nullptr);
    set.insertMapping (held, parameters, -1);
    ASSERT_TRUE (set.isModifierEvent (midi::MidiEvent (press)));

    // The first round learns an ordinary control, so the press is passed on but makes no row. The
    // second learns the modifier itself, and then the same press is recorded.
    for (const bool learnsModifier : {false, true})
    {
        SCOPED_TRACE (learnsModifier);
        core::Ref<midi::MidiEventSequenceLiveMapper> mapper (new midi::MidiEventSequenceLiveMapper (
            set, set.mappingForControl (learnsModifier ? modifier : Rig::jog()), -1));
        // A plain int is enough here, as the event is sent and counted on the test's own thread.
        struct Counter : mapping::ChipPinListener
        {
            int count = 0;
            void pinTraversed (const mapping::ChipPin*) override { ++count; }
        } forwarded;
        mapper->getOutputPin()->addListener (&forwarded);
        static_cast<midi::MidiEventPin*> (mapper->getInputPin())->send (midi::MidiEvent (press));
        mapper->getTableModel().handleUpdateNowIfNeeded();
        EXPECT_EQ (forwarded.count, 1);
        EXPECT_EQ (mapper->getTableModel().getNumRows(), learnsModifier ? 1 : 0);
        // The counter is declared after the mapper and so is destroyed before it; the pin must not
        // keep it as a listener.
        mapper->getOutputPin()->removeListener (&forwarded);
    }
}

TEST (MidiEventSequenceLiveMapper, EscapeRestoresTheNameAndReturnOrLeavingStoresIt)
{
    Rig rig;
    core::Ref<midi::MidiEventSequenceLiveMapper> mapper (new midi::MidiEventSequenceLiveMapper (
        rig.mapping->inputSet(), rig.mapping->inputSet().mappingForControl (Rig::jog()), -1));
    // The window is created without a modal loop, and the test calls the editor's callbacks itself
    // in place of real keys and focus changes.
    mapper->createWindow (nullptr);
    auto& window = *mapper->getWindow();
    auto& editor = window.getNameEditor();

    // A name belongs to an installed mapping: "Touch" with both its events.
    auto& presets = mapper->getPresetList();
    presets.setSelectedPreset (presets.findPresetByName ("Touch"));
    auto* input = static_cast<midi::MidiEventPin*> (mapper->getInputPin());
    input->send (midi::MidiEvent (juce::MidiMessage::noteOn (1, 36, juce::uint8 (100))));
    input->send (midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 16, 65)));
    auto& table = mapper->getTableModel();
    // Both inputs of the preset are assigned, so the update installs the mapping, which the check
    // below needs to find.
    table.assignName (0, "Touch");
    table.assignName (1, "Move");
    table.handleUpdateNowIfNeeded();
    ASSERT_EQ (rig.mappingsOf (Rig::jog()), 1);

    // The false keeps setText from announcing a change, so that only the callback on the next line
    // can store the name.
    editor.setText ("Left jog", false);
    window.textEditorReturnKeyPressed (editor);
    EXPECT_EQ (mapper->getDraft().getName(), "Left jog");

    editor.setText ("Typed", false);
    // The typed text is thrown away and the editor shows the stored name again.
    window.textEditorEscapeKeyPressed (editor);
    EXPECT_EQ (editor.getText(), "Left jog");

    editor.setText ("Right jog", false);
    window.textEditorFocusLost (editor);
    EXPECT_EQ (mapper->getDraft().getName(), "Right jog");
    mapper->closeWindow();
}

//==============================================================================
/** The process's MIDI set-up on the fake devices "Pads" (its own controller document), "Faders" and
    "Keys", with the real centre, and controller learning's view of it. */
struct SetUpRig
{
    midi::FakeMidiBackend backend;
    juce::String padsIn = backend.plugInput ("Pads");
    juce::String others[2] = {backend.plugInput ("Faders"), backend.plugInput ("Keys")};
    FeedbackBoard board;
    control::ControlCenter centre;
    // Deleted from disk with the rig. It is declared before the controller that is read from it.
    juce::TemporaryFile document{".xml"};
    core::Ref<control::Controller> pads;
    midi::MidiLearningSetup learning;

    explicit SetUpRig (const juce::String& properties = "Model=\"Deck\"",
                       const juce::String& inputMappings = "<input-mappings/>")
    {
        torvane_engine::registerMappingPresets();
        midi::MidiDeviceLayer::setBackend (&backend);
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        // The text has to be written before the controller below is made from the file.
        document.getFile().replaceWithText (
            controller_testing::documentText ("midi", "9", "major=\"1\" minor=\"0\"",
                                              inputMappings + "<output-mappings/>", "", "", properties));
        pads = new control::CustomController (document.getFile(), control::midiController, false);
        auto& setup = midi::MidiSetup::getInstance();
        setup.setControlCenter (&centre);
        // Only "Pads" has a document; the other names get a null reference. The lookup captures
        // this rig, so the set-up must not outlive it.
        setup.setControllerLookup ([this] (const juce::String& name)
                                   { return name == "Pads" ? pads : core::Ref<control::Controller>(); });
        // Polling starts last, when the centre and the lookup are in place for the devices it
        // finds.
        midi::MidiInputs::getInstance().startPolling (true);
    }

    // The set-up goes first because it holds the centre and the lookup into this rig. The backend
    // pointer is cleared last, after the inputs that use it.
    ~SetUpRig()
    {
        midi::MidiSetup::deleteInstance();
        pads = nullptr;
        torvane_engine::deleteMappingSingletons();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    /** Learning's view of the device's mapping once the device is plugged; null until then. */
    core::Ref<torvane_engine::LearnableControllerMapping> learnable (const juce::String& device) const
    {
        // A mapping whose device is unplugged is passed over, so callers that need one wait until
        // the answer is no longer null.
        for (int i = 0; i < learning.getNumControllerMappings(); ++i)
            if (auto m = learning.getControllerMapping (i); m->getMidiInputName() == device && m->isPlugged())
                return m;
        return {};
    }

    // False also when the centre has no value for the control, so the tests see "not lit" in both
    // cases.
    bool lit()
    {
        control::ControlValue value;
        return centre.getValue (FeedbackBoard::address (FeedbackBoard::light), value) && value.getLogic();
    }
};

/** Sends a mix of every message kind to the device until stopped, on a thread of its own. */
struct Flood
{
    Flood (midi::FakeMidiBackend& backend, juce::String device)
        : thread (
              [&backend, device, this]
              {
                  const juce::uint8 sysex[] = {0x7e, 0x7f, 0x06, 0x01};
                  for (int i = 0; !stop; ++i)
                  {
                      // For example i = 130 gives channel 1 + 130 % 16 = 3 and number 130 % 128 =
                      // 2, and of the eight messages the one at 130 % 8 = 2, a controller event.
                      // The velocity runs from 1 to 127, as a note-on with velocity 0 would count
                      // as a release.
                      const int channel = 1 + i % 16, number = i % 128;
                      const juce::MidiMessage messages[] = {
                          juce::MidiMessage::noteOn (channel, number, juce::uint8 (1 + i % 127)),
                          juce::MidiMessage::noteOff (channel, number),
                          juce::MidiMessage::controllerEvent (channel, number, i % 128),
                          juce::MidiMessage::pitchWheel (channel, (i * 37) % 16384),
                          juce::MidiMessage::programChange (channel, number),
                          juce::MidiMessage::channelPressureChange (channel, number),
                          juce::MidiMessage::createSysExMessage (sysex, sizeof sysex),
                          juce::MidiMessage::midiClock()};
                      backend.send (device, messages[i % std::size (messages)]);
                      // Begins a system exclusive message without its end byte 0xf7. As 7 and 8
                      // share no factor, the fragment comes after a different kind of message each
                      // time until all eight have had their turn.
                      if (i % 7 == 0)
                          backend.sendPartialSysex (device, {0xf0, 0x41, static_cast<juce::uint8> (number)});
                      ++sent;
                  }
              })
    {
    }

    // The flag first, then the join: once a Flood is destroyed, nothing more is sent to the
    // backend it refers to.
    ~Flood()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    // Declared after the two atomics, because the thread uses them from its first round.
    std::thread thread;
};

TEST (MidiLearningSetup, LearnsFromTheSetUpsDeviceWhileEveryOtherDeviceFloodsAndTheDeviceThenPlaysTheControl)
{
    SetUpRig rig;
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.learnable ("Pads") != nullptr; }));
    auto pads = rig.learnable ("Pads");
    std::unique_ptr<juce::Component> host (makeHost());
    {
        // Started by the script once the learn is up, and stopped by the end of this block, so
        // both devices are silent in the checks that follow.
        std::optional<Flood> faders, keys;
        ModalScript script ({[&]
                             {
                                 if (juce::Component::getCurrentlyModalComponent() != host.get())
                                     return false;
                                 faders.emplace (rig.backend, rig.others[0]);
                                 keys.emplace (rig.backend, rig.others[1]);
                                 return true;
                             },
                             [&]
                             {
                                 // Both floods well under way before the one note of the learnt device.
                                 if (faders->sent < 2000 || keys->sent < 2000)
                                     return false;
                                 // One note from the device being learnt. The learn ends on this
                                 // alone, however many events the other two devices have sent.
                                 rig.backend.send (rig.padsIn,
                                                   juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)));
                                 return true;
                             }});
        EXPECT_TRUE (learnOver (*pads, Rig::light(), *host, "Holder Button"));
        EXPECT_TRUE (script.finished());
        EXPECT_FALSE (host->isCurrentlyModal());
    }
    // The floods may have left messages in the backend; they are delivered before the mappings are
    // examined.
    ASSERT_TRUE (rig.backend.waitUntilDelivered (std::chrono::seconds (30)));

    // Goes from learning's view to the mapping itself to reach its input set. A cast of a
    // reference throws when the type is not the expected one, so there is no null to check.
    auto& mapping = *dynamic_cast<midi::MidiLearnableControllerMapping&> (*pads).getMapping();
    const auto query = mapping.inputSet().mappingForControl (Rig::light());
    control::EventMapping learnt;
    mapping.inputSet().getMapping (query, -1, learnt);
    ASSERT_EQ (learnt.getEventCount(), 1) << "only the learnt device's note";
    EXPECT_EQ (learnt.getFirstEvent()->getDescription (false), "Channel 1 - Note 0x28");
    for (const auto& device : {"Faders", "Keys"})
        EXPECT_NE (rig.learnable (device), nullptr) << device << " kept its mapping through the flood";

    // The device plays the learnt control: the held button lights while the note is down.
    EXPECT_FALSE (rig.lit());
    rig.backend.send (rig.padsIn, juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.lit(); }));
    rig.backend.send (rig.padsIn, juce::MidiMessage::noteOff (1, 40));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !rig.lit(); }));
}

TEST (MidiLearningSetup, ADeviceUnpluggedWhileLearningLearnsNothingAndPlaysItsControlsOncePluggedAgain)
{
    SetUpRig rig;
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.learnable ("Pads") != nullptr; }));
    auto pads = rig.learnable ("Pads");
    std::unique_ptr<juce::Component> host (makeHost());

    // A first learn, ended by the device's note.
    {
        ModalScript script ({[&]
                             {
                                 if (juce::Component::getCurrentlyModalComponent() != host.get())
                                     return false;
                                 rig.backend.send (rig.padsIn,
                                                   juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)));
                                 return true;
                             }});
        // This mapping has to survive the unplugging below; the end of the test plays it.
        EXPECT_TRUE (learnOver (*pads, Rig::light(), *host, "Holder Button"));
        ASSERT_TRUE (script.finished());
    }
    ASSERT_TRUE (rig.backend.waitUntilDelivered());

    // A second one, of another control, while the device goes away: nothing arrives, the user cancels.
    {
        ModalScript script ({[&]
                             {
                                 if (juce::Component::getCurrentlyModalComponent() != host.get())
                                     return false;
                                 rig.backend.unplug (rig.padsIn);
                                 return true;
                             },
                             [&]
                             {
                                 // Polling notices the missing device some time after the
                                 // unplugging. The learn is cancelled only when the mapping knows
                                 // its device is gone.
                                 if (pads->isPlugged())
                                     return false;
                                 host->exitModalState (-1);
                                 return true;
                             }});
        EXPECT_TRUE (learnOver (*pads, FeedbackBoard::address (FeedbackBoard::level), *host));
        EXPECT_TRUE (script.finished());
    }
    auto& mapping = *dynamic_cast<midi::MidiLearnableControllerMapping&> (*pads).getMapping();
    EXPECT_EQ (mapping.inputSet().getMappingCount (
                   mapping.inputSet().mappingForControl (FeedbackBoard::address (FeedbackBoard::level))),
               0);

    // Plugged again (a new port of the same name): the same mapping, and the first learn plays.
    rig.padsIn = rig.backend.plugInput ("Pads");
    // The pointer fetched before the unplugging is asked, which shows that the mapping was kept
    // and took up the new port, and was not replaced.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return pads->isPlugged(); }));
    EXPECT_EQ (rig.learnable ("Pads")->getMidiInputName(), "Pads");
    // Note 40 was learnt in the first round; "Holder Button" keeps the light on while the note is
    // down.
    rig.backend.send (rig.padsIn, juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.lit(); }));
}

TEST (MidiLearningSetup, ADevicePluggedAgainGetsItsDocumentsFourteenBitPairsAgain)
{
    // Controller 5 paired with 0x45, which the standard table does not pair.
    SetUpRig rig ("Model=\"Deck\" HiRes=\"on\"",
                  "<input-mappings><fourteenBitsMidiTable channel=\"1\"><pair "
                  "msb=\"0x5\" lsb=\"0x45\"/></fourteenBitsMidiTable></input-mappings>");
    // MIDI itself pairs controller 5 with 5 + 32 = 37, or 0x25. A pair made with 0x45 can
    // therefore only come from the document's table.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.learnable ("Pads") != nullptr; }));
    auto& m = *dynamic_cast<midi::MidiLearnableControllerMapping&> (*rig.learnable ("Pads")).getMapping();
    // The document's HiRes property has to have reached the pin, as joining pairs depends on it.
    ASSERT_TRUE (m.getHiResPin().getValue());
    // Collects what leaves the event queue. Events may come in on the backend's thread while the
    // test reads them on its own, so both sides take the lock.
    struct Events : mapping::ChipPinListener
    {
        std::mutex lock;
        std::vector<midi::MidiEvent> heard;
        void pinTraversed (const mapping::ChipPin* pin) override
        {
            const std::lock_guard held (lock);
            // The downcast holds because this listener is added to one pin only, the queue's
            // output, which carries MIDI events.
            heard.push_back (static_cast<const midi::MidiEventPin*> (pin)->getEvent());
        }
        // Looks at the last event only: after the two halves are sent, the second should have
        // completed a pair. False when nothing has been heard.
        bool lastIsPair()
        {
            const std::lock_guard held (lock);
            return !heard.empty() && heard.back().isHiResPair();
        }
    } events;
    m.getEventQueue().getOutputPin().addListener (&events);
    // The first pass uses the port the rig plugged in, the second the port made at the end of the
    // first. Both must join the pair from the document.
    for (const char* plugging : {"first plugged", "plugged again"})
    {
        SCOPED_TRACE (plugging);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return m.isPlugged(); }));
        rig.backend.send (rig.padsIn, juce::MidiMessage::controllerEvent (1, 0x5, 64));
        rig.backend.send (rig.padsIn, juce::MidiMessage::controllerEvent (1, 0x45, 3));
        ASSERT_TRUE (rig.backend.waitUntilDelivered());
        EXPECT_TRUE (events.lastIsPair());
        rig.backend.unplug (rig.padsIn);
        // The loss has to be noticed before the device is plugged in again, otherwise the mapping
        // might not see a change at all.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !m.isPlugged(); }));
        rig.padsIn = rig.backend.plugInput ("Pads");
    }
    // The listener is a local declared after the rig and is destroyed first, so the queue must let
    // go of it here.
    m.getEventQueue().getOutputPin().removeListener (&events);
}

} // namespace midi_single_event_live_mapper_test
