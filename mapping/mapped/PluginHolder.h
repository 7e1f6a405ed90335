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

    /** Gives up the plugin with the holder (see Plugin::release). */
    ~PluginHolder();

    /** The plugin for the key: a key other than the stored one gives up the current plugin (deleted once
        its engines are gone) and is stored; a plugin is made when there is none. Start-up passes the folder
       of the program's executable. */
    Plugin* getPlugin (const juce::String& key);

    /** The plugin of the stored key, made when there is none. */
    Plugin* getCurrentPlugin() { return getPlugin (key); }

    /** Gives up the plugin (deleted once its last engine is gone, see Plugin::release); the key stays. */
    void deletePlugin() { Plugin::release (std::move (plugin)); }

    /** Gives up the plugin and makes a new one under the stored key. */
    Plugin* makeNewPlugin();

    JUCE_DECLARE_SINGLETON (PluginHolder, false)

private:
    juce::String key;
    std::unique_ptr<Plugin> plugin;

    JUCE_DECLARE_NON_COPYABLE (PluginHolder)
};

} // namespace mapped
