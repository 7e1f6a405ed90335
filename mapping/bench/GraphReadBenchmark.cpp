// The cost of building a circuit from its document: a 60-object, 80-connection document read into a
// model on the recording engine of the tests, beside xmllint --noout on the same text in the same run
// (a process of its own: its time includes starting it).

#include "mapping/graph/GraphXmlReader.h"
#include "mapping/tests/support/RecordingEngine.h"

#include "mapping/bench/support/StepTiming.h"

#include "foundation/bench/support/XmllintTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

juce::String sixtyObjectDocument()
{
    juce::String document = "<graph plugin=\"mapped\" name=\"bench\"><objects>";
    for (int i = 1; i <= 60; ++i)
        document << "<object id=\"" << i << "\" name=\"object-" << i
                 << "\" classname=\"Alpha\" bounds=\"0 0 80 40\" "
                 << "minimized=\"0\"><port name=\"x\" value=\"" << i
                 << "\"/><port name=\"y\" value=\"on\"/></object>";
    document << "</objects><flow-connections>";
    for (int i = 0; i < 80; ++i)
    {
        // The factor 7 shares no divisor with 60, so the first 60 connections reach each object
        // once, and none joins an object to itself: i = 0 joins 1 to 4, i = 1 joins 2 to 11. From
        // i = 60 the same pairs return, which is why those connections end at port "x" instead of
        // "in".
        const auto source = 1 + i % 60;
        const auto destination = 1 + (i * 7 + 3) % 60;
        document << "<connection id=\"" << 100 + i << "\" source-object-id=\"" << source
                 << "\" source-name=\"out\" destination-object-id=\"" << destination
                 << "\" destination-name=\"" << (i < 60 ? "in" : "x") << "\"/>";
    }
    return document + "</flow-connections></graph>";
}

void ReadASixtyObjectDocument (benchmark::State& state)
{
    const auto document = sixtyObjectDocument();
    mapping_testing::RecordingPlugin plugin;
    graph::SingleGraphPluginFactory factory (&plugin);
    // Stays false once a read has failed. It is tested last in the expression below, so later
    // steps still do the full read and their times remain comparable.
    bool allRead = true;

    mapping_bench::timeSteps (state, "Read",
                              [&] (int)
                              {
                                  graph::GraphXmlReader reader (&factory);
                                  allRead = reader.readText (document) &&
                                            reader.getGraph()->getNumFlowConnections() == 80 && allRead;
                                  // The plugin outlives the steps and would otherwise gather the
                                  // calls of all the reads.
                                  plugin.calls.clearQuick();
                              });
    if (!allRead)
        state.SkipWithError ("a read did not build all 80 connections");

    const auto file = juce::File::createTempFile (".xml");
    file.replaceWithText (document);
    // Seconds become nanoseconds here to match the unit of meanReadNs.
    const auto xmllint = bench_support::xmllintMeanSeconds (file, 20) * 1.0e9;
    // Deleted before the result is tested, so the early return leaves no file behind.
    file.deleteFile();
    if (xmllint <= 0.0)
    {
        state.SkipWithError ("xmllint did not run");
        return;
    }
    state.counters["meanXmllintNs"] = xmllint;
    // The meanReadNs counter comes from timeSteps and its label "Read", so this has to follow the
    // timed steps and use the same label; looking up an unknown counter name would yield 0.
    state.counters["ratioToXmllint"] = state.counters["meanReadNs"] / xmllint;
}
BENCHMARK (ReadASixtyObjectDocument)->Iterations (2000);

} // namespace
