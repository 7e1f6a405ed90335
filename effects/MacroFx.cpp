/*
 * Wraps an effect in a leveller and presents the pair as one effect. Tempo calls go to the inner
 * effect, bypass goes to the leveller, and tweak calls go to the composed list. Changes heard from
 * the list are passed on to the macro's own listeners.
 */
#include "effects/MacroFx.h"

#include "effects/InvalidTweak.h"

namespace fx
{

MacroFx::MacroFx (Fx* innerEffect)
    : Fx ("Macro" + innerEffect->getName(), nullptr), tweakList (std::make_unique<Tweaks>()),
      innerFx (innerEffect), levellerFx (new LevellerFx (innerEffect))
{
    innerFx->declarePorts (declaredPorts);
}

MacroFx::~MacroFx()
{
    // The list goes first, then the leveller built over the inner effect, and the inner effect
    // last.
    dropTweakList();
    levellerFx = {};
    innerFx = {};
}

void MacroFx::dropTweakList()
{
    // A second call does nothing, so a derived class can drop the list before this destructor
    // runs. Afterwards the tweak getters answer 0 or the invalid objects.
    if (tweakList == nullptr)
        return;
    tweakList->removeListener (this);
    tweakList.reset();
}

void MacroFx::applyBeatSync (bool continuous)
{
    innerFx->applyBeatSync (continuous);
}

void MacroFx::setBeatDuration (bool continuous, double ms)
{
    innerFx->setBeatDuration (continuous, ms);
}

void MacroFx::setBeatLength (double beats)
{
    innerFx->setBeatLength (beats);
    notifyTweakableChanged();
}

double MacroFx::getBeatLength() const
{
    return innerFx->getBeatLength();
}

void MacroFx::setBypassed (bool shouldBeBypassed)
{
    levellerFx->setBypassed (shouldBeBypassed);
}

bool MacroFx::isBypassed() const
{
    return levellerFx->isBypassed();
}

void MacroFx::changed()
{
    notifyTweakableChanged();
}

void MacroFx::tweakableChanged (const Tweakable*)
{
    notifyTweakableChanged();
}

int MacroFx::getNumEffectTweaks() const
{
    return tweakList != nullptr ? tweakList->getNumTweaks() : 0;
}

const TweakInfo& MacroFx::getEffectTweakInfo (int index) const
{
    return tweakList != nullptr ? tweakList->getTweakInfo (index) : TweakInfo::invalid();
}

const Tweak& MacroFx::getEffectTweak (int index) const
{
    return tweakList != nullptr ? tweakList->getTweak (index) : InvalidTweak::get();
}

void MacroFx::setEffectTweak (int index, const Tweak& value)
{
    if (tweakList != nullptr)
        tweakList->setTweak (index, value);
}

} // namespace fx
