// The feedback side's hot steps: encoding a 16-code-point text for an S3700 deck into a sequence, and
// choosing a step of a 20-event map and playing it into a buffer pin (synchronously, as the state-out
// thread does). Beside the mean, each step is timed one by one for the 99th percentile and the worst.

#include "midi/bench/support/StepTiming.h"
#include "midi/DenonMidiTextElements.h"
#include "midi/MidiBufferPin.h"
#include "midi/MidiSequence.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void BM_EncodeSixteenCodePoints (benchmark::State& state)
{
    auto* encoder = midi::DenonS3700_1MidiTextElement::getInstance();
    const juce::String text (juce::CharPointer_UTF8 ("Caf\xc3\xa9 del Mar 2026"));
    midi::MidiSequence sequence (nullptr);
    for (auto _ : state)
    {
        sequence.clear();
        encoder->encodeText (text, &sequence, 1);
        benchmark::DoNotOptimize (sequence.getNumEvents());
    }
    midi_bench::timeSteps (state, 20000,
                           [&] (int)
                           {
                               sequence.clear();
                               encoder->encodeText (text, &sequence, 1);
                           });
}
BENCHMARK (BM_EncodeSixteenCodePoints);

void BM_SetValueAndPlayTwentyEventMap (benchmark::State& state)
{
    midi::MidiBufferPin output (nullptr);
    midi::MidiSequence sequence (&output);
    juce::XmlElement document ("mapping");
    document.createNewChildElement ("midi")->setAttribute ("fillingMap", 1);
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 10; ++k)
            document.addChildElement (
                midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 20 + k, half == 0 ? 127 : 0),
                                 midi::MidiEvent::Plain)
                    .createXml()
                    .release());
    sequence.readXml (&document);

    double value = 0.0;
    for (auto _ : state)
    {
        value = value >= 1.0 ? 0.05 : value + 0.05;
        sequence.setValue (value);
        sequence.play (true);
    }
    midi_bench::timeSteps (state, 20000,
                           [&] (int i)
                           {
                               sequence.setValue ((i % 20) / 19.0);
                               sequence.play (true);
                           });
}
BENCHMARK (BM_SetValueAndPlayTwentyEventMap);

} // namespace
