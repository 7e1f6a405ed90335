/*
 * Lists each system typeface name as one entry of a single data source and offers it through the
 * registry, which borrows the pointer; ownership stays here.
 */
#include "datasources/DataSourceRegistrar.h"

#include "datasources/DataSourceRegistry.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

DataSourceRegistrar::DataSourceRegistrar()
{
    auto list = std::make_unique<DataSource> ("data://system/fonts", 0, 0);
    for (const auto& name : juce::Font::findAllTypefaceNames())
    {
        juce::PropertySet entry;
        entry.setValue (DataSourceKeys::defaultKey, name);
        list->addItem (entry, false);
    }
    list->postDataSourceChanged();
    list->select (0, true, true);
    fonts = std::move (list);
    DataSourceRegistry::getInstance().registerDataSource (fonts.get(), false);
}

DataSourceRegistrar::~DataSourceRegistrar()
{
    if (fonts == nullptr)
        return;
    // Without creating: a registry already gone holds no registration, and making a new one here
    // would leave it behind.
    if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
        registry->unregisterDataSource (fonts.get());
    fonts.reset();
}

} // namespace maquillage
