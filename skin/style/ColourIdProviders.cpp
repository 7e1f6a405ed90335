#include "skin/style/ColourIdProviders.h"

#include "skin/style/ColorIdRegistry.h"
#include "skin/style/JuceColorProvider.h"
#include "skin/style/LubeColorProvider.h"
#include "skin/style/ViceColorProvider.h"

namespace torvane_program
{

void registerColourIdProviders()
{
    auto& registry = maquillage::ColorIdRegistry::getInstance();
    const auto enter = [&registry] (maquillage::ColorIdProvider&& provider)
    {
        provider.fillColourIds();
        registry.addAll (provider.getColourIds());
    };
    enter (JuceColorProvider());
    enter (LubeColorProvider());
    enter (ViceColorProvider());
}

void deleteColourIdMap()
{
    maquillage::ColorIdRegistry::deleteInstance();
}

} // namespace torvane_program
