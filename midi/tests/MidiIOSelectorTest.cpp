/*
 * Runs the Midi input and output selector against a fake backend, so devices can be plugged and
 * unplugged at will. A choice travels from the combo box to the input pin, and the Midi OUT button
 * decides whether the output pin carries the same name. The backend and the MidiInputs instance
 * are shared by the whole process, so each test installs its backend before it builds a selector
 * and takes everything down in reverse.
 */
#include "midi/MidiIOSelector.h"
#include "midi/MappingPresetRegistration.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"

#include "foundation/tests/support/TestSupport.h"
#include "mapping/mapped/MidiIOSelector.h"

#include <gtest/gtest.h>

namespace midi_io_selector_test
{

/** A device name beyond ASCII. */
juce::String keysName()
{
    // A juce::String built from a plain char pointer expects ASCII, so these bytes have to go
    // through fromUTF8.
    return juce::String::fromUTF8 ("Clavier \xc3\xbc");
}

/** The fake backend with two devices, and a selector over it. */
struct Rig
{
    // Must stay the first member: members are initialised in declaration order, and the two below
    // call it.
    midi::FakeMidiBackend backend;
    juce::String pads = backend.plugInput ("Pads (USB)");
    juce::String keys = backend.plugInput (keysName());

    Rig()
    {
        midi::MidiDeviceLayer::setBackend (&backend);
        // Built here and not in a member initialiser, because the fake backend has to be installed
        // first for the selector to list its devices.
        selector = std::make_unique<midi::MidiIOSelector>();
    }
    ~Rig()
    {
        // The order matters: the selector goes first, then the inputs instance, and only then is
        // the backend pointer cleared, all before the backend member itself is destroyed.
        selector.reset();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    std::unique_ptr<midi::MidiIOSelector> selector;

    juce::StringArray listed() const
    {
        juce::StringArray names;
        for (int i = 0; i < selector->getInputBox().getNumItems(); ++i)
            names.add (selector->getInputBox().getItemText (i));
        return names;
    }
};

TEST (MidiIOSelector, ListsTheDevicesWithItsTextsAndLaysOutACentredRow)
{
    Rig rig;
    auto& box = rig.selector->getInputBox();
    EXPECT_EQ (box.getName(), "Midi Input ComboBox");
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Select a Midi Input");
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "No available Midi Input");
    // The list keeps the order of plugging in; it is not sorted by name.
    EXPECT_EQ (rig.listed(), juce::StringArray (juce::String ("Pads (USB)"), keysName()));
    EXPECT_EQ (rig.selector->getOutputButton().getButtonText(), "Midi OUT");
    EXPECT_EQ (rig.selector->getOutputButton().getTooltip(), "Midi OUT");
    EXPECT_TRUE (midi::MidiInputs::getInstance().getInputNames().contains ("Pads (USB)"))
        << "the registry scans while a selector exists";

    // The odd size leaves half pixels when a 300 by 16 row is centred: (401 - 300) / 2 = 50.5 and
    // (81 - 16) / 2 = 32.5, which are expected as 51 and 33.
    rig.selector->setSize (401, 81);
    const juce::Rectangle<int> row (
        rig.selector->getInputBox().getBounds().getUnion (rig.selector->getOutputButton().getBounds()));
    EXPECT_EQ (row, juce::Rectangle<int> (51, 33, 300, 16));
    EXPECT_EQ (rig.selector->getOutputButton().getWidth(), 80);
}

TEST (MidiIOSelector, ChoosingTheInputAndMidiOutSetsThePinsAndAnUnpluggedDeviceClearsThem)
{
    Rig rig;
    auto& selector = *rig.selector;
    selector.selectDevice (keysName());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return selector.getMidiInPin().value() == keysName(); }));
    EXPECT_TRUE (selector.getOutputButton().getToggleState()) << "the button follows the name";
    EXPECT_EQ (selector.getMidiOutPin().value(), keysName());

    // With a synchronous notification the listeners run inside the call, so the pin can be checked
    // on the next line without waiting.
    selector.getOutputButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (selector.getMidiOutPin().value(), "");
    selector.getOutputButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (selector.getMidiOutPin().value(), keysName());
    juce::String input, output;
    selector.getSelection (input, output);
    EXPECT_EQ (input, keysName());
    EXPECT_EQ (output, keysName());

    // A device plugged in is listed at the next refresh, the selection kept.
    const auto third = rig.backend.plugInput ("   ");
    // The list changes only when a refresh notices the new device, hence the longer wait. A name
    // made of spaces still gets its item.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.listed().size() == 3; },
                                             std::chrono::milliseconds (2000)));
    EXPECT_EQ (selector.getInputBox().getText(), keysName());

    // The selected one unplugged: both pins empty.
    rig.backend.unplug (rig.keys);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return selector.getMidiInPin().value().isEmpty(); },
                                             std::chrono::milliseconds (2000)));
    EXPECT_EQ (selector.getMidiOutPin().value(), "");

    selector.selectDevice ("");
    EXPECT_FALSE (selector.getOutputButton().getToggleState());
    EXPECT_EQ (selector.getInputBox().getSelectedItemIndex(), -1);
}

TEST (MidiIOSelector, EveryNameHasAnItemOfItsOwn)
{
    // "" hashes to 0, which JUCE refuses; "Aa" and "BB" share a hash.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());
    // Both names hash to 2112, as 65 * 31 + 97 = 66 * 31 + 66. A combo box treats id 0 as no
    // selection, so "" needs another id. The first name of a clash keeps its plain hash and the
    // second has to move.
    const auto ids = midi::MidiIOSelector::itemIds ({"", "Aa", "BB", "x"});
    ASSERT_EQ (ids.size(), 4u);
    EXPECT_NE (ids[0], 0);
    EXPECT_NE (ids[1], ids[2]);
    EXPECT_EQ (ids[1], juce::String ("Aa").hashCode());

    midi::FakeMidiBackend backend;
    backend.plugInput ("Aa");
    backend.plugInput ("BB");
    midi::MidiDeviceLayer::setBackend (&backend);
    {
        midi::MidiIOSelector selector;
        ASSERT_EQ (selector.getInputBox().getNumItems(), 2);
        // BB is the later of the two clashing names, so with a shared id the box would find Aa
        // instead. The refresh then checks that the choice survives a rebuilt list.
        selector.selectDevice ("BB");
        ASSERT_TRUE (testing_support::waitUntil ([&] { return selector.getMidiInPin().value() == "BB"; }));
        selector.refreshDevices();
        EXPECT_EQ (selector.getInputBox().getText(), "BB");
    }
    midi::MidiInputs::deleteInstance();
    midi::MidiDeviceLayer::setBackend (nullptr);
}

TEST (MidiIOSelector, IsTheContentOfTheCircuitsSelectorWindowOnceThePresetsAreRegistered)
{
    midi::FakeMidiBackend backend;
    midi::MidiDeviceLayer::setBackend (&backend);
    torvane_engine::registerMappingPresets();
    {
        // The inner scope releases the chip before the singletons, the inputs and the backend are
        // taken down.
        core::Ref<mapped::MidiIOSelector> chip (new mapped::MidiIOSelector());
        chip->openPopup();
        ASSERT_NE (chip->getWindow(), nullptr);
        EXPECT_NE (dynamic_cast<midi::MidiIOSelector*> (chip->getWindow()->getContentComponent()), nullptr);
    }
    torvane_engine::deleteMappingSingletons();
    midi::MidiInputs::deleteInstance();
    midi::MidiDeviceLayer::setBackend (nullptr);
}

} // namespace midi_io_selector_test
