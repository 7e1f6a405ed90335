/*
 * Checks the built-in presets from the generated sheet down to the effect that plays them.
 * Generated sheets are compared with the embedded ones, then each embedded sheet is parsed,
 * applied to a fresh macro and read back tweak by tweak against a table. The remaining tests cover
 * what the factory builds on: the two catalogues it fills, the macros it creates and the creator
 * that owns it. Setting an environment variable turns the first test from a comparison into a
 * writer of the sheet files.
 */
#include "effects/DspFx.h"
#include "effects/EmbeddedPresetSheets.h"
#include "effects/MiniFxPresets.h"
#include "effects/MultiMacroFx.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "effects/TweakSheetModel.h"
#include "effects/tests/support/MiniFxPresetTables.h"

#include <gtest/gtest.h>

#include <array>

namespace mini_fx_presets_test
{

// The position in this list is the preset's index for the generator and the file names, and the
// order in which the catalogues list them. The gated and variants arrays further down are indexed
// the same way, so a change of order must be made in all of them.
const char* const kPresetOrder[15] = {"Low-Pass",        "Hi-Pass",   "Delay",  "Infinite Delay",
                                      "Low Phaser",      "Flangus",   "Jet-Up", "Metalizer",
                                      "Basic Slicer",    "Fast Gate", "Crush",  "Bliss",
                                      "Big Bright Hall", "Freezer",   "Reactor"};

// The catalogues come first because members are initialised in declaration order and the factory
// takes their address. Destruction runs in reverse, so they also outlive it.
struct Catalogues
{
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory{catalogs.data()};
};

juce::File presetFolder()
{
    return juce::File (juce::String (SELKIRT_TEST_DATA_DIR)).getSiblingFile ("..").getChildFile ("presets");
}

TEST (MiniFxPresets, TheCommittedSheetsAreWhatTheGeneratorWrites)
{
    // Any non-empty value of the variable selects rewriting.
    const bool rewrite = juce::SystemStats::getEnvironmentVariable ("SELKIRT_WRITE_PRESETS", {}).isNotEmpty();
    for (int i = 0; i < 15; ++i)
    {
        SCOPED_TRACE (kPresetOrder[i]);
        const auto two = fx_test::generatePresetSheet (i, 1);
        const auto one = fx_test::generatePresetSheet (i, 0);
        if (rewrite)
        {
            // Two levels above the data directory: for a/tests/data the sheets go to a/presets.
            const auto folder = juce::File (juce::String (SELKIRT_TEST_DATA_DIR))
                                    .getParentDirectory()
                                    .getParentDirectory()
                                    .getChildFile ("presets");
            folder.createDirectory();
            folder.getChildFile (fx::MiniFxPresets::fileName (1, i))
                .replaceWithData (two.getData(), two.getSize());
            // A sheet of kind 0 is stored only where it differs from that of kind 1. A file left
            // from an earlier run is deleted once the two agree, or it would still be taken for a
            // real difference.
            const auto kind0 = folder.getChildFile (fx::MiniFxPresets::fileName (0, i));
            if (one != two)
                kind0.replaceWithData (one.getData(), one.getSize());
            else
                kind0.deleteFile();
            // Nothing is compared in this mode, so a rewriting run says nothing about the embedded
            // sheets.
            continue;
        }
        const auto* committed = fx::findEmbeddedPresetSheet (fx::MiniFxPresets::fileName (1, i).toRawUTF8());
        // Stops the whole test here, since the next line reads through the pointer.
        ASSERT_NE (committed, nullptr);
        EXPECT_EQ (juce::MemoryBlock (committed->data, static_cast<size_t> (committed->size)), two);
        const auto* committedOne =
            fx::findEmbeddedPresetSheet (fx::MiniFxPresets::fileName (0, i).toRawUTF8());
        // Without a sheet of its own, kind 0 shares that of kind 1, so the generator must then
        // give the same bytes for both.
        EXPECT_EQ (committedOne != nullptr
                       ? juce::MemoryBlock (committedOne->data, static_cast<size_t> (committedOne->size))
                       : two,
                   one);
    }
}

TEST (MiniFxPresets, EachSheetIsACaptureOfItsMacroWithTheTabledValues)
{
    Catalogues c;
    const auto& tables = fx_test::presetTables();
    const auto& infos = fx::MiniFxPresets::list();
    ASSERT_EQ (tables.size(), 15u);
    for (int i = 0; i < 15; ++i)
    {
        const auto& table = tables[static_cast<size_t> (i)];
        SCOPED_TRACE (table.name);
        ASSERT_EQ (infos[static_cast<size_t> (i)].name, juce::String (table.name));
        // Several presets can share one effect id, so the entry is looked up by name among those
        // of its id.
        int index = 0;
        for (int k = 0; k < c.catalogs[1].countBuiltIn (table.id); ++k)
            if (c.catalogs[1].builtInEntry (table.id, k).getName() == table.name)
                index = k;
        const auto& entry = c.catalogs[1].builtInEntry (table.id, index);
        // 80 bytes for each record and 32 besides: a sheet of 10 records takes 832 bytes.
        ASSERT_EQ (entry.size, table.records * 80 + 32);

        fx::TweakSheetModel sheet;
        // With false the stream reads the entry's own memory instead of a copy, so that memory
        // must stay valid while the sheet is read.
        juce::MemoryInputStream in (entry.data, static_cast<size_t> (entry.size), false);
        ASSERT_TRUE (sheet.read (in)); // a valid checksum
        EXPECT_EQ (sheet.getHeader().reserved, 2u);
        EXPECT_EQ (static_cast<int> (sheet.getRecords().size()), table.records);
        // These three presets must have no record ending in "CurveOrigin"; each of the others must
        // have at least one.
        const bool noOrigins = juce::String (table.name) == "Delay" || juce::String (table.name) == "Crush" ||
                               juce::String (table.name) == "Bliss";
        bool anyOrigin = false;
        for (const auto& r : sheet.getRecords())
            anyOrigin = anyOrigin || r.getName().endsWith ("CurveOrigin");
        EXPECT_EQ (anyOrigin, !noOrigins);

        core::Ref<fx::Fx> macro (c.factory.createEffect (table.id));
        // From here on the preset is judged by the state of the macro after applying it, not by
        // the records in the sheet.
        ASSERT_TRUE (c.factory.applyPreset (macro.get(), entry.data, entry.size));
        const auto valueOf = [&] (const juce::String& name, int source)
        {
            const int t = macro->findTweak (name);
            EXPECT_GE (t, 0) << name;
            // ASSERT macros cannot be used in a lambda that returns a value. A missing tweak
            // therefore gives NaN, which equals nothing, so the caller's comparison fails too
            // instead of reading a bad index.
            return t >= 0 ? macro->getTweak (t).getValue (source) : std::nan ("");
        };
        EXPECT_EQ (valueOf ("Power", 0), table.power);
        EXPECT_EQ (valueOf ("Amount", 0), table.amount0);
        EXPECT_EQ (valueOf ("Amount", 1), table.amount1);
        // Inner values as the tweak gives them back (a bit count, a float parameter).
        core::Ref<fx::Fx> probe (torvane_engine::TorvaneMiniFxFactory::createInnerEffect (table.id));
        // The tabled value goes through a bare effect first, so both sides carry the same
        // rounding. A float parameter gives 0.3 back about 1e-8 off, far more than the 1e-12
        // allowed. The second, looser check keeps that rounding close to the table.
        for (const auto& [name, value] : table.inner)
        {
            const int t = probe->findTweak (name);
            ASSERT_GE (t, 0) << name;
            probe->setTweak (t, fx::MultiTweak<1u> (value));
            EXPECT_NEAR (valueOf (name, 0), probe->getTweak (t).getValue(), 1e-12) << name;
            EXPECT_NEAR (valueOf (name, 0), value, 0.004) << name;
        }
        for (const auto& m : table.mappings)
        {
            // The macro's tweak names are the target's name with a suffix, and the source picks
            // one of the two values held under each name.
            const juce::String t (m.target);
            EXPECT_EQ (valueOf (t + "Active", m.source), 1.0) << t;
            EXPECT_EQ (valueOf (t + "Min", m.source), m.min) << t;
            EXPECT_EQ (valueOf (t + "Max", m.source), m.max) << t;
            EXPECT_EQ (valueOf (t + "Curvature", m.source), m.curvature) << t;
            EXPECT_EQ (valueOf (t + "Asymmetry", m.source), m.asymmetry) << t;
            EXPECT_EQ (valueOf (t + "Amount", m.source), m.amount) << t;
        }
    }
}

TEST (TorvaneMiniFxFactory, EachCatalogueListsNineIdsAndFifteenPresets)
{
    Catalogues c;
    const uint8_t gated[15] = {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
    const int variants[2][15] = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                 {2, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2}};
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE (kind);
        EXPECT_EQ (c.factory.getCatalog (kind), &c.catalogs[static_cast<size_t> (kind)]);
        std::vector<int> ids;
        c.catalogs[static_cast<size_t> (kind)].listEffectIds (ids);
        // The list is in ascending order and has no 6, the id for which createEffect() returns
        // null at the end of this test.
        EXPECT_EQ (ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 13}));
        int n = 0;
        // n is not reset between ids: it counts through the whole catalogue and so matches the
        // preset order.
        for (int id : ids)
            for (int k = 0; k < c.catalogs[static_cast<size_t> (kind)].countBuiltIn (id); ++k, ++n)
            {
                const auto& e = c.catalogs[static_cast<size_t> (kind)].builtInEntry (id, k);
                // Guards the three tables of 15 against being read past their end; too few presets
                // show up in the count after the loops.
                ASSERT_LT (n, 15);
                EXPECT_EQ (e.getName(), kPresetOrder[n]);
                EXPECT_EQ (e.attributeA, gated[n]);
                EXPECT_EQ (e.attributeB, 0);
                EXPECT_EQ (e.available, 1);
                EXPECT_EQ (e.variant, variants[kind][n]);
                EXPECT_NE (e.data, nullptr);
            }
        EXPECT_EQ (n, 15);
    }
    EXPECT_EQ (c.factory.getCatalog (2), nullptr);
    EXPECT_EQ (c.factory.createEffect (6), nullptr);
}

TEST (TorvaneMiniFxFactory, EveryCreateMakesANewMacroAroundANewEffect)
{
    Catalogues c;
    // Both macros are held at the same time. Were the first freed before the second was made, its
    // address could be used again and the comparisons would prove nothing.
    core::Ref<fx::Fx> first (c.factory.createEffect (2));
    core::Ref<fx::Fx> second (c.factory.createEffect (2));
    auto* a = dynamic_cast<fx::MultiMacroFx<2u>*> (first.get());
    auto* b = dynamic_cast<fx::MultiMacroFx<2u>*> (second.get());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (&a->getInnerFx(), &b->getInnerFx());
    // The cast is unchecked and relies on id 2 having a DspFx inside. Separate DSP objects mean
    // that the two macros share no processing state.
    EXPECT_NE (&static_cast<fx::DspFx&> (a->getInnerFx()).getDsp(),
               &static_cast<fx::DspFx&> (b->getInnerFx()).getDsp());
    EXPECT_EQ (a->getName(), "MacroDelay");
    EXPECT_EQ (a->getState(), fx::Fx::off);
    for (int id : {0, 1, 2, 4})
    {
        core::Ref<fx::MultiMacroFx<2u>> macro (
            static_cast<fx::MultiMacroFx<2u>*> (c.factory.createEffect (id)));
        EXPECT_EQ (macro->getDeclaredTail(), 50) << id;
    }
    core::Ref<fx::MultiMacroFx<2u>> reverb (static_cast<fx::MultiMacroFx<2u>*> (c.factory.createEffect (13)));
    EXPECT_EQ (reverb->getDeclaredTail(), 0);
}

TEST (TorvaneMiniFxFactory, ACreatorReplacesItsFactory)
{
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    auto& creator = torvane_engine::TorvaneMiniFxFactoryCreator::instance();
    auto* first = creator.createFactory (catalogs.data());
    ASSERT_NE (first, nullptr);
    // The creator now holds the second factory, so the first pointer is not used again.
    auto* second = creator.createFactory (catalogs.data());
    EXPECT_EQ (creator.getFactory(), second);
    // The factory was given a pointer to the local catalogues, so it is deleted before they go out
    // of scope.
    creator.deleteFactory();
    EXPECT_EQ (creator.getFactory(), nullptr);
}

} // namespace mini_fx_presets_test
