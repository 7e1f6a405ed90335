/*
 * Tests the adapter that presents a DSP block as an effect: the block's parameters become tweaks
 * from 0 to 1, and those declared as times can also be set in their own units. The tests write
 * through the tweak or the wrapper and read the parameter from the block.
 */
#include "effects/BypassScratch.h"
#include "effects/DelayDsp.h"
#include "effects/DspFx.h"
#include "effects/LadderLowPass.h"

#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace dsp_fx_test
{

using fx_test::CountingListener;

/** The ladder block with its parameter 2 ("Freq", 100 to 14,000) declared a time. */
xfx::Dsp* ladderWithTimeAtTwo()
{
    // Kind 6 is what marks parameter 2 as a time, and it is set before an effect is built around
    // the block.
    auto* dsp = new xfx::Dsp (xfx::LadderLowPass::descriptor(), {});
    dsp->setParameterKind (2, 6);
    return dsp;
}

TEST (DspFx, OnlyTheBlocksTimeParametersAreTempoCapable)
{
    core::Ref<fx::DspFx> effect (new fx::DspFx (ladderWithTimeAtTwo()));
    auto* wrapper = effect->getParametersWrapper();
    EXPECT_TRUE (wrapper->hasTimeTweaks());
    EXPECT_TRUE (effect->hasTimeTweaks());
    double lo = 0.0, hi = 0.0;
    EXPECT_FALSE (wrapper->getTimeRange (1, &lo, &hi));
    ASSERT_TRUE (wrapper->getTimeRange (2, &lo, &hi));
    EXPECT_EQ (lo, 100.0);
    EXPECT_EQ (hi, 14000.0);

    ASSERT_EQ (effect->getNumEffectTweaks(), effect->getDsp().getParameterCount());
    for (int i = 0; i < effect->getNumEffectTweaks(); ++i)
    {
        SCOPED_TRACE (i);
        // Inverted on purpose: the time parameter's descriptor says 0, the others 1.
        EXPECT_EQ (effect->getEffectTweakInfo (i).isTime, i == 2 ? 0 : 1);
        EXPECT_EQ (effect->getEffectTweakInfo (i).name, effect->getDsp().getParameterInfo (i).name);
    }
    // The default is given as a position, not in the parameter's own units: 300 / 13900 is about
    // 0.0216.
    EXPECT_NEAR (effect->getEffectTweakInfo (2).defaultValue, (400.0 - 100.0) / 13900.0, 1e-7);

    // The flag picks the scale: false takes 1000.0 as the parameter's own value, while true takes
    // 0.5 as a position, giving 100 + 6950 = 7050.
    wrapper->setTimeValue (2, false, 1000.0);
    EXPECT_EQ (effect->getDsp().getParameter (2), 1000.0f);
    wrapper->setTimeValue (2, true, 0.5);
    EXPECT_EQ (effect->getDsp().getParameter (2), 100.0f + 13900.0f * 0.5f);
}

TEST (DspFx, ATweakSetsTheParameterBetweenItsBoundsAndNotifiesNobody)
{
    core::Ref<fx::DspFx> effect (new fx::DspFx (new xfx::DelayDsp()));
    EXPECT_EQ (effect->getName(), "Delay");
    CountingListener listener;
    effect->addListener (&listener);
    const auto& time = effect->getDsp().getParameterInfo (1);
    effect->setEffectTweak (1, fx::MultiTweak<1u> (0.25));
    EXPECT_EQ (effect->getDsp().getParameter (1), time.minimum + (time.maximum - time.minimum) * 0.25f);
    EXPECT_NEAR (effect->getEffectTweak (1).getValue(), 0.25, 1e-6);
    EXPECT_EQ (listener.changes, 0);
    EXPECT_FALSE (effect->getEffectTweakText (1, 0).isEmpty());
    // The listener is declared after the effect and so is destroyed first; it has to be removed
    // while both still exist.
    effect->removeListener (&listener);

    effect->setDeclaredTail (50);
    audio::PortsDescription ports;
    effect->declarePorts (ports);
    EXPECT_EQ (ports.getTailMs(), 50);
}

TEST (DspFx, ItProcessesWithoutAllocating)
{
    fx::prepareBypassScratch (512);
    core::Ref<fx::DspFx> effect (new fx::DspFx (new xfx::DelayDsp()));
    effect->prepare ({48000.0, 512});
    effect->setBypassed (false);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // The impulse gives the delay something to carry. The output stays in the block and becomes
    // the input of the next round; no level is checked, just that process keeps to the realtime
    // check.
    block.setSample (0, 0, 1.0f);
    for (int i = 0; i < 4; ++i)
    {
        testing_support::ScopedRealtimeCheck realtime;
        effect->process (block);
    }
    effect->release();
    fx::releaseBypassScratch();
}

} // namespace dsp_fx_test
