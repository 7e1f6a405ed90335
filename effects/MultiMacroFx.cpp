/*
 * Puts a power switch and a two-value amount in front of an inner effect and its leveller. Both
 * controls arrive through the MacroTweaks object, which calls back into the macro and then
 * notifies its listeners. Power drives activation, while the amount goes to two modulators that
 * move the mapped tweaks. Port, prepare, process, release and activation calls are passed to the
 * leveller alone, which has the inner effect in its care.
 */
#include "effects/MultiMacroFx.h"

#include "effects/InvalidTweak.h"

namespace fx
{

const TweakInfo& MultiMacroFx<2u>::MacroTweaks::getTweakInfo (int index) const
{
    static const TweakInfo infos[2] = {{"Power", 0, 0, 3, 0.0, 1}, {"Amount", 1, 0, 3, 0.0, 2}};
    return index == 0 || index == 1 ? infos[index] : TweakInfo::invalid();
}

const Tweak& MultiMacroFx<2u>::MacroTweaks::getTweak (int index) const
{
    if (index == 0)
        return macro.power;
    if (index == 1)
        return macro.amount;
    return InvalidTweak::get();
}

void MultiMacroFx<2u>::MacroTweaks::setTweak (int index, const Tweak& value)
{
    if (index == 0)
        macro.setPower (value);
    else if (index == 1)
        macro.setAmount (value);
    else
        return;
    notifyTweakableChanged();
}

MultiMacroFx<2u>::MultiMacroFx (Fx* innerEffect)
    : MacroFx (innerEffect), macroTweaks (std::make_unique<MacroTweaks> (*this)),
      fxModulator (new MultiMicroModulator<2u> (&getInnerFx())),
      levellerModulator (new MultiMicroModulator<2u> (&getLeveller()))
{
    auto& list = getTweakList();
    // The order of these four calls sets the order of the tweaks in the list, so changing it
    // renumbers them for callers.
    list.addAllTweaks (macroTweaks.get(), true, {});
    // Starts at 1 to leave out the modulator's own "Amount" at index 0, which setAmount drives;
    // listing it would offer a second way to move it.
    list.addTweakRange (fxModulator.get(), 1, -1, true, {});
    list.addAllTweaks (&getInnerFx(), true, {});
    list.addTweakRange (levellerModulator.get(), 1, -1, true, {});
    list.addListener (this);
}

MultiMacroFx<2u>::~MultiMacroFx()
{
    // The list listens to the controls and modulators without holding them: it goes first.
    dropTweakList();
    macroTweaks.reset();
    levellerModulator = {};
    fxModulator = {};
}

void MultiMacroFx<2u>::setPower (const Tweak& value)
{
    // A MultiTweak is on at exactly 1.0, so 0.7 takes the off branch, and 0.7 is still what is
    // stored below.
    if (value.isOn (0))
    {
        setActivation (2);
        auto& innerEffect = getInnerFx();
        innerEffect.setBeatDuration (false, innerEffect.getBeatDuration (true));
        applyBeatSync (false);
    }
    else
    {
        setActivation (0);
    }
    power.setValue (value.getFirstValue());
}

void MultiMacroFx<2u>::setAmount (const Tweak& value)
{
    for (int s = 0; s < 2; ++s)
        amount.setValue (value.getValue (s), s);
    // Index 0 is each modulator's "Amount". The member is passed on, so both modulators receive
    // two values even when the caller's tweak holds one.
    levellerModulator->setTweak (0, amount);
    fxModulator->setTweak (0, amount);
    applyBeatSync (false);
}

void MultiMacroFx<2u>::doDeclarePorts (audio::PortsDescription& portsToFill)
{
    getLeveller().declarePorts (portsToFill);
}

void MultiMacroFx<2u>::doPrepare (const audio::ProcessSetup& setup)
{
    getLeveller().prepare (setup);
}

void MultiMacroFx<2u>::doProcess (juce::AudioBuffer<float>& block)
{
    getLeveller().process (block);
}

void MultiMacroFx<2u>::doRelease()
{
    getLeveller().release();
}

void MultiMacroFx<2u>::activationRequested (int mode)
{
    getLeveller().setActivation (mode);
}

} // namespace fx
