/*
 * Checks how a PresetCircuit builds a graph from a preset's document and writes an object
 * parameter map into its ports, and how a MappingPreset keeps its option editors. Circuits find
 * their plugin through a static reference, which has to be set before one is built; without it
 * there is no graph. Further tests cover the plugin's lifetime, the entry lock shared with timer
 * chips, logging once per preset, and randomly damaged parameter XML. The last tests need no
 * circuit and follow the creation and deletion of editors.
 */
#include "mapping/presets/PresetCircuit.h"
#include "mapping/tests/support/TestPresets.h"

#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/mapped/PluginHolder.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/vice/GuardedXmlParser.h"

#include <gtest/gtest.h>

#include <random>

namespace preset_circuit_test
{

using mapping::ObjectParameterMap;
using mapping::PresetCircuit;
using mapping::PresetParameters;
using mapping_testing::LoggedOptionEditor;
using mapping_testing::TestPreset;

// The object names are the outer keys of the parameter maps used below. Later tests count on
// exactly three objects and one flow connection. The stored "off" on invert lets a test see a
// parameter override the document.
const char* const timedDocument = R"(<graph plugin="mapped" name="timed">
  <objects>
    <object id="1" name="metronom" classname="Metronom"/>
    <object id="2" name="invert" classname="LogicInvert"><port name="on" value="off"/></object>
    <object id="3" name="countdown" classname="Countdown"/>
  </objects>
  <flow-connections>
    <connection id="4" source-object-id="1" source-name="Trigger" destination-object-id="3" destination-name="Start"/>
  </flow-connections>
</graph>)";

/** The real plugin installed for the circuits of one test. */
struct PluginFixture : ::testing::Test
{
    mapped::Plugin plugin;
    PluginFixture() { PresetCircuit::setPlugin (&plugin); }
    // The destructor body runs before the plugin member is destroyed, so the static reference
    // never points to a dead plugin.
    ~PluginFixture() override { PresetCircuit::setPlugin (nullptr); }

    // Returns "(none)" for an object that is not in the graph, which keeps a missing object apart
    // from an empty value. The circuit must have a graph.
    static juce::String port (const PresetCircuit& circuit, const char* object, const char* pin)
    {
        juce::String text ("(none)");
        if (auto found = circuit.getGraph()->findObjectByName (object))
            found->getPortValue (pin, text);
        return text;
    }

    // Static, so that the test which runs without the fixture can use it too.
    static PresetParameters parametersOf (mapping::MappingPreset* preset, const ObjectParameterMap& map)
    {
        PresetParameters parameters;
        parameters.setPreset (preset);
        parameters.setObjectParameterMap (map);
        return parameters;
    }
};

using PresetCircuits = PluginFixture;

TEST_F (PresetCircuits, ParametersBecomePortValuesWithoutRunningTheCircuit)
{
    TestPreset preset ("Auto Repeat", 4, timedDocument);
    // A circuit without parameters gives the baseline: equal output ports in both circuits show
    // that writing the parameters did not set the chips working.
    const PresetCircuit plain (parametersOf (&preset, {}));
    ASSERT_NE (plain.getGraph(), nullptr);

    // The unknown port and the unknown object are passed over when ports are written, yet they
    // remain in the stored parameters, which must equal the source in full.
    auto source = parametersOf (&preset, {{"metronom", {{"Repeat Time", "250"}}},
                                          {"invert", {{"on", "on"}, {"no such port", "1"}}},
                                          {"absent", {{"Repeat Time", "1"}}}});
    source.setAutoMirror (true);
    PresetCircuit circuit (source);

    ASSERT_NE (circuit.getGraph(), nullptr);
    EXPECT_EQ (port (circuit, "metronom", "Repeat Time"), "250");
    EXPECT_EQ (port (circuit, "invert", "on"), "on");
    EXPECT_EQ (port (circuit, "metronom", "Repeat Time Out"), port (plain, "metronom", "Repeat Time Out"))
        << "nothing ran";
    EXPECT_EQ (port (circuit, "invert", "output"), port (plain, "invert", "output"));
    EXPECT_EQ (circuit.getParameters(), source);
    EXPECT_EQ (circuit.getPreset(), &preset);
    EXPECT_TRUE (circuit.hasAutoMirror());
    EXPECT_TRUE (circuit.getAutoMirror());
    EXPECT_EQ (circuit.getName(), "");
}

TEST_F (PresetCircuits, ApplyingParametersToARunningCircuitSetsAndStoresThem)
{
    TestPreset preset ("Auto Repeat", 4, timedDocument);
    PresetCircuit circuit (parametersOf (&preset, {{"metronom", {{"Repeat Time", "250"}}}}));
    // The new map replaces the stored one instead of being merged into it. Repeat Time therefore
    // keeps 250 on its port although the stored map no longer names it.
    const ObjectParameterMap changed{{"metronom", {{"Start Time", "40"}}},
                                     {"countdown", {{"TimeOut", "90"}}}};
    circuit.applyParameters (changed);
    EXPECT_EQ (port (circuit, "metronom", "Start Time"), "40");
    EXPECT_EQ (port (circuit, "metronom", "Repeat Time"), "250") << "ports not named keep their values";
    EXPECT_EQ (port (circuit, "countdown", "TimeOut"), "90");
    EXPECT_EQ (circuit.getObjectParameterMap(), changed);

    circuit.setName ("jog left");
    EXPECT_EQ (circuit.getName(), "jog left");
}

TEST_F (PresetCircuits, ADocumentThatDoesNotReadGivesAnEmptyCircuit)
{
    struct Case
    {
        const char* name;
        const char* document;
        bool withPreset;
    };
    // The last case has a readable document but a null preset, and must end in the same empty
    // state as the two unreadable ones.
    for (const auto& c : {Case{"not XML", "plain text", true}, Case{"empty", "", true},
                          Case{"no preset", timedDocument, false}})
    {
        SCOPED_TRACE (c.name);
        testing_support::LogLines log;
        TestPreset preset ("Broken", 9, c.document);
        auto source =
            parametersOf (c.withPreset ? &preset : nullptr, {{"metronom", {{"Repeat Time", "250"}}}});
        // The source carries a mirror setting and a map, so the default values checked below show
        // that both are dropped when no graph is built.
        source.setAutoMirror (true);
        PresetCircuit circuit (source);
        EXPECT_EQ (circuit.getGraph(), nullptr);
        EXPECT_EQ (circuit.getPreset(), nullptr);
        EXPECT_EQ (circuit.getObjectCount(), 0);
        EXPECT_EQ (circuit.getName(), "");
        EXPECT_FALSE (circuit.hasAutoMirror());
        EXPECT_EQ (circuit.getPresetName(), "");
        EXPECT_EQ (circuit.getPresetId().getValue(), 0u);
        EXPECT_EQ (circuit.getPresetDocument(), "");
        EXPECT_TRUE (circuit.getParameters() == PresetParameters());
        // There is no graph to write to, but the map is still stored, so the object count goes
        // from 0 to 1.
        circuit.applyParameters ({{"metronom", {{"Repeat Time", "1"}}}});
        EXPECT_EQ (circuit.getObjectCount(), 1);
    }
}

TEST_F (PresetCircuits, APresetWiredInALoopIsLoggedOnceAndItsCircuitStillBuilds)
{
    // The output of a feeds b and the output of b feeds a. Such a loop is reported but does not
    // stop the build.
    TestPreset preset ("Looped", 11, R"(<graph plugin="mapped" name="looped"><objects>
        <object id="1" name="a" classname="NormalInvert"/><object id="2" name="b" classname="NormalInvert"/></objects>
        <flow-connections><connection id="3" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
        <connection id="4" source-object-id="2" source-name="output" destination-object-id="1" destination-name="input"/></flow-connections></graph>)");
    testing_support::LogLines log;
    const PresetCircuit first (parametersOf (&preset, {}));
    const PresetCircuit second (parametersOf (&preset, {}));
    EXPECT_NE (first.getGraph(), nullptr);
    // Compares the whole log, so a second line from the second circuit would fail. The step limit
    // is taken from ChipPin, which keeps the expected text right when the limit changes.
    EXPECT_EQ (log.getLines(),
               juce::StringArray ("Mapping presets: Looped: circuit document: the objects \"a\", \"b\" "
                                  "are wired in a loop; a value sent around it is cut off after " +
                                  juce::String (mapping::ChipPin::kMaxTraversalsPerPush) + " steps"));
}

TEST (PresetCircuit, APluginSwitchedWhileACircuitUsesItLastsUntilThatCircuitIsGone)
{
    TestPreset preset ("Auto Repeat", 4, timedDocument);
    const auto parameters = PluginFixture::parametersOf (&preset, {});
    auto* holder = mapped::PluginHolder::getInstance();
    auto* first = holder->getPlugin ("/opt/selkirt/bin");
    // Weak references show when a plugin is deleted without keeping it alive themselves.
    const juce::WeakReference<mapped::Plugin> firstWatch (first);
    PresetCircuit::setPlugin (first);

    auto circuit = std::make_unique<PresetCircuit> (parameters);
    ASSERT_NE (circuit->getGraph(), nullptr);
    // Asking the holder for another path replaces its plugin. The first one is no longer the
    // holder's current plugin, but lives on until the circuit built with it is reset.
    auto* second = holder->getPlugin ("/usr/local/bin");
    ASSERT_NE (second, first);
    EXPECT_NE (firstWatch.get(), nullptr) << "kept for the circuit built with it";

    circuit.reset();
    EXPECT_EQ (firstWatch.get(), nullptr) << "deleted with its last engine";
    EXPECT_EQ (PresetCircuit::getPlugin(), nullptr) << "the circuits' reference cleared with it";

    // The reference was cleared along with the first plugin, and the holder does not set it, so
    // the second must be installed before the next circuit is built.
    PresetCircuit::setPlugin (second);
    auto next = std::make_unique<PresetCircuit> (parameters);
    ASSERT_NE (next->getGraph(), nullptr);
    EXPECT_EQ (next->getGraph()->getPlugin(), second);
    EXPECT_EQ (next->getGraph()->getNumObjects(), 3) << "its chips from the new plugin";

    const juce::WeakReference<mapped::Plugin> secondWatch (second);
    // Deleting the holder follows the same rule as switching: the plugin in use stays until its
    // last circuit is gone.
    mapped::PluginHolder::deleteInstance();
    EXPECT_NE (secondWatch.get(), nullptr);
    next.reset();
    EXPECT_EQ (secondWatch.get(), nullptr);
}

TEST_F (PresetCircuits, WithoutAPluginNoCircuitIsBuilt)
{
    // Undoes what the fixture installed. The preset and its document are good, so the missing
    // plugin is the sole reason for the null graph.
    PresetCircuit::setPlugin (nullptr);
    testing_support::LogLines log;
    TestPreset preset ("Auto Repeat", 4, timedDocument);
    const PresetCircuit circuit (parametersOf (&preset, {}));
    EXPECT_EQ (circuit.getGraph(), nullptr);
}

TEST_F (PresetCircuits, TimerChipsTakeTheCircuitsEntryLock)
{
    TestPreset preset ("Auto Repeat", 4, timedDocument);
    // Reaches the chip behind the metronom object; the result is null if that chip is not a
    // TimerChip.
    const auto timerOf = [] (const PresetCircuit& circuit)
    {
        return dynamic_cast<mapping::TimerChip*> (static_cast<mapping::Chip*> (
            circuit.getGraph()->findObjectByName ("metronom")->getEngineObject()));
    };

    const PresetCircuit own (parametersOf (&preset, {}));
    ASSERT_NE (timerOf (own), nullptr);
    EXPECT_EQ (timerOf (own)->getEntryLock(), &own.getEntryLock());

    // Declared before the circuit that borrows it, so the lock outlives its user.
    juce::CriticalSection delivery;
    core::Ref<graph::GraphModel> kept;
    mapping::TimerChip* timer = nullptr;
    {
        const PresetCircuit handed (parametersOf (&preset, {}), &delivery);
        EXPECT_EQ (&handed.getEntryLock(), &delivery);
        timer = timerOf (handed);
        EXPECT_EQ (timer->getEntryLock(), &delivery);
        // This reference keeps the graph and its timer alive after the block, so the pointer can
        // still be read. The circuit has to take its lock back from the timers on destruction, or
        // they would point to a lock they can no longer rely on.
        kept = handed.getGraph();
    }
    EXPECT_EQ (timer->getEntryLock(), nullptr) << "a graph kept beyond its circuit holds no lock of it";
}

TEST_F (PresetCircuits, ADocumentsProblemsAreLoggedOncePerPreset)
{
    const char* const unknownClass = R"(<graph plugin="mapped" name="odd">
      <objects><object id="1" name="metronom" classname="Metronom"/><object id="2" name="x" classname="NoSuchChip"/></objects>
    </graph>)";
    TestPreset odd ("Odd Preset", 5, unknownClass);
    TestPreset fine ("Fine Preset", 6, timedDocument);

    testing_support::LogLines log;
    // Both circuits come from the same preset and meet the same unknown class, but only the first
    // may log it. The circuit of the other preset adds no line, which leaves one in total.
    const PresetCircuit first (parametersOf (&odd, {}));
    const PresetCircuit second (parametersOf (&odd, {}));
    const PresetCircuit clean (parametersOf (&fine, {}));

    EXPECT_NE (first.getGraph(), nullptr) << "the rest of the document is still built";
    const auto lines = log.getLines();
    ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].startsWith ("Mapping presets: Odd Preset: ")) << lines[0];
}

TEST_F (PresetCircuits, MutatedParameterElementsAreReadAndAppliedSafely)
{
    // Even before any edit the values are awkward: an overflowing number, a word where "on" or
    // "off" is usual, and a negative time.
    const juce::String original = R"(<preset><parameters>)"
                                  R"(<parameter object="metronom" key="Repeat Time" value="250"/>)"
                                  R"(<parameter object="metronom" key="Start Time" value="1e999"/>)"
                                  R"(<parameter object="invert" key="on" value="maybe"/>)"
                                  R"(<parameter object="countdown" key="TimeOut" value="-5"/>)"
                                  R"(</parameters></preset>)";
    const char alphabet[] = "<>/=\" parmetobjkyvlu0123456789-.e&;";

    TestPreset preset ("Auto Repeat", 4, timedDocument);
    // One circuit takes the maps of all rounds, so effects that build up would show in the final
    // counts.
    PresetCircuit circuit (parametersOf (&preset, {}));
    // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
    std::mt19937 random (20261228);
    int read = 0;

    for (int round = 0; round < 10000; ++round)
    {
        auto text = original;
        const auto edits = 1 + static_cast<int> (random() % 6);
        for (int e = 0; e < edits; ++e)
        {
            // The position may equal the length. There an insertion or a replacement appends the
            // character, and a deletion changes nothing.
            const auto at = static_cast<int> (random() % static_cast<unsigned> (text.length() + 1));
            // The size less one leaves out the terminating null of the array.
            const auto c = juce::String::charToString (
                static_cast<juce::juce_wchar> (alphabet[random() % (sizeof (alphabet) - 1)]));
            switch (random() % 3)
            {
            case 0:
                text = text.substring (0, at) + c + text.substring (at);
                break;
            case 1:
                text = text.substring (0, at) + text.substring (at + 1);
                break;
            default:
                text = text.substring (0, at) + c + text.substring (at + 1);
                break;
            }
        }

        const auto element = vice::GuardedXmlParser::parse (text);
        if (element == nullptr)
            continue;

        PresetParameters parameters;
        if (parameters.readXml (*element))
        {
            ++read;
            circuit.applyParameters (parameters.getObjectParameterMap());
        }
    }

    // Guards against an empty test: if nearly all mutations were rejected, applyParameters would
    // hardly have been exercised.
    EXPECT_GT (read, 1000) << "enough mutations still read";
    EXPECT_EQ (circuit.getGraph()->getNumObjects(), 3) << "parameters never add objects";
    EXPECT_EQ (circuit.getGraph()->getNumFlowConnections(), 1) << "nor connections";
}

TEST (MappingPresets, OptionEditorSlotsGrowOnDemand)
{
    TestPreset preset ("Holder Button", 1, {}, 5);
    EXPECT_EQ (preset.getOptionEditorSlotCount(), 0);

    auto* third = preset.getOrCreateOptionEditor (3);
    ASSERT_NE (third, nullptr);
    // Asking for index 3 makes four slots, and those below it stay null until they are asked for.
    // Looking up an index outside the slots returns null.
    EXPECT_EQ (preset.getOptionEditorSlotCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (preset.getOptionEditor (i), nullptr) << i;
    EXPECT_EQ (preset.getOptionEditor (3), third);
    EXPECT_EQ (preset.getOptionEditor (7), nullptr);
    EXPECT_EQ (preset.getOptionEditor (-1), nullptr);
    EXPECT_EQ (preset.getOrCreateOptionEditor (3), third) << "made once";
    EXPECT_EQ (preset.creations, 1);
    EXPECT_EQ (preset.getOrCreateOptionEditor (-1), nullptr);
}

TEST (MappingPresets, AnIndexWithoutEditorIsAskedAgain)
{
    TestPreset preset ("Holder Button", 1, {}, 2);
    preset.nullOptions = {1};
    EXPECT_EQ (preset.getOrCreateOptionEditor (1), nullptr);
    EXPECT_EQ (preset.getOrCreateOptionEditor (1), nullptr);
    // A null result is not remembered, so the second request calls the factory again. The slots
    // still grow to two.
    EXPECT_EQ (preset.creations, 2);
    EXPECT_EQ (preset.getOptionEditorSlotCount(), 2);
}

TEST (MappingPresets, ClearingDeletesTheEditorsLastFirst)
{
    TestPreset empty ("Empty", 1);
    empty.clearOptionEditors();
    EXPECT_EQ (empty.getOptionEditorSlotCount(), 0);

    TestPreset preset ("Holder Button", 2, {}, 4);
    // Slot 1 stays empty, so the clearing must step over a null between the editors.
    for (int i : {0, 2, 3})
        preset.getOrCreateOptionEditor (i);
    preset.clearOptionEditors();
    EXPECT_EQ (preset.deletions, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ (preset.getOptionEditorSlotCount(), 0);

    std::vector<int> log;
    {
        struct Bare : mapping::MappingPreset
        {
            // A pointer to a vector outside the preset, because the base destructor deletes the
            // editors after this class's own members are gone. A vector held here would already be
            // destroyed when they write to it.
            std::vector<int>* log;
            Bare (std::vector<int>* l) : mapping::MappingPreset ("Bare", lube::Id (3), {}), log (l) {}
            int getInputKind() const override { return 0; }
            int getActionKind() const override { return 0; }
            int getOptionCount() const override { return 2; }
            void saveParameters (PresetParameters&) override {}
            void loadParameters (const PresetParameters&) override {}
            mapping::MappingOptionEditor* createOptionEditor (int index) override
            {
                return new LoggedOptionEditor (index, log);
            }
        };
        Bare bare (&log);
        bare.getOrCreateOptionEditor (0);
        bare.getOrCreateOptionEditor (1);
    }
    EXPECT_EQ (log, (std::vector<int>{1, 0})) << "a preset destroyed with editors deletes them";
}

TEST (MappingPresets, TheBaseAnswersItsDefaults)
{
    TestPreset preset ("Holder Button", 2);
    EXPECT_FALSE (preset.isEventSequence());
    EXPECT_FALSE (preset.acceptsControlType ("ScratchJog"));
    EXPECT_EQ (preset.getEventCount(), 0);
    // With no events, index 0 is already out of range and gives an empty name.
    EXPECT_EQ (preset.getEventName (0), "");
    EXPECT_EQ (preset.getName(), "Holder Button");
    EXPECT_EQ (preset.getId().getValue(), 2u);
}

} // namespace preset_circuit_test
