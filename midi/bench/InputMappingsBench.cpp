// The input mapping table at a controller's scale: one event delivered into a table of 500 "Holder Button"
// mappings (mean, then each event timed one by one for the 99th percentile and the worst, with the heap
// allocations per event), and an "input-mappings" element of 260 KB parsed and read into the table, beside
// xmllint --noout on the same file in the same run (the counter "ratioToXmllint").

#include "midi/bench/support/StepTiming.h"
#include "foundation/bench/support/XmllintTiming.h"
#include "midi/MidiInputMappings.h"
#include "midi/MidiMappingFile.h"
#include "midi/tests/support/MidiTableFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace input_mappings_bench
{

// Two benchmarks share this handler and differ in what they time. The event benchmark fills a
// table through noteOf and counts the commands that come out, so that the work has a visible
// result; the handler's pointer has to lead to a long. The reading benchmark builds its XML once,
// then times parsing, clearing and filling the table with secondsOf, and divides the mean by that
// of xmllint.
void countCommand (const control::ControlCommand&, void* counter)
{
    ++*static_cast<long*> (counter);
}

// Spreads the index over notes and channels so that each mapping has its own note: 0 is note 0 on
// channel 1, 300 is note 44 on channel 3, 499 is note 115 on channel 4. An index has to stay below
// 2048 to fit 16 channels. Velocity 0 makes a note-on that MIDI treats as a release.
midi::MidiEvent noteOf (int index, int velocity)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (1 + index / 128, index % 128, juce::uint8 (velocity)),
                            midi::MidiEvent::Plain);
}

void BM_EventIntoTableOf500Holders (benchmark::State& state)
{
    midi_testing::MidiWorld world;
    long commands = 0;
    midi::MidiInputMappings table (&countCommand, &commands, nullptr);
    constexpr int count = 500;

    for (int i = 0; i < count; ++i)
    {
        control::EventMapping mapping;
        mapping.addEvent (control::EventPtr (noteOf (i, 100).clone()));
        mapping.addCommand (control::ControlCommand (world.session.hold));
        table.addMapping (mapping, -1, midi_testing::RegisteredPresets::parameters ("Holder Button"));
    }

    // Built beforehand so that neither the random numbers nor the event construction is timed. The
    // fixed seed repeats the same order in each run. Presses and releases alternate, but each
    // picks its own index, so a release seldom follows the press of the same note.
    std::vector<midi::MidiEvent> events;
    juce::Random random (500);
    for (int i = 0; i < 4096; ++i)
        events.push_back (noteOf (random.nextInt (count), i % 2 == 0 ? 100 : 0));

    size_t next = 0;
    for (auto _ : state)
        table.processEvent (events[next++ % events.size()], false);

    // Runs after the benchmark loop has stopped the clock, so these 20000 steps do not enter the
    // mean or the item count.
    midi_bench::timeSteps (state, 20000,
                           [&] (int i) { table.processEvent (events[(size_t)i % events.size()], false); });
    state.SetItemsProcessed (state.iterations());
    benchmark::DoNotOptimize (commands);
}
BENCHMARK (BM_EventIntoTableOf500Holders);

double secondsOf (const std::function<void()>& work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
}

void BM_ReadOf260KBInputMappings (benchmark::State& state)
{
    midi_testing::MidiWorld world;
    // The handler has no counter here and would write through null, so no event may be processed
    // with this table.
    midi::MidiInputMappings table (&countCommand, nullptr, nullptr);

    juce::XmlElement element ("input-mappings");
    // Adds mappings until the serialised text reaches 266240 characters. Serialising everything
    // again for each check is slow, but it happens before the timing. The element takes ownership
    // of each child, hence the release().
    for (int i = 0; element.toString().length() < 260 * 1024; ++i)
        element.addChildElement (
            juce::parseXML (
                "<mapping name=\"pad " + juce::String (i) + "\"><events><midi type=\"Note\" parameter=\"0x" +
                juce::String::toHexString (i % 128) + "\" channel=\"0x" +
                juce::String::toHexString (1 + (i / 128) % 16) +
                "\" value=\"%\"/></events><controls><control alias=\"fam(Session)[0x1].Hold\"/></controls>"
                "<preset name=\"Holder Button\"><parameters><parameter object=\"invert\" key=\"on\" "
                "value=\"off\"/>"
                "</parameters></preset></mapping>")
                .release());

    const juce::TemporaryFile temporary (".xml");
    const auto file = temporary.getFile();
    element.writeTo (file);
    // Read back from the file so that both parsers work on the same text. The temporary file is
    // deleted with its object, which therefore has to live until xmllint has run.
    const auto text = file.loadFileAsString();

    double readSeconds = 0;
    long runs = 0;
    for (auto _ : state)
    {
        readSeconds += secondsOf (
            [&]
            {
                const auto parsed = juce::parseXML (text);
                // Clearing belongs to the timed work and keeps the table from growing with each
                // pass.
                table.clear();
                midi::readInputMappings (table, *parsed, world.aliases, world.centre);
            });
        ++runs;
    }

    const auto lintSeconds = bench_support::xmllintMeanSeconds (file, 5);
    // Also guards the division below. A mean read of 6 ms against 4 ms for xmllint would give a
    // ratio of 1.5.
    if (lintSeconds <= 0.0)
    {
        state.SkipWithError ("xmllint did not run");
        return;
    }

    state.counters["fileKB"] = double (file.getSize()) / 1024.0;
    state.counters["mappings"] = table.getNumMappings();
    state.counters["ratioToXmllint"] = (readSeconds / double (runs)) / lintSeconds;
    table.clear();
}
// The two statistics are computed over the five repetitions' means, not over single reads.
BENCHMARK (BM_ReadOf260KBInputMappings)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);

} // namespace input_mappings_bench
