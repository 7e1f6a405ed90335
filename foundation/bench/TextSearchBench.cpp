// TextSearch::matches over 1 KB texts for each operator, ignoring case and collapsing white space, with a
// pattern found near the end of the text (so that contains and equals read it all).

#include "foundation/lube/TextSearch.h"

#include <benchmark/benchmark.h>

namespace text_search_bench
{

const juce::String& kilobyteText()
{
    static const juce::String text = []
    {
        juce::String t;
        juce::Random random (7);
        while (t.length() < 1000)
        {
            for (int i = random.nextInt (8) + 1; --i >= 0;)
                t << juce::String::charToString ((juce::juce_wchar) ('a' + random.nextInt (26)));
            t << (random.nextInt (5) == 0 ? "  \t" : " ");
        }
        return t + "Needle  In The HAY";
    }();
    return text;
}

void BM_TextSearchMatches (benchmark::State& state)
{
    const auto op = (int)state.range (0);
    const char* const patterns[] = {"nonexistent text", "QWERTY", "needle in the hay", "the hay"};
    const lube::TextSearch search (patterns[op], op, false, false);
    const auto& text = kilobyteText();

    for (auto _ : state)
        benchmark::DoNotOptimize (search.matches (text));

    state.SetBytesProcessed ((int64_t)state.iterations() * text.getNumBytesAsUTF8());
}
BENCHMARK (BM_TextSearchMatches)->DenseRange (lube::TextSearch::equals, lube::TextSearch::endsWith);

} // namespace text_search_bench
