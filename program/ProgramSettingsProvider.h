#pragma once

#include "settings/ProgramVersion.h"
#include "settings/SettingsProvider.h"

#include "foundation/vice/WindowOptions.h"

namespace program
{

/** The shell's own settings, ids 0 to 7: the main window's kiosk mode, maximised state, position and size
    (defaults from the window options), the update versions the user chose to forget, the program version,
    the launch counter and the rating request flag. All persistent, none shown on a settings page. The
    main-window application adds it during initialise only. Message thread. */
class ProgramSettingsProvider : public settings::SettingsProvider
{
public:
    enum SettingId
    {
        mainWindowKioskMode = 0,
        mainWindowMaximized = 1,
        mainWindowPosition = 2,
        mainWindowSize = 3,
        forgottenUpdatesVersion = 4,
        programVersion = 5,
        launchCount = 6,
        forgottenRatingRequest = 7
    };

    /** Takes the defaults from the options and the running version. */
    ProgramSettingsProvider (const vice::WindowOptions& options, const ProgramVersion& version);

    /** 8. */
    int getNumSettings() const override;
    /** 0 to 7. */
    void getSettingIds (juce::Array<int>& ids) const override;
    /** The name and default of the id. */
    void declareSetting (int id, settings::Setting& setting) const override;

private:
    const vice::WindowOptions& options;
    const ProgramVersion& version;
};

} // namespace program
