/*
 * Tests the unit that runs a wrapped block on whole audio buffers: preparing sets the block's rate
 * and the scratch size, declaring ports passes on its tail, and processing splits long buffers.
 * The tests hand the unit a raw pointer, never delete it themselves, and must call prepare before
 * process.
 */
#include "effects/DspUnit.h"
#include "effects/FlangerDsp.h"
#include "effects/LowPassDsp.h"
#include "effects/tests/support/BlockSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace dsp_unit_test
{

TEST (DspUnit, GivesItsBlockTheRoundedRateAndOnlySizesItsScratchAtRateZero)
{
    audio::DspUnit unit (new xfx::FlangerDsp());
    unit.prepare ({0.0, 256});
    // The scratch holds four times the block length: 4 × 256 = 1024, and later 4 × 512 = 2048. A
    // rate of 0 leaves the block at 44100.
    EXPECT_EQ (unit.getCapacity(), 1024);
    EXPECT_EQ (unit.getDsp().getSampleRate(), 44100);
    EXPECT_EQ (unit.getDsp().getNumInstances(), 1);

    unit.prepare ({48000.4, 512});
    EXPECT_EQ (unit.getCapacity(), 2048);
    EXPECT_EQ (unit.getDsp().getSampleRate(), 48000);
    // Rounding 44100.4 to 44100 finds the instance made at the start, so the count stays at 2.
    unit.prepare ({44100.4, 512});
    EXPECT_EQ (unit.getDsp().getSampleRate(), 44100);
    EXPECT_EQ (unit.getDsp().getNumInstances(), 2);
}

TEST (DspUnit, DeclaresItsBlocksTail)
{
    auto* dsp = new xfx::LowPassDsp();
    dsp->setDeclaredTail (50);
    audio::DspUnit unit (dsp);
    audio::PortsDescription ports;
    unit.declarePorts (ports);
    EXPECT_EQ (ports.getNumInputs(), 2);
    EXPECT_EQ (ports.getOutput (1).name, "Output1");
    EXPECT_EQ (ports.getTailMs(), 50);
}

TEST (DspUnit, ABlockLongerThanTheScratchIsProcessedInPieces)
{
    auto* dsp = new xfx::LowPassDsp();
    dsp->setParameter (0, 0.0f); // dry: the block passes
    audio::DspUnit unit (dsp);
    unit.prepare ({44100.0, 128});
    // At four times 128 the scratch holds 512, so 1000 samples per channel cannot fit in one pass.
    // The rising ramp exposes a wrong offset between pieces, and the negated second channel
    // exposes swapped channels.
    juce::AudioBuffer<float> block (2, 1000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            block.setSample (c, i, 0.001f * static_cast<float> (i) * (c == 0 ? 1.0f : -1.0f));
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    EXPECT_FLOAT_EQ (block.getSample (0, 999), 0.999f);
    EXPECT_FLOAT_EQ (block.getSample (1, 999), -0.999f);
    EXPECT_FLOAT_EQ (block.getSample (1, 500), -0.5f);
}

} // namespace dsp_unit_test
