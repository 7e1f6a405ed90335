#include "application/BuiltInSkin.h"
#include "application/SkinResources.h"

#include "application/tests/support/FakeSkinTable.h"
#include "application/tests/support/SkinFiles.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinSourceBinaryData.h"

#include <gtest/gtest.h>

namespace skin_binary_data_test
{

using windows_testing::FakeSkinTable;
using windows_testing::middleColourOf;
using windows_testing::pngOf;

const char* const kFakeManifest = "<manifest default=\"true\"><name>Fake</name></manifest>";

const char* const kRedSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <rect x="0" y="0" width="20" height="20" fill="#ff0000"/></svg>)";

juce::String consoleText()
{
    auto* console = maquillage::DeveloperConsole::getInstanceWithoutCreating();
    return console != nullptr ? console->getText() : juce::String();
}

TEST (SkinBinaryData, TheBuiltInSourceIsTheTablesSkinWithItsFilesInListOrder)
{
    auto source = torvane_program::createBuiltInSkinSource();
    EXPECT_TRUE (source->isBuiltIn());
    EXPECT_EQ (source->getRootPath(), "");
    EXPECT_EQ (source->getMainDocumentName(), "application.xml");
    EXPECT_EQ (torvane_program::getBuiltInSkinPath(), "");
    ASSERT_EQ (source->getNumSkins(), 1);
    EXPECT_EQ (source->getSkinDescription (0)->name, "Selkirt");
    EXPECT_EQ (source->getFileList(), windows_testing::listedSkinNames());
    EXPECT_TRUE (source->loadApplicationDocument().contains ("<application>"));
}

TEST (SkinBinaryData, SlashAndBackslashPathsGiveTheSameTextAndDrawingButStreamsTakeOnlyTheTablesName)
{
    auto source = torvane_program::createBuiltInSkinSource();
    const auto slashed = source->readText ("modules/module.init.xml");
    EXPECT_TRUE (slashed.contains ("script.init.js"));
    EXPECT_EQ (slashed, source->readText ("modules\\module.init.xml"));

    auto drawing = source->readDrawable ("images/topbar/play.svg");
    auto twin = source->readDrawable ("images\\topbar\\play.svg");
    ASSERT_NE (drawing, nullptr);
    ASSERT_NE (twin, nullptr);
    EXPECT_EQ (drawing->getDrawableBounds(), twin->getDrawableBounds());

    EXPECT_EQ (source->createInputStream ("modules/module.init.xml"), nullptr);
    auto stream = source->createInputStream ("modules\\module.init.xml");
    auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
    ASSERT_NE (memory, nullptr);
    int size = 0;
    const auto* data = torvane_program::getSkinResource ("modules\\module.init.xml", size);
    EXPECT_EQ (memory->getData(), static_cast<const void*> (data)) << "the table's bytes, read in place";
    EXPECT_EQ (memory->getDataSize(), (size_t)size);
}

TEST (SkinBinaryData, PicturesAreCachedUnderTheSourcesOwnIdentityAndThePath)
{
    FakeSkinTable table (std::map<juce::String, juce::String>{{"manifest.xml", kFakeManifest}});
    table.addBytes ("images\\red.png", pngOf (juce::Colours::red));
    auto source = table.makeSource();

    // What another source keyed by the path alone would have left in the cache.
    juce::Image impostor (juce::Image::ARGB, 4, 4, true);
    impostor.clear (impostor.getBounds(), juce::Colours::green);
    juce::ImageCache::addImageToCache (impostor, juce::String ("images/red.png").hashCode64());
    juce::ImageCache::addImageToCache (impostor, juce::String ("images\\red.png").hashCode64());

    const auto first = source->readImage ("images/red.png");
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_TRUE (first == source->readImage ("images/red.png")) << "one cache entry: the same pixels again";

    maquillage::SkinSourceBinaryData engine ("");
    EXPECT_FALSE (engine.readImage ("images/red.png") == first) << "the engine's source has its own pictures";

    EXPECT_FALSE (source->readImage ("images/none.png").isValid());
    EXPECT_FALSE (source->readImage ("images/none.png").isValid()) << "an unknown picture stays invalid";

    auto builtIn = torvane_program::createBuiltInSkinSource();
    EXPECT_FALSE (builtIn->readImage ("application.xml").isValid()) << "a document is no picture";
}

TEST (SkinBinaryData, DrawingsTakeTheirQueryKeywordsAndSliceMapAndKeepTheirPlusSigns)
{
    FakeSkinTable table ({
        {"manifest.xml", R"(<manifest default="true"><name>Fake</name><parameters>
            <keyword paramName="KEYCOLOUR" defaultParamValue="0000ff"/></parameters></manifest>)"},
        {"images\\x.svg", kRedSquare},
        {"images\\keyed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
            <rect x="0" y="0" width="20" height="20" fill="#KEYCOLOUR"/></svg>)"},
        {"images\\sliced.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
            <halvorn-data slice-map="4 4 4 4"/><rect width="20" height="20" fill="#ff0000"/></svg>)"},
        {"images\\plus.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
            <rect x="0" y="0" width="1e+1" height="4" fill="#ff0000"/></svg>)"},
    });
    table.addBytes ("images\\pic.png", pngOf (juce::Colours::red));
    auto source = table.makeSource();

    auto recoloured = source->readDrawable ("images/x.svg?ff0000=00ff00");
    ASSERT_NE (recoloured, nullptr);
    EXPECT_EQ (middleColourOf (*recoloured), juce::Colour (0xff00ff00));

    auto keyed = source->readDrawable ("images/keyed.svg");
    ASSERT_NE (keyed, nullptr);
    EXPECT_EQ (middleColourOf (*keyed), juce::Colour (0xff0000ff)) << "the skin's keyword replaced";

    auto sliced = source->readDrawable ("images/sliced.svg");
    ASSERT_NE (sliced, nullptr);
    EXPECT_EQ (sliced->getProperties()["slice-map"].toString(), "4 4 4 4");

    auto plus = source->readDrawable ("images/plus.svg");
    ASSERT_NE (plus, nullptr);
    EXPECT_FLOAT_EQ (plus->getDrawableBounds().getWidth(), 10.0f) << "1e+1 read with its plus sign";

    EXPECT_NE (source->readDrawable ("images/pic.png"), nullptr) << "a picture without a query";
    EXPECT_EQ (source->readDrawable ("images/pic.png?ff0000=00ff00"), nullptr)
        << "a picture is looked up with its query, which no name has";
}

TEST (SkinBinaryData, UnknownNamesGiveNothingAndLogNothing)
{
    auto source = torvane_program::createBuiltInSkinSource();
    const auto before = consoleText();

    for (auto* name : {"", "nothing.xml", "images/none.svg", "images/none.svg?a=b", "MANIFEST.XML"})
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (source->readText (name), "");
        EXPECT_FALSE (source->readImage (name).isValid());
        EXPECT_EQ (source->readDrawable (name), nullptr);
        EXPECT_EQ (source->createInputStream (name), nullptr);
    }

    EXPECT_EQ (consoleText(), before);
}

TEST (SkinBinaryData, QueriesWithoutValuesWithEscapesOrEmptyPartsAreReadSafely)
{
    FakeSkinTable table ({{"manifest.xml", kFakeManifest}, {"images\\x.svg", kRedSquare}});
    auto source = table.makeSource();

    struct Case
    {
        const char* path;
        juce::uint32 middle; // kAnyColour: whatever the SVG reader makes of the text
    };
    constexpr juce::uint32 kAnyColour = 1;
    const Case cases[] = {
        {"images/x.svg?ff0000", kAnyColour},          // a name without "=" has an empty value
        {"images/x.svg?ff%30000=00ff00", 0xff00ff00}, // "%30" is "0"
        {"images/x.svg?ff0000=", kAnyColour},         // the colour becomes "#"
        {"images/x.svg?=00ff00", 0xffff0000},         // an empty name is skipped
        {"images/x.svg?%zz=%", 0xffff0000},
        {"images/x.svg?", 0xffff0000},
        {"images/x.svg?&&=&", 0xffff0000},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        auto drawing = source->readDrawable (c.path);
        ASSERT_NE (drawing, nullptr);

        if (c.middle != kAnyColour)
        {
            EXPECT_EQ (middleColourOf (*drawing).getARGB(), c.middle);
        }
    }
}

TEST (SkinBinaryData, AnIconOrAPictureCutShortAtEveryByteGivesNothingOrADrawingButNeverACrash)
{
    int size = 0;
    const auto* logo = torvane_program::getSkinResource ("images\\logo.svg", size);
    ASSERT_NE (logo, nullptr);

    FakeSkinTable table (std::map<juce::String, juce::String>{{"manifest.xml", kFakeManifest}});
    table.addBytes ("images\\logo.svg", juce::MemoryBlock (logo, (size_t)size));
    const auto png = pngOf (juce::Colours::red, 16, 16);
    table.addBytes ("images\\pic.png", png);
    auto source = table.makeSource();

    int drawings = 0;
    for (int length = 0; length <= size; ++length)
    {
        FakeSkinTable::prefixLimit() = length;
        drawings += source->readDrawable ("images/logo.svg") != nullptr ? 1 : 0;
        source->readImage ("images/logo.svg");
    }
    EXPECT_GE (drawings, 1) << "the whole icon is a drawing";

    for (int length = 0; length <= (int)png.getSize(); ++length)
    {
        FakeSkinTable::prefixLimit() = length;
        juce::ImageCache::releaseUnusedImages();
        source->readDrawable ("images/pic.png");
        source->readImage ("images/pic.png");
    }
}

} // namespace skin_binary_data_test
