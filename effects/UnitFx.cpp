/*
 * Passes port, prepare, release and process calls to the owned unit, which is dereferenced
 * unchecked and so must not be null. The bypass flag, loaded once per block, decides whether the
 * unit works on the caller's block or on the scratch copy.
 */
#include "effects/UnitFx.h"

#include "effects/BoolTweakCombinator.h"
#include "effects/BypassScratch.h"
#include "effects/MeanTweakCombinator.h"

namespace fx
{

UnitFx::UnitFx (const juce::String& name, audio::BusUnit* unitToOwn, ParametersWrapper* wrapper)
    : Fx (name, wrapper), unit (unitToOwn)
{
    // Without a wrapper the array stays null and the count 0, so tweakAt must wait for a call to
    // allocateTweaks.
    if (wrapper != nullptr)
        allocateTweaks (wrapper->getNumParameters());
}

UnitFx::~UnitFx()
{
    tweaks.reset();
    unit.reset();
}

void UnitFx::allocateTweaks (int tweakCount)
{
    // A negative count becomes 0. Calling this again deletes the old tweaks, so references from
    // tweakAt do not outlive it.
    numTweaks = juce::jmax (0, tweakCount);
    tweaks.reset (new MultiTweak<1u>[static_cast<size_t> (numTweaks)]);
}

void UnitFx::setBypassed (bool shouldBeBypassed)
{
    // Relaxed order is enough, as the flag publishes no other data.
    bypassed.store (shouldBeBypassed, std::memory_order_relaxed);
}

bool UnitFx::isBypassed() const
{
    return bypassed.load (std::memory_order_relaxed);
}

core::Ref<CombinableTweak::Combinator> UnitFx::createCombinator (int index) const
{
    return combinatorForKind (getTweakInfo (index).kind);
}

core::Ref<CombinableTweak::Combinator> UnitFx::combinatorForKind (int kind)
{
    if (kind == 1 || kind == 2)
        return core::Ref<CombinableTweak::Combinator> (new MeanTweakCombinator());
    if (kind == 0)
        return core::Ref<CombinableTweak::Combinator> (new BoolTweakCombinator());
    return {};
}

void UnitFx::doDeclarePorts (audio::PortsDescription& ports)
{
    unit->declarePorts (ports);
}

void UnitFx::doPrepare (const audio::ProcessSetup& setup)
{
    unit->prepare (setup);
}

void UnitFx::doRelease()
{
    unit->release();
}

void UnitFx::doProcess (juce::AudioBuffer<float>& block)
{
    if (!bypassed.load (std::memory_order_relaxed))
    {
        unit->process (block);
        return;
    }

    processOnBypassCopy (block, [this] (juce::AudioBuffer<float>& copy) { unit->process (copy); });
}

} // namespace fx
