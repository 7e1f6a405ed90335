/*
 * Checks the resources compiled into the program, first by name and size, then the icons as
 * drawings, and at last the skin source that serves them. The lookup returns a pointer and a
 * length, and the tests pass both on, so the text is never taken to end at a zero byte.
 */
#include "skin/layout/SkinSourceBinaryData.h"

#include "skin/layout/BuiltInResources.h"
#include "skin/layout/SkinDocumentParser.h"

#include <gtest/gtest.h>

using maquillage::getNamedResource;

TEST (BuiltInResources, NamesAreExactAndSizesFixed)
{
    struct Case
    {
        const char* name;
        int size;
    };

    // Size 0 stands for a name that must not be found. Another case, a folder in front of the name
    // and an empty name all miss.
    const Case cases[] = {{"manifest.xml", 119},   {"application.xml", 1214}, {"debugger_icon.svg", 1745},
                          {"clear_icon.svg", 515}, {"reload_icon.svg", 1246}, {"Manifest.xml", 0},
                          {"x/manifest.xml", 0},   {"x\\manifest.xml", 0},    {"", 0},
                          {"nBnifest.xml", 0}}; // "nBnifest.xml" has the hash of "manifest.xml"

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at -1, so a lookup that fails without setting the size to 0 is noticed.
        int size = -1;
        auto* data = getNamedResource (c.name, size);
        EXPECT_EQ (size, c.size);
        EXPECT_EQ (data != nullptr, c.size > 0);

        if (data != nullptr)
        {
            juce::String error;
            // The icons are XML as well, so the skin's document parser has to accept each resource
            // found, not just the two skin documents.
            EXPECT_NE (maquillage::SkinDocumentParser::parse (juce::String::fromUTF8 (data, size), error),
                       nullptr)
                << error;
        }
    }
}

TEST (BuiltInResources, TheIconsAreDrawingsOfTheirViewBoxes)
{
    struct Case
    {
        const char* svg;
        int size;
        float extent;
    };

    const Case cases[] = {
        {maquillage::BuiltInResources::debuggerIconSvg, maquillage::BuiltInResources::debuggerIconSvgSize,
         100.0f},
        {maquillage::BuiltInResources::clearIconSvg, maquillage::BuiltInResources::clearIconSvgSize, 100.0f},
        {maquillage::BuiltInResources::reloadIconSvg, maquillage::BuiltInResources::reloadIconSvgSize,
         72.0f}};

    for (auto& c : cases)
    {
        auto xml = juce::parseXML (juce::String::fromUTF8 (c.svg, c.size));
        ASSERT_NE (xml, nullptr);
        // The extent is turned into an int because the attribute is written without decimals:
        // 72.0f has to give "0 0 72 72".
        EXPECT_EQ (xml->getStringAttribute ("viewBox"),
                   "0 0 " + juce::String ((int)c.extent) + " " + juce::String ((int)c.extent));
        EXPECT_NE (juce::Drawable::createFromSVG (*xml), nullptr);
    }
}

TEST (SkinSourceBinaryData, TheEnginesDefaultSkinIsBuiltIn)
{
    maquillage::SkinSourceBinaryData source ("");
    ASSERT_EQ (source.getNumSkins(), 1);
    EXPECT_TRUE (source.isBuiltIn());
    // The skin list has an entry 0, but none is selected until a caller chooses it. Its
    // description can be read all the same.
    EXPECT_EQ (source.getCurrentSkinIndex(), -1);
    EXPECT_EQ (source.getSkinDescription (0)->name, "Maquillage");
    EXPECT_EQ (source.getSkinDescription (0)->version, "1.0");

    auto application = juce::parseXML (source.loadApplicationDocument());
    ASSERT_NE (application, nullptr);
    EXPECT_TRUE (application->hasTagName ("application"));
    EXPECT_NE (source.loadDrawable ("clear_icon.svg"), nullptr);
    // A name that is not built in gives a null drawing or a null image, not an exception.
    EXPECT_EQ (source.loadDrawable ("none.svg"), nullptr);
    EXPECT_TRUE (source.loadImage ("none.png", -1).isNull());
}
