#include "application/SettingsPages.h"
#include "application/ControllerSettings.h"
#include "application/tests/support/WindowsTestRig.h"

#include "engine/settings/AudioSettingsComponent.h"
#include "engine/settings/AutopilotSettingsComponent.h"
#include "engine/settings/GeneralSettingsComponent.h"
#include "engine/settings/RecordSettings.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/settings/VideoSettings.h"
#include "mapping/editor/ControllerMappingEditor.h"
#include "settings/KeyboardSettings.h"
#include "settings/MidiSettings.h"
#include "sharing/RemoteSettings.h"

#include <typeinfo>

namespace settings_pages_test
{

using namespace windows_test_support;
using P = torvane_engine::TorvaneSettingsProvider;

/** The manager's groups in the order they were added, by name and class. */
struct GroupsInOrder : settings::SettingsManager
{
    juce::StringArray describe() const
    {
        juce::StringArray names;
        for (auto& group : getGroups())
        {
            auto& g = *group;
            const char* kind = typeid (g) == typeid (torvane_engine::RecordAndVideoSettings) ? " with video"
                               : typeid (g) == typeid (torvane_engine::KeyboardSettings)     ? " engine"
                               : typeid (g) == typeid (torvane_engine::MidiSettings)         ? " engine"
                                                                                             : "";
            names.add (group->getName() + kind);
        }
        return names;
    }
};

TEST (SettingsPages, TheEngineSettingsComeFirstThenThePagesInTheirOrderForEachEdition)
{
    ProductFeatures audioEdition;

    const struct
    {
        const char* name;
        ProductFeatures features;
        int midiKind;
        juce::StringArray groups;
    } cases[] = {
        {"application",
         application(),
         0,
         {"General", "Audio", "Autopilot", "Recording with video", "Keyboard engine", "Midi engine",
          "Video"}},
        {"plug-in",
         plugIn(),
         0,
         {"General", "Autopilot", "Recording with video", "Keyboard engine", "Midi engine", "Video"}},
        {"audio edition",
         audioEdition,
         0,
         {"General", "Audio", "Recording", "Keyboard engine", "Midi engine"}},
        {"MIDI kind without a page",
         application(),
         3,
         {"General", "Audio", "Autopilot", "Recording with video", "Keyboard engine", "Video"}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_support::TempDirectory folder;
        GroupsInOrder manager;
        torvane_program::registerSettingsPages (manager, c.midiKind, c.features, folder.getFolder());

        EXPECT_EQ (manager.describe(), c.groups);
        EXPECT_TRUE (manager.hasSetting (P::kBase));
        EXPECT_TRUE (manager.hasSetting (P::kBase + 0x33));
        EXPECT_EQ (manager.getValueCopy (P::kRecBasePathId).toString(),
                   folder.file ("Recordings").getFullPathName());
        EXPECT_NE (remote_media::RemoteSettings::getInstance(), nullptr) << "the sharing services registered";
        remote_media::RemoteSettings::shutdown();
    }
}

TEST (SettingsPages, TheKeyboardPageIsTheControllerMappingEditorOverTheWholePage)
{
    torvane_engine::KeyboardSettingsComponent::setEditorFactory ({});
    testing_support::TempDirectory folder;
    GroupsInOrder manager;
    torvane_program::registerSettingsPages (manager, 0, application(), folder.getFolder());

    torvane_engine::KeyboardSettingsComponent page;
    page.setSize (600, 400);
    auto* editor = dynamic_cast<control::ControllerMappingEditor*> (page.getEditor());
    ASSERT_NE (editor, nullptr) << "not the chooser";
    EXPECT_EQ (editor->getBounds(), page.getLocalBounds());
    remote_media::RemoteSettings::shutdown();
}

} // namespace settings_pages_test
