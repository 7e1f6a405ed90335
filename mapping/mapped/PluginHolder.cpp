#include "mapping/mapped/PluginHolder.h"

namespace mapped
{

JUCE_IMPLEMENT_SINGLETON (PluginHolder)

PluginHolder::~PluginHolder()
{
    plugin.reset();
    clearSingletonInstance();
}

Plugin* PluginHolder::getPlugin (const juce::String& newKey)
{
    if (newKey != key)
    {
        plugin.reset();
        key = newKey;
    }

    if (plugin == nullptr)
        plugin = std::make_unique<Plugin>();

    return plugin.get();
}

Plugin* PluginHolder::makeNewPlugin()
{
    plugin.reset();
    plugin = std::make_unique<Plugin>();
    return plugin.get();
}

} // namespace mapped
