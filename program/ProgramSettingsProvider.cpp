#include "program/ProgramSettingsProvider.h"

#include "settings/IntPairPropertyValue.h"
#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/StringArrayPropertyValue.h"

namespace program
{

ProgramSettingsProvider::ProgramSettingsProvider (const vice::WindowOptions& windowOptions,
                                                  const ProgramVersion& runningVersion)
    : options (windowOptions), version (runningVersion)
{
}

int ProgramSettingsProvider::getNumSettings() const
{
    return 8;
}

void ProgramSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    for (int id = 0; id < 8; ++id)
        ids.add (id);
}

void ProgramSettingsProvider::declareSetting (int id, settings::Setting& setting) const
{
    using settings::PropertyValue;

    switch (id)
    {
    case mainWindowKioskMode:
        setting.declare ("mainWindowKioskMode", PropertyValue (false));
        break;
    case mainWindowMaximized:
        setting.declare ("mainWindowMaximized", PropertyValue (options.extraFlag));
        break;
    case mainWindowPosition:
        setting.declare ("mainWindowPosition", PropertyValue (settings::IntPairPropertyValue (
                                                   options.extraSize1.width, options.extraSize1.height)));
        break;
    case mainWindowSize:
        setting.declare ("mainWindowSize", PropertyValue (settings::IntPairPropertyValue (
                                               options.extraSize2.width, options.extraSize2.height)));
        break;
    case forgottenUpdatesVersion:
        setting.declare ("forgottenUpdatesVersion", PropertyValue (settings::StringArrayPropertyValue()));
        break;
    case programVersion:
        setting.declare ("programVersion", PropertyValue (version.toString (false, false, false)));
        break;
    case launchCount:
        setting.declare ("launchCount", PropertyValue (0));
        break;
    case forgottenRatingRequest:
        setting.declare ("forgottenRatingRequest", PropertyValue (false));
        break;
    default:
        break;
    }
}

} // namespace program
