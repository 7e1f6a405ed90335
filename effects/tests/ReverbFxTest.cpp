/*
 * Checks the reverb effect's bypass and freeze behaviour and the values it reports. Tweak 5 drives
 * the freeze, and the frozen state is read from the reverberator inside the unit, since it only
 * changes while blocks are processed. The tests that process audio first create the shared bypass
 * scratch memory, sized for the same 512 frames as their blocks.
 */
#include "effects/BypassScratch.h"
#include "effects/ReverbFx.h"
#include "effects/tests/support/UnitSignals.h"

#include <gtest/gtest.h>

namespace reverb_fx_test
{

// Ties the scratch memory to a test's scope. Declare it before the effect, so that it is released
// only after the effect has gone.
struct Scratch
{
    Scratch() { fx::prepareBypassScratch (512); }
    ~Scratch() { fx::releaseBypassScratch(); }
};

void run (fx::Fx& effect, int blocks, float v)
{
    for (int i = 0; i < blocks; ++i)
    {
        auto block = fx_test::constantBlock (2, 512, v);
        effect.process (block);
    }
}

core::Ref<fx::ReverbFx> makeFrozenReverb()
{
    core::Ref<fx::ReverbFx> reverb (new fx::ReverbFx (new audio::ReverbUnit (2)));
    reverb->prepare ({44100.0, 512});
    reverb->setTweak (5, fx::MultiTweak<1u> (1.0));
    // The freeze glides in, so it needs audio to engage; 12 blocks are 6144 frames, about 139 ms.
    run (*reverb, 12, 0.5f);
    return reverb;
}

const audio::Reverberator& reverberatorOf (const fx::ReverbFx& reverb)
{
    return static_cast<const audio::ReverbUnit&> (*reverb.getUnit()).getReverberator();
}

TEST (ReverbFx, UnBypassingAFrozenReverbReleasesTheFreezeAtOnce)
{
    Scratch scratch;
    auto reverb = makeFrozenReverb();
    ASSERT_TRUE (reverberatorOf (*reverb).isFrozen());
    // The effect has not been taken out of bypass before, so this call is a real change of state,
    // and a single block must be enough to end the freeze.
    reverb->setBypassed (false);
    run (*reverb, 1, 0.0f);
    EXPECT_FALSE (reverberatorOf (*reverb).isFrozen());
}

TEST (ReverbFx, UnBypassingAReverbThatIsNotBypassedLeavesTheUnitAlone)
{
    Scratch scratch;
    core::Ref<fx::ReverbFx> reverb (new fx::ReverbFx (new audio::ReverbUnit (2)));
    reverb->prepare ({44100.0, 512});
    reverb->setBypassed (false);
    reverb->setTweak (5, fx::MultiTweak<1u> (1.0));
    run (*reverb, 12, 0.5f);
    ASSERT_TRUE (reverberatorOf (*reverb).isFrozen());
    // Bypass is already off, so the repeated call must not disturb the frozen tail.
    reverb->setBypassed (false);
    run (*reverb, 1, 0.0f);
    EXPECT_TRUE (reverberatorOf (*reverb).isFrozen());
}

TEST (ReverbFx, ItReportsNoTailAndPassesItsValuesDirectly)
{
    core::Ref<fx::ReverbFx> reverb (new fx::ReverbFx (new audio::ReverbUnit (2)));
    audio::PortsDescription ports;
    reverb->declarePorts (ports);
    // The effect reports 0 even though the reverb unit itself declares a tail of 100 ms.
    EXPECT_EQ (ports.getTailMs(), 0);
    EXPECT_EQ (ports.getNumInputs(), 2);
    EXPECT_EQ (reverb->getName(), "Reverb");
    EXPECT_EQ (reverb->getNumTweaks(), 9);
    EXPECT_EQ (reverb->getTweakInfo (4).name, "Stereo Spread");
    EXPECT_EQ (reverb->getTweakInfo (4).defaultValue, 1.0);
    reverb->setTweak (2, fx::MultiTweak<1u> (0.3));
    EXPECT_EQ (reverb->getTweak (2).getValue(), 0.3);
    EXPECT_EQ (reverb->getTweakText (2, 0), "0.30");
}

} // namespace reverb_fx_test
