#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace torvane_program
{

/** The sharing services' configuration: which services the product turns on, and their client ids,
    secrets, e-mail addresses and certificate addresses, which are never compiled in. Those come at run time
    from a deployment file of "KEY=VALUE" lines (read only when no one but its owner may read or write it:
    mode 0600) or from the environment ("SELKIRT_" and the key); the file wins. A service whose values are
    not all there stays off. Values are never logged or shown. Any thread. */
class ServiceConfiguration
{
public:
    /** Looks up an environment variable; empty when it is not set. */
    using Environment = std::function<juce::String (const juce::String& name)>;

    /** The configuration with the product's keys in their order (compared ignoring case): each service's
        "_ENABLED" flag, then its values. */
    static juce::StringPairArray read (const juce::File& deploymentFile, const Environment& environment);

    /** The same from the process's environment. */
    static juce::StringPairArray read (const juce::File& deploymentFile);

    /** The values of a deployment file, or none (with the reason logged by path only) when it is missing,
        not a plain file or open to others. */
    static juce::StringPairArray readDeploymentFile (const juce::File& file);

    /** The prefix of the environment variables. */
    static constexpr const char* kEnvironmentPrefix = "SELKIRT_";
};

} // namespace torvane_program
