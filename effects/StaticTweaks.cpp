/*
 * Joins the tweak lists of six parts end to end and forwards each call to the part that owns the
 * index. The parts are used by pointer up to the destructor, so they must outlive this object.
 */
#include "effects/StaticTweaks.h"

#include "effects/InvalidTweak.h"

namespace fx
{

StaticTweaks<6u>::StaticTweaks (const std::array<Tweakable*, 6>& partsToList) : parts (partsToList)
{
    for (auto* part : parts)
        part->addListener (this);
}

StaticTweaks<6u>::~StaticTweaks()
{
    for (auto* part : parts)
        part->removeListener (this);
}

// Rewrites index to the part's own numbering. If the first two parts have 4 and 3 tweaks, index 5
// becomes index 1 of the second.
Tweakable* StaticTweaks<6u>::locate (int& index) const
{
    if (index < 0)
        return nullptr;
    for (auto* part : parts)
    {
        const int n = part->getNumTweaks();
        if (index < n)
            return part;
        index -= n;
    }
    return nullptr;
}

int StaticTweaks<6u>::getNumTweaks() const
{
    int n = 0;
    for (auto* part : parts)
        n += part->getNumTweaks();
    return n;
}

const TweakInfo& StaticTweaks<6u>::getTweakInfo (int index) const
{
    auto* part = locate (index);
    return part != nullptr ? part->getTweakInfo (index) : TweakInfo::invalid();
}

const Tweak& StaticTweaks<6u>::getTweak (int index) const
{
    auto* part = locate (index);
    return part != nullptr ? part->getTweak (index) : InvalidTweak::get();
}

void StaticTweaks<6u>::setTweak (int index, const Tweak& value)
{
    // No notification is sent here; listeners hear of a change when the part reports it through
    // tweakableChanged.
    if (auto* part = locate (index))
        part->setTweak (index, value);
}

void StaticTweaks<6u>::changed()
{
    notifyTweakableChanged();
}

} // namespace fx
