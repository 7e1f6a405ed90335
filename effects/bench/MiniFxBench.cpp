// The mini-effect slot at 48 kHz: the worst block, a switch while on with the pre-roll of the new effect
// (the delay and flanger presets, 512 and 128 frames) against the block's time budget, and the slot's
// steady cost per 512-frame block over its bare macro effect.

#include "effects/BypassScratch.h"
#include "effects/MiniFx.h"
#include "effects/TorvaneMiniFxFactory.h"

#include "effects/bench/support/BlockTimes.h"

#include "dsp/Backend.h"

#include <benchmark/benchmark.h>

#include <array>

namespace mini_fx_bench
{

constexpr double kSlotRate = 48000.0;

void useSlotBackend()
{
    if (brx::Backend::currentKind() < 0)
        brx::initialiseBackend();
}

juce::AudioBuffer<float> slotBlock (int frames)
{
    juce::AudioBuffer<float> block (2, frames);
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            block.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    return block;
}

/** Switches between two presets while on; times only the block that takes the new effect (pre-roll
    included). Argument: block frames, the two preset indexes. */
void BM_MiniFxSwitchWithPreroll (benchmark::State& state)
{
    useSlotBackend();
    const int frames = static_cast<int> (state.range (0));
    const int presets[2] = {static_cast<int> (state.range (1)), static_cast<int> (state.range (2))};
    fx::prepareBypassScratch (frames);
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.setEffect (presets[0]);
    slot.prepare ({kSlotRate, frames});
    slot.setPower (true, false);
    slot.setValueX (0.5);
    auto block = slotBlock (frames);
    for (int i = 0; i < 200; ++i)
        slot.process (block);

    fx_bench::BlockTimes times;
    int next = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        slot.setEffect (presets[next]);
        next ^= 1;
        state.ResumeTiming();
        times.run ([&] { slot.process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    state.counters["budget_ns"] = frames * 1.0e9 / kSlotRate;
    slot.release();
    fx::releaseBypassScratch();
}

void BM_MiniFxSteady (benchmark::State& state)
{
    useSlotBackend();
    fx::prepareBypassScratch (512);
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.setEffect (2);
    slot.prepare ({kSlotRate, 512});
    slot.setPower (true, false);
    auto block = slotBlock (512);
    for (int i = 0; i < 10; ++i)
        slot.process (block);
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { slot.process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    slot.release();
    fx::releaseBypassScratch();
}

void BM_MiniFxBareMacro (benchmark::State& state)
{
    useSlotBackend();
    fx::prepareBypassScratch (512);
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    core::Ref<fx::Fx> macro (factory.createEffect (2));
    const auto& entry = catalogs[1].builtInEntry (2, 0);
    factory.applyPreset (macro.get(), entry.data, entry.size);
    macro->prepare ({kSlotRate, 512});
    macro->setBypassed (false);
    macro->setTweak (0, fx::MultiTweak<1u> (1.0));
    auto block = slotBlock (512);
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { macro->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    macro->release();
    fx::releaseBypassScratch();
}

} // namespace mini_fx_bench

// Presets 2 and 3 are the delays, 5 and 6 flangers (their blocks declare 50 ms of tail).
BENCHMARK (mini_fx_bench::BM_MiniFxSwitchWithPreroll)
    ->Args ({512, 2, 3})
    ->Args ({128, 2, 3})
    ->Args ({512, 5, 6})
    ->Args ({128, 5, 6})
    ->Iterations (400);
BENCHMARK (mini_fx_bench::BM_MiniFxSteady);
BENCHMARK (mini_fx_bench::BM_MiniFxBareMacro);
