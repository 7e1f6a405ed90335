#include "application/ControllerBindings.h"
#include "application/ControllerSettings.h"
#include "application/tests/support/BindingsWorld.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mapping/keyboard/KeyboardControllerList.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiLearningSetup.h"
#include "midi/MidiSetup.h"
#include "midi/MidiSetupComponent.h"

#include "control/ControlCenter.h"
#include "control/ControllerKind.h"
#include "settings/BoolPropertyEditorComponent.h"
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/SettingsFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace controller_bindings_test
{

using P = torvane_engine::TorvaneSettingsProvider;
using torvane_engine::MidiControllerMapping;
using Binding = settings::ControllerMappingPropertyValue;

using windows_test_support::BindingsWorld;

/** The input name, output name and their enablings of the set-up's mapping at the index. */
struct Slot
{
    juce::String input, output;
    bool inputUsed = false, outputUsed = false;
};

Slot slotOf (int index)
{
    const auto* mapping = BindingsWorld::mappingAt (index);
    if (mapping == nullptr)
        return {"none", "none"};
    return {mapping->getMidiInputPin().value(), mapping->getMidiOutputDeviceNamePin().value(),
            mapping->getMidiInputEnablingPin().getValue(), mapping->getMidiOutputEnablingPin().getValue()};
}

/** Sets the system language for the scope. */
class ScopedLanguage
{
public:
    explicit ScopedLanguage (const char* language)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* value = std::getenv (name))
                saved.push_back ({name, value});
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv (name);
        setenv ("LANG", language, 1);
    }

    ~ScopedLanguage()
    {
        unsetenv ("LANG");
        for (const auto& [name, value] : saved)
            setenv (name.toRawUTF8(), value.toRawUTF8(), 1);
    }

private:
    std::vector<std::pair<juce::String, juce::String>> saved;
};

juce::String modelOf (const core::Ref<control::Controller>& controller)
{
    return controller != nullptr
               ? controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::model)
               : juce::String ("none");
}

//==================================================================================================
TEST (ControllerBindings, AFirstRunBindsTheBuiltInKeyboardLayoutOfTheSystemsLanguage)
{
    const struct
    {
        const char* name;
        const char* language;
        bool customDocument;
        int builtIn;
    } cases[] = {
        {"French", "fr_FR.UTF-8", false, 1},
        {"German", "de_DE.UTF-8", false, 0},
        {"French with a layout of the user's own", "fr_FR.UTF-8", true, 1},
        {"English with a layout of the user's own", "en_GB.UTF-8", true, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ScopedLanguage language (c.language);
        BindingsWorld world;

        if (c.customDocument)
        {
            control::KeyboardControllerList::deleteInstance();
            control::ControllerFactory::getInstance().createCustomControllerFrom (control::keyboardController,
                                                                                  nullptr, nullptr);
        }

        auto& list = control::KeyboardControllerList::getInstance();
        std::vector<core::Ref<control::Controller>> builtIns;
        for (int i = 0; i < list.getNumControllers (true); ++i)
            if (list.getController (i)->isReadOnly())
                builtIns.push_back (list.getController (i));
        ASSERT_EQ (builtIns.size(), 2u);
        EXPECT_EQ (list.getController (0)->isReadOnly(), !c.customDocument);

        const auto before = world.settings().getValueCopy (P::kKeyboardControllerMappingId).toString();
        torvane_engine::restoreKeyboardMapping (world.program->getAliasRegistry());

        auto* mapping = torvane_engine::getKeyboardMapping();
        ASSERT_NE (mapping, nullptr);
        EXPECT_EQ (
            world.centre()->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0).get(),
            static_cast<control::ControllerMapping*> (mapping));
        EXPECT_EQ (modelOf (mapping->getController()), modelOf (builtIns[static_cast<size_t> (c.builtIn)]));
        EXPECT_TRUE (torvane_engine::isKeyboardRestored());
        EXPECT_EQ (world.settings().getValueCopy (P::kKeyboardControllerMappingId).toString(), before)
            << "the restore writes nothing";
    }
}

TEST (ControllerBindings, AStoredKeyboardIdIsBoundAndOneNoControllerHasBindsNone)
{
    BindingsWorld world;
    auto& list = control::KeyboardControllerList::getInstance();
    const auto second = list.getController (1);
    world.store (P::kKeyboardControllerMappingId,
                 {{}, {}, static_cast<int> (second->getId()), false, false, false});

    torvane_engine::restoreKeyboardMapping (world.program->getAliasRegistry());
    EXPECT_EQ (torvane_engine::getKeyboardMapping()->getController(), second);

    world.store (P::kKeyboardControllerMappingId, {{}, {}, 987654, false, false, false});
    torvane_engine::restoreKeyboardMapping (world.program->getAliasRegistry());
    auto* mapping = torvane_engine::getKeyboardMapping();
    ASSERT_NE (mapping, nullptr);
    EXPECT_EQ (mapping->getController(), nullptr);

    // The Keyboard page edits the centre's keyboard mapping over the whole page; a controller picked there
    // is kept.
    // (The chooser: the page without the mapping editor the program installs.)
    torvane_engine::KeyboardSettingsComponent::setEditorFactory ({});
    torvane_engine::KeyboardSettingsComponent page;
    page.setSize (600, 400);
    EXPECT_EQ (page.getMapping().get(), static_cast<control::ControllerMapping*> (mapping));
    auto* chooser = dynamic_cast<juce::ComboBox*> (page.getEditor());
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getBounds(), page.getLocalBounds());
    chooser->setSelectedItemIndex (0, juce::sendNotificationSync);

    const auto picked = list.getController (0);
    EXPECT_EQ (mapping->getController(), picked);
    EXPECT_EQ (world.settings().getValueCopy (P::kKeyboardControllerMappingId).toString(),
               "in: out: useIn:0 useOut:0 forced:0 controllerId:" + juce::String (picked->getId()));
}

TEST (ControllerBindings, StoredMidiSlotsComeBackOnePerInputDevice)
{
    BindingsWorld world;
    const auto mini = world.midiController ("APC Mini");
    ASSERT_NE (mini, nullptr);
    const auto miniDevice = BindingsWorld::deviceOf (mini);
    ASSERT_TRUE (miniDevice.isNotEmpty());
    const auto launchpad = world.midiController ("Launchpad MK2");

    world.store (P::kFirstMidiControllerMappingId + 0, {miniDevice, "B", 0, true, true, false});
    world.store (P::kFirstMidiControllerMappingId + 2,
                 {"Other", "", static_cast<int> (launchpad->getId()), true, false, true});
    world.store (P::kFirstMidiControllerMappingId + 3, {"", "Out only", 0, false, true, false});
    world.store (P::kFirstMidiControllerMappingId + 4,
                 {miniDevice, "", 0, true, false, false}); // the same device

    torvane_engine::restoreMidiMappings();
    auto& setUp = BindingsWorld::setUp();
    ASSERT_EQ (setUp.getNumControllerMappings(), 2);
    ASSERT_NE (BindingsWorld::mappingAt (0), nullptr) << "made by the program's factory";
    EXPECT_EQ (slotOf (0).input, miniDevice);
    EXPECT_EQ (slotOf (0).output, "B");
    EXPECT_TRUE (slotOf (0).inputUsed && slotOf (0).outputUsed);
    EXPECT_EQ (setUp.getControllerMapping (0)->getController(), mini) << "the device's own description";
    EXPECT_EQ (slotOf (1).input, "Other");
    EXPECT_FALSE (slotOf (1).outputUsed);
    EXPECT_EQ (setUp.getControllerMapping (1)->getController(), launchpad);
    EXPECT_TRUE (setUp.getControllerMapping (1)->isChosenByUser());
    EXPECT_EQ (world.slot (3), "in: out:Out only useIn:0 useOut:1 forced:0 controllerId:0")
        << "nothing saved";

    // A second restore replaces the devices' mappings.
    const auto first = setUp.getControllerMapping (0);
    torvane_engine::restoreMidiMappings();
    ASSERT_EQ (setUp.getNumControllerMappings(), 2);
    EXPECT_NE (setUp.getControllerMapping (0), first);
    EXPECT_NE (setUp.getControllerMapping (1), first);
}

TEST (ControllerBindings, SlotTextsThatAreNotBindingsRestoreWhatTheyReadAndBindNoUnknownController)
{
    const struct
    {
        const char* text;
        const char* input; // the mapping restored for the slot, "" for none
    } cases[] = {
        {"no markers at all", ""},
        {"in:Pad out:B useIn:1 useOut:1 forced:0 controllerId:12ab", "Pad"},
        {"in:Name out: holding out:Z useIn:1 useOut:0 forced:0 controllerId:0", "Name"},
        {"in:Gone out: useIn:1 useOut:0 forced:1 controllerId:424242", "Gone"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        BindingsWorld world;
        Binding stored;
        stored.fromString (c.text);
        world.store (P::kFirstMidiControllerMappingId, stored);

        torvane_engine::restoreMidiMappings();
        auto& setUp = BindingsWorld::setUp();
        ASSERT_EQ (setUp.getNumControllerMappings(), juce::String (c.input).isEmpty() ? 0 : 1);
        if (setUp.getNumControllerMappings() == 0)
            continue;
        EXPECT_TRUE (slotOf (0).input.startsWith (c.input));
        EXPECT_EQ (setUp.getControllerMapping (0)->getController(), nullptr)
            << "no controller has that id or device";
    }
}

TEST (ControllerBindings, SavingWritesEverySlotBelowTheMappingsAndEmptiesTheRest)
{
    BindingsWorld world;
    auto& setUp = BindingsWorld::setUp();
    const auto apc = world.midiController ("APC 40");

    // Nothing is saved before the restore.
    const auto a = BindingsWorld::add ("A", apc);
    torvane_engine::saveMidiMappings();
    EXPECT_EQ (world.slot (0), Binding().toString());

    torvane_engine::restoreMidiMappings();
    const auto b = BindingsWorld::add ("B", world.midiController ("APC Mini"));
    BindingsWorld::add ("C", nullptr);
    torvane_engine::saveMidiMappings();
    EXPECT_EQ (world.slot (0),
               "in:A out: useIn:1 useOut:0 forced:0 controllerId:" + juce::String (apc->getId()));
    EXPECT_TRUE (world.slot (1).startsWith ("in:B "));
    EXPECT_EQ (world.slot (2), "in:C out: useIn:1 useOut:0 forced:0 controllerId:0");
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ (world.slot (i), Binding().toString()) << i;

    // Two left: slot 2 empties; the mapping without a controller moved up is written, not skipped.
    setUp.removeControllerMapping (a);
    EXPECT_TRUE (world.slot (0).startsWith ("in:B "));
    EXPECT_EQ (world.slot (1), "in:C out: useIn:1 useOut:0 forced:0 controllerId:0");
    EXPECT_EQ (world.slot (2), Binding().toString());

    // Binding a controller saves too.
    b->setController (nullptr);
    EXPECT_EQ (world.slot (0), "in:B out: useIn:1 useOut:0 forced:0 controllerId:0");
}

TEST (ControllerBindings, ThePluginKeepsItsMidiSlotsUnderItsOwnKeys)
{
    BindingsWorld world (true);
    torvane_engine::restoreMidiMappings();
    BindingsWorld::add ("A", nullptr);
    torvane_engine::saveMidiMappings();
    ASSERT_TRUE (world.program->saveSettings());
    const auto text = world.program->getSettingsFilePath().loadFileAsString();
    EXPECT_TRUE (text.contains ("name=\"vst_midiControllerMapping0\" val=\"in:A ")) << text;
    EXPECT_FALSE (text.contains ("name=\"midiControllerMapping0\""));
}

TEST (ControllerBindings, TheMidiPageLaysOutTheVelocityBoxAboveTheSetUp)
{
    BindingsWorld world;
    auto* group = dynamic_cast<torvane_engine::MidiSettings*> (world.settings().getGroup ("Midi"));
    ASSERT_NE (group, nullptr);
    {
        auto bare = group->createComponent();
        auto* container = dynamic_cast<torvane_engine::MidiSettingsContainer*> (bare.get());
        ASSERT_NE (container, nullptr);
        EXPECT_NE (dynamic_cast<midi::MidiSetupComponent*> (container->getSetupComponent()), nullptr)
            << "the program's start installs the MIDI set-up's page";
    }

    juce::String helpText;
    juce::URL helpLink;
    torvane_engine::MidiSettings::setSetupComponentFactory (
        [&] (const juce::String& text, const juce::URL& link)
        {
            helpText = text;
            helpLink = link;
            return std::make_unique<juce::Component>();
        });
    auto page = group->createComponent();
    torvane_engine::MidiSettings::setSetupComponentFactory ({});
    auto* container = dynamic_cast<torvane_engine::MidiSettingsContainer*> (page.get());
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (helpText, juce::String (torvane_engine::MidiSettings::kHelpText));
    EXPECT_EQ (helpLink.toString (false), torvane_engine::MidiSettings::kHelpLink);

    container->setSize (500, 300);
    EXPECT_EQ (container->getLabel().getText(), "Enable Velocity");
    EXPECT_EQ (container->getLabel().getName(), "Enable Velocity");
    EXPECT_EQ (container->getLabel().getBounds(), juce::Rectangle<int> (10, 10, 240, 40));
    ASSERT_NE (container->getBox(), nullptr);
    EXPECT_EQ (container->getBox()->getBounds(), juce::Rectangle<int> (460, 15, 30, 30));
    EXPECT_EQ (container->getSetupComponent()->getBounds(), juce::Rectangle<int> (0, 60, 500, 240));
    EXPECT_FALSE (container->isOpaque());

    container->setSize (500, 40);
    EXPECT_EQ (container->getSetupComponent()->getBounds(), juce::Rectangle<int> (0, 60, 500, 0));

    // The box is the setting's.
    auto* button = dynamic_cast<settings::BoolPropertyEditorComponent*> (container->getBox());
    ASSERT_NE (button, nullptr);
    const bool was = world.settings().getValueCopy (P::kBase + 0x16).getBool();
    button->getButton().triggerClick();
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return world.settings().getValueCopy (P::kBase + 0x16).getBool() != was; }));
}

TEST (ControllerBindings, TheGroupsLetGoOfTheSetUpAndTheKeyboardBindingAtTheirEnd)
{
    BindingsWorld world;
    torvane_engine::restoreKeyboardMapping (world.program->getAliasRegistry());
    ASSERT_NE (torvane_engine::getKeyboardMapping(), nullptr);
    auto* trigger = BindingsWorld::setUp().getChangeTrigger();
    EXPECT_EQ (trigger->getNumConnections(), 1) << "the Midi group listens to the set-up";

    // The group going first lets go of the set-up.
    auto* group = dynamic_cast<torvane_engine::MidiSettings*> (world.settings().getGroup ("Midi"));
    ASSERT_NE (group, nullptr);
    EXPECT_TRUE (trigger->isConnectedTo (&group->getChangePin()));

    // The settings, and their groups, go with the program's shut-down, and the set-up with them.
    world.running.reset();
    EXPECT_FALSE (midi::MidiSetup::exists());
    EXPECT_FALSE (torvane_engine::isKeyboardRestored());
    EXPECT_EQ (torvane_engine::getKeyboardMapping(), nullptr);
}

TEST (ControllerBindings, ASetUpMadeAfterTheMidiGroupIsJoinedByTheControllerSetUp)
{
    BindingsWorld world;
    auto* group = dynamic_cast<torvane_engine::MidiSettings*> (world.settings().getGroup ("Midi"));
    ASSERT_NE (group, nullptr);
    ASSERT_TRUE (BindingsWorld::setUp().getChangeTrigger()->isConnectedTo (&group->getChangePin()));

    // A set-up that replaced the first one, perhaps in its memory, is joined once.
    midi::MidiSetup::deleteInstance();
    auto* later = BindingsWorld::setUp().getChangeTrigger();
    group->connectToSetup();
    EXPECT_TRUE (later->isConnectedTo (&group->getChangePin()));
    group->connectToSetup();
    EXPECT_EQ (later->getNumConnections(), 1) << "once";
}

} // namespace controller_bindings_test

namespace controller_bindings_test
{

TEST (ControllerBindings, ControllerLearningAddsAndDuplicatesWithTheControllerToolbar)
{
    BindingsWorld world;
    auto* learning =
        dynamic_cast<midi::MidiLearningSetup*> (torvane_engine::LearningMidiSetup::getInstance());
    ASSERT_NE (learning, nullptr) << "installed at the program's start";
    auto* list = midi::MidiControllerList::getInstance();
    const auto mini = world.midiController ("APC Mini");
    ASSERT_NE (mini, nullptr);

    const auto mapping = BindingsWorld::add ("A", nullptr);
    core::Ref<midi::MidiLearnableControllerMapping> learnable (
        new midi::MidiLearnableControllerMapping (mapping));
    torvane_engine::installControllerLearningHooks();

    const auto made = learning->createCustomController (*learnable);
    ASSERT_NE (made, nullptr);
    EXPECT_FALSE (made->isBuiltin());
    ASSERT_NE (mapping->getController(), nullptr);
    EXPECT_GE (list->indexOf (mapping->getController()), 0) << "listed and bound";
    EXPECT_EQ (mapping->getController()->getDocument()->getKind(), control::ControllerMapping::Kinds::midi);

    core::Ref<midi::MidiLearnableController> current (new midi::MidiLearnableController (mini));
    const auto copy = learning->duplicateController (*current, *learnable);
    ASSERT_NE (copy, nullptr);
    EXPECT_FALSE (copy->isBuiltin());
    EXPECT_NE (copy->getName(), "APC Mini");
    EXPECT_TRUE (copy->getName().startsWith ("APC Mini"));
    ASSERT_NE (mapping->getController(), mini);
    EXPECT_EQ (
        mapping->getController()->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::model),
        copy->getName());
    EXPECT_GE (list->indexOf (mapping->getController()), 0);

    learning->setDuplicate ({});
    learning->setCreate ({});
}

} // namespace controller_bindings_test
