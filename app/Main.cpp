// The standalone application's entry point: builds the program object on the stack and runs it; the run's
// result is the process's exit code. The main window's content builds the engine.

#include "app/SessionEditor.h"
#include "engine/settings/AudioSettingsComponent.h"
#include "engine/settings/AutopilotSettingsComponent.h"
#include "engine/settings/GeneralSettingsComponent.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/session/Osc.h"
#include "program/ProgramAccessors.h"
#include "program/MessageMemoryPoolFactory.h"
#include "program/Program.h"

#include "remote/osc/Server.h"
#include "settings/ProgramVersion.h"
#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "sharing/SchemeHandlerEntry.h"

#include "foundation/vice/MessageMemoryFactory.h"

#include <iostream>
#include <memory>

#ifndef SELKIRT_TRACKING_ID
#define SELKIRT_TRACKING_ID ""
#endif

namespace selkirt_app
{

/** The standalone product. Its constructor installs the message memory pools before the message manager
    exists, so every message the program posts lives in pool memory. Main thread. */
class SelkirtProgram final : public program::Program
{
public:
    /** The id of the persistent setting "oscRemoteEnabled" (off by default), which switches the OSC
        remote on. */
    static constexpr int kOscRemoteEnabledId = static_cast<int> (0xff250000u);

    SelkirtProgram()
        : Program ("Selkirt Pro", "Halvorn", "com.halvorn.selkirt-pro", SELKIRT_TRACKING_ID,
                   ProgramVersion (1, 4, 10, "Release"), juce::URL ("https://www.halvorn.com"),
                   juce::URL ("https://www.halvorn.com"))
    {
        juce::MessageMemoryFactory::install (std::make_unique<torvane_program::MessageMemoryPoolFactory>());
    }

    int run (const lube::Properties&, const lube::Values&) override
    {
        return runApplication (mainWindowApplication);
    }

    /** The engine's settings, declared before the settings file is read, and the groups of their pages. */
    void registerSettingsPages() override
    {
        auto* settings = torvane_program::getSettingsFile();

        if (settings == nullptr)
            return;

        torvane_engine::TorvaneSettingsProvider provider (getProductFeatures(),
                                                          torvane_program::getUserDataFolder());
        settings->addProvider (provider);
        settings->addGroup (std::make_unique<torvane_engine::GeneralSettings> (*settings));

        if (!getProductFeatures().audioPluginSpec)
            settings->addGroup (std::make_unique<torvane_engine::AudioSettings> (*settings));

        if (getProductFeatures().selkirt)
            settings->addGroup (std::make_unique<torvane_engine::AutopilotSettings> (*settings));

        settings::Setting oscRemoteEnabled (kOscRemoteEnabledId);
        oscRemoteEnabled.declare (osc::Server::enabledSettingName, settings::PropertyValue (false));
        settings->addSetting (oscRemoteEnabled);
    }

    /** The desktop starts the program for addresses of its URL scheme, through which the sharing
        services' redirect page hands back an authorisation code. */
    int initialise() override
    {
        const auto installed = remote_media::SchemeHandlerEntry::install (
            remote_media::SchemeHandlerEntry::kDefaultScheme,
            juce::File::getSpecialLocation (juce::File::currentExecutableFile), getName());
        if (installed.failed())
            std::cerr << installed.getErrorMessage() << std::endl;
        return 0;
    }

    /** The OSC remote follows its setting from the first load on; it starts once the alias registry is
        installed. */
    void settingsLoaded() override
    {
        if (auto* settings = torvane_program::getSettingsFile())
            osc::Server::getInstance().followSetting (settings);
    }

    /** The OSC remote goes before the settings it follows and the control centre it listens to. */
    void shutdown() override { torvane_engine::deleteOscInstances(); }

    /** The main window's content, which builds and owns the Session. */
    juce::Component* createEditor (vice::KioskController*, juce::DocumentWindow*) override
    {
        return new SessionEditor();
    }
};

} // namespace selkirt_app

int main (int argc, char* argv[])
{
    selkirt_app::SelkirtProgram selkirt;
    return static_cast<program::Program&> (selkirt).run (argc, argv);
}
