// Built outside the unity build: it presses keys through XTest on a connection of its own.
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/LearnFixture.h"

#include "mapping/controllers/CustomController.h"

#include "control/ControllerKind.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/XEventQueueWaker.h"

#include <gtest/gtest.h>

#include <optional>

// X11 names clash with the framework's: its headers come last.
#include "mapping/tests/support/XTestKeys.h"

namespace
{

using keyboard_testing::XTestKeys;

// Counts the key events that leave the learner.
struct EventCounter : mapping::Chip
{
    control::KeyboardEventPin* input = new control::KeyboardEventPin (this);
    int count = 0;
    EventCounter() { addInputPin ("input", input, {}); }
    void process (mapping::ChipPin*) override { ++count; }
};

// Steps run one after the other from a timer inside the learn's modal loop; each step returns true when
// it is done. A step that does not finish within 30 seconds (scaled for a slower build: a guard against a
// hang, not a timing) cancels the window.
struct Script : juce::Timer
{
    std::vector<std::function<bool()>> steps;
    size_t next = 0;
    juce::uint32 started = juce::Time::getMillisecondCounter();
    bool timedOut = false;
    int failedStep = -1;
    const juce::uint32 stepLimitMs = static_cast<juce::uint32> (
        testing_support::scaledDeadline (std::chrono::milliseconds (30000)).count());

    void timerCallback() override
    {
        if (next < steps.size() && steps[next]())
        {
            ++next;
            started = juce::Time::getMillisecondCounter();
        }
        else if (next < steps.size() && juce::Time::getMillisecondCounter() - started > stepLimitMs)
        {
            timedOut = true;
            failedStep = (int)next;
            next = steps.size();
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (1);
        }
        if (next >= steps.size())
            stopTimer();
    }
};

struct Learn
{
    learn_testing::QuietKeyboard k;
    testing_support::TempDirectory folder;
    core::Ref<control::KeyboardControllerMapping> mapping{
        new control::KeyboardControllerMapping (&k.centre, &k.aliases)};
    juce::Component source;
    juce::LookAndFeel_V4 lookAndFeel;
    XTestKeys keys;
    // As in the program: a key event that another X call of the process read off the socket would wait
    // in Xlib's queue until the next event, the key's release held down meanwhile.
    std::optional<vice::XEventQueueWaker> waker;

    Learn()
    {
        const auto file = folder.getFolder().getChildFile ("keys.mappings");
        file.replaceWithText (controller_testing::documentText (
            "keyboard", "9", "major=\"1\" minor=\"0\"",
            "<input-mappings><mapping control=\"" + k.aliases.getAlias (k.deck.hold) +
                "\"><keyboard keys=\"a\"/><preset name=\"Toggler Button\"><parameters>"
                "<parameter object=\"invert\" key=\"on\" value=\"off\"/></parameters></preset></mapping>"
                "</input-mappings><output-mappings/>"));
        mapping->setController (core::Ref<control::Controller> (
            new control::CustomController (file, control::keyboardController, false)));
        source.setLookAndFeel (&lookAndFeel);
    }
    ~Learn() { source.setLookAndFeel (nullptr); }

    control::KeyboardSingleEventMappingWindow* window() const
    {
        auto* mapper = mapping->getLiveMapper();
        return mapper != nullptr ? mapper->getWindow() : nullptr;
    }

    // The first step: the window is up and has the keyboard focus.
    std::function<bool()> focused()
    {
        return [this]
        {
            auto* w = window();
            if (w == nullptr || !w->isShowing())
                return false;
            if (!waker)
                waker.emplace();
            w->grabKeyboardFocus();
            return w->hasKeyboardFocus (true) && !w->getNameEditor().hasKeyboardFocus (false);
        };
    }

    std::function<bool()> tap (KeySym symbol)
    {
        return [this, symbol]
        {
            keys.send (symbol, true);
            keys.send (symbol, false);
            return true;
        };
    }

    std::function<bool()> click (int result)
    {
        return [this, result]
        {
            window()->buttonClicked (window()->getButton (result));
            return true;
        };
    }

    int mappingsOf (const control::ControlAddress& address) const
    {
        auto& set = mapping->getInputMappings();
        return set.getMappingCount (set.mappingForControl (address));
    }

    void run (Script& script, const control::ControlAddress& address, int position)
    {
        script.startTimer (20);
        mapping->learnMapping (address, position, &source);
        EXPECT_TRUE (testing_support::waitUntil ([this] { return !mapping->isLearnWindowOpen(); },
                                                 std::chrono::seconds (120)));
        EXPECT_FALSE (script.timedOut) << "stopped at step " << script.failedStep << " with "
                                       << mappingsOf (address) << " mappings of the control";
    }
};

TEST (KeyboardLearnOnScreen, AWindowTitledForTheControlLearnsAKeyThatKeysPlayOnlyWhenTheControlSoundsAlerts)
{
    for (const bool alert : {false, true})
    {
        SCOPED_TRACE (alert ? "alert control" : "silent control");
        Learn l;
        ASSERT_NE (l.keys.display, nullptr);
        const auto target = alert ? l.k.deck.count : l.k.deck.fire;
        const juce::String label = alert ? "Count" : "Fire";
        Script script;
        script.steps = {
            l.focused(),
            [&]
            {
                EXPECT_EQ (l.window()->getName(), "Keyboard control mapping for \"" + label + "\"");
                EXPECT_EQ (l.window()->getShownMessage(), "Please press a key combination...");
                return true;
            },
            // B is learnt at once; A, pressed within the burst interval, is held back and goes on to the set.
            // The interval is widened from half a second to a minute so that A falls within it however
            // slowly a busy machine delivers the keys, and the interval's end is not reached meanwhile.
            [&]
            {
                l.mapping->getLiveMapper()->getEngine().setBurstInterval (60000);
                return true;
            },
            l.tap (XK_b),
            [&]
            {
                l.keys.send (XK_a, true);
                return true;
            },
            [&] { return l.mapping->getEventPool().getHeldKeyCount() == 1 && l.mappingsOf (target) == 1; },
            [&]
            {
                EXPECT_EQ (l.k.deck.held, alert);
                l.keys.send (XK_a, false);
                return true;
            },
            [&, since = juce::uint32 (0)]() mutable
            {
                // The key was held past the server's repeat delay (the set takes its repeat): on a busy
                // machine the server's last repeat can reach the program after the release, which then takes
                // the key as pressed again. Released once more, it is up for good.
                if (l.mapping->getEventPool().getHeldKeyCount() == 0)
                    return true;
                const auto now = juce::Time::getMillisecondCounter();
                if (since == 0)
                    since = now;
                else if (now - since > 2000)
                {
                    l.keys.tap (XK_a);
                    since = now;
                }
                return false;
            },
            [&]
            {
                EXPECT_EQ (l.mapping->getLiveMapper()->getOutputPin()->getNumConnections(), alert ? 1 : 0);
                EXPECT_EQ (l.window()->getShownMessage(), "Keyboard event: B");
                EXPECT_EQ (l.mappingsOf (l.k.deck.hold), 1);
                return true;
            },
            l.click (1),
        };
        l.run (script, target, -1);

        // The keys reach the set as before, and the learn window's option editors are gone.
        EXPECT_EQ (l.mappingsOf (target), 0);
        EXPECT_EQ (l.mappingsOf (l.k.deck.hold), 1);
        EXPECT_EQ (l.mapping->getLiveMapper(), nullptr);
        auto& poolOutput = l.mapping->getEventPool().getOutputPin();
        EXPECT_EQ (poolOutput.getNumConnections(), 1);
        EXPECT_TRUE (poolOutput.disconnect (&l.mapping->getKeyboardMappings().getInputPin()));
        poolOutput.connect (&l.mapping->getKeyboardMappings().getInputPin());
        auto& registry = control::KeyboardPresetRegistry::getInstance();
        for (int i = 0; i < registry.getCount(); ++i)
            for (int e = 0; e < registry.getAt (i)->getOptionEditorSlotCount(); ++e)
                EXPECT_EQ (registry.getAt (i)->getOptionEditor (e), nullptr);
    }
}

TEST (KeyboardLearnOnScreen, ALearnWindowGoesWithItsSourceOrItsMappingAndTheKeysGoToTheSetAgain)
{
    // A plug-in's host may delete the mapping editor (the window's source) or the whole program while the
    // learn window is up.
    for (const bool sourceGoes : {true, false})
    {
        SCOPED_TRACE (sourceGoes ? "source deleted" : "mapping deleted");
        Learn l;
        auto editor = std::make_unique<juce::Component>();
        l.mapping->learnMapping (l.k.deck.fire, -1, editor.get());
        ASSERT_NE (l.window(), nullptr);
        EXPECT_TRUE (l.window()->isCurrentlyModal());

        if (sourceGoes)
            editor.reset();
        else
            l.mapping = nullptr;

        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        testing_support::drainMessages (std::chrono::milliseconds (100));
        if (sourceGoes)
        {
            EXPECT_EQ (l.mapping->getLiveMapper(), nullptr);
            auto& output = l.mapping->getEventPool().getOutputPin();
            EXPECT_EQ (output.getNumConnections(), 1);
            EXPECT_TRUE (output.isConnectedTo (&l.mapping->getKeyboardMappings().getInputPin()));
        }
    }
}

TEST (KeyboardLearnOnScreen, EditingOpensOnTheKeyAndAHeldKeyGivesOnePressAndOneRelease)
{
    Learn l;
    ASSERT_NE (l.keys.display, nullptr);
    core::Ref<EventCounter> counter (new EventCounter());
    Script script;
    script.steps = {
        l.focused(),
        [&]
        {
            EXPECT_EQ (l.window()->getShownMessage(), "Keyboard event: A");
            l.mapping->getLiveMapper()->getOutputPin()->connect (counter->input);
            l.keys.send (XK_b, true);
            return true;
        },
        [&] { return counter->count >= 1; },
        [&]
        {
            l.keys.send (XK_b, false);
            return true;
        },
        [&] { return counter->count >= 2 && l.mapping->getEventPool().getHeldKeyCount() == 0; },
        [&] { return !l.mapping->getLiveMapper()->getEngine().isTimerRunning(); },
        [&]
        {
            l.mapping->getLiveMapper()->getOutputPin()->disconnect (counter->input);
            return true;
        },
        l.click (0),
    };
    l.run (script, l.k.deck.hold, 0);

    EXPECT_EQ (counter->count, 2);
    auto& set = l.mapping->getInputMappings();
    control::EventMapping learnt;
    set.getMapping (set.mappingForControl (l.k.deck.hold), 0, learnt);
    ASSERT_EQ (learnt.getEventCount(), 1);
    EXPECT_EQ (learnt.getFirstEvent()->getDescription (false), "B");
}

} // namespace
