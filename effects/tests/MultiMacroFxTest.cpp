/*
 * Exercises a macro effect that wraps an inner effect and drives its tweaks from one amount per
 * source. The macro lists its own controls, the mappings, the inner tweaks and the leveller
 * mappings as one flat index range, so tests reach inner values either through that list or
 * straight through getInnerFx. Power changes are requests that the next process call carries out,
 * whereas an Amount change reaches the inner effect at once. Tempo calls are passed on to the
 * inner effect, and changes on either level are expected to reach the macro's listeners.
 */
#include "effects/BiFilterFx.h"
#include "effects/BypassScratch.h"
#include "effects/DelayDsp.h"
#include "effects/DspFx.h"
#include "effects/MultiMacroFx.h"
#include "effects/tests/support/TestUnits.h"
#include "effects/tests/support/TimeTestFx.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace multi_macro_fx_test
{

using Macro = fx::MultiMacroFx<2u>;

core::Ref<Macro> macroOverFilter()
{
    return core::Ref<Macro> (new Macro (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
}

// The cast is unchecked, so this may be used just on macros built by macroOverFilter.
fx::BiFilterFx& filterOf (const Macro& macro)
{
    return static_cast<fx::BiFilterFx&> (macro.getInnerFx());
}

// Looks tweaks up by name so that the tests don't depend on list positions; a and b go to sources
// 0 and 1. A failed ASSERT leaves this helper but not the calling test, which then runs on with
// the value unset.
void setNamed (fx::Tweakable& tweakable, const char* name, double a, double b)
{
    const int index = tweakable.findTweak (name);
    ASSERT_GE (index, 0) << name;
    tweakable.setTweak (index, fx_test::twoValues (a, b));
}

TEST (MultiMacroFx, ItsTweaksAreTheControlsTheMappingsTheInnerTweaksAndTheLevellerMappings)
{
    auto macro = macroOverFilter();
    EXPECT_EQ (macro->getName(), "MacroBiFilter");
    // 88 entries: 0 and 1 are Power and Amount, 2 to 61 the mappings, 62 to 67 the inner tweaks
    // and 68 to 87 the leveller mappings.
    ASSERT_EQ (macro->getNumTweaks(), 2 + 10 * 6 + 6 + 10 * 2);
    const char* mapping[10] = {"Amount", "Active", "Invert",    "Min",       "Max",
                               "Begin",  "End",    "Curvature", "Asymmetry", "CurveOrigin"};
    const char* targets[6] = {"Wet/Dry",         "Active filter",      "Low filter cutoff",
                              "Low filter reso", "High filter cutoff", "High filter reso"};
    EXPECT_EQ (macro->getTweakInfo (0).name, "Power");
    EXPECT_EQ (macro->getTweakInfo (0).kind, 0);
    EXPECT_EQ (macro->getTweakInfo (1).name, "Amount");
    EXPECT_EQ (macro->getTweakInfo (1).valueCount, 2);
    // Mappings are grouped by target, ten in a row: target 2 with mapping 1 sits at 2 + 20 + 1 =
    // 23 and is called "Low filter cutoffActive".
    for (int t = 0; t < 6; ++t)
        for (int m = 0; m < 10; ++m)
            ASSERT_EQ (macro->getTweakInfo (2 + 10 * t + m).name, juce::String (targets[t]) + mapping[m]);
    for (int t = 0; t < 6; ++t)
        ASSERT_EQ (macro->getTweakInfo (62 + t).name, targets[t]);
    for (int m = 0; m < 10; ++m)
    {
        ASSERT_EQ (macro->getTweakInfo (68 + m).name, juce::String ("Input gain") + mapping[m]);
        ASSERT_EQ (macro->getTweakInfo (78 + m).name, juce::String ("Output gain") + mapping[m]);
    }

    core::Ref<Macro> overDelay (new Macro (new fx::DspFx (new xfx::DelayDsp())));
    EXPECT_EQ (overDelay->getName(), "MacroDelay");
}

TEST (MultiMacroFx, PowerStartsMacroLevellerAndInnerEffectTogetherAtTheNextBlock)
{
    fx::prepareBypassScratch (512);
    auto macro = macroOverFilter();
    // Power reads 1 from the start although nothing runs yet; the value alone is no start request,
    // so the first processed block below still leaves the state off.
    EXPECT_EQ (macro->getTweak (0).getValue(), 1.0);
    EXPECT_EQ (macro->getState(), fx::Fx::off);
    macro->prepare ({44100.0, 512});
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    macro->process (block);
    EXPECT_EQ (macro->getState(), fx::Fx::off);

    // Writes the value Power already has. The call itself must count as the request, so a shortcut
    // that skips equal values would keep the macro from ever starting here.
    macro->setTweak (0, fx::MultiTweak<1u> (1.0));
    EXPECT_EQ (macro->getInnerFx().getState(), fx::Fx::off);
    {
        // The switch to on happens inside this process call, so the start itself has to pass the
        // realtime check, not just steady running.
        testing_support::ScopedRealtimeCheck realtime;
        macro->process (block);
    }
    EXPECT_EQ (macro->getState(), fx::Fx::on);
    EXPECT_EQ (macro->getLeveller().getState(), fx::Fx::on);
    EXPECT_EQ (macro->getInnerFx().getState(), fx::Fx::on);

    // Stop and start both arrive before the next block; the reported value follows at once, but
    // process acts on the last request alone.
    macro->setTweak (0, fx::MultiTweak<1u> (0.0));
    EXPECT_EQ (macro->getTweak (0).getValue(), 0.0);
    macro->setTweak (0, fx::MultiTweak<1u> (1.0));
    macro->process (block);
    EXPECT_EQ (macro->getInnerFx().getState(), fx::Fx::on); // the later start request won
    macro->setTweak (0, fx::MultiTweak<1u> (0.0));
    macro->process (block);
    EXPECT_EQ (macro->getInnerFx().getState(), fx::Fx::off);
    macro->release();
    fx::releaseBypassScratch();
}

TEST (MultiMacroFx, AmountMovesOnlyActiveMappingsAndReappliesTheInnerBeatSync)
{
    auto macro = macroOverFilter();
    auto& filter = filterOf (*macro);
    // Active is held per source: the cutoff follows source 0 and ignores source 1.
    setNamed (*macro, "Low filter cutoffActive", 1.0, 0.0);
    setNamed (*macro, "Wet/Dry", 0.3, 0.3);
    const double wetBefore = filter.getFilterUnit().getLevel();
    const double cutoffBefore = filter.getFilterUnit().getLowPassCutoff();

    macro->setTweak (1, fx_test::twoValues (0.2, 0.9));
    EXPECT_EQ (macro->getTweak (1).getValue (0), 0.2);
    EXPECT_EQ (macro->getTweak (1).getValue (1), 0.9);
    EXPECT_NE (filter.getFilterUnit().getLowPassCutoff(), cutoffBefore); // source 0 is active
    EXPECT_EQ (filter.getFilterUnit().getLevel(), wetBefore);            // no active mapping
    const double cutoffAtFirst = filter.getFilterUnit().getLowPassCutoff();
    // Source 0 keeps 0.2 and just the inactive source 1 moves, from 0.9 to 0.1, so any change of
    // the cutoff would come from the wrong source.
    macro->setTweak (1, fx_test::twoValues (0.2, 0.1));
    EXPECT_EQ (filter.getFilterUnit().getLowPassCutoff(), cutoffAtFirst); // source 1 is not

    auto* wrapper = new fx_test::TimeTestWrapper();
    core::Ref<Macro> timed (new Macro (new fx_test::TimeTestFx (wrapper)));
    // Counted after construction, so that the comparison sees just what the Amount change adds; no
    // mapping has been made active on this macro. The raw wrapper pointer is read while the macro
    // is still alive.
    const auto before = wrapper->applied.size();
    timed->setTweak (1, fx_test::twoValues (0.4, 0.4));
    EXPECT_GT (wrapper->applied.size(), before);
}

TEST (MultiMacroFx, TempoOperationsGoToTheInnerEffect)
{
    auto* wrapper = new fx_test::TimeTestWrapper();
    core::Ref<Macro> macro (new Macro (new fx_test::TimeTestFx (wrapper)));
    macro->setBeatDuration (false, 400.0);
    // The duration is not mirrored: the macro's own getter stays at 0 while the inner effect holds
    // 400. The beat length below does read the same on both.
    EXPECT_EQ (macro->getBeatDuration (false), 0.0);
    EXPECT_EQ (macro->getInnerFx().getBeatDuration (false), 400.0);
    fx_test::CountingListener listener;
    macro->addListener (&listener);
    macro->setBeatLength (2.0);
    EXPECT_EQ (macro->getBeatLength(), macro->getInnerFx().getBeatLength());
    EXPECT_GE (listener.changes, 1);
    macro->removeListener (&listener);
}

TEST (MultiMacroFx, AChangeOfAnyListedTweakReachesTheMacrosListeners)
{
    auto macro = macroOverFilter();
    fx_test::CountingListener listener;
    macro->addListener (&listener);
    // Set on the inner effect directly, past the macro, which must still pass the change on to its
    // own listeners.
    filterOf (*macro).setTweak (0, fx::MultiTweak<1u> (0.4));
    EXPECT_GE (listener.changes, 1);
    // Taken as a new baseline because one change may notify more than once, which is also why the
    // checks are lower bounds.
    const int heard = listener.changes;
    macro->setTweak (0, fx::MultiTweak<1u> (0.0));
    EXPECT_GT (listener.changes, heard);
    macro->removeListener (&listener);
}

} // namespace multi_macro_fx_test
