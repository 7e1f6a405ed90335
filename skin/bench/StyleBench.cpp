// Reading a style document of 500 classes (the parse, then every class record), applying five classes to
// 2,000 elements, one style's copy and merge, and colour expressions nested 32 and 20,000 deep.

#include "skin/layout/SkinDocumentParser.h"
#include "skin/style/LayoutComponentStyle.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

namespace
{
// Varies the width and the colour from class to class, so the records are not copies of one
// another. Class 1 gets 1% and, as 4099 is 1003 in hexadecimal, the colour ff001003 inside
// brighter(); class 100 is back at 0%.
juce::String makeStyleDocument (int classes)
{
    juce::String text ("<style>\n");

    for (int i = 0; i < classes; ++i)
        text << "  <class" << i << " width=\"" << i % 100
             << "%\" height=\"auto\" background-color=\"brighter(ff"
             << juce::String::toHexString (i * 4099).paddedLeft ('0', 6).substring (0, 6)
             << ", 0.2)\" border=\"2\" text-align=\"center\" button-map=\"0 1 2 3\" visible=\"true\"/>\n";

    return text + "</style>\n";
}

// Turns each child of the root into a record and files its style under the record's name; a later
// class with the same name replaces the earlier one.
maquillage::StyleClassMap readClasses (const juce::XmlElement& document)
{
    maquillage::StyleClassMap map;

    for (auto* definition : document.getChildIterator())
    {
        maquillage::StyleClassRecord record;
        record.loadFromXml (*definition);
        map[record.name] = record.style;
    }

    return map;
}

void BM_StyleDocumentParse (benchmark::State& state)
{
    // The text is built once, outside the loop, so only the parse is timed.
    const auto text = makeStyleDocument (500);

    for (auto _ : state)
    {
        juce::String error;
        benchmark::DoNotOptimize (maquillage::SkinDocumentParser::parse (text, error));
    }

    // Reports the throughput in bytes of UTF-8, which makes documents of different lengths
    // comparable.
    state.SetBytesProcessed ((int64_t) state.iterations() * text.getNumBytesAsUTF8());
}
BENCHMARK (BM_StyleDocumentParse)->Unit (benchmark::kMillisecond);

// Parses afresh in each iteration and then reads the classes, so the difference from the parse
// benchmark is the cost of the records. The document must parse, as the result is dereferenced at
// once.
void BM_StyleDocumentRead (benchmark::State& state)
{
    const auto text = makeStyleDocument (500);

    for (auto _ : state)
    {
        juce::String error;
        const auto document = maquillage::SkinDocumentParser::parse (text, error);
        benchmark::DoNotOptimize (readClasses (*document));
    }
}
BENCHMARK (BM_StyleDocumentRead)->Unit (benchmark::kMillisecond);

void BM_ApplyFiveClassesTo2000Elements (benchmark::State& state)
{
    juce::String error;
    const auto document = maquillage::SkinDocumentParser::parse (makeStyleDocument (500), error);
    const auto map = readClasses (*document);

    for (auto _ : state)
    {
        for (int element = 0; element < 2000; ++element)
        {
            // A new style for each element, so no element starts with values merged by the one
            // before it. The map is read only and shared by them all.
            maquillage::LayoutComponentStyle style;
            // The five numbers, one of them behind a feature condition, all lie within 0 to 499,
            // so each name is in the generated document.
            style.applyClassAttribute ("class1 class20 feature=Recording:class300 class4 class499", map,
                                       true);
            benchmark::DoNotOptimize (style.width.getValue());
        }
    }
}
BENCHMARK (BM_ApplyFiveClassesTo2000Elements)->Unit (benchmark::kMillisecond);

void BM_StyleCopyAndMerge (benchmark::State& state)
{
    juce::String error;
    // Two classes are enough: class0 makes the style that is copied, and class1 is merged over it.
    const auto document = maquillage::SkinDocumentParser::parse (makeStyleDocument (2), error);
    const auto map = readClasses (*document);
    maquillage::LayoutComponentStyle described;
    described.applyClassAttribute ("class0", map, true);

    for (auto _ : state)
    {
        // Each iteration merges into a fresh copy, so the described style keeps the values of
        // class0 alone and the merge does the same work each time.
        auto copy = described;
        copy.mergeFrom (map.at ("class1"), "class1");
        benchmark::DoNotOptimize (copy.height.getValue());
    }
}
BENCHMARK (BM_StyleCopyAndMerge)->Unit (benchmark::kMicrosecond);

// A skin's colour nested as deep as allowed (0), and a hostile one 20,000 deep (1), refused as malformed.
void BM_NestedColourExpression (benchmark::State& state)
{
    // Argument 0 takes the parser's own limit, so this case follows the constant if it changes;
    // argument 1 stays at 20,000.
    const auto levels = state.range (0) == 0 ? maquillage::kMaxColourNesting : 20000;
    // Two levels would read darker(darker(ff400000, 0.1), 0.1). At 20,000 levels the text has 13 x
    // 20,000 + 8 = 260,008 characters. It is built before the loop, so only the parse is timed.
    const auto text = juce::String::repeatedString ("darker(", levels) + "ff400000" +
                      juce::String::repeatedString (", 0.1)", levels);

    for (auto _ : state)
        benchmark::DoNotOptimize (maquillage::parseColourExpression (text).getARGB());
}
// Only the aggregates over the ten repetitions are printed, not the single repetitions.
BENCHMARK (BM_NestedColourExpression)
    ->DenseRange (0, 1)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst)
    ->ReportAggregatesOnly (true);
} // namespace
