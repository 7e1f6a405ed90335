#pragma once

#include "effects/MiniFxFactory.h"

#include <cstdint>
#include <map>

namespace torvane_engine
{

/** The system's mini effects: ids 0, 1, 2, 3, 4, 5, 7, 8 and 13, fifteen presets registered in both
    catalogues, each effect built as a two-source macro around its concrete effect. Main thread. */
class TorvaneMiniFxFactory final : public brio::MiniFxFactory
{
public:
    /** Registers the built-in presets in `catalogs` (two, not owned) and the creators. Main thread. */
    explicit TorvaneMiniFxFactory (fx::TweakSheetCatalog* catalogs);

    fx::Fx* createEffect (int id) override;
    bool applyPreset (fx::Fx* effect, const void* data, int size) override;
    fx::TweakSheetCatalog* getCatalog (int kind) override;

    /** The concrete effect of `id` (not wrapped), or null. Control thread. */
    static fx::Fx* createInnerEffect (int id);

private:
    using Creator = fx::Fx* (*)();
    std::map<int32_t, Creator> creators;
    fx::TweakSheetCatalog* catalogs;
};

/** Makes the system's factory. */
class TorvaneMiniFxFactoryCreator final : public brio::MiniFxFactoryCreator
{
public:
    /** The process-wide creator, alive for the whole run. Main thread. */
    static TorvaneMiniFxFactoryCreator& instance();

protected:
    brio::MiniFxFactory* newFactory (fx::TweakSheetCatalog* catalogs) override
    {
        return new TorvaneMiniFxFactory (catalogs);
    }
};

} // namespace torvane_engine
