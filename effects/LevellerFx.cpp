/*
 * Wraps an effect between two gain units and presents the pair of gains as its own two tweaks.
 * Ports, preparation, release and activation are passed through to the inner effect, so the
 * wrapper looks like it from outside. The gain units hold the real values; the tweak objects are
 * refreshed from them on reading.
 */
#include "effects/LevellerFx.h"

#include "effects/BypassScratch.h"
#include "effects/RMSTweakCombinator.h"
#include "effects/TweakTextFormat.h"

namespace fx
{

namespace
{
    audio::PortsDescription portsOf (Fx& effect)
    {
        audio::PortsDescription ports;
        effect.declarePorts (ports);
        return ports;
    }
} // namespace

LevellerFx::LevellerFx (Fx* innerEffect)
    : Fx (innerEffect->getName() + "Modulator", nullptr), inner (innerEffect)
{
    // The inner effect must be non-null and able to declare its ports already, since they decide
    // the size of both gain units.
    const auto ports = portsOf (*inner);
    inputGain = std::make_unique<audio::GainUnit> (ports.getNumInputs());
    outputGain = std::make_unique<audio::GainUnit> (ports.getNumOutputs());
}

LevellerFx::~LevellerFx()
{
    outputGain.reset();
    inputGain.reset();
    inner = {};
}

void LevellerFx::setBypassed (bool shouldBeBypassed)
{
    inputGain->setBypassed (shouldBeBypassed);
    inner->setBypassed (shouldBeBypassed);
    outputGain->setBypassed (shouldBeBypassed);
}

bool LevellerFx::isBypassed() const
{
    // The inner effect alone answers, so a bypass set directly on it also decides which path
    // doProcess takes.
    return inner->isBypassed();
}

core::Ref<CombinableTweak::Combinator> LevellerFx::createCombinator (int) const
{
    return core::Ref<CombinableTweak::Combinator> (new RMSTweakCombinator());
}

const TweakInfo& LevellerFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[2] = {{"Input gain", 1, 0, 3, 1.0, 1}, {"Output gain", 1, 0, 3, 1.0, 1}};
    return infos[index];
}

const Tweak& LevellerFx::getEffectTweak (int index) const
{
    // Refreshing from the unit also shows gains set through getInputGain or getOutputGain. The
    // reference points to a shared object, which a later read of the same index rewrites.
    auto& tweak = tweaks[index];
    tweak.setValue (gainRange.toNormalised (gainAt (index).getGain()));
    return tweak;
}

void LevellerFx::setEffectTweak (int index, const Tweak& value)
{
    // Index 0 is the input gain and any other index falls to the output gain, but the tweak array
    // holds just two entries, so callers must pass 0 or 1.
    gainAt (index).setGain (gainRange.fromNormalised (value.getValue (0)));
    tweaks[index].assign (value);
}

juce::String LevellerFx::getEffectTweakText (int index, int) const
{
    if (index < 0 || index > 1)
        return {};
    return TweakTextFormat::print ("%2.1fdB", gainRange.toDecibels (gainAt (index).getGain()));
}

void LevellerFx::doDeclarePorts (audio::PortsDescription& ports)
{
    inner->declarePorts (ports);
}

void LevellerFx::doPrepare (const audio::ProcessSetup& setup)
{
    inputGain->prepare (setup);
    inner->prepare (setup);
    outputGain->prepare (setup);
}

void LevellerFx::doRelease()
{
    inputGain->release();
    inner->release();
    outputGain->release();
}

void LevellerFx::activationRequested (int mode)
{
    inner->setActivation (mode);
}

void LevellerFx::runStages (juce::AudioBuffer<float>& block)
{
    inputGain->process (block);
    inner->process (block);
    outputGain->process (block);
}

void LevellerFx::doProcess (juce::AudioBuffer<float>& block)
{
    if (!inner->isBypassed())
    {
        runStages (block);
        return;
    }

    // The same stages still run while bypassed, on the copy, so their processing goes on although
    // the block keeps its input.
    processOnBypassCopy (block, [this] (juce::AudioBuffer<float>& copy) { runStages (copy); });
}

} // namespace fx
