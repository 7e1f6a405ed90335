/*
 * Exercises the MIDI set-up, its learning adapter and the feedback path from a device's note back
 * to its light. A Rig joins a fake backend, a real control centre and the set-up under test; a
 * test plugs ports or hands over a list of names, then looks at the mappings kept, the messages
 * sent and the count of change notices. Device lists set on the pin take effect before the call
 * returns, while polling and posted notices have to be awaited. Backend, inputs, presets, feedback
 * filter and mapping limit are shared by the whole process, so Rig's destructor and the ends of
 * the tests put back what they changed.
 */
#include "midi/MidiSetup.h"
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiLearningSetup.h"
#include "midi/MidiPresetRegistry.h"
#include "mididevices/FakeMidiBackend.h"
#include "midi/tests/support/FeedbackBoard.h"

#include "control/ControlCommand.h"
#include "control/FeedbackFilter.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"
#include "mapping/controllers/CustomController.h"
#include "mapping/presets/PresetParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace midi_setup_test
{

using midi_testing::FeedbackBoard;

/** Counts the traversals of a pin. */
struct Fired : mapping::ChipPinListener
{
    // Atomic, so a test can read and zero it whichever thread traverses the pin.
    std::atomic<int> count{0};
    void pinTraversed (const mapping::ChipPin*) override { ++count; }
};

/** A set-up on the fake backend and the real centre, with a controller list double that answers by
    device name from a temporary folder's documents. */
struct Rig
{
    midi::FakeMidiBackend backend;
    FeedbackBoard board;
    control::ControlCenter centre;
    // The lambda gives every address the same name, "Feedback"; only the aliases added in the
    // constructor tell light and level apart.
    torvane_program::AliasRegistry aliases{[] (const control::ControlAddress&)
                                           { return juce::String ("Feedback"); }};
    juce::TemporaryFile folder;
    // Read by the set-up's lookup at the moment it asks, so describe() has to run before a device
    // appears if its mapping is to find a controller. The references also keep the controllers
    // alive for the test.
    std::map<juce::String, core::Ref<control::Controller>> controllers;
    std::unique_ptr<midi::MidiSetup> setup;
    Fired changes;

    /** Without the centre, only the test hands states to the set-up. */
    explicit Rig (bool hearTheCentre = true)
    {
        // Installed before the set-up is built, so that it meets the fake devices and not those of
        // the machine. The layer is given only an address, which is why the destructor withdraws
        // it before the member goes.
        midi::MidiDeviceLayer::setBackend (&backend);
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        aliases.addAlias ("light", FeedbackBoard::address (FeedbackBoard::light));
        aliases.addAlias ("level", FeedbackBoard::address (FeedbackBoard::level));
        // juce::TemporaryFile only chooses a free name and creates nothing, so the folder has to
        // be made here before describe() can write into it.
        folder.getFile().createDirectory();
        setup = std::make_unique<midi::MidiSetup>();
        // Translator, centre and lookup are all in place before a test can bring in a device,
        // because a mapping is made from the centre and the translator and then asks for its
        // controller by name.
        setup->setAliasTranslator (&aliases);
        if (hearTheCentre)
            setup->setControlCenter (&centre);
        // The lambda captures this, so a Rig must stay where it was built. A name without a
        // document gives a null reference, which leaves the mapping without a controller.
        setup->setControllerLookup (
            [this] (const juce::String& name)
            {
                const auto found = controllers.find (name);
                return found != controllers.end() ? found->second : core::Ref<control::Controller>();
            });
        setup->getChangeTrigger()->addListener (&changes);
    }

    // The order matters. The listener leaves while the trigger still exists, the set-up goes
    // before the inputs, and both go before the fake backend is withdrawn. Last, the limit returns
    // to 8 for the tests that follow.
    ~Rig()
    {
        // A test may already have deleted the set-up itself, so there may be no trigger left to
        // leave.
        if (setup != nullptr)
            setup->getChangeTrigger()->removeListener (&changes);
        setup.reset();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
        folder.getFile().deleteRecursively();
        midi::MidiSetup::setMaxNumControllerMappings (8);
    }

    /** A controller document for the device, feeding note 36 back for "light". */
    void describe (const juce::String& device)
    {
        // In the document 0x24 is 36 and 0x7 is 7, both on channel 1. Light has an entry for the
        // value true only, while level has "%" on both sides in place of a fixed value. The number
        // passed on grows with the map: the first device described gets 1, the second 2.
        const auto file = folder.getFile().getChildFile (device + ".xml");
        file.replaceWithText (controller_testing::documentText (
            "midi", juce::String (controllers.size() + 1), "major=\"1\" minor=\"0\"",
            "<input-mappings/><output-mappings><mapping><control alias=\"light\" value=\"true\"/>"
            "<midi type=\"Note\" parameter=\"0x24\" channel=\"0x1\" "
            "value=\"127\"/></mapping><mapping><control alias=\"level\" value=\"%\"/>"
            "<midi type=\"CC\" parameter=\"0x7\" channel=\"0x1\" value=\"%\"/></mapping></output-mappings>"));
        controllers[device] = new control::CustomController (file, control::midiController, false);
    }

    // Sets the list of present inputs directly, without backend or polling. The mappings are up to
    // date when it returns, so callers check them at once.
    void devices (const juce::StringArray& names) { setup->getMidiInputsPin()->setValue (names); }

    // Names come in index order, so comparing the whole list also checks the order in which
    // mappings were added.
    juce::StringArray mappingNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < setup->getNumControllerMappings(); ++i)
            names.add (setup->getControllerMapping (i)->getMidiInputPin().value());
        return names;
    }
};

// Devices arrive here by way of the backend and polling, the full path. Only "Pads" has a
// document, so its mapping gets a controller and the one for "Faders" stays without, yet both
// count as plugged.
TEST (MidiSetup, GivesEveryPluggedDeviceAMappingBoundToItsControllerAndKeepsAnUnpluggedOne)
{
    Rig rig;
    rig.describe ("Pads");
    rig.backend.plugInput ("Pads");
    rig.backend.plugInput ("Faders");
    midi::MidiInputs::getInstance().startPolling (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.setup->getNumControllerMappings() == 2; }));
    EXPECT_EQ (rig.mappingNames(), juce::StringArray ({"Pads", "Faders"}));
    auto pads = rig.setup->findControllerMapping ("Pads");
    auto faders = rig.setup->findControllerMapping ("Faders");
    EXPECT_EQ (pads->getController().get(), rig.controllers["Pads"].get());
    EXPECT_EQ (faders->getController(), nullptr);
    EXPECT_TRUE (pads->isPlugged() && faders->isPlugged());
    // The notice for the two additions has to arrive before the count is zeroed; otherwise it
    // could be taken for the notice of the unplugging below.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.changes.count > 0; }));

    rig.changes.count = 0;
    // Leaving "Faders" out of the list unplugs it but keeps its mapping, so the number stays at 2.
    // The state changes at once, whereas the notice is still pending: the count is 0 right after
    // the call and rises only while waitUntil runs.
    rig.devices ({"Pads"});
    EXPECT_TRUE (pads->isPlugged());
    EXPECT_FALSE (faders->isPlugged());
    EXPECT_EQ (rig.setup->getNumControllerMappings(), 2);
    EXPECT_EQ (rig.changes.count, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.changes.count > 0; }));
}

// The limit lies one above the maximum that is set: 8 gives 9. Of the ten names, "Device 0" to
// "Device 8" get a mapping and "Device 9" finds no room.
TEST (MidiSetup, StopsAtItsLimitAndMakesTheMappingOnceOneIsRemoved)
{
    Rig rig;
    midi::MidiSetup::setMaxNumControllerMappings (8);
    EXPECT_EQ (midi::MidiSetup::getMappingLimit(), 9);
    juce::StringArray names;
    for (int i = 0; i < 10; ++i)
        names.add ("Device " + juce::String (i));
    rig.devices (names);
    EXPECT_EQ (rig.setup->getNumControllerMappings(), 9);
    EXPECT_EQ (rig.setup->findControllerMapping ("Device 9"), nullptr);

    // Unlike an addition, a removal fires the trigger inside the call. No messages run between
    // zeroing and checking, so the single count comes from the removal itself.
    rig.changes.count = 0;
    rig.setup->removeControllerMapping (rig.setup->getControllerMapping (0));
    EXPECT_EQ (rig.changes.count, 1); // before the call returned
    // "Device 0" leaves the list as well, since it would otherwise be a present device without a
    // mapping and could take the free place before "Device 9".
    names.remove (0);
    rig.devices (names);
    EXPECT_NE (rig.setup->findControllerMapping ("Device 9"), nullptr);
    EXPECT_EQ (rig.setup->getNumControllerMappings(), 9);
}

// JUCE's 32-bit hash multiplies by 31 and adds the next character, so "Aa" gives 65 * 31 + 97 =
// 2112 and "BB" gives 66 * 31 + 66 = 2112. A set-up keyed by the hash would merge the two devices.
TEST (MidiSetup, KeysDevicesByNameNotByAHashOfIt)
{
    // "Aa" and "BB" share their 32-bit hash code.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());
    Rig rig;
    // Six names give five mappings: the second "Aa" is a repeat and adds nothing, while the empty
    // and the blank name each get a mapping of their own.
    rig.devices ({"Aa", "BB", "", "  ", "Deck (2)", "Aa"});
    EXPECT_EQ (rig.mappingNames(), juce::StringArray ({"Aa", "BB", "", "  ", "Deck (2)"}));
    // Looking up the empty name finds nothing even though a mapping with that name was just
    // listed; it can be reached by index only. Indexes below zero or past the end give null.
    EXPECT_EQ (rig.setup->findControllerMapping (""), nullptr);
    EXPECT_EQ (rig.setup->getControllerMapping (-1), nullptr);
    EXPECT_EQ (rig.setup->getControllerMapping (99), nullptr);
}

TEST (MidiSetup, AddFiresLaterRemoveForDeviceNeverAndTheFactoryMakesTheMappings)
{
    // Static, because the factory lambda captures nothing and still has to count its calls.
    static std::atomic<int> made{0};
    Rig rig;
    rig.setup->setControllerMappingFactory (
        [] (control::ControlCenter* c, control::AliasTranslator* t)
        {
            ++made;
            return new midi::MidiControllerMapping (c, t);
        });
    // Creating only runs the factory. The mapping joins the set-up's list when it is added, and
    // its input name is set before that so it can be found by device.
    auto mapping = rig.setup->createControllerMapping();
    EXPECT_EQ (made, 1);
    EXPECT_EQ (rig.setup->getNumControllerMappings(), 0);
    mapping->getMidiInputPin().setValue ("Stored");
    rig.changes.count = 0;
    rig.setup->addControllerMapping (mapping);
    EXPECT_EQ (rig.changes.count, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.changes.count == 1; }));

    // A device that turns up in the list gets its mapping from the same factory, which brings the
    // count to 2. Draining then lets its notice pass before the counter is zeroed.
    rig.devices ({"Other"});
    EXPECT_EQ (made, 2);
    testing_support::drainMessages();
    rig.changes.count = 0;
    // The replacement is another object that was never added and shares only the input name
    // "Stored". Handing it over removes the stored mapping, so the match is by device name and not
    // by identity.
    auto replacement = rig.setup->createControllerMapping();
    replacement->getMidiInputPin().setValue ("Stored");
    rig.setup->removeControllerMappingForDevice (replacement);
    EXPECT_EQ (rig.setup->findControllerMapping ("Stored"), nullptr);
    // A notice might still be posted and come later, as with an addition, so the queue is drained
    // before the count is expected to be 0.
    testing_support::drainMessages();
    EXPECT_EQ (rig.changes.count, 0);
}

// Switching a device's input or output off lasts only until the list of devices changes. "Pads" is
// present before and after; the arrival of "Other" is enough to switch both pins on again.
TEST (MidiSetup, SwitchesAPresentDevicesInputAndOutputOnAgainAtTheNextListChange)
{
    Rig rig;
    rig.devices ({"Pads"});
    auto pads = rig.setup->findControllerMapping ("Pads");
    pads->getMidiInputEnablingPin().setValue (false);
    pads->getMidiOutputEnablingPin().setValue (false);
    rig.devices ({"Pads", "Other"});
    EXPECT_TRUE (pads->getMidiInputEnablingPin().getValue());
    EXPECT_TRUE (pads->getMidiOutputEnablingPin().getValue());
}

// The flag of plugPort is true for an input, and the number ties ports together. "Deck A" is
// matched by name regardless of case, although its ports carry 20 and 21, and the input's spelling
// is returned. "Mixer In" has no namesake, so the output sharing its number 30 is taken.
TEST (MidiSetup, FindsTheOutputThatBelongsToAnInput)
{
    Rig rig;
    rig.backend.plugPort ("Deck A", true, 20);
    rig.backend.plugPort ("DECK A", false, 21);
    rig.backend.plugPort ("Mixer In", true, 30);
    rig.backend.plugPort ("Mixer Lights", false, 30);
    rig.backend.plugPort ("Pads In", true, 40);
    rig.backend.plugPort ("Pads Out 1", false, 40);
    rig.backend.plugPort ("Pads Out 2", false, 40);
    rig.backend.plugPort ("Lonely", true, 50);
    testing_support::LogLines log;
    EXPECT_EQ (midi::findOutputDeviceName ("Deck A"), "Deck A");
    EXPECT_EQ (midi::findOutputDeviceName ("Mixer In"), "Mixer Lights");
    EXPECT_TRUE (log.getLines().isEmpty());
    // Two outputs share the number 40, so the first one plugged wins and one warning is logged.
    // The check before this call shows that the two earlier matches logged nothing.
    EXPECT_EQ (midi::findOutputDeviceName ("Pads In"), "Pads Out 1");
    EXPECT_EQ (
        log.getLines(),
        juce::StringArray ("CoreMidi - warning: several possible MIDI destinations. Chosing the first."));
    // With no matching output the input's own name comes back, whether the input is plugged
    // ("Lonely") or unknown ("Nowhere"), so a caller gets a name and not an empty string.
    EXPECT_EQ (midi::findOutputDeviceName ("Lonely"), "Lonely");
    EXPECT_EQ (midi::findOutputDeviceName ("Nowhere"), "Nowhere");
}

// The filter remembers the value a command has set, and the set-up drops states that merely repeat
// it. In the first round 0.25 is recorded and arrives twice without effect, 0.6 gets through, and
// then 0.25 passes too because the record is gone. The Rig does not listen to the centre, so these
// hand-fed states are the only ones.
TEST (MidiSetup, DropsTheEchoOfAValueCommandAndPassesTheNextValue)
{
    Rig rig (false);
    rig.describe ("Pads");
    rig.devices ({"Pads"});
    auto pads = rig.setup->findControllerMapping ("Pads");
    ASSERT_NE (pads, nullptr);
    const auto level = FeedbackBoard::address (FeedbackBoard::level);
    const auto state = [&] (double x)
    { return control::ControlState (level, control::ControlValue (control::ControlValue::normalTag, x)); };
    // Reads what the output side last took in for level. The -1 stands for no state so far and
    // differs from the values used here.
    const auto lastLevel = [&]
    {
        control::ControlState last;
        return pads->outputSet().getLastState (level, last) ? last.getValue().getNormal() : -1.0;
    };
    double expected = lastLevel();
    for (const auto type :
         {control::ControlAction::Types::setNormal, control::ControlAction::Types::setNormalTakeOver,
          control::ControlAction::Types::setPolar})
    {
        SCOPED_TRACE (type);
        // The recorded value has to be of the kind its command sets, so setPolar gets a polar one.
        // In that round too getNormal() is expected to read back 0.25.
        const auto recorded = type == control::ControlAction::Types::setPolar
                                  ? control::ControlValue (control::ControlValue::polarTag, 0.25)
                                  : control::ControlValue (control::ControlValue::normalTag, 0.25);
        control::FeedbackFilter::getInstance().record (
            control::ControlCommand (level, control::ControlAction (type, recorded)));
        // The echo, and its repeat, reach no controller.
        rig.setup->stateChanged (control::ControlState (level, recorded));
        rig.setup->stateChanged (control::ControlState (level, recorded));
        EXPECT_EQ (lastLevel(), expected);
        // Another value reaches them and clears the record, so the recorded value passes again.
        rig.setup->stateChanged (state (0.6));
        EXPECT_DOUBLE_EQ (lastLevel(), 0.6);
        rig.setup->stateChanged (control::ControlState (level, recorded));
        EXPECT_DOUBLE_EQ (lastLevel(), 0.25);
        // The next round starts from the value this one let through last.
        expected = 0.25;
    }
}

TEST (MidiSetup, DeletingItPlaysEveryShutdownBeforeTheMappingsGo)
{
    Rig rig;
    rig.describe ("Pads");
    // The output is plugged before the input, so it is already there when polling finds the input
    // and makes the mapping.
    const auto out = rig.backend.plugPort ("Pads", false, 70);
    rig.backend.plugPort ("Pads", true, 70);
    midi::MidiInputs::getInstance().startPolling (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.setup->getNumControllerMappings() == 1; }));
    auto pads = rig.setup->findControllerMapping ("Pads");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return pads->hasMidiOutput(); }));
    // "Startup" is two messages (the document's note and controller), sent one after the other.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.backend.getSentCount (out) >= 2; }));
    const auto before = rig.backend.getSentCount (out);
    // This reference has to go first, or it would keep the mapping alive past the set-up and the
    // instance count would not fall by one.
    pads = nullptr;
    const int alive = midi::MidiControllerMapping::getInstanceCount();
    rig.setup.reset();
    EXPECT_EQ (midi::MidiControllerMapping::getInstanceCount(), alive - 1);
    // "Shutdown", the reset of the document's note and controller, went out as "Startup" did.
    const auto sent = rig.backend.getSentMessages (out);
    // Two messages at start and two at shutdown make four. The loop pairs message 2 with 0 and 3
    // with 1, so the shutdown has to repeat the start's messages in the same order.
    ASSERT_EQ (before, 2u);
    ASSERT_EQ (sent.size(), 4u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ (sent[i + 2].getDescription(), sent[i].getDescription());
    // A new set-up can be built once the old one is gone; the Rig's destructor then takes this one
    // down.
    rig.setup = std::make_unique<midi::MidiSetup>();
}

// Four threads post light states through the centre, which the set-up hears, while this thread
// changes the device list and removes mappings. Adding t to i makes neighbouring threads post
// opposite values in the same turn.
TEST (MidiSetup, SurvivesDevicesComingAndGoingWhileStatesArePosted)
{
    Rig rig;
    std::atomic<bool> done{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back (
            [&, t]
            {
                for (int i = 0; !done; ++i)
                    rig.centre.postState (control::ControlState (
                        FeedbackBoard::address (FeedbackBoard::light),
                        control::ControlValue (control::ControlValue::logicTag, (i + t) % 2 == 0)));
            });
    for (int i = 0; i < 200; ++i)
    {
        // "A" comes and goes on every turn while "B" stays in the list. Every twentieth turn, 19,
        // 39 and so on to 199, the first mapping is removed, and the next list brings back
        // whichever device lost its own.
        rig.devices (i % 2 == 0 ? juce::StringArray ({"A", "B"}) : juce::StringArray ({"B"}));
        if (i % 20 == 19)
            rig.setup->removeControllerMapping (rig.setup->getControllerMapping (0));
    }
    // The posters loop until this flag is set, so it has to come before the joins, which would
    // otherwise never return.
    done = true;
    for (auto& poster : posters)
        poster.join();
    // The last turn, 199, removes one of the two mappings held at that point, which leaves one.
    EXPECT_GE (rig.setup->getNumControllerMappings(), 1);
}

} // namespace midi_setup_test

namespace midi_setup_test
{

TEST (MidiLearningSetup, ShowsControllerLearningThePluggedMappingsAndTheChanges)
{
    Rig rig;
    rig.describe ("Pads");
    rig.backend.plugInput ("Pads");
    const auto faders = rig.backend.plugInput ("Faders");
    midi::MidiInputs::getInstance().startPolling (true);
    midi::MidiLearningSetup learning;
    // The adapter reads the process's set-up only; this test's set-up stands in through its list.
    struct Receiver : torvane_engine::LearningMidiSetup::ChangeReceiver
    {
        int heard = 0;
        void process() override { ++heard; }
    } receiver;
    // Wraps each mapping in the learning adapter and asks that, so the count checks the adapter's
    // answer along with the set-up's.
    const auto plugged = [&]
    {
        int count = 0;
        for (int i = 0; i < rig.setup->getNumControllerMappings(); ++i)
            if (midi::MidiLearnableControllerMapping (rig.setup->getControllerMapping (i)).isPlugged())
                ++count;
        return count;
    };
    ASSERT_TRUE (testing_support::waitUntil ([&] { return plugged() == 2; }));
    // Unplugging at the backend is noticed by polling, hence the wait. The adapter then counts one
    // plugged device, while the set-up still keeps both mappings.
    rig.backend.unplug (faders);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return plugged() == 1; }));
    EXPECT_EQ (rig.setup->getNumControllerMappings(), 2);

    midi::MidiLearnableControllerMapping pads (rig.setup->findControllerMapping ("Pads"));
    EXPECT_EQ (pads.getMidiInputName(), "Pads");
    ASSERT_NE (pads.getController(), nullptr);
    // The adapter hands on the controller's own name, "Deck", which is not the device name "Pads".
    EXPECT_EQ (pads.getController()->getName(), "Deck");
    EXPECT_FALSE (pads.getController()->isBuiltin());
    EXPECT_EQ (learning.createCustomController (pads), nullptr); // no controller list offers Add yet

    // The process's set-up, made on first use, and its change trigger.
    EXPECT_EQ (learning.getNumControllerMappings(),
               midi::MidiSetup::exists() ? midi::MidiSetup::getInstance().getNumControllerMappings() : 0);
    // A receiver connects once: the second attempt returns false, and a single trigger then
    // reaches it once, not twice. After disconnecting, a further trigger leaves the count at 1.
    EXPECT_TRUE (learning.connectChangeTrigger (receiver));
    EXPECT_FALSE (learning.connectChangeTrigger (receiver));
    midi::MidiSetup::getInstance().getChangeTrigger()->trigger();
    EXPECT_EQ (receiver.heard, 1);
    learning.disconnectChangeTrigger (receiver);
    midi::MidiSetup::getInstance().getChangeTrigger()->trigger();
    EXPECT_EQ (receiver.heard, 1);
    // The calls above made the process's set-up, which no Rig owns, so it is deleted here before
    // the next test.
    midi::MidiSetup::deleteInstance();
}

// Registering the presets also installs the learning adapter, and deleting the mapping singletons
// removes both the adapter and the process's set-up. The set-up is made in between so that there
// is one to delete. The preset registry is deleted separately.
TEST (MidiLearningSetup, IsInstalledAtStartAndRemovedBeforeTheSetUpGoes)
{
    torvane_engine::registerMappingPresets();
    EXPECT_NE (torvane_engine::LearningMidiSetup::getInstance(), nullptr);
    midi::MidiSetup::getInstance();
    torvane_engine::deleteMappingSingletons();
    EXPECT_EQ (torvane_engine::LearningMidiSetup::getInstance(), nullptr);
    EXPECT_FALSE (midi::MidiSetup::exists());
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace midi_setup_test

namespace midi_setup_test
{

TEST (MidiFeedback, ANoteFromTheDevicePerformsItsCommandAndItsStateLightsThePadThroughTheMirror)
{
    torvane_engine::registerMappingPresets();
    {
        // The inner scope ends the Rig, with its mappings and controllers, before the singletons
        // and the preset registry are deleted below.
        Rig rig;
        // Gives the board the centre to post its states to. It is reset to null at the end of the
        // scope because the centre is declared after the board and is therefore destroyed first.
        rig.board.poster = &rig.centre;
        const auto file = rig.folder.getFile().getChildFile ("Pads.xml");
        // Both mapping lists start empty, so an output entry or saved mapping found later can only
        // come from the mapping learnt below.
        file.replaceWithText (controller_testing::documentText ("midi", "9", "major=\"1\" minor=\"0\"",
                                                                "<input-mappings/><output-mappings/>"));
        rig.controllers["Pads"] = new control::CustomController (file, control::midiController, false);
        const auto padsIn = rig.backend.plugPort ("Pads", true, 80);
        const auto padsOut = rig.backend.plugPort ("Pads", false, 80);
        midi::MidiInputs::getInstance().startPolling (true);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.setup->getNumControllerMappings() == 1; }));
        auto pads = rig.setup->findControllerMapping ("Pads");
        ASSERT_TRUE (testing_support::waitUntil ([&] { return pads->isPlugged() && pads->hasMidiOutput(); }));

        // Learnt with "Auto MIDI OUT": note 36 holds the light.
        const auto press = juce::MidiMessage::noteOn (1, 36, juce::uint8 (100));
        control::EventMapping learnt;
        learnt.addEvent (control::EventPtr (new midi::MidiEvent (press, midi::MidiEvent::Plain)));
        learnt.addCommand (control::ControlCommand (FeedbackBoard::address (FeedbackBoard::light)));
        mapping::PresetParameters parameters;
        parameters.setPreset (midi::MidiPresetRegistry::getInstance().findByName ("Holder Button"));
        parameters.setAutoMirror (true);
        pads->inputSet().insertMapping (learnt, parameters, -1);

        // The write-back mirrors the mapping into the output side and the document, saved a second later.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] {
                return pads->outputSet().findEntries (0, FeedbackBoard::address (FeedbackBoard::light)) !=
                       nullptr;
            }));
        // Counted after the mirror exists and just before the press, so that only messages sent
        // from here on end the wait.
        const auto before = rig.backend.getSentCount (padsOut);
        rig.backend.send (padsIn, press);
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return rig.backend.getSentCount (padsOut) > before; }));
        // The press came in with velocity 100 and the answer goes out with 127, which shows it to
        // be the light's feedback and not the incoming note passed on.
        const auto sent = rig.backend.getSentMessages (padsOut).back();
        EXPECT_TRUE (sent.isNoteOn());
        EXPECT_EQ (sent.getNoteNumber(), 36);
        EXPECT_EQ (sent.getVelocity(), 127);

        // Saving lags by about a second, so this wait has a longer limit of five. The file began
        // with the closed tag "<input-mappings/>", which does not contain the text
        // "<input-mappings>", so the check passes only after a save with content.
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                const auto text = file.loadFileAsString();
                return text.contains ("<input-mappings>") && text.contains ("value=\"true\"") &&
                       text.contains ("value=\"false\"");
            },
            std::chrono::milliseconds (5000)));
        rig.board.poster = nullptr;
    }
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace midi_setup_test

namespace midi_setup_test
{

// A null backend selects the system's own devices. The list is read once up front, and the set-up
// is expected to hold one mapping per input up to the limit, so the test also holds on a machine
// without any.
TEST (MidiSetup, StartsOnTheSystemsMidiDevices)
{
    // JUCE's ALSA client, with whatever devices the machine has (none in the build's container).
    midi::MidiDeviceLayer::setBackend (nullptr);
    const auto inputs = midi::MidiDeviceLayer::getInputs();
    {
        midi::MidiSetup setup;
        midi::MidiInputs::getInstance().startPolling (true);
        testing_support::drainMessages (std::chrono::milliseconds (100));
        EXPECT_EQ (setup.getNumControllerMappings(),
                   std::min ((int)inputs.size(), midi::MidiSetup::getMappingLimit()));
        // Whatever the devices are called, the output name may be empty only where the input name
        // is.
        for (const auto& input : inputs)
            EXPECT_EQ (midi::findOutputDeviceName (input.name).isEmpty(), input.name.isEmpty());
    }
    midi::MidiInputs::deleteInstance();
}

// One thread plays notes into the device and another posts light states, while this thread
// switches the controller and the output of the same mapping. The loop checks no values; the test
// is that everything runs to its end.
TEST (MidiSetup, BindingsSwitchWhileTheDriverSendsAndFeedbackFlows)
{
    torvane_engine::registerMappingPresets();
    {
        Rig rig;
        rig.board.poster = &rig.centre;
        rig.describe ("Pads");
        const auto padsIn = rig.backend.plugPort ("Pads", true, 90);
        rig.backend.plugPort ("Pads", false, 90);
        midi::MidiInputs::getInstance().startPolling (true);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.setup->getNumControllerMappings() == 1; }));
        auto pads = rig.setup->findControllerMapping ("Pads");
        const auto other = rig.controllers["Pads"];
        // "Spare" gets a controller but no device, so it serves only as the second one to bind.
        rig.describe ("Spare");
        const auto spare = rig.controllers["Spare"];

        std::atomic<bool> done{false};
        std::thread driver (
            [&]
            {
                for (int i = 0; !done; ++i)
                    rig.backend.send (padsIn, i % 2 == 0
                                                  ? juce::MidiMessage::noteOn (1, 36, juce::uint8 (100))
                                                  : juce::MidiMessage::noteOff (1, 36));
            });
        std::thread states (
            [&]
            {
                for (int i = 0; !done; ++i)
                    rig.centre.postState (control::ControlState (
                        FeedbackBoard::address (FeedbackBoard::light),
                        control::ControlValue (control::ControlValue::logicTag, i % 2 == 0)));
            });
        for (int i = 0; i < 60; ++i)
        {
            // Every third turn binds no controller; the others take spare on even and other on odd
            // turns, so 0 to 5 run spare, other, none, other, spare, none. The output is off on
            // turns 3, 7, 11 and so on, which mixes both switches differently from turn to turn.
            pads->setController (i % 3 == 2 ? core::Ref<control::Controller>() : i % 2 == 0 ? spare : other);
            pads->getMidiOutputEnablingPin().setValue (i % 4 != 3);
            testing_support::drainMessages();
        }
        // The flag ends both loops, and both threads are joined before the board loses its centre
        // and the Rig goes, since they use the backend and the centre until then.
        done = true;
        driver.join();
        states.join();
        rig.board.poster = nullptr;
        pads->setController (nullptr);
    }
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace midi_setup_test
