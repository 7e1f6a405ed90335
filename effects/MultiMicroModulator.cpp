/*
 * Fans one two-value amount out to a curve modulator for each tweak of the target. The constructor
 * creates the modulators index for index with the target's tweaks and appends their tweaks to one
 * list, prefixed with the target tweak's name. Tweak 0 is kept here, and higher indices go to that
 * list shifted down by one.
 */
#include "effects/MultiMicroModulator.h"

#include "effects/InvalidTweak.h"

namespace fx
{

MultiMicroModulator<2u>::MultiMicroModulator (Tweakable* targetToDrive)
    : target (targetToDrive), tweaks (std::make_unique<Tweaks>())
{
    // The count is taken once, so a tweak the target gains later has no modulator.
    const int n = target->getNumTweaks();
    modulators.reserve (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
    {
        core::Ref<MultiCurveModulator<2u>> modulator (
            new MultiCurveModulator<2u> (target.get(), i, new ModulatorCurve<2u>()));
        modulators.push_back (modulator);
        tweaks->addAllTweaks (modulator.get(), true, target->getTweakInfo (i).name);
    }
    tweaks->addListener (this);
}

MultiMicroModulator<2u>::~MultiMicroModulator()
{
    // The list listens to the modulators without holding them: it goes before they do.
    tweaks->removeListener (this);
    tweaks.reset();
    modulators.clear();
}

int MultiMicroModulator<2u>::getNumTweaks() const
{
    return 1 + tweaks->getNumTweaks();
}

const TweakInfo& MultiMicroModulator<2u>::getTweakInfo (int index) const
{
    static const TweakInfo amountInfo{"Amount", 1, 0, 3, 0.0, 2};
    if (index == 0)
        return amountInfo;
    return index > 0 ? tweaks->getTweakInfo (index - 1) : TweakInfo::invalid();
}

const Tweak& MultiMicroModulator<2u>::getTweak (int index) const
{
    if (index == 0)
        return amount;
    return index > 0 ? tweaks->getTweak (index - 1) : InvalidTweak::get();
}

void MultiMicroModulator<2u>::setTweak (int index, const Tweak& value)
{
    if (index == 0)
    {
        for (int s = 0; s < 2; ++s)
            amount.setValue (*value.valuePtr (s), s);
        // The amount is stored before this loop, so a listener called during it already reads the
        // new value.
        for (auto& modulator : modulators)
            modulator->setTweak (0, amount);
    }
    else if (index > 0)
    {
        // With ten tweaks per modulator, index 12 becomes list index 11, which is "Active" of the
        // second modulator.
        tweaks->setTweak (index - 1, value);
    }
}

CurveModulator* MultiMicroModulator<2u>::getCurveModulator (int index) const
{
    if (index < 0 || index >= static_cast<int> (modulators.size()))
        return nullptr;
    return modulators[static_cast<size_t> (index)].get();
}

} // namespace fx
