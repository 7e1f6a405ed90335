// Skin sources: exporting a large skin beside cp -r, loading a document with arguments, and parsing a large
// document beside xmllint. The ratios are the two rows of a pair read together.

#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinSourceFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// Sets skin operations of this code beside command-line tools that do comparable work on the same
// files. Test data goes into folders under the system's temporary directory, named by the current
// time. Each large input is a function's static: it is written on first use, before a timed loop
// starts, and later calls get the same path. The export and copy benchmarks empty their target
// with the timer paused, while the text benchmarks differ in whether the cache is cleared before
// each load.
juce::File benchFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("selkirt-skin-bench-" + juce::String (juce::Time::currentTimeMillis()))
                      .getChildFile (name);
    folder.createDirectory();
    return folder;
}

// 2,000 files of 25 KB (50 MB) in 40 folders.
const juce::File& largeSkin()
{
    static const juce::File folder = []
    {
        auto skin = benchFolder ("large");
        skin.getChildFile ("manifest.xml").replaceWithText ("<manifest><name>Large</name></manifest>");
        juce::MemoryBlock block (25 * 1000);

        // Repeats the alphabet: byte 0 is a, byte 25 is z and byte 26 is a again.
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char)('a' + i % 26);

        for (int i = 0; i < 2000; ++i)
        {
            // File 41 becomes d1/f41.png, which puts 50 files into each of the 40 folders.
            auto file = skin.getChildFile ("d" + juce::String (i % 40))
                            .getChildFile ("f" + juce::String (i) + ".png");
            file.getParentDirectory().createDirectory();
            file.replaceWithData (block.getData(), block.getSize());
        }

        return skin;
    }();
    return folder;
}

void BM_ExportSkin (benchmark::State& state)
{
    // Calling largeSkin here writes the files, if they do not exist yet, before the loop begins.
    maquillage::SkinSourceFile source (largeSkin().getFullPathName(), 0);
    auto out = benchFolder ("export");

    for (auto _ : state)
    {
        // Deleting the previous export would otherwise count as export time. Each run starts from
        // an empty folder, so it creates files and never overwrites them.
        state.PauseTiming();
        out.deleteRecursively();
        out.createDirectory();
        state.ResumeTiming();
        benchmark::DoNotOptimize (source.exportSkin (0, out));
    }

    out.getParentDirectory().deleteRecursively();
}

void BM_CopyRecursively (benchmark::State& state)
{
    auto out = benchFolder ("copy");
    // The trailing /. copies the contents of the folder and not the folder itself, so both
    // benchmarks leave the same layout. The quotes keep a path with spaces in one piece.
    const auto command = "cp -r '" + largeSkin().getFullPathName() + "/.' '" + out.getFullPathName() + "'";

    for (auto _ : state)
    {
        state.PauseTiming();
        out.deleteRecursively();
        out.createDirectory();
        state.ResumeTiming();
        // The time includes starting a shell and cp. The work is done in a child process, so the
        // wall time, not the CPU time, is the column to compare with the export.
        benchmark::DoNotOptimize (std::system (command.toRawUTF8()));
    }

    out.getParentDirectory().deleteRecursively();
}

// A 200 KB item template with 20 arguments.
const juce::File& itemSkin()
{
    static const juce::File folder = []
    {
        auto skin = benchFolder ("items");
        skin.getChildFile ("manifest.xml").replaceWithText ("<application/>");
        juce::String text;

        // 200 rows of 20 cells make 4,000 lines, in which each placeholder occurs 200 times.
        for (int row = 0; row < 200; ++row)
            for (int a = 0; a < 20; ++a)
                text << "<cell text=\"{{arg" << a << "}}\" style=\"padding: 2px; colour: 112233\"/>\n";

        skin.getChildFile ("item.xml").replaceWithText (text);
        return skin;
    }();
    return folder;
}

juce::URL itemUrl()
{
    juce::URL url ("item.xml");

    // The parameter's name includes the braces, exactly as the placeholder stands in the template:
    // {{arg3}} goes with value 3. withParameter returns a new URL, hence the assignment.
    for (int a = 0; a < 20; ++a)
        url = url.withParameter ("{{arg" + juce::String (a) + "}}", "value " + juce::String (a));

    return url;
}

void BM_LoadTextWithArgumentsFirst (benchmark::State& state)
{
    maquillage::SkinSourceFile source (itemSkin().getFullPathName(), 0);
    const auto url = itemUrl();

    for (auto _ : state)
    {
        // Without this the second iteration could be answered from the cache, and the figure would
        // approach that of the cached benchmark. The clearing itself is timed too.
        source.clearTextCache();
        benchmark::DoNotOptimize (source.loadTextWithArguments (url));
    }
}

void BM_LoadTextWithArgumentsCached (benchmark::State& state)
{
    maquillage::SkinSourceFile source (itemSkin().getFullPathName(), 0);
    const auto url = itemUrl();
    // An untimed first load fills the cache, so that the loop measures repeated loads alone.
    source.loadTextWithArguments (url);

    for (auto _ : state)
        benchmark::DoNotOptimize (source.loadTextWithArguments (url));
}

// A 2 MB style document.
const juce::File& largeDocument()
{
    static const juce::File file = []
    {
        auto document = benchFolder ("parse").getChildFile ("style.xml");
        juce::String text ("<application><head><style>\n");

        // Each element has its own name, class0 to class13999, and its text holds an entity, so
        // the parser has names to match and text to decode.
        for (int i = 0; i < 14000; ++i)
            text << "  <class" << i << " width=\"50%\" height=\"auto\" xPositionning=\"left\" "
                 << "background-color=\"ff102030\"><inner a=\"1\">text &amp; more</inner></class" << i
                 << ">\n";

        text << "</style></head></application>\n";
        document.replaceWithText (text);
        return document;
    }();
    return file;
}

void BM_ParseLargeDocument (benchmark::State& state)
{
    // The file is read before the loop, so this row is parsing alone, whereas the xmllint row also
    // contains process start and file reading.
    const auto text = largeDocument().loadFileAsString();

    for (auto _ : state)
    {
        juce::String error;
        benchmark::DoNotOptimize (maquillage::SkinDocumentParser::parse (text, error));
    }
}

void BM_XmllintLargeDocument (benchmark::State& state)
{
    const auto command = "xmllint --noout '" + largeDocument().getFullPathName() + "'";

    for (auto _ : state)
        benchmark::DoNotOptimize (std::system (command.toRawUTF8()));
}
} // namespace

// A fixed count of three, since each iteration writes 50 MB.
BENCHMARK (BM_ExportSkin)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_CopyRecursively)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_LoadTextWithArgumentsFirst)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LoadTextWithArgumentsCached)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ParseLargeDocument)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_XmllintLargeDocument)->Unit (benchmark::kMillisecond);
