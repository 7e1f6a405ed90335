/*
 * Turns one amount per source into a single value on a target tweak. A new amount is stored, each
 * active source is run through the curve, and the target's combinator merges the results before
 * the target is set. A change reported by the curve takes the same path again with the stored
 * amount.
 */
#include "effects/MultiCurveModulator.h"

#include "effects/InvalidTweak.h"

namespace fx
{

namespace
{
    const TweakInfo* ownDescriptors()
    {
        static const TweakInfo infos[2] = {{"Amount", 1, 0, 3, 0.0, 2}, {"Active", 0, 0, 3, 0.0, 2}};
        return infos;
    }
} // namespace

MultiCurveModulator<2u>::MultiCurveModulator (Tweakable* targetToDrive, int index, ModulatorCurve<2u>* shape)
    : target (targetToDrive), targetIndex (index), curve (shape), modulation (new Modulation())
{
    modulation->combinator = target->createCombinator (targetIndex);
    curve->addListener (this);
}

MultiCurveModulator<2u>::~MultiCurveModulator()
{
    curve->removeListener (this);
}

int MultiCurveModulator<2u>::getNumTweaks() const
{
    return 2 + curve->getNumTweaks();
}

const TweakInfo& MultiCurveModulator<2u>::getTweakInfo (int index) const
{
    if (index == 0 || index == 1)
        return ownDescriptors()[index];
    return index >= 2 ? curve->getTweakInfo (index - 2) : TweakInfo::invalid();
}

const Tweak& MultiCurveModulator<2u>::getTweak (int index) const
{
    if (index == 0)
        return amount;
    if (index == 1)
        return active;
    return index >= 2 ? curve->getTweak (index - 2) : InvalidTweak::get();
}

void MultiCurveModulator<2u>::applyAmount (const Tweak& value)
{
    // A one-value MultiTweak ignores the index, so a single 0.3 gives both sources 0.3.
    for (int s = 0; s < 2; ++s)
        amount.setValue (*value.valuePtr (s), s);

    auto& contributions = modulation->contributions;
    // Without this, a source switched off since the last pass would still contribute.
    contributions.clear();
    for (int s = 0; s < 2; ++s)
        if (active.getValue (s) == 1.0)
            contributions.setContribution (s, curve->apply (s, amount.getValue (s)));

    MultiTweak<1u> merged (0.0);
    // With no combinator, or when combine returns false, the target keeps its value; listeners are
    // notified in either case.
    if (modulation->combinator && modulation->combinator->combine (contributions, merged.data()))
        target->setTweak (targetIndex, merged);
    notifyTweakableChanged();
}

void MultiCurveModulator<2u>::setTweak (int index, const Tweak& value)
{
    if (index == 0)
    {
        applyAmount (value);
    }
    else if (index == 1)
    {
        for (int s = 0; s < 2; ++s)
            active.setValue (*value.valuePtr (s), s);
        // The new flags enter the merged value at the next pass through applyAmount.
        notifyTweakableChanged();
    }
    else if (index >= 2)
    {
        curve->setTweak (index - 2, value);
    }
}

void MultiCurveModulator<2u>::reapply()
{
    // The copy keeps the argument apart from the member that applyAmount writes.
    const MultiTweak<2u> current (amount);
    applyAmount (current);
}

} // namespace fx
