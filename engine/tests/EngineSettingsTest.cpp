/*
 * Checks the engine's block of settings and the pages that edit it. The provider declares the
 * settings to a manager under consecutive ids, and the pages read their first state from that
 * manager and write a user's choice straight back to it. The audio page has a longer path: a
 * device change is stored through the page's change callback, and a stored configuration opens a
 * device through the audio wrapper. The audio tests use fake devices that can be made to fail or
 * to stop by themselves.
 */
#include "engine/settings/AudioSettingsComponent.h"
#include "engine/settings/AutopilotSettingsComponent.h"
#include "engine/settings/GeneralSettingsComponent.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/tests/support/AutopilotTestGrid.h"
#include "engine/tests/support/FakeAudioDevice.h"

#include "engine/graph/Autopilot.h"
#include "engine/graph/AutopilotModelLine.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/TesselAudioIO.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/BoolPropertyEditorComponent.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/ListPropertyEditorComponent.h"
#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine_settings_test
{

using torvane_engine::TorvaneSettingsProvider;
using P = TorvaneSettingsProvider;

ProductFeatures application()
{
    ProductFeatures features;
    features.selkirt = true;
    features.videoScreenSharing = true;
    return features;
}

// Differs from the application in one flag, so whatever changes between the two comes from being a
// plug-in.
ProductFeatures plugIn()
{
    auto features = application();
    features.audioPluginSpec = true;
    return features;
}

/** A manager holding the engine's block as the product declares it. */
struct Declared
{
    explicit Declared (const ProductFeatures& features = application())
    {
        // The provider is gone when the constructor ends; what the tests read comes from the
        // manager alone. The folder is passed in because one default, the recordings folder, is a
        // path below it.
        TorvaneSettingsProvider provider (features, folder.getFolder());
        manager.addProvider (provider);
    }

    settings::Setting at (int offset) const { return manager.getSetting (P::kBase + offset); }

    testing_support::TempDirectory folder;
    settings::SettingsManager manager;
};

// The 52 ids run without a gap from kBase to kBase + 0x33. Ids are what the rest of the engine
// uses to find a setting, so inserting one in the middle would shift all that follow.
TEST (TorvaneSettingsProvider, DeclaresTheWholeBlockWithItsKeysDefaultsAndRows)
{
    juce::Array<int> ids;
    TorvaneSettingsProvider().getSettingIds (ids);
    ASSERT_EQ (ids.size(), 52);
    EXPECT_EQ (TorvaneSettingsProvider().getNumSettings(), 52);

    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (ids[i], P::kBase + i);

    Declared declared;

    for (int offset = 0; offset < 52; ++offset)
    {
        const auto setting = declared.at (offset);
        SCOPED_TRACE (setting.getName());
        EXPECT_TRUE (setting.isDeclared());
        EXPECT_TRUE (setting.isPersistent());

        if (!setting.isHidden())
        {
            // The perspective row is ten times as high as the others. Hidden settings are left out
            // of this check.
            EXPECT_EQ (setting.getRowHeight(), offset == 0x24 ? 200 : 20);
        }
    }

    struct Case
    {
        int offset;
        const char* key;
        settings::PropertyValue value;
        bool hidden;
    };

    using V = settings::PropertyValue;
    // The keys are compared to the letter, since they are the names in the settings file: even the
    // blank after the dashes of "---Video Perspective--- " belongs to the key.
    const Case cases[] = {{0x00, "Language", V (0), false},
                          {0x01, "masterVolume", V (1.0), true},
                          {0x03, "Always Ask Before Quitting", V (true), false},
                          {0x05, "soundcardConfiguration", V (juce::String()), true},
                          {0x14, "Exclusive Column Mode", V (1), false},
                          {0x17, "Master Clock Num Beats", V (0), false},
                          {0x1a, "recAudioFormatIsForcedTo", V (-1), true},
                          {0x1c, "recQuality", V (3), true},
                          {0x21, "Generator resolution", V (3), false},
                          {0x24, "---Video Perspective--- ", V ("0,0;1,0;1,1;0,1"), false},
                          {0x28, "Video output saturation", V (0.5), false},
                          {0x29, "Sync with Host", V (true), true},
                          {0x2c, "Autopilot Advance Speed", V (1), false},
                          {0x2e, "Generators React to Audio Input Features", V (false), true},
                          {0x33, "Send anonymous data", V (true), false}};

    for (auto& c : cases)
    {
        const auto setting = declared.at (c.offset);
        SCOPED_TRACE (c.key);
        EXPECT_EQ (setting.getName(), c.key);
        // The type is checked besides the text, so a default of another type is caught even where
        // both print alike.
        EXPECT_EQ (setting.getDefaultValue().getType(), c.value.getType());
        EXPECT_EQ (setting.getDefaultValue().toString(), c.value.toString());
        EXPECT_EQ (setting.isHidden(), c.hidden);
    }

    EXPECT_EQ (declared.at (0x18).getDefaultValue().getString(),
               declared.folder.getFolder().getChildFile ("Recordings").getFullPathName());
    EXPECT_EQ (declared.at (0x33).getDescription(), "Help improve app by sending anonymous usage data.");
    EXPECT_EQ (declared.at (0x24).getSection(), "Picture control");

    // The editor belongs to the setting, which `at` hands out as a copy: the copy is kept while it is read.
    const auto hueSetting = declared.at (0x25);
    auto* hue = dynamic_cast<const settings::DoublePropertyEditor*> (hueSetting.getEditor());
    ASSERT_NE (hue, nullptr);
    EXPECT_EQ (hue->getMinimum(), 0.0);
    EXPECT_EQ (hue->getMaximum(), 1.0);
    // The interval was given as a float and widened. That is not the same number as the double
    // 0.0001, so the comparison needs the same cast.
    EXPECT_EQ (hue->getInterval(), (double) 0.0001f);
}

// Offsets 0x07 to 0x0e are eight mappings, numbered 0 to 7, and the two ends stand for the rest.
// In the plug-in their keys get the prefix "vst_", so the two products don't overwrite each
// other's mappings, while the keyboard mapping beside them keeps its name.
TEST (TorvaneSettingsProvider, ThePlugInKeepsItsOwnMidiMappingsAndShowsTheHostSync)
{
    Declared application, plugin (plugIn());

    for (auto [offset, key] : {std::pair (0x07, "midiControllerMapping0"), std::pair (0x0e, "midiControllerMapping7")})
    {
        EXPECT_EQ (application.at (offset).getName(), key);
        EXPECT_EQ (plugin.at (offset).getName(), "vst_" + juce::String (key));
    }

    EXPECT_EQ (plugin.at (0x06).getName(), "keyboardControllerMapping");
    EXPECT_FALSE (plugin.at (0x29).isHidden());
    EXPECT_TRUE (plugin.at (0x29).getDefaultValue().getBool());
}

TEST (TorvaneSettingsProvider, AnIdOutsideTheBlockOnlyLosesItsNotPersistentFlag)
{
    // The nearest ids on either side of the block: 0x34 is 52, one past the last offset. The
    // provider doesn't refuse them; it leaves them undeclared but still makes them persistent.
    for (int id : {P::kBase - 1, P::kBase + 0x34})
    {
        settings::Setting setting (id);
        setting.setPersistent (false);
        TorvaneSettingsProvider().declareSetting (id, setting);
        EXPECT_TRUE (setting.isPersistent());
        EXPECT_FALSE (setting.isDeclared());
    }
}

// The file must find the perspective again under its key with the blank at the end. The stored
// value differs from the default in its last point, 0.5,1 instead of 0,1, so a lost key would show
// up as the default.
TEST (TorvaneSettingsProvider, ThePerspectiveKeyWithItsTrailingBlankRoundTripsThroughTheFile)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("engine.settings");
    {
        settings::SettingsFile settingsFile ({}, file);
        TorvaneSettingsProvider provider (application(), folder.getFolder());
        settingsFile.addProvider (provider);
        settingsFile.setValue (P::kBase + 0x24, settings::PropertyValue (juce::String ("0,0;1,0;1,1;0.5,1")));
        settingsFile.setValue (P::kExclusiveColumnModeId, settings::PropertyValue (0));
        // Saved inside the inner scope, so the first settings object is gone before the second
        // reads the file and nothing can be carried over in memory.
        ASSERT_TRUE (settingsFile.saveIfNeeded().wasOk());
    }

    settings::SettingsFile reread ({}, file);
    TorvaneSettingsProvider provider (application(), folder.getFolder());
    reread.addProvider (provider);
    reread.load (false, false);
    EXPECT_EQ (reread.getValueCopy (P::kBase + 0x24).getString(), "0,0;1,0;1,1;0.5,1");
    EXPECT_EQ (reread.getValueCopy (P::kExclusiveColumnModeId).getInt(), 0);
}

// The cast is to a reference, so an editor of another kind throws instead of handing back a null
// pointer.
juce::ComboBox& comboOf (juce::Component& editor)
{
    return dynamic_cast<settings::ListPropertyEditorComponent&> (editor).getComboBox();
}

/** The page's children that are lists and check boxes, by kind, in child order. */
struct PageEditors
{
    // Collects plain pointers that the page owns, so the page must outlive this object. The
    // position in a vector follows the order of the page's children, which is how the tests
    // address a row; a new row in the middle shifts the indices after it.
    explicit PageEditors (juce::Component& page)
    {
        for (auto* child : page.getChildren())
        {
            if (auto* list = dynamic_cast<settings::ListPropertyEditorComponent*> (child))
                lists.push_back (list);
            else if (auto* box = dynamic_cast<settings::BoolPropertyEditorComponent*> (child))
                boxes.push_back (box);
            else if (auto* label = dynamic_cast<juce::Label*> (child))
                labels.push_back (label);
        }
    }

    // Goes by the component's name and not by the text shown, which can differ: the label named
    // "Sync with host" shows "Sync with Host". Returns null when there is no such row, which the
    // tests use to prove that a row is absent.
    juce::Label* label (const juce::String& name) const
    {
        for (auto* l : labels)
            if (l->getName() == name)
                return l;

        return nullptr;
    }

    std::vector<settings::ListPropertyEditorComponent*> lists;
    std::vector<settings::BoolPropertyEditorComponent*> boxes;
    std::vector<juce::Label*> labels;
};

TEST (GeneralSettingsPage, ShowsTheDefaultsInItsRowsAndStoresAPickAtOnce)
{
    Declared declared;
    torvane_engine::GeneralSettingsComponent page (declared.manager, application());
    // Gives the page its size, so that the rows are laid out before their positions are read.
    page.setSize (400, 400);
    PageEditors editors (page);

    ASSERT_EQ (editors.lists.size(), 3u) << "no ADSR or drumming row in this product";
    EXPECT_EQ (comboOf (*editors.lists[0]).getNumItems(), 2);
    EXPECT_EQ (comboOf (*editors.lists[0]).getText(), "Column");
    EXPECT_EQ (comboOf (*editors.lists[1]).getText(), "4");
    EXPECT_EQ (comboOf (*editors.lists[2]).getText(), "Beep");

    for (auto* box : editors.boxes)
        EXPECT_FALSE (box->getButton().getToggleState());

    for (auto* list : editors.lists)
        EXPECT_EQ (list->getX(), 280);

    for (auto* box : editors.boxes)
        EXPECT_EQ (box->getX(), 360);

    // Rows are 50 apart starting at 10, so the seventh is at 10 + 6 * 50 = 310. A row added or
    // dropped moves all those below it.
    const std::pair<const char*, int> rows[] = {{"Show tooltips", 10},     {"Exclusive play", 60},
                                                {"One shot retrigger", 110}, {"Master clock beat count", 160},
                                                {"Display Ableton Link button", 210}, {"Metronome sound", 260},
                                                {"Focus pad on play", 310}};

    for (auto [name, y] : rows)
    {
        auto* label = editors.label (name);
        ASSERT_NE (label, nullptr) << name;
        EXPECT_EQ (label->getY(), y) << name;
    }

    // The synchronous notification runs the page's handler before the call returns, so the value
    // can be read on the next line. What is stored is the index in the list, here 2.
    comboOf (*editors.lists[2]).setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (declared.manager.getValueCopy (P::kMetronomeSoundId).getInt(), 2) << "stored at once";
}

// In the plug-in the host sync takes the place of the Ableton Link row at 210. The product without
// any features has an extra ADSR row there instead, which pushes the Link button to 260 and the
// last row from 310 to 360.
TEST (GeneralSettingsPage, ThePlugInAndTheAudioEditionHaveTheirOwnRows)
{
    Declared plugin (plugIn());
    torvane_engine::GeneralSettingsComponent plugInPage (plugin.manager, plugIn());
    plugInPage.setSize (400, 400);
    PageEditors plugInEditors (plugInPage);
    auto* sync = plugInEditors.label ("Sync with host");
    ASSERT_NE (sync, nullptr);
    EXPECT_EQ (sync->getText(), "Sync with Host");
    EXPECT_EQ (sync->getY(), 210);
    EXPECT_EQ (plugInEditors.label ("Display Ableton Link button"), nullptr);

    // Found by its position: a check box sits 5 below the top of its row, so the one for the row
    // at 210 is at 215.
    const auto syncBox = std::find_if (plugInEditors.boxes.begin(), plugInEditors.boxes.end(),
                                       [] (auto* box) { return box->getY() == 215; });
    ASSERT_NE (syncBox, plugInEditors.boxes.end());
    EXPECT_TRUE ((*syncBox)->getButton().getToggleState());

    ProductFeatures audioOnly;
    Declared declared (audioOnly);
    // Stored before the page is made, as a value left by a product with a longer list would be.
    // The list has the indices 0 to 3, so 7 must select nothing rather than the nearest item.
    declared.manager.setValue (P::kExclusiveColumnModeId, settings::PropertyValue (7));
    torvane_engine::GeneralSettingsComponent page (declared.manager, audioOnly);
    page.setSize (400, 400);
    PageEditors editors (page);
    ASSERT_EQ (editors.lists.size(), 4u);
    EXPECT_EQ (comboOf (*editors.lists[0]).getNumItems(), 4);
    EXPECT_EQ (comboOf (*editors.lists[0]).getSelectedItemIndex(), -1) << "an index beyond the list shows nothing";
    EXPECT_EQ (editors.label ("ADSR grid snap")->getY(), 210);
    EXPECT_EQ (editors.label ("Display Ableton Link button")->getY(), 260);
    EXPECT_EQ (editors.label ("Focus pad on play")->getY(), 360);
    EXPECT_EQ (comboOf (*editors.lists[2]).getItemText (1), "1/16 of a beat");
}

TEST (AutopilotSettingsPage, ListsTheAutopilotsPatternsSpeedsAndPadCounts)
{
    Declared declared;
    autopilot_test_support::TestGrid grid (8, 8);
    // Clock, grid and lock are handed to the autopilot from outside, so they are declared before
    // it and outlive it.
    torvane_engine::BeatClock clock;
    juce::CriticalSection lock;
    torvane_engine::Autopilot autopilot (&clock, grid, declared.manager, lock, 8);
    // Added before the page is built, since the page fills its list of patterns from the
    // autopilot's models.
    autopilot.addModel (std::make_unique<torvane_engine::AutopilotModelLine> ("Lines", grid, 8));

    torvane_engine::AutopilotSettingsComponent page (declared.manager, &autopilot, application());
    page.setSize (400, 200);
    PageEditors editors (page);
    ASSERT_EQ (editors.lists.size(), 3u);
    EXPECT_EQ (comboOf (*editors.lists[0]).getText(), "Lines");
    // The speeds checked here fit a doubling from 4 beats: index 0 is 4, index 1 is 8 and index 5
    // is 128. The default setting is index 1, hence 8 beats.
    EXPECT_EQ (comboOf (*editors.lists[1]).getText(), "8 beats");
    EXPECT_EQ (comboOf (*editors.lists[1]).getItemText (0), "4 beats");
    EXPECT_EQ (comboOf (*editors.lists[1]).getItemText (5), "128 beats");
    EXPECT_EQ (comboOf (*editors.lists[2]).getText(), "2");
    EXPECT_EQ (comboOf (*editors.lists[2]).getNumItems(), 8);
    EXPECT_EQ (editors.lists[2]->getBounds(), juce::Rectangle<int> (280, 115, 110, 30));
}

/** The audio wrapper over fake devices and a manager with the engine's block. */
struct AudioPageRig
{
    // The hook comes first, so an alert raised while the wrapper is being made already ends in a
    // function that does nothing. The wrapper gets the fake device type through its callback and
    // so opens no real sound card.
    AudioPageRig()
    {
        torvane_engine::TesselAudioIO::setAlertHook ([] (const juce::String&, const juce::String&) {});
        io = std::make_unique<torvane_engine::TesselAudioIO> (
            &declared.manager, [this] (juce::AudioDeviceManager& m)
            { m.addAudioDeviceType (std::make_unique<fake_device::Type> (control)); });
    }

    ~AudioPageRig()
    {
        // The page goes before the wrapper it points to, and the hook is reset last, so that an
        // alert during the closing is swallowed as well. The fake devices' control and the manager
        // are members and outlive all of this.
        page.reset();
        io.reset();
        torvane_engine::TesselAudioIO::setAlertHook ({});
    }

    juce::String stored() const { return declared.manager.getValueCopy (P::kSoundcardConfigurationId).getString(); }

    Declared declared;
    fake_device::Control control;
    std::unique_ptr<torvane_engine::TesselAudioIO> io;
    std::unique_ptr<torvane_engine::AudioSettingsComponent> page;
};

// Goes through three states in turn: a change that opens, a configuration that fails and a choice
// that works after the failure. The page may overwrite the stored text in the first and the last,
// but not in between, or one failed start would wipe out the user's choice.
TEST (AudioSettingsPage, KeepsEveryDeviceChangeAndNeverOneThatDidNotOpen)
{
    AudioPageRig rig;
    rig.page = std::make_unique<torvane_engine::AudioSettingsComponent> (rig.declared.manager, rig.io.get());
    rig.page->setSize (500, 400);
    ASSERT_NE (rig.page->getSelector(), nullptr);
    EXPECT_EQ (rig.page->getSelector()->getBounds().withHeight (0), juce::Rectangle<int> (4, 4, 492, 0))
        << "inset by 4 (the selector sets its own height to its rows)";

    auto* deviceManager = rig.io->getDeviceManager();
    auto setup = deviceManager->getAudioDeviceSetup();
    setup.outputDeviceName = "Fake B";
    // An empty text means success here; an error would come back as its message.
    ASSERT_TRUE (deviceManager->setAudioDeviceSetup (setup, true).isEmpty());
    deviceManager->dispatchPendingMessages();
    // Called directly instead of waiting for the manager's own notification, so the check doesn't
    // depend on when that arrives.
    rig.page->changeListenerCallback (deviceManager);
    EXPECT_TRUE (rig.stored().contains ("Fake B")) << rig.stored();

    // A configuration that does not open leaves no device and an error: the page stores nothing then.
    rig.control.failOpen = true;
    // Storing a configuration makes the wrapper try it within the call, which is why the error can
    // be asked for right after. The device name is one the fake type doesn't offer, and opening is
    // switched off as well.
    rig.declared.manager.setValue (P::kSoundcardConfigurationId,
                                   settings::PropertyValue (rig.stored().replace ("Fake B", "Fake Z")));
    ASSERT_TRUE (rig.io->getLastError().isNotEmpty());
    ASSERT_EQ (deviceManager->getCurrentAudioDevice(), nullptr);
    // Read after the failed value was stored, so it holds "Fake Z". The page's callback must leave
    // even that text as it is.
    const auto before = rig.stored();
    rig.page->changeListenerCallback (deviceManager);
    EXPECT_EQ (rig.stored(), before);

    // After a failed opening, a choice that leaves a device open is kept.
    rig.control.failOpen = false;
    setup = deviceManager->getAudioDeviceSetup();
    setup.outputDeviceName = "Fake A";
    deviceManager->setAudioDeviceSetup (setup, true);
    ASSERT_NE (deviceManager->getCurrentAudioDevice(), nullptr);
    rig.page->changeListenerCallback (deviceManager);
    EXPECT_TRUE (rig.stored().contains ("Fake A")) << rig.stored();
    // The failed name must be gone: the new choice replaces the whole configuration instead of
    // being added to it.
    EXPECT_FALSE (rig.stored().contains ("Fake Z")) << rig.stored();
}

/** The selector's list of the devices of the fake type (the one whose items hold "Fake B"), or null. */
juce::ComboBox* deviceListOf (juce::Component& parent)
{
    // Searches depth first and looks at a child before going into it, because the list sits
    // somewhere inside the selector and not directly on the page. The first list with a matching
    // item wins.
    for (auto* child : parent.getChildren())
    {
        if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
            for (int i = 0; i < combo->getNumItems(); ++i)
                if (combo->getItemText (i) == "Fake B")
                    return combo;
        if (auto* found = deviceListOf (*child))
            return found;
    }
    return nullptr;
}

TEST (AudioSettingsPage, ADeviceThatStopsByItselfShowsAsNoneAndChoosingItAgainOpensIt)
{
    // As a JACK server that quits: the device closes itself on a thread of its own. The page then shows no
    // device, the stored choice stays for the next start, and choosing the same device opens it again.
    AudioPageRig rig;
    rig.page = std::make_unique<torvane_engine::AudioSettingsComponent> (rig.declared.manager, rig.io.get());
    rig.page->setSize (500, 400);
    // Fake B opens from the stored configuration, as at a start: by the wrapper's own call, so no stop
    // but the device's own is met below.
    const juce::String fakeB ("<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Fake B\" "
                              "audioInputDeviceName=\"Fake B\"/>");
    rig.declared.manager.setValue (P::kSoundcardConfigurationId, settings::PropertyValue (fakeB));
    auto* deviceManager = rig.io->getDeviceManager();
    // Delivers what the opening itself has posted, so that the changes seen further down come from
    // the device's stop.
    testing_support::drainMessages();
    ASSERT_TRUE (rig.stored().contains ("Fake B")) << rig.stored();
    auto* list = deviceListOf (*rig.page);
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getText(), "Fake B");

    auto* device = rig.control.running;
    ASSERT_NE (device, nullptr);
    // The join means close() has returned before the wait begins. The manager lets go of the
    // device in a later step, so that has to be waited for and can't be checked at once.
    std::thread ([device] { device->close(); }).join();
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return deviceManager->getCurrentAudioDevice() == nullptr; }))
        << "the manager still holds the device that stopped";
    testing_support::drainMessages();
    EXPECT_EQ (rig.io->getCurrentDevice(), nullptr);
    // The selector's entry for no device has a negative id, while real devices are numbered from
    // 1.
    EXPECT_LT (list->getSelectedId(), 0) << "the list shows " << list->getText();
    EXPECT_TRUE (rig.stored().contains ("Fake B")) << rig.stored();

    // Exactly one more opening is expected. None would mean that the manager took the choice for
    // the one it already had; two would mean that the device was restarted needlessly.
    const int opens = rig.control.opens;
    for (int i = 0; i < list->getNumItems(); ++i)
        if (list->getItemText (i) == "Fake B")
            list->setSelectedItemIndex (i, juce::sendNotificationSync); // as a click on it
    EXPECT_EQ (rig.control.opens, opens + 1);
    ASSERT_NE (rig.io->getCurrentDevice(), nullptr);
    EXPECT_EQ (rig.io->getCurrentDevice()->getName(), "Fake B");
    EXPECT_NE (rig.control.running, nullptr);
    testing_support::drainMessages();
    EXPECT_TRUE (rig.stored().contains ("Fake B")) << rig.stored();
}

// Without an audio wrapper the page has nothing to show and no device state to store. The stored
// text is a marker that no real configuration would give, so any write by the callback would be
// noticed, and the callback must also cope with a null sender.
TEST (AudioSettingsPage, WithoutAWrapperThereIsNoSelectorAndNothingIsWritten)
{
    Declared declared;
    declared.manager.setValue (P::kSoundcardConfigurationId, settings::PropertyValue (juce::String ("<kept/>")));
    torvane_engine::AudioSettingsComponent page (declared.manager, nullptr);
    page.setSize (300, 200);
    EXPECT_EQ (page.getSelector(), nullptr);
    page.changeListenerCallback (nullptr);
    EXPECT_EQ (declared.manager.getValueCopy (P::kSoundcardConfigurationId).getString(), "<kept/>");
}

} // namespace engine_settings_test
