// The cost of mapping presets: building the 12-object held-button circuit of a preset from its parameters
// (document read, chips made and wired, option values applied), and reading 1,000 "parameter" elements
// (parsing the text and readXml) beside xmllint checking the same text in the same run.

#include "mapping/presets/MappingPreset.h"
#include "mapping/presets/PresetCircuit.h"

#include "mapping/mapped/Plugin.h"

#include "mapping/bench/support/HeldButtonDocument.h"
#include "mapping/bench/support/StepTiming.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

// A preset with the held-button document as its circuit and no options. Saving and loading are
// empty because the benchmark fills the parameters itself.
class BenchPreset : public mapping::MappingPreset
{
public:
    BenchPreset() : mapping::MappingPreset ("Held Button", lube::Id (1), mapping_bench::heldButton) {}
    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return 0; }
    void saveParameters (mapping::PresetParameters&) override {}
    void loadParameters (const mapping::PresetParameters&) override {}
    mapping::MappingOptionEditor* createOptionEditor (int) override { return nullptr; }
};

void BuildAPresetCircuitFromItsParameters (benchmark::State& state)
{
    mapped::Plugin plugin;
    // The circuits take the plugin from this shared pointer, so it has to be set before the first
    // one is built.
    mapping::PresetCircuit::setPlugin (&plugin);
    BenchPreset preset;
    mapping::PresetParameters parameters;
    parameters.setPreset (&preset);
    // Maps an object's name to its keys and values, all as text, numbers too. The names have to be
    // those of objects in the held-button document.
    parameters.setObjectParameterMap (
        {{"repeat", {{"Repeat Time", "250"}, {"Start Time", "400"}, {"Repeat Acceleration", "0.1"}}},
         {"action-0", {{"action", "Trigger"}}},
         {"held", {{"on", "off"}}}});

    // Kept until the end, so that only building is timed.
    std::vector<std::unique_ptr<mapping::PresetCircuit>> built;
    // Room for every circuit is taken in advance, so the vector does not grow within a timed step.
    built.reserve (static_cast<size_t> (state.max_iterations));
    bool allBuilt = true;

    mapping_bench::timeSteps (state, "Build",
                              [&] (int)
                              {
                                  built.push_back (std::make_unique<mapping::PresetCircuit> (parameters));
                                  // A circuit counts as built when it has a graph with all 12
                                  // objects. After one failure the test is skipped and the result
                                  // stays false.
                                  allBuilt = allBuilt && built.back()->getGraph() != nullptr &&
                                             built.back()->getGraph()->getNumObjects() == 12;
                              });
    // The circuits are destroyed while the plugin is still set, and the pointer is cleared before
    // the local plugin it refers to goes out of scope.
    built.clear();
    mapping::PresetCircuit::setPlugin (nullptr);
    if (!allBuilt)
        state.SkipWithError ("a circuit was not built whole");
}
BENCHMARK (BuildAPresetCircuitFromItsParameters)->Iterations (1 << 11);

// Spreads the 1,000 elements over 100 objects of ten keys each: i = 257 becomes object
// "action-25", "key 7", value "257".
juce::String thousandParameters()
{
    juce::String text ("<preset name=\"Held Button\"><parameters>");
    for (int i = 0; i < 1000; ++i)
        text << "<parameter object=\"action-" << (i / 10) << "\" key=\"key " << (i % 10) << "\" value=\"" << i
             << "\"/>";
    return text + "</parameters></preset>";
}

void ReadAThousandParametersBesideXmllint (benchmark::State& state)
{
    const auto text = thousandParameters();
    bool allRead = true;

    mapping_bench::timeSteps (state, "Read",
                              [&] (int)
                              {
                                  const auto root = juce::parseXML (text);
                                  mapping::PresetParameters parameters;
                                  // The count of 100 is that of the objects, 1000 / 10, and not of
                                  // the parameters.
                                  allRead = allRead && root != nullptr && parameters.readXml (*root) &&
                                            parameters.getObjectCount() == 100;
                              });
    if (!allRead)
        state.SkipWithError ("a read lost parameters");

    // xmllint on the same text, timed as whole runs of the program (its start included).
    juce::TemporaryFile file (".xml");
    // xmllint reads from a file, so the text is written before its clock starts. The temporary
    // file is deleted when it goes out of scope, also on the early return below.
    file.getFile().replaceWithText (text);
    constexpr int runs = 20;
    double total = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        // A failed run ends the benchmark with an error, so no mean is worked out from fewer than
        // 20 runs.
        if (!testing_support::runTool ({"xmllint", "--noout", file.getFile().getFullPathName()}))
        {
            state.SkipWithError ("xmllint did not check the text");
            return;
        }
        total += std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
    }

    const auto lintMean = total / runs;
    state.counters["meanXmllintNs"] = lintMean;
    // Looks up the mean by name, made from the "Read" given to timeSteps. Both must change
    // together, because the counters are a map and an unknown name would yield a new zero entry.
    state.counters["readToXmllint"] = state.counters["meanReadNs"] / lintMean;
}
BENCHMARK (ReadAThousandParametersBesideXmllint)->Iterations (1 << 9);

} // namespace
