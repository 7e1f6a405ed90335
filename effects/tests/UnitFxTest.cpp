/*
 * Checks how an effect wraps its audio unit: bypass, combinators, ports, prepare and release.
 * While bypassed, the effect leaves the block alone but still runs the unit on a copy held in a
 * shared scratch buffer, so the unit keeps following the signal. The scratch is prepared apart
 * from the effect, and when it can't hold a block the unit misses that block. Without bypass the
 * unit works on the block in place.
 */
#include "effects/BoolTweakCombinator.h"
#include "effects/BypassScratch.h"
#include "effects/MeanTweakCombinator.h"
#include "effects/UnitFx.h"
#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using fx_test::GainTestFx;

// Ties the scratch, which is reached through free functions and shared by all effects, to a scope,
// so one test's size can't leak into the next even when an assertion returns early.
struct ScratchScope
{
    explicit ScratchScope (int frames) { fx::prepareBypassScratch (frames); }
    ~ScratchScope() { fx::releaseBypassScratch(); }
};

// Gives every channel and frame a nonzero value that tells it apart from its neighbours: channel
// 1, frame 99 holds 0.001 * 100 * 2 = 0.2. Swapped channels or shifted frames would therefore
// show.
void fillRamp (juce::AudioBuffer<float>& block)
{
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (c, i, 0.001f * static_cast<float> (i + 1) * static_cast<float> (c + 1));
}

TEST (UnitFx, ANewEffectIsBypassedAndPassesTheBlockWhileItsUnitRunsOnACopy)
{
    ScratchScope scratch (512);
    core::Ref<GainTestFx> effect (new GainTestFx());
    effect->prepare ({44100.0, 512});
    EXPECT_TRUE (effect->isBypassed());

    juce::AudioBuffer<float> block (2, 512);
    fillRamp (block);
    // Copying an AudioBuffer that owns its samples duplicates them, so this stays as a reference
    // while the block is processed.
    juce::AudioBuffer<float> original (block);
    {
        testing_support::ScopedRealtimeCheck realtime;
        effect->process (block);
    }
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (block.getReadPointer (c), original.getReadPointer (c), 512 * sizeof (float)),
                   0);
    EXPECT_EQ (effect->unit->blocksSeen, 1);
    EXPECT_EQ (effect->unit->lastSeen[511], original.getSample (0, 511));
    EXPECT_NE (effect->unit->lastData, block.getReadPointer (0)); // it saw the copy

    effect->setBypassed (false);
    {
        testing_support::ScopedRealtimeCheck realtime;
        effect->process (block);
    }
    // The test unit's gain halves the samples, and the pointer check below shows it did so without
    // the copy.
    EXPECT_EQ (block.getSample (1, 100), original.getSample (1, 100) * 0.5f);
    EXPECT_EQ (effect->unit->lastData, block.getReadPointer (0));
}

TEST (UnitFx, ABypassedBlockTheScratchCannotHoldPassesAndTheUnitSkipsIt)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    effect->prepare ({44100.0, 512});

    struct BlockCase
    {
        const char* name;
        int scratchFrames, channels, frames;
    };
    // Each row breaks one condition: no scratch frames, too many channels, or 512 frames against
    // 256.
    for (const auto& c : {BlockCase{"no scratch", 0, 2, 64}, BlockCase{"five channels", 512, 5, 64},
                          BlockCase{"longer than the scratch", 256, 2, 512}})
    {
        SCOPED_TRACE (c.name);
        // Lives for one pass of the loop, so the scratch is released before the next row prepares
        // its own.
        ScratchScope scratch (c.scratchFrames);
        juce::AudioBuffer<float> block (c.channels, c.frames);
        fillRamp (block);
        juce::AudioBuffer<float> original (block);
        // The unit's count runs on across the rows, so it is compared with its value just before
        // the call.
        const int seenBefore = effect->unit->blocksSeen;
        effect->process (block);
        EXPECT_EQ (effect->unit->blocksSeen, seenBefore);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ (block.getSample (ch, c.frames - 1), original.getSample (ch, c.frames - 1));
    }
}

TEST (UnitFx, CombinatorsFollowTheTweakKind)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    EXPECT_NE (dynamic_cast<const fx::MeanTweakCombinator*> (effect->createCombinator (0).get()), nullptr);
    EXPECT_NE (dynamic_cast<const fx::BoolTweakCombinator*> (effect->createCombinator (1).get()), nullptr);
    // Indices past either end answer an empty reference rather than a default combinator.
    EXPECT_FALSE (effect->createCombinator (2));
    EXPECT_FALSE (effect->createCombinator (-1));
}

TEST (UnitFx, PortsPrepareAndReleaseReachTheUnit)
{
    core::Ref<GainTestFx> effect (new GainTestFx());
    audio::PortsDescription ports;
    effect->declarePorts (ports);
    EXPECT_EQ (ports.getNumOutputs(), 2);
    effect->prepare ({48000.0, 256});
    EXPECT_EQ (effect->unit->prepared.sampleRate, 48000.0);
    EXPECT_EQ (effect->unit->prepared.blockSize, 256);
    effect->release();
    EXPECT_TRUE (effect->unit->lastSeen.empty());
}

} // namespace
