/*
 * Turns a fixed table of services into one flat set of keys and values. The deployment file is
 * parsed first, then each service's values are looked up there and, where empty, in the
 * environment. A service's flag becomes "true" only if the table enables it and none of its values
 * is empty. The environment is passed in as a function, so the lookup can run without the real
 * process variables.
 */
#include "application/ServiceConfiguration.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <initializer_list>

namespace torvane_program
{

namespace service_configuration_detail
{
    struct Service
    {
        const char* name;
        // Values alone cannot turn a service on: with false here its flag stays "false" even if
        // each value is supplied.
        bool enabled; // the product's choice
        std::initializer_list<const char*> values;
    };

    // The services in the configuration's order, with the values each needs.
    const std::array<Service, 11> services{{
        {"BEATSMUSIC", false, {"CLIENTID", "CLIENTSECRET"}},
        {"DAILYMOTION", true, {"CLIENTID", "CLIENTSECRET"}},
        {"DEEZER", false, {"CLIENTID", "CLIENTSECRET"}},
        {"DROPBOX", false, {"CLIENTID", "CLIENTSECRET"}},
        {"GOOGLEDRIVE", false, {"CLIENTID", "CLIENTSECRET", "CLIENTEMAIL", "CLIENTCERTURL"}},
        {"FACEBOOK", false, {"CLIENTID", "CLIENTSECRET"}},
        {"MIXCLOUD", false, {"CLIENTID", "CLIENTSECRET"}},
        {"RDIO", false, {"CLIENTID", "CLIENTSECRET", "LEGACYCLIENTID", "LEGACYCLIENTSECRET"}},
        {"SOUNDCLOUD", true, {"CLIENTID", "CLIENTSECRET"}},
        {"YOUTUBE", true, {"CLIENTID", "CLIENTSECRET", "CLIENTEMAIL", "CLIENTCERTURL"}},
        {"SPOTIFY", false, {}},
    }};

    juce::String processEnvironment (const juce::String& name)
    {
        // getenv gives null for an unset variable; that becomes an empty string, so unset and
        // empty count alike.
        const char* value = std::getenv (name.toRawUTF8());
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }
} // namespace service_configuration_detail

juce::StringPairArray ServiceConfiguration::readDeploymentFile (const juce::File& file)
{
    juce::StringPairArray values (true);
    const auto path = file.getFullPathName();

    struct stat status
    {
    };
    // The empty path is tested first. A file that cannot be queried counts as absent and gives no
    // values, without a log line.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &status) != 0)
        return values;

    if (!S_ISREG (status.st_mode))
    {
        juce::Logger::writeToLog ("Sharing: " + path.quoted() + " is not a plain file; it is not read.");
        return values;
    }

    // The mask keeps just the nine permission bits, and the match must be exact: 0644 is refused,
    // and so is 0400.
    if ((status.st_mode & 0777) != 0600)
    {
        juce::Logger::writeToLog (
            "Sharing: " + path.quoted() +
            " may be read or written by others (its mode must be 0600); it is not read.");
        return values;
    }

    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& raw : lines)
    {
        const auto line = raw.trim();
        if (line.isEmpty() || line.startsWithChar ('#') || !line.containsChar ('='))
            continue;
        // Only the first "=" splits the line, so "A_KEY = x=y" gives the key "A_KEY" and the value
        // "x=y". A repeated key takes its last value, as set replaces the earlier one.
        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        if (key.isNotEmpty())
            values.set (key, line.fromFirstOccurrenceOf ("=", false, false).trim());
    }
    return values;
}

juce::StringPairArray ServiceConfiguration::read (const juce::File& deploymentFile)
{
    return read (deploymentFile, service_configuration_detail::processEnvironment);
}

juce::StringPairArray ServiceConfiguration::read (const juce::File& deploymentFile,
                                                  const Environment& environment)
{
    const auto deployed = readDeploymentFile (deploymentFile);
    juce::StringPairArray configuration (true);

    for (const auto& service : service_configuration_detail::services)
    {
        const juce::String prefix = juce::String (service.name) + "_";
        juce::StringPairArray found (true);
        bool complete = true;

        for (const auto* name : service.values)
        {
            const auto key = prefix + name;
            auto value = deployed.getValue (key, {});
            // An empty value in the file, as in "KEY=", counts as not given and falls through to
            // the environment. For SOUNDCLOUD's first value the variable is
            // "SELKIRT_SOUNDCLOUD_CLIENTID".
            if (value.isEmpty() && environment)
                value = environment (kEnvironmentPrefix + key).trim();
            complete = complete && value.isNotEmpty();
            found.set (key, value);
        }

        // A service without values, such as SPOTIFY, is complete from the start, so its table flag
        // alone decides. The values found are added even when the flag is "false", and missing
        // ones appear as empty strings.
        configuration.set (prefix + "ENABLED", service.enabled && complete ? "true" : "false");
        configuration.addArray (found);
    }
    return configuration;
}

} // namespace torvane_program
