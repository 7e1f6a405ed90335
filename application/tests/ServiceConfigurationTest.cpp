#include "application/ServiceConfiguration.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace
{

using torvane_program::ServiceConfiguration;

juce::File deploymentFile (const juce::File& folder, const juce::String& text, mode_t mode)
{
    const auto file = folder.getChildFile ("sharing-services.conf");
    file.replaceWithText (text);
    ::chmod (file.getFullPathName().toRawUTF8(), mode);
    return file;
}

ServiceConfiguration::Environment environmentOf (std::map<juce::String, juce::String> variables)
{
    return [variables] (const juce::String& name)
    {
        const auto found = variables.find (name);
        return found != variables.end() ? found->second : juce::String();
    };
}

const char* const kSoundCloud = "SOUNDCLOUD_CLIENTID=sc-id\nsoundcloud_clientsecret = sc-secret\n# a note\n";

} // namespace

TEST (ServiceConfiguration, HasTheProductsKeysInOrderComparedIgnoringCase)
{
    const auto configuration = ServiceConfiguration::read ({}, environmentOf ({}));
    const auto keys = configuration.getAllKeys();

    ASSERT_EQ (keys.size(), 37);
    EXPECT_EQ (keys[0], "BEATSMUSIC_ENABLED");
    EXPECT_EQ (keys[1], "BEATSMUSIC_CLIENTID");
    EXPECT_EQ (keys[2], "BEATSMUSIC_CLIENTSECRET");
    EXPECT_EQ (keys[12], "GOOGLEDRIVE_ENABLED");
    EXPECT_EQ (keys[16], "GOOGLEDRIVE_CLIENTCERTURL");
    EXPECT_EQ (keys[27], "RDIO_LEGACYCLIENTSECRET");
    EXPECT_EQ (keys[36], "SPOTIFY_ENABLED");
    EXPECT_EQ (configuration["youtube_enabled"], "false") << "no values: the service stays off";
}

TEST (ServiceConfiguration, TakesValuesFromAPrivateDeploymentFileOrTheEnvironment)
{
    testing_support::TempDirectory folder;

    struct Case
    {
        const char* name;
        mode_t mode;
        std::map<juce::String, juce::String> environment;
        const char* soundCloud;
        const char* youTube;
        const char* deezer;
    };
    const std::map<juce::String, juce::String> youTubeValues{
        {"SELKIRT_YOUTUBE_CLIENTID", "yt-id"},
        {"SELKIRT_YOUTUBE_CLIENTSECRET", "yt-secret"},
        {"SELKIRT_YOUTUBE_CLIENTEMAIL", "yt@example.invalid"},
        {"SELKIRT_YOUTUBE_CLIENTCERTURL", "https://example.invalid/cert"},
        {"SELKIRT_DEEZER_CLIENTID", "dz-id"},
        {"SELKIRT_DEEZER_CLIENTSECRET", "dz-secret"},
        {"SELKIRT_SOUNDCLOUD_CLIENTID", "from the environment"}};
    const Case cases[] = {
        {"private file", 0600, {}, "true", "false", "false"},
        {"file others may read", 0644, {}, "false", "false", "false"},
        {"file others may write", 0602, {}, "false", "false", "false"},
        {"file and environment", 0600, youTubeValues, "true", "true", "false"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = deploymentFile (folder.getFolder(), kSoundCloud, c.mode);
        testing_support::LogLines log;
        const auto configuration = ServiceConfiguration::read (file, environmentOf (c.environment));

        EXPECT_EQ (configuration["SOUNDCLOUD_ENABLED"], c.soundCloud);
        EXPECT_EQ (configuration["YOUTUBE_ENABLED"], c.youTube);
        EXPECT_EQ (configuration["DEEZER_ENABLED"], c.deezer) << "the product keeps it off";
        EXPECT_EQ (configuration["DAILYMOTION_ENABLED"], "false");

        const bool readable = c.mode == 0600;
        EXPECT_EQ (configuration["SOUNDCLOUD_CLIENTSECRET"], readable ? "sc-secret" : "");
        EXPECT_EQ (configuration["soundcloud_clientid"], readable ? "sc-id" : "");
        const auto logged = log.getLines().joinIntoString ("\n");
        EXPECT_EQ (log.anyNames (file.getFullPathName()), !readable) << logged;
        EXPECT_FALSE (log.anyNames ("sc-secret") || log.anyNames ("sc-id")) << "values are never logged";
    }
}
