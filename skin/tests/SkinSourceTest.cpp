/*
 * Checks how a skin source finds its manifest, reads the skins listed there, selects one and
 * serves documents with that skin's parameter values filled in. The tests run on an in-memory
 * source: its file map stands for the disk, its requested list records the paths asked for, and
 * its unreadable list makes chosen files fail. Several tests share the threeSkins() files, so a
 * change to one of those texts can shift expectations in several places. Tests that load documents
 * select a skin first, because selecting loads the default values that the substitution then uses.
 */
#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/DeveloperConsole.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using skin_testing::MemorySkinSource;

namespace
{
// The second entry names its own sub-manifest, while the other two get manifest.xml inside their
// root path: "dark" leads to dark/manifest.xml, "light" to light/other.xml.
const char* const kThreeSkins = R"(<manifest hasMultipleSkins="yes">
  <skin><relativeRootPath>dark</relativeRootPath></skin>
  <skin><relativeRootPath>light</relativeRootPath><manifestPath>light/other.xml</manifestPath></skin>
  <skin><relativeRootPath>broken</relativeRootPath></skin>
</manifest>)";

// The root path here disagrees with the "dark" given by the listing manifest, which shows which of
// the two wins. The preset has three entries, but one is neither a keyword nor a script and is
// dropped when the preset is read.
const char* const kDark = R"(<manifest default="true">
  <Name>Dark C++</Name><relativeRootPath>elsewhere</relativeRootPath>
  <parameters>
    <keyword paramName="BG" defaultParamValue="black"/>
    <script paramName="showGrid" defaultParamValue="true"/>
    <preset presetName="blue">
      <keyword paramName="BG" paramValue="blue"/>
      <script paramName="showGrid" paramValue="false"/>
      <other paramName="x" paramValue="y"/>
    </preset>
  </parameters>
</manifest>)";

// There is no default attribute and no showGrid parameter. Selecting this skin after the dark one
// therefore shows values being dropped, and using this text as the sole manifest gives a source
// without a default skin.
const char* const kLight = R"(<manifest><name>Light</name>
  <parameters><keyword paramName="BG" defaultParamValue="white"/></parameters></manifest>)";

std::map<juce::String, juce::String> threeSkins()
{
    // Paths are relative to the empty root that the tests pass. The broken manifest never closes
    // its elements, so it fails to parse. In the dark documents BG is a keyword, showGrid a script
    // parameter, and {{label}} occurs twice to show that each occurrence is filled.
    return {{"manifest.xml", kThreeSkins},
            {"dark/manifest.xml", kDark},
            {"light/other.xml", kLight},
            {"broken/manifest.xml", "<manifest><name>broken"},
            {"dark/application.xml", "<application color=\"BG\" script=\"showGrid(a + b)\"/>"},
            {"dark/item.xml", "<item text=\"{{label}}\" tip=\"{{label}}\" sum=\"{{sum}}\"/>"}};
}
} // namespace

TEST (SkinSource, TheRootPathNamesTheManifest)
{
    struct Case
    {
        const char* root;
        const char* manifest;
    };

    // A root ending in .xml is the manifest itself; otherwise manifest.xml is appended. The empty
    // root gets no leading slash, and the dot in the folder a.b does not make the last root a file
    // name.
    const Case cases[] = {{"/skins/MySkin/skin.xml", "/skins/MySkin/skin.xml"},
                          {"MySkin", "MySkin/manifest.xml"},
                          {"", "manifest.xml"},
                          {"C:\\skins\\a.b\\skin", "C:\\skins\\a.b\\skin/manifest.xml"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.root);
        MemorySkinSource source (c.root, {});
        ASSERT_FALSE (source.requested.isEmpty());
        // The constructor itself asks for the manifest, so the list is filled without a further
        // call, even though the file map is empty.
        EXPECT_EQ (source.requested[0], c.manifest);
    }
}

TEST (SkinSource, ABareApplicationDocumentIsOneDefaultSkin)
{
    // The root element is an application, not a manifest, so the document itself counts as the one
    // skin, and its name and description fall back to "Default".
    MemorySkinSource source ("", {{"manifest.xml", "<application/>"}});
    ASSERT_EQ (source.getNumSkins(), 1);
    auto* skin = source.getSkinDescription (0);
    EXPECT_TRUE (skin->isDefault);
    EXPECT_FALSE (skin->fromManifest);
    EXPECT_EQ (skin->name, "Default");
    EXPECT_EQ (skin->description, "Default");
}

TEST (SkinSource, MultipleSkinsAreReadFromTheirSubManifests)
{
    MemorySkinSource source ("", threeSkins());

    ASSERT_EQ (source.getNumSkins(), 2) << "the unparsable sub-manifest is skipped";
    auto* dark = source.getSkinDescription (0);
    EXPECT_EQ (dark->relativeRootPath, "dark") << "the skin element's root wins over the sub-manifest's";
    EXPECT_EQ (dark->name, "Dark C++") << "child names match without regard to case, and '+' stays";
    EXPECT_TRUE (dark->isDefault);
    ASSERT_EQ (dark->parameters.size(), 2);
    ASSERT_EQ (dark->presets.size(), 1);
    // Two of the three entries remain: the keyword and the script.
    EXPECT_EQ (dark->presets[0].entries.size(), 2);
    EXPECT_EQ (source.getSkinDescription (1)->name, "Light");
    EXPECT_TRUE (source.requested.contains ("dark/manifest.xml"));
    EXPECT_TRUE (source.requested.contains ("light/other.xml"));

    // The console is shared by the whole process and may hold text from other tests, so the check
    // looks for a part of the text instead of comparing all of it.
    EXPECT_TRUE (
        maquillage::DeveloperConsole::getInstance()->getText().contains ("broken/manifest.xml, line "))
        << "an unparsable sub-manifest is logged with its located error";
}

TEST (SkinSource, BooleanAttributesReadTheirFirstCharacter)
{
    struct Case
    {
        const char* value;
        bool expected;
    };

    // The row " true" shows that a leading space is passed over before the first character is
    // judged, and "Y" and "T" show that case does not matter.
    const Case cases[] = {{"yes", true}, {"Y", true},  {" true", true}, {"T", true},     {"1", true},
                          {"no", false}, {"0", false}, {"", false},     {"false", false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        juce::XmlElement element ("manifest");
        element.setAttribute ("hasMultipleSkins", c.value);
        EXPECT_EQ (maquillage::SkinSource::readBoolean (element, "hasMultipleSkins", false), c.expected);
    }
}

TEST (SkinSource, SelectionResetsValuesOnlyWhenTheSkinChanges)
{
    MemorySkinSource source ("", threeSkins());
    EXPECT_EQ (source.getCurrentSkinIndex(), -1);

    EXPECT_TRUE (source.selectSkin (-1));
    EXPECT_EQ (source.getCurrentSkinIndex(), 0) << "-1 takes the default skin";
    EXPECT_EQ (source.getKeywordParameterValue ("BG"), "black");
    EXPECT_EQ (source.getParameterValues().scriptValues["showGrid"], "true");

    // The edited value is the probe: had selecting skin 0 again reloaded the defaults, BG would be
    // back at "black".
    source.setKeywordParameterValue ("BG", "red");
    EXPECT_TRUE (source.selectSkin (0));
    EXPECT_EQ (source.getKeywordParameterValue ("BG"), "red") << "the same skin keeps edited values";

    // Valid indexes are 0 and 1. An index past them still returns true, so the return value does
    // not tell whether the selection moved.
    EXPECT_TRUE (source.selectSkin (7));
    EXPECT_EQ (source.getCurrentSkinIndex(), 0) << "past the end keeps the current skin";

    EXPECT_TRUE (source.selectSkin (1));
    // A real change replaces the whole set: BG goes from "red" to the light skin's "white", and
    // showGrid, which that skin does not declare, is gone.
    EXPECT_EQ (source.getKeywordParameterValue ("BG"), "white");
    EXPECT_FALSE (source.hasParameterValue ("showGrid"));

    EXPECT_TRUE (source.selectSkin (-5));
    EXPECT_EQ (source.getCurrentSkinIndex(), 0) << "an index below -1 is taken as -1";
}

TEST (SkinSource, WithoutADefaultSkinMinusOneSelectsNothing)
{
    // The one skin is not marked as default, so -1 finds nothing to take; the call still returns
    // true and no values are loaded.
    MemorySkinSource source ("", {{"manifest.xml", kLight}});
    EXPECT_TRUE (source.selectSkin (-1));
    EXPECT_EQ (source.getCurrentSkinIndex(), -1);
    EXPECT_EQ (source.getParameterValues().keywordValues.size(), 0);
}

TEST (SkinSource, IdentifiersReplaceSeparatorsAndDropLeadingDashes)
{
    MemorySkinSource dark ("/skins/Dark", {}, 0);
    // Each separator becomes a dash, giving "-skins-Dark"; the leading dash is dropped and the
    // skin index appended. In the second path the colon and the backslash each give a dash, hence
    // "C--".
    EXPECT_EQ (dark.getSkinIdentifier(), "skins-Dark_0");
    MemorySkinSource blue ("C:\\Skins\\Blue", {}, 2);
    EXPECT_EQ (blue.getSkinIdentifier(), "C--Skins-Blue_2");
}

TEST (SkinSource, KeywordsAreSubstitutedAndPlusSignsKept)
{
    MemorySkinSource source ("", threeSkins());
    source.selectSkin (0);
    source.setKeywordParameterValue ("BG", "blue");
    EXPECT_EQ (source.loadApplicationDocument(), "<application color=\"blue\" script=\"showGrid(a + b)\"/>");
}

TEST (SkinSource, APresetStoresEachEntryByItsKind)
{
    MemorySkinSource source ("", threeSkins());
    source.selectSkin (0);
    source.applyPreset ("blue");
    EXPECT_EQ (source.getKeywordParameterValue ("BG"), "blue");
    EXPECT_EQ (source.getParameterValues().scriptValues["showGrid"], "false");
    EXPECT_FALSE (source.getKeywordParameterValues().containsKey ("showGrid"));
    EXPECT_EQ (source.loadApplicationDocument(), "<application color=\"blue\" script=\"showGrid(a + b)\"/>")
        << "a script value's name is not replaced in documents";
}

TEST (SkinSource, ArgumentsFillDocumentsAndArePositionedPerArgumentSet)
{
    MemorySkinSource source ("", threeSkins());
    source.selectSkin (0);

    // Both {{label}} places take "Play". The sum argument is itself an expression between "%eval("
    // and ")%", so 1+2 is worked out and 3 is written.
    EXPECT_EQ (source.loadTextWithArguments (juce::URL ("item.xml")
                                                 .withParameter ("{{label}}", "Play")
                                                 .withParameter ("{{sum}}", "%eval(1+2)%")),
               "<item text=\"Play\" tip=\"Play\" sum=\"3\"/>");

    EXPECT_EQ (
        source.loadTextWithArguments (juce::URL ("item.xml").withParameter ("{{sum}}", "%eval(nonsense(%")),
        "<item text=\"{{label}}\" tip=\"{{label}}\" sum=\"%eval(nonsense(%\"/>")
        << "a later load with other argument names is positioned again; an unclosed %eval( stays";

    // Here ")%" does close the expression, leaving "nonsense(", which cannot be evaluated and so
    // gives "undefined".
    EXPECT_EQ (
        source.loadTextWithArguments (juce::URL ("item.xml").withParameter ("{{sum}}", "%eval(nonsense()%")),
        "<item text=\"{{label}}\" tip=\"{{label}}\" sum=\"undefined\"/>");

    // Ordinary query decoding would turn each plus into a space and spoil both "C++" and "1+2".
    EXPECT_EQ (source.loadTextWithArguments (
                   maquillage::SkinSource::nameToUrl ("item.xml?{{label}}=C++&{{sum}}=%eval(1+2)%")),
               "<item text=\"C++\" tip=\"C++\" sum=\"3\"/>")
        << "a name made into a URL keeps its plus signs";
}

TEST (SkinSource, AnEndlessExpressionGivesUndefined)
{
    // The evaluator has to give up on the loop by itself, or this call would never return.
    EXPECT_EQ (maquillage::SkinSource::evaluateExpression ("while (true) {}"), "undefined");
    EXPECT_EQ (maquillage::SkinSource::evaluateExpression ("'a' + 'b'"), "ab");
}

TEST (SkinSource, PicturesWithEmptyOrUnfilledNamesAreNotRead)
{
    MemorySkinSource source ("", threeSkins());
    EXPECT_TRUE (source.loadImage ("", -1).isNull());
    EXPECT_TRUE (source.loadImage ("pad{{colour}}.png", -1).isNull());
}

TEST (SkinSource, DrawingsTakeTheirArgumentsAndSliceMap)
{
    MemorySkinSource source ("", {{"dark/manifest.xml", kDark},
                                  {"icon.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
    <halvorn-data slice-map="1,2,3,4"/><rect width="10" height="10" fill="#{{colour}}"/></svg>)"}});

    // The part after the question mark is the argument list: ff0000 replaces the placeholder,
    // making the fill "#ff0000" before the drawing is parsed.
    auto drawing = source.loadDrawable ("icon.svg?{{colour}}=ff0000");
    ASSERT_NE (drawing, nullptr);
    EXPECT_EQ (drawing->getProperties()["slice-map"].toString(), "1,2,3,4");
}

TEST (SkinSource, ExportCopiesWholeFoldersOnly)
{
    MemorySkinSource source ("", threeSkins());
    // This path also starts with "dark", so matching without the slash would export it as
    // er/stray.xml.
    source.files["darker/stray.xml"] = "stray";
    // Ten characters repeated 50000 times make the 500000 bytes expected below.
    source.files["dark/sub/deep.txt"] = juce::String::repeatedString ("0123456789", 50000);
    testing_support::TempDirectory out;

    ASSERT_TRUE (source.exportSkin (0, out.getFolder()));
    EXPECT_TRUE (out.file ("manifest.xml").existsAsFile());
    EXPECT_EQ (out.file ("sub/deep.txt").getSize(), 500000) << "written in chunks, whole";
    EXPECT_FALSE (out.file ("er/stray.xml").exists()) << "darker/ is not inside dark/";

    EXPECT_FALSE (source.exportSkin (5, out.getFolder()));

    // application.xml sorts before item.xml, so it has already been copied when the export reaches
    // the unreadable file and returns false.
    source.unreadable.add ("dark/item.xml");
    testing_support::TempDirectory partial;
    EXPECT_FALSE (source.exportSkin (0, partial.getFolder()));
    EXPECT_TRUE (partial.file ("application.xml").existsAsFile()) << "files copied before the failure stay";
}
