/*
 * Registers the built-in mini-effect presets and builds effects by id. The constructor walks the
 * table of ids and creator functions, hands each id's presets to both catalogues, copies the
 * creators into a map and then marks the listed presets as available. createEffect looks the id up
 * in that map and wraps the result as a macro effect, while createInnerEffect scans the table
 * itself and returns the bare effect, so it needs no factory instance.
 */
#include "effects/TorvaneMiniFxFactory.h"

#include "effects/BitCrusherFx.h"
#include "effects/DelayDsp.h"
#include "effects/DspFx.h"
#include "effects/FlangerDsp.h"
#include "effects/HiPassDsp.h"
#include "effects/LowPassDsp.h"
#include "effects/MiniFxPresets.h"
#include "effects/MultiMacroFx.h"
#include "effects/NoiseFx.h"
#include "effects/PhaserFx.h"
#include "effects/ReverbFx.h"
#include "effects/TremoloFx.h"
#include "effects/TweakSheetModel.h"

namespace torvane_engine
{

namespace
{
    /** A DSP block built at 44,100 Hz, stereo, 120 bpm, as an effect that declares 50 ms of tail. */
    template <typename Block> fx::Fx* dspEffect()
    {
        auto* effect = new fx::DspFx (new Block (xfx::DspConfig{44100, 2, 120.0f}));
        effect->setDeclaredTail (50);
        return effect;
    }

    fx::Fx* lowPass()
    {
        return dspEffect<xfx::LowPassDsp>();
    }
    fx::Fx* hiPass()
    {
        return dspEffect<xfx::HiPassDsp>();
    }
    fx::Fx* delay()
    {
        return dspEffect<xfx::DelayDsp>();
    }
    fx::Fx* phaser()
    {
        return new fx::PhaserFx (new audio::PhaserUnit (2));
    }
    fx::Fx* flanger()
    {
        return dspEffect<xfx::FlangerDsp>();
    }
    fx::Fx* tremolo()
    {
        return new fx::TremoloFx (new audio::TremoloUnit (2));
    }
    fx::Fx* crusher()
    {
        return new fx::BitCrusherFx (new audio::BitCrusherUnit (2));
    }
    fx::Fx* noise()
    {
        return new fx::NoiseFx (new audio::NoiseUnit (2));
    }
    fx::Fx* reverb()
    {
        return new fx::ReverbFx (new audio::ReverbUnit (2));
    }

    // Both creation paths and the preset registration start from this table, so one new row serves
    // all three. Ids missing here, such as 6, yield null.
    constexpr std::pair<int32_t, fx::Fx* (*)()> kCreators[] = {{0, lowPass}, {1, hiPass},  {2, delay},
                                                               {3, phaser},  {4, flanger}, {5, tremolo},
                                                               {7, crusher}, {8, noise},   {13, reverb}};

    // Names must match the preset names exactly. Their order has no effect on the result, since
    // each one only sets a flag.
    constexpr const char* kAvailableOrder[] = {
        "Delay",    "Infinite Delay", "Basic Slicer",    "Fast Gate", "Flangus",
        "Jet-Up",   "Metalizer",      "Low Phaser",      "Crush",     "Bliss",
        "Low-Pass", "Hi-Pass",        "Big Bright Hall", "Freezer",   "Reactor"};
} // namespace

TorvaneMiniFxFactory::TorvaneMiniFxFactory (fx::TweakSheetCatalog* catalogsToFill) : catalogs (catalogsToFill)
{
    for (const auto& [id, creator] : kCreators)
    {
        for (int kind = 0; kind < 2; ++kind)
        {
            int count = 0;
            // The catalogue keeps this pointer and later writes the availability flag through it,
            // so the entries must outlive the catalogues.
            auto* entries = fx::MiniFxPresets::entries (kind, id, count);
            if (catalogs != nullptr && entries != nullptr)
                catalogs[kind].addBuiltIn (id, entries, count);
        }
        creators.emplace (id, creator);
    }
    // Runs after the loop above because setAvailable searches only lists already added; a name
    // found in none is ignored.
    if (catalogs != nullptr)
        for (const char* name : kAvailableOrder)
            for (int kind = 0; kind < 2; ++kind)
                catalogs[kind].setAvailable (name);
}

fx::Fx* TorvaneMiniFxFactory::createInnerEffect (int id)
{
    for (const auto& [known, creator] : kCreators)
        if (known == id)
            return creator();
    return nullptr;
}

fx::Fx* TorvaneMiniFxFactory::createEffect (int id)
{
    const auto found = creators.find (id);
    if (found == creators.end())
        return nullptr;
    return new fx::MultiMacroFx<2u> (found->second());
}

bool TorvaneMiniFxFactory::applyPreset (fx::Fx* effect, const void* data, int size)
{
    // The size is checked before the cast below, where -1 would turn into a huge unsigned length.
    if (effect == nullptr || data == nullptr || size <= 0)
        return false;
    return fx::TweakSheetModel::loadFromMemory (data, static_cast<size_t> (size), *effect);
}

fx::TweakSheetCatalog* TorvaneMiniFxFactory::getCatalog (int kind)
{
    // Only 0 and 1 index the two catalogues; a factory built without them returns null for both.
    return catalogs != nullptr && (kind == 0 || kind == 1) ? &catalogs[kind] : nullptr;
}

TorvaneMiniFxFactoryCreator& TorvaneMiniFxFactoryCreator::instance()
{
    static TorvaneMiniFxFactoryCreator creator;
    return creator;
}

} // namespace torvane_engine
