/*
 * Feeds damaged manifests, drawings, templates and built-in resources to the code that reads them,
 * and passes when the process survives and failures locate themselves. One helper sends a set of
 * four texts through a skin source, the parser and the template code; the first test calls it with
 * truncated and then with randomly mutated texts. The developer console is shared by the whole
 * process, so the tests clear it around their work.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/Mutations.h"

#include "skin/layout/BuiltInResources.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/TemplatedString.h"

#include <gtest/gtest.h>

#include <random>

using maquillage::SkinDocumentParser;

namespace
{
const char* const kManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest hasMultipleSkins="yes">
  <skin><relativeRootPath>dark</relativeRootPath></skin>
</manifest>)";

const char* const kSubManifest = R"(<manifest default="yes">
  <name>Dark &amp; deep</name><version>2</version>
  <parameters>
    <keyword paramName="BG" defaultParamValue="ff000000" displayName="Background"/>
    <preset presetName="p"><keyword paramName="BG" paramValue="ff0000ff"/></preset>
  </parameters>
</manifest>)";

const char* const kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <halvorn-data slice-map="1 1 1 1"/>
  <g><rect x="1" y="1" width="8" height="8" fill="#{{c}}"/><path d="M0 0 L10 10"/></g>
</svg>)";

const char* const kTemplate = "pad{{index}} {{APP_friendlyDuration:{{d}}}} {{APP_friendlyNumber:2.5}}";

// Reads the texts as every kind of document the sources read; a failing parse must locate itself.
void readAll (const juce::String& manifest, const juce::String& subManifest, const juce::String& svg,
              const juce::String& templated)
{
    // The intact manifest points to "dark", which is why the other two texts are stored below that
    // folder; a damaged manifest may never lead to them.
    skin_testing::MemorySkinSource source (
        "", {{"manifest.xml", manifest}, {"dark/manifest.xml", subManifest}, {"dark/icon.svg", svg}});
    source.selectSkin (-1);
    source.applyPreset ("p");
    // The query supplies a value for {{c}}, the placeholder in the fill of the drawing, so an
    // intact kSvg ends up with fill="#ff0000".
    source.loadDrawable ("icon.svg?{{c}}=ff0000");

    for (auto* text : {&manifest, &subManifest, &svg})
    {
        juce::String error;

        // Where expat accepts what JUCE refuses, there is no position to give: JUCE's text stands alone.
        if (SkinDocumentParser::parse (*text, error) == nullptr && !error.startsWith ("line "))
        {
            // A failed ASSERT returns from this helper only, which must therefore be void; the
            // caller's loop still goes on to its next variant.
            ASSERT_FALSE (SkinDocumentParser::survey (*text).failed) << error;
        }
    }

    juce::StringPairArray arguments;
    arguments.set ("index", "1");
    arguments.set ("d", "93000");
    arguments.set ("APP_friendlyDuration:", "");
    // The log only grows; emptied here it stays quick to append to.
    maquillage::DeveloperConsole::getInstance()->clear();

    maquillage::TemplatedString value (templated);
    value.setArguments (arguments);
    juce::StringArray keys;
    maquillage::extractTemplateKeys (templated, keys);
}
} // namespace

TEST (SkinDocumentRobustness, TruncatedAndMutatedDocumentsAreReadWithoutACrash)
{
    const juce::String texts[] = {kManifest, kSubManifest, kSvg, kTemplate};
    int runs = 0;

    for (int which = 0; which < 4; ++which)
    {
        const auto whole = std::string (texts[which].toRawUTF8());

        // The upper bound is inclusive: a text of n bytes gives n + 1 variants, from the empty
        // text to the whole one. The other three texts stay intact, so trouble can be traced to
        // the one that was cut.
        for (size_t length = 0; length <= whole.size(); ++length)
        {
            juce::String cut[4] = {texts[0], texts[1], texts[2], texts[3]};
            cut[which] = juce::String::fromUTF8 (whole.data(), (int)length);
            readAll (cut[0], cut[1], cut[2], cut[3]);
            ++runs;
        }
    }

    // A fixed seed repeats the same random sequence on each run, so a mutation that fails can be
    // met again with the same build.
    std::mt19937 random (20260419);

    for (int i = 0; i < 2000; ++i)
    {
        readAll (skin_testing::mutateText (texts[0], random), skin_testing::mutateText (texts[1], random),
                 skin_testing::mutateText (texts[2], random), skin_testing::mutateText (texts[3], random));
        ++runs;
    }

    // The mutation loop alone reaches exactly 2000, so this holds only if the truncation loop ran
    // as well.
    EXPECT_GT (runs, 2000);
    maquillage::DeveloperConsole::getInstance()->clear();
}

TEST (SkinDocumentRobustness, AFailingDocumentIsLoggedWithItsName)
{
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();
    skin_testing::MemorySkinSource source ("", {{"manifest.xml", "<manifest>\n<name>x</name>\n<version"}});
    EXPECT_EQ (source.getNumSkins(), 0);
    EXPECT_TRUE (console->getText().startsWith ("manifest.xml, line 3, in <manifest>: "))
        << console->getText();
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));
}

TEST (SkinDocumentRobustness, TheBuiltInDocumentsCutAnywhereAreReadOrLocated)
{
    for (const auto* name :
         {"manifest.xml", "application.xml", "debugger_icon.svg", "clear_icon.svg", "reload_icon.svg"})
    {
        SCOPED_TRACE (name);
        int size = 0;
        const auto* data = maquillage::getNamedResource (name, size);
        ASSERT_NE (data, nullptr);

        for (int step = 0; step < 50; ++step)
        {
            // Multiplying before dividing spreads the cuts over the resource: with size 1000, step
            // 7 cuts at 140. Step 0 gives the empty text and step 49 stops at 980, so the whole
            // document is not among the variants.
            const auto cut = juce::String::fromUTF8 (data, size * step / 50);
            juce::String error;

            if (SkinDocumentParser::parse (cut, error) == nullptr && !error.startsWith ("line "))
            {
                ASSERT_FALSE (SkinDocumentParser::survey (cut).failed) << error;
            }
        }
    }
}
