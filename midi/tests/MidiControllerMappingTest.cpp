/*
 * Exercises a controller mapping end to end: a document is bound with setController, notes come in
 * through a fake MIDI backend, and states go out to the same backend as feedback. Rig builds the
 * shared surroundings and installs its backend process-wide, so a test needs its Rig before it
 * touches MidiInputs or the mapping. The tests write small XML documents through Rig::controller,
 * drive pins by their text, and then look at pins, sets, sent messages or log lines. Some effects
 * arrive later through the message queue, so a positive check polls with waitUntil, while a check
 * that nothing happened first drains messages for a short time.
 */
#include "midi/MidiControllerMapping.h"
#include "midi/MidiEventPin.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiInputs.h"
#include "midi/tests/support/FeedbackBoard.h"
#include "midi/tests/support/MidiPresetFixtures.h"
#include "midi/tests/support/MidiTableFixture.h"

#include "control/ControllerInfo.h"
#include "control/Modifiers.h"
#include "control/StateChangeListener.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"
#include "mapping/controllers/BuiltinController.h"
#include "mapping/controllers/CustomController.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <utility>

namespace midi_controller_mapping_test
{

using midi_testing::FeedbackBoard;

/** Counts the states the centre delivers. */
struct Heard : control::StateChangeListener
{
    // Held by both stateChanged and take, so a state delivered on another thread cannot slip in
    // between reading the count and clearing it.
    std::mutex lock;
    int states = 0;
    void stateChanged (const control::ControlState&) override
    {
        const std::lock_guard held (lock);
        ++states;
    }
    // Returns the count and sets it back to zero in one locked step, so each call reports just the
    // states heard since the call before.
    int take()
    {
        const std::lock_guard held (lock);
        return std::exchange (states, 0);
    }
};

/** A mapping over the real centre and alias registry, on the fake backend with the device "Pads"; its
    documents live in a temporary folder. */
struct Rig
{
    // Declared ahead of the two device names because their initialisers call it. Members are
    // destroyed in reverse order, so it also outlives the mapping.
    midi::FakeMidiBackend backend;
    juce::String padsIn = backend.plugInput ("Pads");
    juce::String padsOut = backend.plugOutput ("Pads");
    FeedbackBoard board;
    control::ControlCenter centre;
    // The callback ignores the address and answers with one fixed text, so what it returns never
    // depends on which control is asked about.
    torvane_program::AliasRegistry aliases{[] (const control::ControlAddress&)
                                           { return juce::String ("Feedback"); }};
    // Supplies a unique path that the constructor turns into a directory. TemporaryFile deletes a
    // plain file or an empty folder, not one with documents in it, hence the recursive delete in
    // the destructor.
    juce::TemporaryFile folder;
    core::Ref<midi::MidiControllerMapping> mapping;
    Heard heard;

    // The backend is installed before the mapping is created, so the mapping never meets another
    // one. The board and the alias "light" are registered before any document can name them. The
    // listener joins last, which keeps states delivered during the earlier steps out of the count.
    Rig()
    {
        midi::MidiDeviceLayer::setBackend (&backend);
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        aliases.addAlias ("light", FeedbackBoard::address (FeedbackBoard::light));
        folder.getFile().createDirectory();
        mapping = new midi::MidiControllerMapping (&centre, &aliases);
        centre.addStateChangeListener (&heard);
    }

    // Takes things down from the users to what they use. The listener leaves while it still
    // exists, the controller is unbound and the mapping released while inputs and backend are
    // still there, then the inputs go, and the backend pointer is cleared before the member it
    // points to is destroyed.
    ~Rig()
    {
        centre.removeStateChangeListener (&heard);
        mapping->setController (nullptr);
        mapping = nullptr;
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
        folder.getFile().deleteRecursively();
    }

    // Writes a document into the temporary folder and wraps it in a custom controller that is not
    // yet bound; the caller passes it to setController. A kind other than "midi" yields a keyboard
    // controller. The running number gives each document its own file, so a second call in one
    // test does not overwrite a document that is still bound.
    core::Ref<control::Controller>
    controller (const juce::String& properties, const juce::String& kind = "midi",
                const juce::String& mappings = "<input-mappings/><output-mappings/>")
    {
        const auto file = folder.getFile().getChildFile ("c" + juce::String (++made) + ".xml");
        file.replaceWithText (controller_testing::documentText (kind, "42", "major=\"1\" minor=\"0\"",
                                                                mappings, "", "", properties));
        return core::Ref<control::Controller> (new control::CustomController (
            file, kind == "midi" ? control::midiController : control::keyboardController, false));
    }

    // Reads the property from the document's record rather than from the pin, so a test can tell
    // whether a value was really written back.
    juce::String hiResOf (control::Controller& c)
    {
        return c.getDocument()->getInfo().getPropertyValue (control::ControllerInfo::hiRes);
    }

    // Raised before use, so the first document of a rig is c1.xml.
    int made = 0;
};

// Looks at the connections the constructor alone makes, with no controller bound. Plug state and
// the output set's enabled state both enter the output enabler, whose result gates the message
// invoker. The invoker gets its messages from the output set and its device name from the state
// broadcaster. A missing link would silence input or feedback without any error.
TEST (MidiControllerMapping, WiresItsPartsInOrder)
{
    Rig rig;
    auto& m = *rig.mapping;
    EXPECT_EQ (m.getKind(), 1);
    EXPECT_TRUE (m.getEventQueue().getOutputPin().isConnectedTo (&m.inputSet().getInputPin()));
    EXPECT_TRUE (m.getPlugStatePin().isConnectedTo (m.getOutputEnabler().getPluggedPin()));
    EXPECT_TRUE (m.outputSet().getEnabledPin()->isConnectedTo (m.getOutputEnabler().getOutEnablingPin()));
    EXPECT_TRUE (
        m.getOutputEnabler().getOutEnabledPin()->isConnectedTo (m.getMessageInvoker().getEnablingPin()));
    EXPECT_TRUE (m.outputSet().getOutputPin()->isConnectedTo (m.getMessageInvoker().getMidiBufferPin()));
    EXPECT_TRUE (
        m.getStateBroadcaster().getNameOutputPin()->isConnectedTo (m.getMessageInvoker().getMidiOutputPin()));
    EXPECT_TRUE (
        m.getStateBroadcaster().getEnablingOutputPin()->isConnectedTo (m.outputSet().getEnablingInputPin()));
    // A plain pointer rather than a pin connection, so it has to be compared directly.
    EXPECT_EQ (m.inputSet().getOutputMappingSet(), &m.outputSet());
}

// Binding a document moves its HiRes text into the pin and writes the settled text back. "on" and
// "off" override what the pin held, an empty text counts as "off", and a text that is neither
// leaves both the pin and the property as they were.
TEST (MidiControllerMapping, TakesTheHighResolutionStateFromTheDocumentAndWritesItBack)
{
    struct Case
    {
        const char* hiRes;
        // In each case with a readable or empty text the pin starts at the opposite of the
        // expected result, so a binding that did nothing would fail. "maybe" is tried from both
        // states to show that the pin keeps its value rather than falling to a default.
        bool pinBefore, pinAfter;
        const char* written;
    };
    const Case cases[] = {
        {"", true, false, "off"},       {"on", false, true, "on"},        {"off", true, false, "off"},
        {"maybe", true, true, "maybe"}, {"maybe", false, false, "maybe"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hiRes) + (c.pinBefore ? " from on" : " from off"));
        // A new rig for each case, so neither the pin nor a bound document carries over from the
        // one before.
        Rig rig;
        // Set without propagation: this only prepares the starting value and must not act like a
        // switch made by the user.
        rig.mapping->getHiResPin().setValueText (c.pinBefore ? "on" : "off", false);
        // An empty property is filled with its default on load; write it empty to test the binding.
        auto controller = rig.controller ("Model=\"Deck\" HiRes=\"" + juce::String (c.hiRes) + "\"");
        // The record is changed in a local copy, so it has to be handed back with setInfo before
        // the controller is bound.
        auto info = controller->getDocument()->getInfo();
        info.setPropertyValue (control::ControllerInfo::hiRes, c.hiRes);
        controller->getDocument()->setInfo (info);
        rig.mapping->setController (controller);
        EXPECT_EQ (rig.mapping->getHiResPin().getValue(), c.pinAfter);
        EXPECT_EQ (rig.hiResOf (*controller), c.written);
    }
}

// Enabling the output while no device is named must not cause a refresh; naming the device
// afterwards must.
TEST (MidiControllerMapping, RefreshesTheStatesOnceBothAnEnabledOutputAndANameAreThere)
{
    Rig rig;
    // Drops whatever was counted while the rig was being set up.
    rig.heard.take();
    rig.mapping->getMidiOutputEnablingPin().setValueText ("on", true);
    // Gives a wrongly queued refresh time to arrive. Without the wait the zero below could pass
    // merely because the check came too early.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (rig.heard.take(), 0);
    rig.mapping->getMidiOutputDeviceNamePin().setValueText ("Pads", true);
    // Each poll empties the counter, so one poll that finds a state is enough and the number of
    // states does not matter.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.heard.take() > 0; }));
}

// Follows one output mapping, "light" on to a note with velocity 127, through plugged, unplugged
// and plugged again. The gate is the message invoker's enabling pin, and the count of messages
// sent to the fake output shows whether anything passed.
TEST (MidiControllerMapping, FeedbackStopsWhileUnpluggedAndResumesWithoutANewStartup)
{
    Rig rig;
    auto controller = rig.controller (
        "Model=\"Deck\"", "midi",
        "<input-mappings/><output-mappings><mapping><control alias=\"light\" value=\"true\"/>"
        "<midi type=\"Note\" parameter=\"0x24\" channel=\"0x1\" value=\"127\"/></mapping></output-mappings>");
    auto& m = *rig.mapping;
    midi::MidiInputs::getInstance().startPolling (true);
    m.getMidiInputPin().setValueText ("Pads", true);
    m.setController (controller);
    m.getMidiOutputDeviceNamePin().setValueText ("Pads", true);
    m.getMidiOutputEnablingPin().setValueText ("on", true);
    // The rest of the test means nothing unless the device counts as plugged, so a failure here
    // stops it.
    ASSERT_TRUE (m.isPlugged());
    EXPECT_TRUE (m.getMessageInvoker().getEnablingPin()->getValue());
    EXPECT_TRUE (m.hasMidiOutput());
    const auto sentCount = [&] { return rig.backend.getSentCount (rig.padsOut); };
    // Waits for the start-up message before the baseline is taken; if it arrived later it would be
    // mistaken for feedback.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return sentCount() >= 1; })); // "Startup"
    const auto afterStartup = sentCount();

    m.resetPlugState();
    EXPECT_FALSE (m.isPlugged());
    EXPECT_FALSE (m.getMessageInvoker().getEnablingPin()->getValue());
    // Sent while the gate is closed. The state has to be dropped, not kept for later, or the final
    // count would be one too high.
    m.sendControlState (
        control::ControlState (FeedbackBoard::address (FeedbackBoard::light),
                               control::ControlValue (control::ControlValue::logicTag, true)));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (sentCount(), afterStartup);

    // Sets the plug state at the event queue, the start of the chain, and expects it to reach the
    // invoker's gate without the controller being bound again.
    m.getEventQueue().getPlugStatePin().setValue (true);
    EXPECT_TRUE (m.getMessageInvoker().getEnablingPin()->getValue());
    // The same value as the one sent while unplugged. It must still go out, so the dropped state
    // may not be remembered as already sent.
    m.sendControlState (
        control::ControlState (FeedbackBoard::address (FeedbackBoard::light),
                               control::ControlValue (control::ControlValue::logicTag, true)));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return sentCount() > afterStartup; }));
    const auto sent = rig.backend.getSentMessages (rig.padsOut);
    EXPECT_EQ (sent.back().getVelocity(), 127);
    // With one message at start-up the total is two: that one and the feedback just sent.
    EXPECT_EQ (sent.size(), afterStartup + 1); // no second "Startup"
}

// Binds a MIDI document with one output mapping and then a keyboard document in its place. Nothing
// of the first may stay in the output set, neither its mapped address nor a "Shutdown" device
// event.
TEST (MidiControllerMapping, AKeyboardDocumentClearsBothSetsAndSendsShutdown)
{
    Rig rig;
    auto& m = *rig.mapping;
    m.setController (
        rig.controller ("Model=\"Deck\"", "midi",
                        "<input-mappings/><output-mappings><mapping><control alias=\"light\" value=\"true\"/>"
                        "<midi type=\"Note\" parameter=\"0x24\" channel=\"0x1\" "
                        "value=\"127\"/></mapping></output-mappings>"));
    // Shows that the set was filled, so finding it empty later proves that it was cleared.
    EXPECT_EQ (m.outputSet().getMappedAddresses().size(), 1u);
    m.setController (rig.controller ("Model=\"Keys\"", "keyboard"));
    EXPECT_TRUE (m.outputSet().getMappedAddresses().empty());
    EXPECT_EQ (m.outputSet().getDeviceEvent ("Shutdown"), nullptr);
}

// A modifier left on with no mapping able to turn it off would stay stuck. The test switches it on
// by command and watches when the mapping resets it: on binding a document that does not target
// it, and on removing the last mapping that does.
TEST (MidiControllerMapping, AModifierNoMappingTargetsIsResetAtEachBindingAndMappingChange)
{
    Rig rig;
    // The index 1 must match the one given to defineModifier and read back by getModifierValue.
    const control::ControlAddress shift (control::ControlAddress::modifierTag, 1);
    rig.centre.defineModifier (1, "ShiftLogic", "Shift Logic ", control::ControlValue::Kind::logic);
    // Toggles rather than sets, so a press turns the modifier on only if it was off. That is why
    // each press below is followed at once by a check of the value.
    const auto press = [&]
    {
        return rig.centre.performCommand (control::ControlCommand (shift, control::ControlAction::toggle),
                                          control::Modifiers());
    };
    const auto shifted = [&] { return rig.centre.getModifierValue (1).getLogic(); };
    ASSERT_TRUE (press() && shifted());

    rig.mapping->setController (rig.controller ("Model=\"Deck\""));
    EXPECT_FALSE (shifted()) << "bound with no mapping of it";

    // Once a mapping drives it, it keeps its value through another change; once that mapping goes, reset.
    const auto mapping = [] (int note, const control::ControlAddress& address)
    {
        // A note-on on channel 1 tied to one command. The tests vary the note number so that two
        // mappings do not share an event.
        control::EventMapping m;
        m.addEvent (control::EventPtr (new midi::MidiEvent (
            juce::MidiMessage::noteOn (1, note, juce::uint8 (100)), midi::MidiEvent::Plain)));
        m.addCommand (control::ControlCommand (address));
        return m;
    };
    auto& inputs = rig.mapping->inputSet();
    inputs.insertMapping (mapping (40, shift), {}, -1);
    // The binding has reset the modifier, so this toggle turns it on again, now with a mapping
    // that targets it.
    ASSERT_TRUE (press() && shifted());
    // A change to the mappings that leaves the modifier's own mapping in place, so the value has
    // to survive it.
    inputs.insertMapping (mapping (41, FeedbackBoard::address (FeedbackBoard::light)), {}, -1);
    EXPECT_TRUE (shifted());
    inputs.removeMappingOfControl (shift, 0);
    EXPECT_FALSE (shifted());
}

// A built-in document is read-only, yet it must take a changed switch and a learnt mapping as an
// ordinary one does. Both are checked in the document's own record, and then that no save was
// attempted.
TEST (MidiControllerMapping, ABuiltInDocumentTakesItsBindingAndLearntMappingsInMemoryOnly)
{
    Rig rig;
    const auto text = controller_testing::documentText ("midi", "42", "major=\"1\" minor=\"0\"",
                                                        "<input-mappings/><output-mappings/>", "", "",
                                                        "Model=\"Deck\" HiRes=\"on\"");
    // The length is the number of UTF-8 bytes, not of characters, since the controller is given
    // raw bytes.
    core::Ref<control::Controller> builtin (
        new control::BuiltinController (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8())));
    auto& document = *builtin->getDocument();
    ASSERT_TRUE (document.isReadOnly());
    rig.mapping->setController (builtin);
    ASSERT_TRUE (rig.mapping->getHiResPin().getValue());

    // The switch the user makes is kept in the document's record, in memory.
    rig.mapping->getHiResPin().setValueText ("off", true);
    EXPECT_EQ (rig.hiResOf (*builtin), "off");

    control::EventMapping learnt;
    learnt.addEvent (control::EventPtr (
        new midi::MidiEvent (juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)), midi::MidiEvent::Plain)));
    learnt.addCommand (control::ControlCommand (FeedbackBoard::address (FeedbackBoard::light)));
    rig.mapping->inputSet().insertMapping (learnt, {}, -1);
    // The mapping reaches the document some time after insertMapping returns, so its record is
    // polled. The element may be null, hence the test before counting children.
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            const auto* inputs = document.getInputMappings();
            return inputs != nullptr && inputs->getNumChildElements() == 1;
        }))
        << "the learnt mapping in the document";
    // Never saved: nothing is pending, so no failure is shown.
    document.flushPendingSave();
    // A failed save would be reported in a window, so having no top-level window stands for having
    // no failure.
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

// With the modifier on, note 40, which drives it, must leave the queue without the modifier, while
// note 41, which drives "light", carries it. Otherwise the note that switched the modifier on
// would no longer match its own mapping when played to switch it off.
TEST (MidiControllerMapping, TheEventsThatDriveAModifierAreNeverStampedWithIt)
{
    Rig rig;
    const control::ControlAddress shift (control::ControlAddress::modifierTag, 1);
    rig.centre.defineModifier (1, "ShiftLogic", "Shift Logic ", control::ControlValue::Kind::logic);
    auto& m = *rig.mapping;
    midi::MidiInputs::getInstance().startPolling (true);
    m.getMidiInputPin().setValueText ("Pads", true);
    m.setController (rig.controller ("Model=\"Deck\""));
    ASSERT_TRUE (m.isPlugged());
    const auto note = [] (int number)
    {
        return control::EventPtr (new midi::MidiEvent (
            juce::MidiMessage::noteOn (1, number, juce::uint8 (100)), midi::MidiEvent::Plain));
    };
    for (const auto& [number, address] :
         {std::pair (40, shift), std::pair (41, FeedbackBoard::address (FeedbackBoard::light))})
    {
        control::EventMapping mapping;
        mapping.addEvent (note (number));
        mapping.addCommand (control::ControlCommand (address));
        m.inputSet().insertMapping (mapping, {}, -1);
    }
    // Turned on by command before any note is played, so both notes are judged with the modifier
    // active.
    ASSERT_TRUE (rig.centre.performCommand (control::ControlCommand (shift, control::ControlAction::toggle),
                                            control::Modifiers()));

    // Records for each note whether modifier 1 was set on the event as it left the queue. A second
    // event of the same note would overwrite the first.
    struct Stamps : mapping::ChipPinListener
    {
        std::mutex lock;
        std::map<int, bool> shiftedByNote;
        void pinTraversed (const mapping::ChipPin* pin) override
        {
            // The cast is unchecked and holds because the listener is attached to the queue's
            // output pin alone, which carries MIDI events.
            const auto& event = static_cast<const midi::MidiEventPin*> (pin)->getEvent();
            const std::lock_guard held (lock);
            shiftedByNote[event.getMessage().getNoteNumber()] = event.getModifiers().getLogic (1);
        }
    } stamps;
    m.getEventQueue().getOutputPin().addListener (&stamps);
    rig.backend.send (rig.padsIn, juce::MidiMessage::noteOn (1, 40, juce::uint8 (100)));
    rig.backend.send (rig.padsIn, juce::MidiMessage::noteOn (1, 41, juce::uint8 (100)));
    ASSERT_TRUE (rig.backend.waitUntilDelivered());
    // The listener is a local object, so it has to leave the pin before the test returns. Removing
    // it first also means the map can be read below without the lock.
    m.getEventQueue().getOutputPin().removeListener (&stamps);
    EXPECT_EQ (stamps.shiftedByNote, (std::map<int, bool>{{40, false}, {41, true}}));
}

// Each case binds a document with one faulty mapping and one good one. The fault must be logged
// with controller, file, direction and mapping number, and the good mapping must load all the
// same.
TEST (MidiControllerMapping, EachProblemOfABoundDocumentIsLoggedWithItsPlaceAndTheRestStillLoads)
{
    // An input mapping of a note to one control with one option.
    const auto input =
        [] (const juce::String& name, const juce::String& alias,
            const juce::String& option = R"(<parameter object="invert" key="on" value="off"/>)",
            const juce::String& preset = "Holder Button",
            const juce::String& event = R"(<midi type="Note" parameter="0x24" channel="0x1" value="%"/>)")
    {
        // The defaults describe a valid mapping, so a case replaces just the part it breaks.
        // Passing {} does not select a default: it gives an empty text, here a mapping with no
        // option, which keeps a second complaint about options out of the case.
        return "<mapping name=\"" + name + "\"><events>" + event + "</events><controls><control alias=\"" +
               alias + "\"/></controls><preset name=\"" + preset + "\"><parameters>" + option +
               "</parameters></preset></mapping>";
    };
    const auto output = [] (const juce::String& alias)
    {
        // The raw text begins with the quote that closes the alias attribute.
        return "<mapping name=\"Lamp\"><control alias=\"" + alias +
               R"(" value="true"/><midi type="Note" parameter="0x24" channel="0x1" value="127"/></mapping>)";
    };

    // The field logged holds the line from the direction onward; what comes before it contains the
    // file path and is built in the loop.
    struct Case
    {
        const char* what;
        juce::String inputs;
        juce::String outputs;
        juce::String logged;
    };

    // The faulty mapping comes first in its list and numbering starts at 1, so each expected line
    // says "mapping 1". "lamp" and "Nothing Button" are never registered, while "turns" and "knob"
    // are known aliases whose controls lack the direction asked for.
    const Case cases[] = {
        {"an option of no port",
         input ("Bad", "light", R"(<parameter object="invert" key="of" value="off"/>)"),
         {},
         R"(input, mapping 1 "Bad": the option "invert" "of" = "off" sets no port of the circuit of "Holder Button"; it is ignored)"},
        {"an option of no object",
         input ("Bad", "light", R"(<parameter object="inverse" key="on" value="off"/>)"),
         {},
         R"(input, mapping 1 "Bad": the option "inverse" "on" = "off" sets no port of the circuit of "Holder Button"; it is ignored)"},
        {"an unknown control",
         input ("Bad", "lamp"),
         {},
         R"(input, mapping 1 "Bad": the control "lamp" is not known; the mapping waits for it)"},
        {"a control that takes no input",
         input ("Bad", "turns"),
         {},
         R"(input, mapping 1 "Bad": the control "turns" takes no input; it is left out)"},
        {"an unknown preset",
         input ("Bad", "light", {}, "Nothing Button"),
         {},
         R"(input, mapping 1 "Bad": the preset "Nothing Button" is not known; the mapping does nothing)"},
        {"an unreadable event",
         input ("Bad", "light", {}, "Holder Button", R"(<midi type="Bogus"/>)"),
         {},
         R"(input, mapping 1 "Bad": the event <midi type="Bogus"/> cannot be read; it is left out)"},
        {"an output of an unknown control",
         {},
         output ("lamp"),
         R"(output, mapping 1 "Lamp": the control "lamp" is not known; the mapping waits for it)"},
        {"an output of a control that sends no state",
         {},
         output ("knob"),
         R"(output, mapping 1 "Lamp": the control "knob" sends no state; it is left out)"},
    };

    // Plugin and presets are declared before the rig so that they outlive the mappings that use
    // them.
    midi_testing::MidiPlugin plugin;
    midi_testing::RegisteredPresets presets;
    Rig rig;
    rig.aliases.addAlias ("turns", FeedbackBoard::address (FeedbackBoard::turns));
    rig.aliases.addAlias ("knob", FeedbackBoard::address (FeedbackBoard::knob));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Created anew for each case and before binding, so it catches the lines of this binding
        // and a line from an earlier case cannot satisfy the check.
        testing_support::LogLines log;
        auto controller =
            rig.controller ("Model=\"Deck\" Manufacturer=\"Maker\"", "midi",
                            "<input-mappings>" + c.inputs + input ("Good", "light") +
                                "</input-mappings><output-mappings>" + c.outputs + "</output-mappings>");
        rig.mapping->setController (controller);

        // Gives, for the first case, "Controller mappings: Deck(Maker) (", the full path of
        // c1.xml, and "), ", to which the case adds "input, mapping 1 ...".
        const auto place = "Controller mappings: Deck(Maker) (" +
                           controller->getDocument()->getFile().getFullPathName() + "), ";
        EXPECT_TRUE (log.anyNames (place + c.logged)) << c.logged;

        // Searched by name because a faulty mapping may still take a place in the store, so the
        // good one has no fixed index.
        const auto& store = rig.mapping->inputSet().getMappingStore();
        bool goodLoaded = false;
        for (int i = 0; i < store.getNumMappings(); ++i)
            goodLoaded = goodLoaded || store.getMapping (i)->getCircuit().getName() == "Good";
        EXPECT_TRUE (goodLoaded) << "the document's other mapping";
    }
}

} // namespace midi_controller_mapping_test
