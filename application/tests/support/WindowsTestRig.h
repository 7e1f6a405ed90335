#pragma once

#include "application/SettingsPages.h"

#include "foundation/tests/support/TestSupport.h"
#include "program/Program.h"
#include "sharing/RemoteSettings.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace windows_test_support
{

/** The product's features: the video edition, standalone or plug-in. */
inline ProductFeatures application()
{
    ProductFeatures features;
    features.selkirt = true;
    return features;
}

inline ProductFeatures plugIn()
{
    auto features = application();
    features.audioPluginSpec = true;
    return features;
}

/** A current program named "Selkirt Pro" by "Halvorn", which runs nothing. */
class NamedProgram : public program::Program
{
public:
    NamedProgram()
        : Program ("Selkirt Pro", "Halvorn", "com.halvorn.selkirt-pro", "", {1, 4, 10, "Release"},
                   juce::URL(), juce::URL())
    {
    }

    int run (const lube::Properties&, const lube::Values&) override { return 0; }
};

/** A settings file in a temporary folder with every settings page registered and every loading stage run,
    so that it saves. */
struct SettingsRig
{
    explicit SettingsRig (const ProductFeatures& features = application())
    {
        torvane_program::registerSettingsPages (settings, 0, features, folder.getFolder());
        settings.load (false, false);
        settings.load (true, false);
        settings.load (false, true);
    }

    ~SettingsRig() { remote_media::RemoteSettings::shutdown(); }

    testing_support::TempDirectory folder;
    settings::SettingsFile settings{juce::PropertySet(), folder.file ("test.settings")};
};

} // namespace windows_test_support
