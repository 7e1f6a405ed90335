// Saving the skin state with 500 persistent nodes and 50 skins' values, icon lookups from four threads,
// hits and misses, and the script call of a parameter with a 100,000-character name or value.

#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinSettings.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <benchmark/benchmark.h>

namespace
{
// Times a save of the whole layout state, icon lookups on a shared skin manager and the building
// of one script call. The save works on a LayoutManager of its own with temporary settings: its
// widget type is registered first, then a skin held in memory is loaded, then the skins' values
// are stored, and the timed loop repeats nothing but the save. The icon benchmarks share the
// SkinManager singleton, which iconSkins prepares on its first call. The parameter call is a
// static function and needs no skin at all.
class StateBenchWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "light"; }
};

void BM_SaveState (benchmark::State& state)
{
    // Declared before the manager, which receives a pointer into it, so that it is destroyed after
    // the manager.
    skin_testing::TemporarySkinSettings settings;
    maquillage::LayoutManager manager;
    // The factory must know the tag before loadSkin, because the body consists of 500 light
    // elements.
    manager.getComponentFactory().registerWidgetType ("light",
                                                      [] { return std::make_unique<StateBenchWidget>(); });
    manager.initialise (nullptr, settings.manager.get(),
                        skin_testing::SkinSettingsProvider::kInternalSettingsId,
                        skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, false);

    juce::String body;

    // Ids run from node0 to node499, and the shared class keep picks up the persistence attribute
    // from the style in application.xml.
    for (int i = 0; i < 500; ++i)
        body << "<light id=\"node" << i << "\" class=\"keep\"/>";

    skin_testing::MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", "<application><head><style><keep persistantState=\"true\" width=\"10\" "
                                 "height=\"10\"/></style></head><body width=\"800\" height=\"600\">" +
                                     body + "</body></application>"}});
    manager.loadSkin (&source, -1, true, false, true, nullptr);

    for (int skin = 0; skin < 50; ++skin)
    {
        juce::StringPairArray keywords, scripts;

        // Six keywords and six scripts per skin give 50 x 12 = 600 stored entries beside the
        // nodes.
        for (int p = 0; p < 6; ++p)
        {
            keywords.set ("keyword" + juce::String (p), "value" + juce::String (p));
            scripts.set ("script" + juce::String (p), "true");
        }

        // Skin 7 becomes skins-Skin7_0. The same text is the key of the value and goes into the
        // document, and it differs per skin so that no entry replaces another.
        const auto identifier = "skins-Skin" + juce::String (skin) + "_0";
        manager.setInternalValue (
            identifier, maquillage::SkinManager::createValuesDocument (identifier, keywords, scripts));
    }

    for (auto _ : state)
        manager.saveState();

    // Read after the loop, the counters describe the state as last saved. A node count other than
    // 500 means that the timing is not of the intended load.
    state.counters["nodes"] = (double)manager.getPersistentComponents().size();
    state.counters["bytes"] = (double)settings.storedText().getNumBytesAsUTF8();
}

maquillage::SkinManager& iconSkins()
{
    // A function's static is initialised once, and threads arriving meanwhile wait for it, so the
    // four threads of a lookup can call this together.
    static auto* skins = []
    {
        auto* manager = maquillage::SkinManager::getInstance();
        // The source is handed over before useDefaultSkin, which selects it.
        manager->setDefaultSkinSource (std::make_unique<skin_testing::MemorySkinSource> (
            "", std::map<juce::String, juce::String>{
                    {"manifest.xml", "<application/>"},
                    {"icons/play.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                       "<rect width=\"4\" height=\"4\"/></svg>"}}));
        manager->useDefaultSkin();
        // The catalogue names an icon for play and none for stop, which is what separates the hit
        // from the miss.
        maquillage::LookAndFeelCatalog::getInstance().read (
            R"(<c><lookAndFeel name="icons"><icons active="true"><play icon="icons/play.svg"/></icons></lookAndFeel></c>)");
        return manager;
    }();
    return *skins;
}

void BM_IconLookupHit (benchmark::State& state)
{
    // Fetched ahead of the loop so that the one-time setup stays out of the measured time.
    auto& skins = iconSkins();

    for (auto _ : state)
        benchmark::DoNotOptimize (skins.getIcon ("play"));

    state.SetItemsProcessed (state.iterations());
}

void BM_IconLookupMiss (benchmark::State& state)
{
    auto& skins = iconSkins();

    for (auto _ : state)
        benchmark::DoNotOptimize (skins.getIcon ("stop"));

    state.SetItemsProcessed (state.iterations());
}

// The name checked whole, then the call text built: state.range (0) is 0 for a long name, 1 for a long
// number value.
void BM_ParameterCallOfALongName (benchmark::State& state)
{
    const auto longText = juce::String::repeatedString (state.range (0) == 0 ? "a" : "7", 100000);
    // Argument 0 gives a name of 100,000 letters with the value 1; argument 1 gives the name n
    // with a value of 100,000 sevens.
    const auto name = state.range (0) == 0 ? longText : juce::String ("n");
    const auto value = state.range (0) == 0 ? juce::String ("1") : longText;

    for (auto _ : state)
        benchmark::DoNotOptimize (maquillage::SkinManager::makeParameterCall (name, value));

    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_SaveState)->Unit (benchmark::kMillisecond);
// One thread is the baseline for four. Wall-clock time is used so that waiting on one another
// shows in the rate.
BENCHMARK (BM_IconLookupHit)->Threads (1)->Threads (4)->UseRealTime();
BENCHMARK (BM_IconLookupMiss)->Threads (1)->Threads (4)->UseRealTime();
BENCHMARK (BM_ParameterCallOfALongName)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
