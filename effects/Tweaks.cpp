/*
 * Presents tweaks of several sources as one indexed list. Adding a tweak stores its source, its
 * index there and a descriptor copy with the prefixed name; value reads and writes then go through
 * that entry to the source. A separate table, sorted by address, holds each source once and
 * records whether the list listens to it.
 */
#include "effects/Tweaks.h"

#include "effects/InvalidTweak.h"

#include <algorithm>
#include <functional>

namespace fx
{

Tweaks::~Tweaks()
{
    // Only the sources listened to are detached, and this calls into them, so they must still be
    // alive.
    for (const auto& s : sources)
        if (s.listening)
            s.source->removeListener (this);
}

void Tweaks::appendEntry (Tweakable* source, int index, const juce::String& prefix)
{
    // The descriptor is copied now, so a later change to the source's own does not show in the
    // list.
    auto info = source->getTweakInfo (index);
    info.name = prefix + info.name;
    entries.push_back ({source, index, info});
}

void Tweaks::addTweak (Tweakable* source, int index, bool listen, const juce::String& prefix)
{
    appendEntry (source, index, prefix);
    registerSource (source, listen);
}

void Tweaks::addTweakRange (Tweakable* source, int first, int last, bool listen, const juce::String& prefix)
{
    // For a source without tweaks last is -1 and stays -1 when recomputed, so nothing is listed
    // but the source is still registered.
    if (last < 0)
        last = source->getNumTweaks() - 1;
    for (int i = first; i <= last; ++i)
        appendEntry (source, i, prefix);
    registerSource (source, listen);
}

void Tweaks::addAllTweaks (Tweakable* source, bool listen, const juce::String& prefix)
{
    addTweakRange (source, 0, source->getNumTweaks() - 1, listen, prefix);
}

void Tweaks::registerSource (Tweakable* source, bool listen)
{
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // guarantee.
    const auto less = [] (const Source& s, const Tweakable* t)
    { return std::less<const Tweakable*>() (s.source, t); };
    const auto at = std::lower_bound (sources.begin(), sources.end(), source, less);
    if (at != sources.end() && at->source == source)
        return;
    sources.insert (at, {listen, source});
    if (listen)
        source->addListener (this);
}

Tweakable* Tweaks::getSource (int i) const noexcept
{
    return i >= 0 && i < getNumSources() ? sources[static_cast<size_t> (i)].source : nullptr;
}

bool Tweaks::isListening (int i) const noexcept
{
    return i >= 0 && i < getNumSources() && sources[static_cast<size_t> (i)].listening;
}

int Tweaks::getNumTweaks() const
{
    return static_cast<int> (entries.size());
}

const TweakInfo& Tweaks::getTweakInfo (int index) const
{
    if (index < 0 || index >= getNumTweaks())
        return TweakInfo::invalid();
    return entries[static_cast<size_t> (index)].info;
}

const Tweak& Tweaks::getTweak (int index) const
{
    if (index < 0 || index >= getNumTweaks())
        return InvalidTweak::get();
    const auto& e = entries[static_cast<size_t> (index)];
    return e.source->getTweak (e.index);
}

void Tweaks::setTweak (int index, const Tweak& value)
{
    if (index < 0 || index >= getNumTweaks())
        return;
    const auto& e = entries[static_cast<size_t> (index)];
    e.source->setTweak (e.index, value);
    notifyTweakableChanged();
}

void Tweaks::changed()
{
    // Overriding this does not affect setTweak or tweakableChanged, which notify without going
    // through it.
    notifyTweakableChanged();
}

void Tweaks::tweakableChanged (const Tweakable*)
{
    notifyTweakableChanged();
}

} // namespace fx
