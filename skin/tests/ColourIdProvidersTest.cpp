#include "skin/style/ColorIdRegistry.h"
#include "skin/style/ColourIdProviders.h"
#include "skin/style/JuceColorProvider.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/style/LubeColorProvider.h"
#include "skin/style/ViceColorProvider.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

namespace colour_id_providers_test
{

using maquillage::ColorIdRegistry;

/** The registry as start-up leaves it: deleted, then filled by the providers. */
ColorIdRegistry& freshlyRegistered()
{
    torvane_program::deleteColourIdMap();
    torvane_program::registerColourIdProviders();
    return ColorIdRegistry::getInstance();
}

template <typename Provider> int countOf()
{
    Provider provider;
    provider.fillColourIds();
    return provider.getColourIds().size();
}

TEST (ColourIdProviders, EveryNameHasAKeyOfItsOwn)
{
    // A shared hash would merge two names into one key, so the counts prove none collide.
    EXPECT_EQ (countOf<torvane_program::JuceColorProvider>(), 108);
    EXPECT_EQ (countOf<torvane_program::LubeColorProvider>(), 27);
    EXPECT_EQ (countOf<torvane_program::ViceColorProvider>(), 17);
    EXPECT_EQ (freshlyRegistered().getEntries().size(), 152u);
}

TEST (ColourIdProviders, NamesGiveTheirToolkitsIdentifiers)
{
    auto& registry = freshlyRegistered();

    const struct
    {
        const char* name;
        int colourId;
    } cases[] = {
        {"PopupMenu::highlightedBackgroundColourId", juce::PopupMenu::highlightedBackgroundColourId},
        {"DrawableButton::backgroundOnColourId", juce::DrawableButton::backgroundOnColourId},
        {"MidiKeyboardComponent::upDownButtonArrowColourId",
         juce::MidiKeyboardComponent::upDownButtonArrowColourId},
        {"TreeView::selectedItemBackgroundColourId", juce::TreeView::selectedItemBackgroundColourId},
        {"CodeEditorComponent::lineNumberTextId", juce::CodeEditorComponent::lineNumberTextId},
        {"lube::TableEditorColourIds::rowBackground", 0x20200100},
        {"lube::TableEditorColourIds::rowTextPlayed", 0x20200112},
        {"lube::ValuesListBoxColourIds::rowAlternateText", 0x20200307},
        {"vice::HeaderComponentColourIds::innactiveText", 0x20100103},
        {"vice::ViceTreeViewColourIds::highlight", 0x20100200},
        {"vice::TransientInfoColourIds::text", 0x20100402},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (registry.contains (c.name));
        EXPECT_EQ (registry.getColourId (c.name), c.colourId);
    }

    EXPECT_FALSE (registry.contains ("Label::noSuchColourId"));
}

TEST (ColourIdProviders, RegisteringTwiceChangesNothing)
{
    const auto once = freshlyRegistered().getEntries();
    torvane_program::registerColourIdProviders();
    EXPECT_EQ (ColorIdRegistry::getInstance().getEntries(), once);
}

TEST (ColourIdProviders, TheDeletedMapComesBackEmptyAndTheCatalogueStillReads)
{
    freshlyRegistered();
    auto& catalogue = maquillage::LookAndFeelCatalog::getInstance();
    torvane_program::deleteColourIdMap();
    EXPECT_TRUE (ColorIdRegistry::getInstance().getEntries().empty());

    // The catalogue made before the deletion reads through the registry of the moment.
    torvane_program::registerColourIdProviders();
    juce::LookAndFeel_V4 lookAndFeel;
    catalogue.clear();
    catalogue.apply (&lookAndFeel, "colourIdProvidersTest", false);
    catalogue.read ("<r><lookAndFeel name=\"colourIdProvidersTest\"><colors>"
                    "<vice::ScrollBoxColourIds::text color=\"ff102030\"/>"
                    "<NoSuch::colourId color=\"ff00ff00\"/>"
                    "<ComboBox::buttonColourId color=\"ff393939\"/>"
                    "</colors></lookAndFeel></r>");
    EXPECT_EQ (lookAndFeel.findColour (0x20100302), juce::Colour (0xff102030));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::buttonColourId), juce::Colour (57, 57, 57));
    EXPECT_EQ (catalogue.getColours ("colourIdProvidersTest").size(), 2u) << "the unknown name is ignored";
    catalogue.unregister (&lookAndFeel);
    catalogue.clear();
}

} // namespace colour_id_providers_test
