#pragma once

#include "datasources/DataSource.h"

#include <memory>

namespace maquillage
{

/** The skin engine's own data source: the system's font families under "data://system/fonts", filled
    once at construction with the first family selected. Message thread. */
class DataSourceRegistrar
{
public:
    /** Builds the fonts list and registers it (not owned) with the registry, made when needed. */
    DataSourceRegistrar();

    /** Unregisters the fonts list when the registry still exists (without making one), then deletes it. */
    virtual ~DataSourceRegistrar();

    /** The fonts list, or null after release. */
    DataSourceBase* getFontsSource() const noexcept { return fonts.get(); }

private:
    std::unique_ptr<DataSourceBase> fonts;

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistrar)
};

} // namespace maquillage
