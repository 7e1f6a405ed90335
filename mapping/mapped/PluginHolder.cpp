#include "mapping/mapped/PluginHolder.h"

namespace mapped
{

JUCE_IMPLEMENT_SINGLETON (PluginHolder)

PluginHolder::~PluginHolder()
{
    Plugin::release (std::move (plugin));
    clearSingletonInstance();
}

Plugin* PluginHolder::getPlugin (const juce::String& newKey)
{
    if (newKey != key)
    {
        Plugin::release (std::move (plugin));
        key = newKey;
    }

    if (plugin == nullptr)
        plugin = std::make_unique<Plugin>();

    return plugin.get();
}

Plugin* PluginHolder::makeNewPlugin()
{
    Plugin::release (std::move (plugin));
    plugin = std::make_unique<Plugin>();
    return plugin.get();
}

} // namespace mapped
