/*
 * Checks the editor page of one device's controller mapping: its status strip, take-over buttons,
 * frames and generic editor. SetupPageRig supplies a set-up in which devices are described by
 * documents and then plugged or unplugged, and editorOf binds an editor to the resulting mapping.
 * The tests change either side, the mapping or the buttons, and read the other, as the two are
 * linked through the mapping's pins and its controllerChanged notice. An editor must let go of
 * those links when it is cleared or destroyed, since the mapping lives on in the set-up.
 */
#include "midi/MidiControllerMappingEditor.h"
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/tests/support/SetupPageRig.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "mapping/presets/PresetParameters.h"

#include <gtest/gtest.h>

namespace midi_controller_mapping_editor_test
{

using midi_testing::SetupPageRig;
using midi_testing::showsColour;

const juce::Colour online (0xff008000);
const juce::Colour offline (0xffff0000);

/** An editor bound to the set-up's mapping of the device, laid out at the size. */
std::unique_ptr<midi::MidiControllerMappingEditor> editorOf (SetupPageRig& rig, const juce::String& device,
                                                             int width = 960, int height = 400)
{
    auto editor = std::make_unique<midi::MidiControllerMappingEditor>();
    editor->setModel (rig.setup().findControllerMapping (device));
    editor->setSize (width, height);
    return editor;
}

// Uses one editor across the unplugging to show that it follows the change, then a second one to
// show that the state is also read when binding.
TEST (MidiControllerMappingEditor, ShowsTheDeviceOnlineInGreenAndOfflineInRedWithItsSwitchesDisabled)
{
    SetupPageRig rig;
    rig.describe ("Pads (USB)");
    ASSERT_TRUE (rig.plug ({"Pads (USB)"}));
    auto editor = editorOf (rig, "Pads (USB)");
    auto& status = editor->getStatus();

    EXPECT_EQ (status.getPlugStateLabel().getText(), "Online");
    // The label is checked for its own colour and for the absence of the other one, so a label
    // painted in both would fail.
    EXPECT_TRUE (showsColour (component_test_support::snapshotOver (status.getPlugStateLabel()), online, 40));
    EXPECT_FALSE (
        showsColour (component_test_support::snapshotOver (status.getPlugStateLabel()), offline, 40));
    EXPECT_TRUE (status.getMidiInButton().isEnabled());
    EXPECT_TRUE (status.getMidiOutButton().isEnabled());
    EXPECT_TRUE (status.getHiResButton().isEnabled()) << "a custom document leaves 14 BITS free";

    ASSERT_TRUE (rig.unplug ("Pads (USB)"));
    EXPECT_EQ (status.getPlugStateLabel().getText(), "Offline");
    EXPECT_TRUE (
        showsColour (component_test_support::snapshotOver (status.getPlugStateLabel()), offline, 40));
    EXPECT_FALSE (
        showsColour (component_test_support::snapshotOver (status.getPlugStateLabel()), online, 40));
    // MIDI IN, MIDI OUT and 14 BITS are disabled together once the device is gone.
    for (auto* button : {&status.getMidiInButton(), &status.getMidiOutButton(), &status.getHiResButton()})
        EXPECT_FALSE (button->isEnabled()) << button->getName();

    // A new editor of the unplugged device starts offline.
    auto later = editorOf (rig, "Pads (USB)");
    EXPECT_EQ (later->getStatus().getPlugStateLabel().getText(), "Offline");
    EXPECT_FALSE (later->getStatus().getMidiInButton().isEnabled());
}

// The two locks act at different times. 14 BITS is already locked when the model is set, whereas
// the take-over buttons stay enabled until controllerChanged runs.
TEST (MidiControllerMappingEditor, LocksFourteenBitsForABuiltInOrNoControllerAndTheTakeOverAfterTheNextChange)
{
    SetupPageRig rig;
    rig.describeBuiltin ("Deck");
    rig.describe ("Custom");
    // Bare is plugged without a document, so its mapping has no controller.
    ASSERT_TRUE (rig.plug ({"Deck", "Custom", "Bare"}));

    struct Case
    {
        const char* device;
        bool locked;
    };
    for (const auto& c : {Case{"Deck", true}, Case{"Bare", true}, Case{"Custom", false}})
    {
        SCOPED_TRACE (c.device);
        auto editor = editorOf (rig, c.device);
        auto& takeOver = editor->getTakeOverTriggers();
        EXPECT_EQ (editor->getStatus().getHiResButton().isEnabled(), !c.locked) << "plugged";
        EXPECT_TRUE (takeOver.getAllButton().isEnabled()) << "untouched until the controller changes";
        EXPECT_TRUE (takeOver.getNoneButton().isEnabled());

        const auto mapping = editor->getModel();
        // Called directly with the controller the mapping already has, which is null for Bare.
        // This applies the lock without altering the binding.
        editor->controllerChanged (mapping.get(), mapping->getController());
        EXPECT_EQ (takeOver.getAllButton().isEnabled(), !c.locked);
        EXPECT_EQ (takeOver.getNoneButton().isEnabled(), !c.locked);
        EXPECT_EQ (editor->getStatus().getHiResButton().isEnabled(), !c.locked);
    }

    // Binding the custom document to the bare device frees it at its controllerChanged.
    auto editor = editorOf (rig, "Bare");
    // setController brings about the notice by itself. A fresh editor has its take-over buttons
    // enabled anyway, so for Bare it is the 14 BITS check below that shows the change.
    editor->getModel()->setController (rig.controllers["Custom"]);
    EXPECT_TRUE (editor->getTakeOverTriggers().getAllButton().isEnabled());
    EXPECT_TRUE (editor->getStatus().getHiResButton().isEnabled());
    // Taking the controller away locks the take-over buttons again, so the lock works in both
    // directions.
    editor->getModel()->setController (nullptr);
    EXPECT_FALSE (editor->getTakeOverTriggers().getAllButton().isEnabled());
}

// A switch that has nothing to act on is put back inside the click itself, and the mapping's pin
// has to end up off as well.
TEST (MidiControllerMappingEditor, SwitchesThatCannotWorkGoBackOffAtOnceAndTakeTheMappingsPinsWithThem)
{
    SetupPageRig rig;
    ASSERT_TRUE (rig.plug ({"Keys", "Gone"}));
    // Plugging first creates the mapping for Gone; unplugging then leaves the mapping in place
    // with its input closed.
    ASSERT_TRUE (rig.unplug ("Gone"));

    // Keys has an input but no output device: MIDI OUT cannot stay on.
    auto editor = editorOf (rig, "Keys");
    auto& status = editor->getStatus();
    const auto keys = editor->getModel();
    EXPECT_FALSE (keys->hasMidiOutput());
    EXPECT_FALSE (status.getMidiOutButton().getToggleState()) << "setModel checked availability";
    // The synchronous notification runs the listeners before the call returns, so the next line
    // already sees the switch put back.
    status.getMidiOutButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (status.getMidiOutButton().getToggleState());
    EXPECT_FALSE (keys->getMidiOutputEnablingPin().getValue());

    // Its input is open: MIDI IN goes off and on, and the mapping's pin follows.
    status.getMidiInButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (keys->getMidiInputEnablingPin().getValue());
    status.getMidiInButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (status.getMidiInButton().getToggleState());
    EXPECT_TRUE (keys->getMidiInputEnablingPin().getValue());

    // Gone's input is not open: MIDI IN cannot stay on.
    auto goneEditor = editorOf (rig, "Gone");
    auto& goneStatus = goneEditor->getStatus();
    goneStatus.getMidiInButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (goneStatus.getMidiInButton().getToggleState());
    EXPECT_FALSE (goneEditor->getModel()->getMidiInputEnablingPin().getValue());
}

// Fixes the layout at three widths. The row of frames is 60 high and the generic editor takes the
// remaining 440 of the 500.
TEST (MidiControllerMappingEditor, LaysOutTheFramesAndTheStatusItemsAndRetitlesOnALocalisationChange)
{
    SetupPageRig rig;
    ASSERT_TRUE (rig.plug ({"Keys"}));
    // The device frame takes 31/48 of the width in whole pixels and the take-over frame takes the
    // rest, so rounding leaves no gap: 480 splits into 310 and 170, 961 into 620 and 341, and 1500
    // into 968 and 532.
    for (const int width : {480, 961, 1500})
    {
        SCOPED_TRACE (width);
        auto editor = editorOf (rig, "Keys", width, 500);
        EXPECT_EQ (editor->getDeviceFrame().getBounds(), juce::Rectangle<int> (0, 0, 31 * width / 48, 60));
        EXPECT_EQ (editor->getTakeOverFrame().getBounds(),
                   juce::Rectangle<int> (31 * width / 48, 0, width - 31 * width / 48, 60));
        EXPECT_EQ (editor->getGenericEditor().getBounds(), juce::Rectangle<int> (0, 60, width, 440));

        auto& status = editor->getStatus();
        int x = 0;
        // The casts bring buttons and label to one pointer type, which the braced list needs. Each
        // item is 100 wide and starts where the one before it ends.
        for (juce::Component* item :
             {(juce::Component*)&status.getMidiInButton(), (juce::Component*)&status.getMidiOutButton(),
              (juce::Component*)&status.getHiResButton(), (juce::Component*)&status.getPlugStateLabel()})
        {
            EXPECT_EQ (item->getBounds(), juce::Rectangle<int> (x, 0, 100, status.getHeight()))
                << item->getName();
            x += 100;
        }

        auto& takeOver = editor->getTakeOverTriggers();
        // Whole division, so an odd width leaves one pixel column free at the right. The buttons
        // keep 5 pixels clear above and below.
        const int half = takeOver.getWidth() / 2;
        EXPECT_EQ (takeOver.getAllButton().getBounds(),
                   juce::Rectangle<int> (0, 5, half, takeOver.getHeight() - 10));
        EXPECT_EQ (takeOver.getNoneButton().getBounds(),
                   juce::Rectangle<int> (half, 5, half, takeOver.getHeight() - 10));

        EXPECT_EQ (editor->getDeviceFrame().getTitle(), "Device");
        EXPECT_EQ (editor->getTakeOverFrame().getTitle(), "Take-Over Batch");
        // The take-over title starts as "Take-Over Batch" and becomes "Take-Over" here, which
        // shows that the frames are retitled; the device title reads the same before and after.
        editor->localisationChanged (nullptr);
        EXPECT_EQ (editor->getDeviceFrame().getTitle(), "Device");
        EXPECT_EQ (editor->getTakeOverFrame().getTitle(), "Take-Over");
    }
}

// Follows a click on the batch buttons through the mapping's parameters and on to the document
// file on disk.
TEST (MidiControllerMappingEditor, AllTurnsTheFadersToSoftTakeOverAndTheDocumentIsRewritten)
{
    // The preset is looked up by name below, so the registry must be filled first.
    torvane_engine::registerMappingPresets();
    {
        SetupPageRig rig;
        const auto file = rig.describe ("Faders");
        ASSERT_TRUE (rig.plug ({"Faders"}));
        auto editor = editorOf (rig, "Faders");
        const auto mapping = editor->getModel();
        ASSERT_EQ (mapping->getController(), rig.controllers["Faders"]);

        control::EventMapping fader;
        fader.addEvent (control::EventPtr (
            new midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 7, 0), midi::MidiEvent::Plain)));
        fader.addCommand (control::ControlCommand (
            midi_testing::FeedbackBoard::address (midi_testing::FeedbackBoard::level)));
        mapping::PresetParameters parameters;
        parameters.setPreset (midi::MidiPresetRegistry::getInstance().findByName ("Direct Fader/Knob"));
        // Gives the device one fader mapping, controller 7 to the level control, for the batch
        // buttons to rewrite.
        mapping->inputSet().insertMapping (fader, parameters, -1);

        // Looks the fader up by its command alone and reads the action its preset parameters hold.
        // An empty string means that no action is stored, so the waits below simply go on.
        const auto actionOfFader = [&]
        {
            control::EventMapping query;
            query.addCommand (control::ControlCommand (
                midi_testing::FeedbackBoard::address (midi_testing::FeedbackBoard::level)));
            mapping::PresetParameters found;
            mapping->inputSet().getMappingParameters (query, 0, found);
            const auto& values = found.getObjectParameters ("action-0");
            const auto action = values.find ("action");
            return action == values.end() ? juce::String() : action->second;
        };
        // None comes first to reach a known state, so that the later click on All has something to
        // change. triggerClick only posts the click, hence the waiting.
        editor->getTakeOverTriggers().getNoneButton().triggerClick();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return actionOfFader() == "SetNormal"; }));
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                // "SetNormal" is also the beginning of "SetNormalTakeOver", so finding it is not
                // enough; the longer name must be absent too.
                const auto text = file.loadFileAsString();
                return text.contains ("SetNormal") && !text.contains ("SetNormalTakeOver");
            },
            std::chrono::milliseconds (5000)));

        editor->getTakeOverTriggers().getAllButton().triggerClick();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return actionOfFader() == "SetNormalTakeOver"; }));
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return file.loadFileAsString().contains ("SetNormalTakeOver"); },
            std::chrono::milliseconds (5000)));
        // Locals are destroyed in reverse order, so without this the mapping reference and the
        // parameters would go before the editor.
        editor.reset();
    }
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}

TEST (MidiControllerMappingEditor, UnbindsOnClearModelAndLeavesNothingWiredWhenItGoes)
{
    SetupPageRig rig;
    rig.describe ("Keys");
    ASSERT_TRUE (rig.plug ({"Keys"}));
    // Held outside the inner block so that the pins can still be examined after the editor has
    // gone.
    const auto mapping = rig.setup().findControllerMapping ("Keys");
    // The counts are taken beforehand and compared as differences, because the set-up may have
    // connections of its own and other editors may exist.
    const int plugTargets = mapping->getPlugStatePin().getNumConnections();
    const int editors = midi::MidiControllerMappingEditor::getInstanceCount();
    const int strips = midi::MidiControllerStatus::getInstanceCount();
    {
        auto editor = editorOf (rig, "Keys");
        // Binding adds exactly one connection to the plug state pin, and clearModel has to take
        // that same one away.
        EXPECT_EQ (mapping->getPlugStatePin().getNumConnections(), plugTargets + 1);
        editor->clearModel();
        EXPECT_EQ (editor->getModel(), nullptr);
        EXPECT_EQ (mapping->getPlugStatePin().getNumConnections(), plugTargets);
        EXPECT_EQ (editor->getGenericEditor().getEditedMapping(), nullptr);

        // Binding again after clearModel must work, and the editor is then destroyed while still
        // bound, so its destructor has to undo the links.
        editor->setModel (mapping);
        auto& hiRes = editor->getStatus().getHiResButton();
        // Setting the opposite of what the switch shows ensures a real change; writing the same
        // value could pass without any link.
        mapping->getHiResPin().setValue (!hiRes.getToggleState());
        EXPECT_EQ (hiRes.getToggleState(), mapping->getHiResPin().getValue()) << "the switch follows the pin";
    }
    EXPECT_EQ (mapping->getPlugStatePin().getNumConnections(), plugTargets);
    EXPECT_EQ (midi::MidiControllerMappingEditor::getInstanceCount(), editors);
    EXPECT_EQ (midi::MidiControllerStatus::getInstanceCount(), strips);
    // With the editor gone, a link left behind would make this call reach a destroyed button.
    mapping->getHiResPin().setValue (false); // heard by nobody now
}

} // namespace midi_controller_mapping_editor_test
