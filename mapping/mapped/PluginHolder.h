#pragma once

#include "mapping/mapped/Plugin.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace mapped
{

/** Keeps the one mapping plugin of the process from start-up to shut-down. getInstance and
    deleteInstance take the holder's recursive lock; the plugin's operations take none. Start-up asks for
    the plugin on the main thread, before any circuit is built. */
class PluginHolder
{
public:
    PluginHolder() = default;

    /** Deletes the plugin with the holder. */
    ~PluginHolder();

    /** The plugin for the key: a key other than the stored one deletes the current plugin and is stored;
        a plugin is made when there is none. Start-up passes the folder of the program's executable. */
    Plugin* getPlugin (const juce::String& key);

    /** The plugin of the stored key, made when there is none. */
    Plugin* getCurrentPlugin() { return getPlugin (key); }

    /** Deletes the plugin; the key stays. */
    void deletePlugin() { plugin.reset(); }

    /** Deletes the plugin and makes a new one under the stored key. */
    Plugin* makeNewPlugin();

    JUCE_DECLARE_SINGLETON (PluginHolder, false)

private:
    juce::String key;
    std::unique_ptr<Plugin> plugin;

    JUCE_DECLARE_NON_COPYABLE (PluginHolder)
};

} // namespace mapped
