/*
 * Reads one XML document into the shared catalogue and checks what comes out as colours, a font
 * and icon paths. Each test combines two calls, in either order: apply ties a look and feel to a
 * name, and read supplies the document that defines that name. The catalogue, the colour registry
 * and the console are singletons, so the fixture empties the catalogue and the console before each
 * test. Failed colour lookups show up twice, as black in the answer and as a line in the console.
 */
#include "skin/layout/DeveloperConsole.h"
#include "skin/style/ColorIdRegistry.h"
#include "skin/style/LookAndFeelCatalog.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace
{
/** The catalogue emptied for a test, with the colour names the documents below use registered. */
juce::String fontOf (juce::LookAndFeel& lookAndFeel)
{
    // A font made from a height alone carries the default sans-serif name, which a look and feel
    // answers with its own default typeface. The name therefore shows whether a document's font
    // has arrived.
    return lookAndFeel.getTypefaceForFont (juce::Font (12.0f))->getName();
}
} // namespace

struct LookAndFeelDocuments : ::testing::Test
{
    LookAndFeelDocuments()
    {
        auto& registry = ColorIdRegistry::getInstance();
        registry.add ("PopupMenu::highlightedBackgroundColourId", juce::PopupMenu::highlightedBackgroundColourId);
        registry.add ("Label::textColourId", juce::Label::textColourId);
        registry.add ("TextEditor::textColourId", juce::TextEditor::textColourId);
        catalogue.clear();
        DeveloperConsole::getInstance()->clear();
    }

    ~LookAndFeelDocuments() override
    {
        // The catalogue outlives this fixture while the look and feel is destroyed right after
        // this body, so it has to be unregistered here.
        catalogue.unregister (&lookAndFeel);
        catalogue.clear();
    }

    static juce::String consoleText() { return DeveloperConsole::getInstance()->getText(); }

    LookAndFeelCatalog& catalogue = LookAndFeelCatalog::getInstance();
    juce::LookAndFeel_V4 lookAndFeel;
};

namespace
{
// The first element has the id base and the name lookAndFeel: derives refers to the id, apply and
// getDefinedColour to the name. Both elements define grey, Label::textColourId and play, so
// precedence shows in those three.
constexpr const char* kDocument = R"xml(<lookAndFeelCalatog>
  <lookAndFeel id="base" name="lookAndFeel">
    <colorDefinitions>
      <def name="backgroundColorBrighter" value="brighter(ff222529, 0.2)"/>
      <def name="grey" value="3c3c3d"/>
      <def name="accent" value="ff102030"/>
    </colorDefinitions>
    <fonts><font platform="Windows">Segoe</font><font platform="Linux">DejaVu Serif</font></fonts>
    <colors>
      <PopupMenu::highlightedBackgroundColourId color="colorDefinitions:backgroundColorBrighter"/>
      <Label::textColourId color="darker(colorDefinitions:grey, 0.5)"/>
      <NoSuchColourId color="ff00ff00"/>
    </colors>
    <icons active="true"><play icon="icons/play.svg?fill=colorDefinitions:accent&amp;size=2"/></icons>
    <icons><stop icon="icons/stop.svg"/></icons>
  </lookAndFeel>
  <lookAndFeel id="child" name="child" derives="base">
    <colorDefinitions><def name="grey" value="ffffffff"/></colorDefinitions>
    <colors><TextEditor::textColourId color="colorDefinitions:grey"/>
            <Label::textColourId color="ff0000ff"/></colors>
    <icons active="true"><play icon="icons/other.svg"/><pause icon="p.svg?fill=colorDefinitions:none"/></icons>
  </lookAndFeel>
</lookAndFeelCalatog>)xml";
} // namespace

TEST_F (LookAndFeelDocuments, ADocumentColoursTheRegisteredLookAndFeelAndItsIcons)
{
    catalogue.apply (&lookAndFeel, "lookAndFeel", true);
    catalogue.read (kDocument);

    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xff222529).brighter (0.2f));
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colours::white.darker (0.5f))
        << "a wrapped reference is no reference: its text is a colour name";
    // DejaVu Serif is the document's Linux entry, so this holds only where that entry is chosen
    // and the font is installed.
    EXPECT_EQ (fontOf (lookAndFeel), "DejaVu Serif");
    EXPECT_EQ (catalogue.getDefinedColour ("lookAndFeel", "colorDefinitions:grey"), juce::Colour (0xff3c3c3d));

    // accent is ff102030; the path gets its six colour digits without the alpha, and the rest of
    // the query is kept.
    EXPECT_EQ (catalogue.getIconPath ("play"), "icons/play.svg?fill=102030&size=2");
    EXPECT_EQ (catalogue.getIconPath ("stop"), "") << "inactive icons add nothing";
    // pause stands only in the child element, which was not applied: icons are found by their own
    // name alone. The unknown fill becomes black, 000000.
    EXPECT_EQ (catalogue.getIconPath ("pause"), "p.svg?fill=000000");
    EXPECT_TRUE (consoleText().contains ("Unknown color definition: colorDefinitions:none"));

    catalogue.clear();
    EXPECT_EQ (catalogue.getIconPath ("play"), "");
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xff222529).brighter (0.2f))
        << "the colours given stay";
}

TEST_F (LookAndFeelDocuments, DerivedDefinitionsWinLookupsAndOwnColoursWinTheLookAndFeel)
{
    catalogue.read (kDocument);
    // The child's own grey is ffffffff, yet the lookup answers the 3c3c3d of the element it
    // derives from, made opaque.
    EXPECT_EQ (catalogue.getDefinedColour ("child", "colorDefinitions:grey"), juce::Colour (0xff3c3c3d));

    catalogue.apply (&lookAndFeel, "child", false);
    EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::textColourId), juce::Colour (0xff3c3c3d));
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colours::blue);
    EXPECT_NE (fontOf (lookAndFeel), "DejaVu Serif") << "the font is not derived";
    EXPECT_EQ (catalogue.getIconPath ("play"), "icons/play.svg?fill=102030&size=2") << "the first read wins";
    // The base lists three colours, but NoSuchColourId is not registered and drops out.
    // Label::textColourId is counted twice, once derived and once as the child's own.
    EXPECT_EQ (catalogue.getColours ("child").size(), 4u) << "two derived, then its own two";
    EXPECT_TRUE (catalogue.getColours ("nobody").empty());
}

TEST_F (LookAndFeelDocuments, ANameAppliedBeforeItsDocumentGetsItWhenRead)
{
    // No document defines the name yet; the catalogue has to remember the pair and style the look
    // and feel on the later read.
    catalogue.apply (&lookAndFeel, "lookAndFeel", true);
    EXPECT_NE (fontOf (lookAndFeel), "DejaVu Serif");

    catalogue.read (kDocument);
    EXPECT_EQ (fontOf (lookAndFeel), "DejaVu Serif");

    EXPECT_EQ (catalogue.getDefinedColour ("lookAndFeel", "colorDefinitions:missing"), juce::Colours::black);
    EXPECT_TRUE (consoleText().contains ("Unknown color definition: colorDefinitions:missing"));
    EXPECT_EQ (catalogue.getDefinedColour ("nobody", "colorDefinitions:grey"), juce::Colours::black);
}

TEST_F (LookAndFeelDocuments, BrokenDocumentsChangeNothing)
{
    catalogue.apply (&lookAndFeel, "lookAndFeel", false);
    const juce::String document (kDocument);

    // The bound is inclusive, so the last round reads the whole document. The loop asserts nothing
    // itself: each truncated text, and the unfinished colour with an unknown parent after it, just
    // has to be survived. stop stays empty even after the full read, because its icons element is
    // not active.
    for (int cut = 0; cut <= document.length(); ++cut)
    {
        catalogue.read (document.substring (0, cut));
        catalogue.read ("<r><lookAndFeel name=\"lookAndFeel\" derives=\"nothing\"><colors><Label::textColourId "
                        "color=\"rgb(\"/></colors></lookAndFeel></r>");
    }

    catalogue.read ("not xml at all");
    EXPECT_EQ (catalogue.getIconPath ("stop"), "");
}
