#pragma once

#include "effects/Tweakable.h"

#include <vector>

namespace fx
{

/** A tweakable that owns no values: it lists tweaks of other tweakables, each under a prefix + its own
    name, forwards reads and writes to their owners and tells its listeners when a listened source
    changes. It holds no references: its owner keeps every source alive for the list's whole life.
    Caller's thread, as its sources. */
class Tweaks : public Tweakable, public TweakableListener
{
public:
    /** An empty list. Any thread. */
    Tweaks() = default;

    /** Stops listening to its sources. Owner's thread. */
    ~Tweaks() override;

    /** Lists tweak `index` of `source`, then registers the source. Owner's thread. */
    void addTweak (Tweakable* source, int index, bool listen, const juce::String& prefix);

    /** Lists tweaks first..last of `source` (last < 0: its last tweak; nothing when last < first), then
        registers the source once. Owner's thread. */
    void addTweakRange (Tweakable* source, int first, int last, bool listen, const juce::String& prefix);

    /** Lists every tweak of `source`, then registers it once. Owner's thread. */
    void addAllTweaks (Tweakable* source, bool listen, const juce::String& prefix);

    /** Registers a source once, keeping the first registration's listening choice. Owner's thread. */
    void registerSource (Tweakable* source, bool listen);

    /** The number of registered sources. Any thread. */
    int getNumSources() const noexcept { return static_cast<int> (sources.size()); }

    /** Registered source i in address order, or null. Any thread. */
    Tweakable* getSource (int i) const noexcept;

    /** Whether registered source i is listened to. Any thread. */
    bool isListening (int i) const noexcept;

    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    /** Sets the source's tweak, then notifies the list's listeners. Caller's thread. */
    void setTweak (int index, const Tweak& value) override;

    /** Notifies the list's listeners. Caller's thread. */
    virtual void changed();

    void tweakableChanged (const Tweakable*) override;

private:
    struct Entry
    {
        Tweakable* source;
        int index;
        TweakInfo info;
    };

    struct Source
    {
        bool listening;
        Tweakable* source;
    };

    std::vector<Entry> entries;
    std::vector<Source> sources;

    void appendEntry (Tweakable* source, int index, const juce::String& prefix);
};

} // namespace fx
