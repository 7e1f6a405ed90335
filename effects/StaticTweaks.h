#pragma once

#include "effects/Tweakable.h"

#include <array>

namespace fx
{

template <unsigned N> class StaticTweaks;

/** The tweaks of six tweakables (not owned) as one list, in order; tells its listeners when a part
    changes. Caller's thread. */
template <> class StaticTweaks<6u> final : public Tweakable, public TweakableListener
{
public:
    /** Lists and listens to the six parts. Owner's thread. */
    explicit StaticTweaks (const std::array<Tweakable*, 6>& partsToList);

    /** Stops listening to the parts. Owner's thread. */
    ~StaticTweaks() override;

    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

    /** Notifies the listeners. Caller's thread. */
    void changed();

    void tweakableChanged (const Tweakable*) override { notifyTweakableChanged(); }

private:
    std::array<Tweakable*, 6> parts;

    Tweakable* locate (int& index) const;
};

} // namespace fx
