// The widget base's defaults, and the "empty" and "shadow" widgets.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableEmptyComponent.h"
#include "skin/widgets/StylableShadowComponent.h"

#include <gtest/gtest.h>

#include <iterator>

using maquillage::LayoutComponentStyle;

namespace plain_widgets_test
{
/** A widget overriding only its type name and the template arguments it is given. */
class BareWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "bare"; }
};

// Keeps a copy of the last array it was given and accepts every call, so a test can see what the
// base's setTemplateArgument passes on to the overridden setTemplateArguments.
class ArgumentWidget : public BareWidget
{
public:
    bool setTemplateArguments (const juce::StringPairArray& arguments) override
    {
        last = arguments;
        return true;
    }

    juce::StringPairArray last;
};

LayoutComponentStyle shadowStyle (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    LayoutComponentStyle style;
    for (const auto& [name, value] : properties)
        style.setProperty (name, value);
    return style;
}

// Paints the component and its children into an image of the component's own size, so the size
// must be set before the call.
juce::Image renderWidget (juce::Component& component)
{
    // The last argument clears the image: a pixel nothing was drawn on keeps alpha 0, which the
    // tests read as unpainted.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

using skin_testing::sameImagePixels;
} // namespace plain_widgets_test

using namespace plain_widgets_test;

TEST (WidgetBase, AWidgetOverridingNothingAnswersTheDefaults)
{
    BareWidget widget;
    maquillage::ComponentAdditionalBehaviour& behaviour = widget;
    EXPECT_EQ (behaviour.getText(), "");
    EXPECT_FALSE (behaviour.setTemplateArguments ({}));
    EXPECT_FALSE (behaviour.hasTemplateKeys());
    EXPECT_FALSE (behaviour.interceptsMouseClicks());
    EXPECT_FALSE (behaviour.needsNativeProxy());
    EXPECT_EQ (behaviour.getNativeView(), nullptr);
    EXPECT_EQ (behaviour.getControlValue ({}).getKind(), -1);
    EXPECT_EQ (behaviour.invokeMethod ("anything", "1"), "");

    // A widget without a native view keeps no listener for it.
    struct Told : maquillage::HandleChangeListener
    {
        void nativeHandleChanged (void*) override { ++count; }
        int count = 0;
    } told;
    behaviour.addNativeViewListener (&told);
    behaviour.removeNativeViewListener (&told);
    // The second removal names a listener that is already gone; it has to pass without a call to
    // the listener, so the count stays 0.
    behaviour.removeNativeViewListener (&told);
    EXPECT_EQ (told.count, 0);

    const LayoutComponentStyle style;
    maquillage::LayoutComponent node (new BareWidget(), &style, nullptr, true);
    // Text is stored in the node first, so the empty answer shows that the widget's text is
    // preferred, not merely that neither side had one.
    node.setOwnText ("own");
    EXPECT_EQ (node.getText(), "") << "a skin widget's text, even when the node holds one";

    maquillage::LayoutComponent plain (new juce::Component(), &style, nullptr, true);
    plain.setOwnText ("own");
    EXPECT_EQ (plain.getText(), "own") << "a plain component's node answers with its own text";
}

TEST (WidgetBase, OneTemplateArgumentReplacesTheOthersAndKeysIgnoreCase)
{
    ArgumentWidget widget;
    juce::StringPairArray both (true);
    both.set ("index", "1");
    both.set ("name", "n");
    // Two entries are in place before the single-argument call, so that a merge with them would
    // show as a size above 1 or as a surviving "name".
    widget.setTemplateArguments (both);

    EXPECT_TRUE (widget.setTemplateArgument ("Index", "3"));
    EXPECT_EQ (widget.last.size(), 1);
    EXPECT_EQ (widget.last["index"], "3");
    EXPECT_FALSE (widget.last.containsKey ("name"));
}

// Each failing row breaks one condition: no value, no name, another name, another element. The
// outcome is then an empty tooltip, not an error.
TEST (EmptyWidget, OnlyAWellFormedTooltipParameterCounts)
{
    struct Case
    {
        const char* element;
        const char* tooltip;
    };
    const Case cases[] = {
        {R"(<empty><param name="tooltipText" value="tip"/></empty>)", "tip"},
        {R"(<empty><param name="tooltipText"/></empty>)", ""},
        {R"(<empty><param value="tip"/></empty>)", ""},
        {R"(<empty><param name="tooltip" value="tip"/></empty>)", ""},
        {R"(<empty><other name="tooltipText" value="tip"/></empty>)", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        maquillage::StylableEmptyComponent empty;
        empty.setSize (20, 20);
        // A red background and a 3 pixel left border would colour the pixels at (10, 10) and (0,
        // 10) if the widget drew its style, so both are read back below.
        const auto style = shadowStyle ({{"background-color", "ffff0000"}, {"border-left", "3"}});
        // The parsed element is a temporary that is destroyed at the end of this statement, so the
        // tooltip has to be taken over during initialise.
        empty.initialise (style, "text", nullptr, nullptr, juce::parseXML (c.element).get());
        EXPECT_EQ (empty.getTooltip(), c.tooltip);
        EXPECT_EQ (empty.getTypeName(), "empty");

        const auto image = renderWidget (empty);
        EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0) << "the style does not change the widget";
        EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);
    }
}

TEST (ShadowWidget, TheShadowSitsInsideByItsRadiusOrFollowsTheBorder)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> area;
    };
    // The area is the widget reduced by 10 on each side: 100x50 leaves 80x30 at (10, 10). For
    // 15x50 the width would be 15 - 20 = -5 and is held at 0, while the origin stays at 10; 20x20
    // comes out as exactly 0x0.
    const Case cases[] = {
        {100, 50, {10, 10, 80, 30}},
        {15, 50, {10, 10, 0, 30}},
        {20, 20, {10, 10, 0, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        maquillage::StylableShadowComponent shadow;
        // The size is set after the style, so the area has to follow the current size. The style
        // names no radius; the 10 checked below is the widget's default.
        shadow.initialise (shadowStyle ({{"background-color", "80102030"}}), {}, nullptr, nullptr, nullptr);
        shadow.setSize (c.width, c.height);
        EXPECT_EQ (shadow.getShadowArea(), c.area);
        EXPECT_EQ (shadow.getDropShadow().radius, 10);
        EXPECT_EQ (shadow.getDropShadow().colour, juce::Colour (0x80102030));
        EXPECT_FALSE (shadow.getBorderPainter().hasBorder());

        // The expected picture is drawn with the widget's own DropShadow, so the comparison tests
        // where the shadow is put and not how JUCE blurs it.
        juce::Image expected (juce::Image::ARGB, c.width, c.height, true);
        {
            juce::Graphics g (expected);
            shadow.getDropShadow().drawForRectangle (g, c.area);
        }
        EXPECT_TRUE (sameImagePixels (renderWidget (shadow), expected));
    }

    maquillage::StylableShadowComponent bordered;
    bordered.initialise (
        shadowStyle (
            {{"background-color", "ff000000"}, {"border-left", "2"}, {"border-radius-top-left", "8"}}),
        {}, nullptr, nullptr, nullptr);
    bordered.setSize (100, 50);
    ASSERT_TRUE (bordered.getBorderPainter().hasBorder());

    juce::Image expected (juce::Image::ARGB, 100, 50, true);
    {
        juce::Graphics g (expected);
        bordered.getDropShadow().drawForPath (g, bordered.getBorderPainter().getOutlinePath (true));
    }
    const auto shown = renderWidget (bordered);
    EXPECT_TRUE (sameImagePixels (shown, expected)) << "the shadow follows the border's outline";

    // The counter-check: the same shadow around the inset rectangle must give another picture, or
    // the match above could not tell the two ways of drawing apart.
    juce::Image boxed (juce::Image::ARGB, 100, 50, true);
    {
        juce::Graphics g (boxed);
        bordered.getDropShadow().drawForRectangle (g, bordered.getShadowArea());
    }
    EXPECT_FALSE (sameImagePixels (shown, boxed));
}

TEST (PlainWidgets, TheBuiltInTypesComeInTableOrderAndTakeClicksByTheirOwnSay)
{
    struct Case
    {
        const char* type;
        bool takesClicks;
    };
    // Row i is compared with the factory's type i, so a type added in the middle of the factory's
    // table needs its row at the same place here. Types after the last row are not checked.
    const Case cases[] = {
        {"empty", false},
        {"debug-block", false},
        {"block", false},
        {"debug-edit", true},
        {"edit", true},
        {"debug-button", true},
        {"button", true},
        {"slider-rotary-drawable", true},
        {"slider-rotary", true},
        {"slider-vertical", true},
        {"slider-horizontal", true},
        {"debug-slider-vertical", true},
        {"debug-slider-horizontal", true},
        {"debug-slider-rotary", true},
        {"concentricCircles", false},
        {"pad", true},
        {"native", true},
        {"nativeDraggable", true},
        {"progress", false},
        {"splitter", true},
        {"shadow", false},
        {"colorpicker", true},
        {"imageColorPicker", false},
        {"fileIcon", false},
        {"collapsibleBlock", false},
        {"audioTimeline", false},
        {"canvas", false},
        {"table", false},
    };

    maquillage::LayoutComponentFactory factory;
    ASSERT_GE (factory.getNumComponentTypes(), static_cast<int> (std::size (cases)));
    for (int i = 0; i < static_cast<int> (std::size (cases)); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.type);
        EXPECT_EQ (factory.getComponentTypeName (i), c.type) << "looked up in the table's order";

        juce::String type (c.type);
        auto node = factory.createComponent (type, "id", {}, {}, nullptr, nullptr, nullptr);
        ASSERT_NE (node, nullptr);
        ASSERT_NE (node->getBehaviour(), nullptr);
        EXPECT_EQ (node->getBehaviour()->getTypeName(), c.type);

        // The variable starts as the opposite of the expected answer, so a call that leaves it
        // unwritten fails the check.
        bool takes = !c.takesClicks, children = false;
        node->getInterceptsMouseClicks (takes, children);
        EXPECT_EQ (takes, c.takesClicks);
    }
}
