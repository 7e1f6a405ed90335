// The column filter macro: building one and applying the built-in sheet to it (once per mixer column),
// one "Amount" change on it (on the calling thread), and its per-block cost (512-frame stereo, 48 kHz)
// over the bare filter effect, with the leveller at unity.

#include "effects/BiFilterFx.h"
#include "effects/BypassScratch.h"
#include "effects/ColumnFilterSheet.h"
#include "effects/MultiMacroFx.h"

#include "effects/bench/support/BlockTimes.h"

#include "dsp/Backend.h"

#include <benchmark/benchmark.h>

namespace macro_fx_bench
{

/** The filters come from the DSP back end, chosen once as the program does at start-up. */
void useBackend()
{
    if (brx::Backend::currentKind() < 0)
        brx::initialiseBackend();
}

constexpr int kMacroBlock = 512;

core::Ref<fx::MultiMacroFx<2u>> columnMacro()
{
    return core::Ref<fx::MultiMacroFx<2u>> (
        new fx::MultiMacroFx<2u> (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
}

void BM_ColumnMacroBuildAndApplySheet (benchmark::State& state)
{
    useBackend();
    (void)fx::ColumnFilterSheet::bytes();
    for (auto _ : state)
    {
        auto macro = columnMacro();
        benchmark::DoNotOptimize (fx::ColumnFilterSheet::applyTo (*macro));
    }
}

void BM_ColumnMacroApplySheet (benchmark::State& state)
{
    useBackend();
    auto macro = columnMacro();
    for (auto _ : state)
        benchmark::DoNotOptimize (fx::ColumnFilterSheet::applyTo (*macro));
}

void BM_ColumnMacroAmountChange (benchmark::State& state)
{
    useBackend();
    auto macro = columnMacro();
    fx::ColumnFilterSheet::applyTo (*macro);
    fx::MultiTweak<2u> amount;
    double x = 0.0;
    for (auto _ : state)
    {
        x = x > 0.99 ? 0.0 : x + 0.01;
        amount.setValue (x, 0).setValue (1.0 - x, 1);
        macro->setTweak (1, amount);
    }
}

juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> block (2, kMacroBlock);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kMacroBlock; ++i)
            block.setSample (c, i, random.nextFloat() - 0.5f);
    return block;
}

void BM_ColumnMacroBlock (benchmark::State& state)
{
    useBackend();
    fx::prepareBypassScratch (kMacroBlock);
    auto macro = columnMacro();
    fx::ColumnFilterSheet::applyTo (*macro);
    macro->prepare ({48000.0, kMacroBlock});
    macro->setBypassed (false);
    auto block = noiseBlock();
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

void BM_BareFilterBlock (benchmark::State& state)
{
    useBackend();
    fx::prepareBypassScratch (kMacroBlock);
    core::Ref<fx::BiFilterFx> filter (new fx::BiFilterFx (new audio::BiFilterUnit (2)));
    auto macro = columnMacro(); // the same settings, read back from a sheet-applied macro
    fx::ColumnFilterSheet::applyTo (*macro);
    for (int i = 0; i < 6; ++i)
        filter->setTweak (i, macro->getInnerFx().getTweak (i));
    filter->prepare ({48000.0, kMacroBlock});
    filter->setBypassed (false);
    auto block = noiseBlock();
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { filter->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    filter->release();
    fx::releaseBypassScratch();
}

} // namespace macro_fx_bench

BENCHMARK (macro_fx_bench::BM_ColumnMacroBuildAndApplySheet)->Unit (benchmark::kMicrosecond);
BENCHMARK (macro_fx_bench::BM_ColumnMacroApplySheet)->Unit (benchmark::kMicrosecond);
BENCHMARK (macro_fx_bench::BM_ColumnMacroAmountChange)->Unit (benchmark::kMicrosecond);
BENCHMARK (macro_fx_bench::BM_ColumnMacroBlock);
BENCHMARK (macro_fx_bench::BM_BareFilterBlock);
