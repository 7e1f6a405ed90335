/*
 * Fills the settings manager in a fixed sequence: first the settings are declared, then the page
 * groups are added, and last the sharing settings are created. The order of the addGroup calls is
 * the order of the pages, so moving a call moves its page. The feature flags and the MIDI kind
 * choose which groups are made.
 */
#include "application/SettingsPages.h"

#include "application/ControllerSettings.h"

#include "sharing/RemoteSettings.h"

#include "engine/settings/AudioSettingsComponent.h"
#include "engine/settings/AutopilotSettingsComponent.h"
#include "engine/settings/GeneralSettingsComponent.h"
#include "engine/settings/RecordSettings.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/settings/VideoSettings.h"
#include "mapping/controllers/ControllerList.h"
#include "mapping/editor/ControllerMappingEditor.h"
#include "program/ProgramAccessors.h"
#include "settings/SettingsManager.h"

#include <memory>

namespace torvane_program
{

void registerSettingsPages (settings::SettingsManager& manager, int midiSettingsKind,
                            const ProductFeatures& features, const juce::File& userDataFolder)
{
    {
        // The provider is needed only while the manager declares its block.
        torvane_engine::TorvaneSettingsProvider provider (
            features, userDataFolder == juce::File() ? getUserDataFolder() : userDataFolder);
        // This comes before the first group, so that the settings are already declared when the
        // groups are built with the manager.
        manager.addProvider (provider);
    }

    manager.addGroup (std::make_unique<torvane_engine::GeneralSettings> (manager));

    if (!features.audioPluginSpec)
        manager.addGroup (std::make_unique<torvane_engine::AudioSettings> (manager));

    if (features.selkirt)
    {
        manager.addGroup (std::make_unique<torvane_engine::AutopilotSettings> (manager));
        manager.addGroup (std::make_unique<torvane_engine::RecordAndVideoSettings> (manager));
    }
    else
    {
        manager.addGroup (std::make_unique<torvane_engine::RecordSettings> (manager));
    }

    // The Keyboard page edits the keyboard mapping in the controller mapping editor.
    torvane_engine::KeyboardSettingsComponent::setEditorFactory (
        [] (control::ControllerListBase& list,
            const core::Ref<control::ControllerMapping>& mapping) -> std::unique_ptr<juce::Component>
        {
            // The editor needs the concrete list, while the factory receives its base. For another
            // kind of list the cast gives null and the factory returns no editor.
            auto* controllers = dynamic_cast<control::ControllerList*> (&list);

            if (controllers == nullptr)
                return {};

            auto editor = std::make_unique<control::ControllerMappingEditor> (*controllers);
            // The mapping is set before the editor is handed out, so the caller gets a component
            // already editing it.
            editor->edit (mapping);
            return editor;
        });
    manager.addGroup (std::make_unique<torvane_engine::KeyboardSettings>());

    if (midiSettingsKind != kMidiSettingsKindWithoutPage)
        manager.addGroup (std::make_unique<torvane_engine::MidiSettings> (manager));

    // The feature is tested a second time because this page must follow "Midi"; joined to the
    // earlier branch it would land before "Keyboard".
    if (features.selkirt)
        manager.addGroup (std::make_unique<torvane_engine::VideoSettings>());

    // Called for its effect: the first call creates the instance, and the result is not used.
    remote_media::RemoteSettings::getInstance();
}

} // namespace torvane_program
