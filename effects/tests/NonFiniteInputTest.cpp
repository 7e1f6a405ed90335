// The effects of the column and master chains fed NaN, infinite and denormal blocks: whatever comes in,
// nothing but finite samples comes out, then and in the blocks after.

#include "effects/BiFilterFx.h"
#include "effects/BiFilterUnit.h"
#include "effects/ColumnFilterSheet.h"
#include "effects/EQAudioProcessor.h"
#include "effects/Fx.h"
#include "effects/LoopRollFx.h"
#include "effects/LoopRollUnit.h"
#include "effects/MultiMacroFx.h"
#include "effects/NonFiniteGuard.h"
#include "effects/W1LimiterFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{

constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

/** One effect of a chain: made, prepared and set to work on its signal, then one block at a time. */
struct Chained
{
    const char* name;
    // Calling make builds a new effect and returns its block function, so no state left by one bad
    // input reaches the next case.
    std::function<std::function<void (juce::AudioBuffer<float>&)>()> make;
};

// Prepares before the first block. The returned function holds the reference, which keeps the
// effect alive after the caller's own variables are gone.
std::function<void (juce::AudioBuffer<float>&)> asFx (core::Ref<fx::Fx> effect)
{
    effect->prepare ({kRate, kBlock});
    return [effect] (juce::AudioBuffer<float>& block) { effect->process (block); };
}

// The phase runs on from block to block: block 2 starts at frame 512, where block 1 ended. Without
// that, each block border would add a jump to the signal.
void fillTone (juce::AudioBuffer<float>& block, int blockIndex)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlock; ++i)
            block.setSample (c, i, 0.5f * (float)std::sin (0.05 * (double)(blockIndex * kBlock + i)));
}

} // namespace

TEST (NonFiniteInput, EveryChainEffectGivesOnlyFiniteSamplesForNanInfinitiesAndDenormals)
{
    fx::prepareBypassScratch (kBlock);
    const Chained effects[] = {
        {"column filter, engaged",
         []
         {
             auto macro = core::Ref<fx::MultiMacroFx<2u>> (
                 new fx::MultiMacroFx<2u> (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
             fx::ColumnFilterSheet::applyTo (*macro);
             fx::MultiTweak<2u> amount;
             amount.setValue (0.8, 0).setValue (0.8, 1);
             macro->getMacroTweaks().setTweak (1, amount);
             // Set on the inner effect directly, after the macro amount has been applied, so that
             // the filter takes part in the signal.
             macro->getInnerFx().setTweak (1, fx::MultiTweak<1u> (1.0));
             return asFx (core::Ref<fx::Fx> (macro.get()));
         }},
        {"loop roll, rolling",
         []
         {
             auto roll = core::Ref<fx::LoopRollFx> (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
             // Prepared first; the length and the activation are then set on the prepared effect,
             // and the returned function shares ownership with roll.
             auto process = asFx (core::Ref<fx::Fx> (roll.get()));
             roll->setEffectTweak (0, fx::MultiTweak<1u> (fx::LoopRollFx::normaliseLength (50.0)));
             roll->setActivation (2);
             return process;
         }},
        {"master limiter", [] { return asFx (core::Ref<fx::Fx> (new fx::W1LimiterFx (false))); }},
        {"column EQ, bands moved",
         []
         {
             // The EQ is a processor with processBlock and not an fx::Fx, so asFx can't wrap it.
             // The shared pointer captured below owns it and keeps the lambda copyable, as
             // std::function requires.
             auto eq = std::make_shared<brio::EQAudioProcessor> (2);
             eq->prepareToPlay (kRate, kBlock);
             eq->setLowNormalised (0.9f);
             eq->setMidNormalised (0.2f);
             eq->setHighNormalised (0.8f);
             return std::function<void (juce::AudioBuffer<float>&)> (
                 [eq] (juce::AudioBuffer<float>& block)
                 {
                     // processBlock demands a MIDI buffer; an empty one is enough for these audio
                     // blocks.
                     juce::MidiBuffer midi;
                     eq->processBlock (block, midi);
                 });
         }},
    };
    // Unless everywhere is set, just frame 100 of both channels is replaced and the tone around it
    // stays. 1.0e-41 lies below the smallest normal float, about 1.2e-38, so it is denormal.
    const struct
    {
        const char* name;
        float value;
        bool everywhere;
    } inputs[] = {{"one NaN", std::numeric_limits<float>::quiet_NaN(), false},
                  {"one +Inf", std::numeric_limits<float>::infinity(), false},
                  {"one -Inf", -std::numeric_limits<float>::infinity(), false},
                  {"all NaN", std::numeric_limits<float>::quiet_NaN(), true},
                  {"denormals", 1.0e-41f, true}};

    for (const auto& effect : effects)
        for (const auto& input : inputs)
        {
            SCOPED_TRACE (juce::String (effect.name) + ", " + input.name);
            // Made anew for each of the 4 * 5 pairs of effect and input.
            auto process = effect.make();
            juce::AudioBuffer<float> block (2, kBlock);
            float lastPeak = 0.0f;

            for (int b = 0; b < 40; ++b)
            {
                fillTone (block, b);
                // Ten blocks of tone come first, so that filters and delay lines hold real signal
                // when the bad block arrives. The 29 tone blocks after it show whether something
                // non-finite stayed behind in that state.
                if (b == 10)
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < kBlock; ++i)
                            if (input.everywhere || i == 100)
                                block.setSample (c, i, input.value);
                process (block);
                // Checked after every block, the bad one included, since a single NaN kept in a
                // feedback path would come out again in later blocks.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < kBlock; ++i)
                        ASSERT_TRUE (std::isfinite (block.getSample (c, i)))
                            << "block " << b << ", frame " << i;
                // Overwritten each time, so after the loop it holds the peak of block 39 alone.
                lastPeak = block.getMagnitude (0, kBlock);
            }
            // Finite output isn't enough, as an effect that stayed mute after the bad block would
            // pass too. The input peaks near 0.5, so 0.01 leaves wide room for what the effect
            // does to the level.
            EXPECT_GT (lastPeak, 0.01f) << "the tone is heard again";
        }
    fx::releaseBypassScratch();
}

// The three answers have a rank: one non-finite sample decides for the whole block, whatever else
// it holds; otherwise any non-zero sample makes it finite, and just a block of zeros is silent.
// Negative zero equals zero and counts as silence, while a denormal is not zero and counts as
// sound. The odd channels and positions, including the first and last frame, would expose a scan
// that stops early or skips a channel.
TEST (NonFiniteInput, OneScanTellsSilenceFromFiniteSoundAndFromANonFiniteSampleAnywhereInTheBlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        std::function<void (juce::AudioBuffer<float>&)> fill;
        fx::BlockContent expected;
    } cases[] = {
        {"flagged clear", [] (juce::AudioBuffer<float>& b) { b.clear(); }, fx::BlockContent::silent},
        {"zeros written", [] (juce::AudioBuffer<float>& b) { b.setSample (1, 7, 0.0f); },
         fx::BlockContent::silent},
        {"a negative zero", [] (juce::AudioBuffer<float>& b) { b.setSample (0, 3, -0.0f); },
         fx::BlockContent::silent},
        {"one denormal on the right", [] (juce::AudioBuffer<float>& b) { b.setSample (1, 255, 1.0e-41f); },
         fx::BlockContent::finite},
        {"a tone", [] (juce::AudioBuffer<float>& b) { fillTone (b, 1); }, fx::BlockContent::finite},
        {"a NaN in silence", [=] (juce::AudioBuffer<float>& b) { b.setSample (0, 0, nan); },
         fx::BlockContent::nonFinite},
        {"a tone, then a NaN on the right",
         [=] (juce::AudioBuffer<float>& b)
         {
             fillTone (b, 1);
             b.setSample (1, 200, nan);
         },
         fx::BlockContent::nonFinite},
        {"+Inf at the end", [=] (juce::AudioBuffer<float>& b) { b.setSample (1, kBlock - 1, inf); },
         fx::BlockContent::nonFinite},
        {"-Inf on the left", [=] (juce::AudioBuffer<float>& b) { b.setSample (0, 100, -inf); },
         fx::BlockContent::nonFinite},
        {"the largest finite sample",
         [] (juce::AudioBuffer<float>& b) { b.setSample (0, 9, -std::numeric_limits<float>::max()); },
         fx::BlockContent::finite},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> block (2, kBlock);
        // A new juce::AudioBuffer has undefined contents, so it is zeroed here. This also sets its
        // clear flag, which setSample drops again; "zeros written" therefore has zero samples
        // without the flag.
        block.clear();
        c.fill (block);
        EXPECT_EQ (fx::scanBlockContent (block), c.expected);
        // The yes-or-no check must agree with the scan: true for silent and finite blocks, false
        // for non-finite ones.
        EXPECT_EQ (fx::hasOnlyFiniteSamples (block), c.expected != fx::BlockContent::nonFinite);
    }
}
