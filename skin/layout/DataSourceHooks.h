#pragma once

#include <functional>
#include <memory>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

/** What the layout manager asks of the data-source registry, filled where the registry is built: until
    then every hook is empty and nothing happens. Message thread. */
struct DataSourceHooks
{
    /** Makes the layout engine's own data sources (the installed fonts); the handle owns them. */
    std::function<std::shared_ptr<void>()> makeRegistrar;

    /** Loads the saved data-source selections from the setting. */
    std::function<void (settings::SettingsManager*, int)> loadSettings;

    /** Writes the persistent data sources' selections into their setting. */
    std::function<void()> saveSettings;

    /** Deletes the registry singleton. */
    std::function<void()> deleteRegistry;

    /** The process's hooks. */
    static DataSourceHooks& get()
    {
        static DataSourceHooks hooks;
        return hooks;
    }
};

} // namespace maquillage
