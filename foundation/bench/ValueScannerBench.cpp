// Tokens per second of the value scanner over about 1 MB of generated value text.

#include "foundation/lube/MemoryTextSource.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

#include <benchmark/benchmark.h>

namespace value_scanner_bench
{

// A mix of every token class, separated by blanks, repeated until the text reaches about 1 MB.
const juce::String& generatedValueText()
{
    static const juce::String text = []
    {
        const char* pieces[] = {"@42",          "#7",    "true", "false", "-12",
                                "0x1f",         "3.25",  "-0.5", "name",  "\"quoted \\\"text\\\"\"",
                                "past",         "3days", "1.5s", "ms",    "*=",
                                ".[",           "]",     "{",    "}",     ",",
                                "identifier42", "now",   "==",   "<=",    "_"};
        juce::MemoryOutputStream out;
        juce::Random random (1);
        while (out.getDataSize() < 1024 * 1024)
        {
            out << pieces[random.nextInt ((int)std::size (pieces))];
            out << (random.nextInt (8) == 0 ? "\n" : " ");
        }
        return out.toString();
    }();
    return text;
}

// Reads every token of the source through a token stream; items per second are tokens per second.
void scanGeneratedText (benchmark::State& state, lube::TextSource& source)
{
    lube::TokenStream stream (source, lube::ValueScanner::getInstance());
    juce::String tokenText;
    int64_t tokens = 0;
    while (stream.nextToken (tokenText) != lube::ValueScanner::End)
        ++tokens;

    state.counters["tokens"] = (double)tokens;
    state.SetItemsProcessed (state.items_processed() + tokens);
}

void BM_ValueScannerTokensFromString (benchmark::State& state)
{
    const auto& text = generatedValueText();
    for (auto _ : state)
    {
        lube::StringTextSource source (text);
        scanGeneratedText (state, source);
    }
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)text.getNumBytesAsUTF8());
}

void BM_ValueScannerTokensFromMemory (benchmark::State& state)
{
    const auto& text = generatedValueText();
    for (auto _ : state)
    {
        lube::MemoryTextSource source (text.toRawUTF8(), text.getNumBytesAsUTF8());
        scanGeneratedText (state, source);
    }
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)text.getNumBytesAsUTF8());
}

BENCHMARK (BM_ValueScannerTokensFromString)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ValueScannerTokensFromMemory)->Unit (benchmark::kMillisecond);

} // namespace value_scanner_bench
