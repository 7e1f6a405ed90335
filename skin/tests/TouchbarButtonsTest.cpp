/*
 * Checks that buttons, pop-overs and progress items on a bar mirror the skin widget behind them
 * and pass touches back to it. Most tests build a ButtonsSkin from a few elements, find the native
 * item by id, then work one side and read the other: a posted control value must change the item's
 * look or value, and a touch must show in the commands and scripts the rig records. An item
 * reaches its node and widget through a proxy, so some tests take these away and check that the
 * item goes quiet.
 */
#include "skin/touchbar/TouchbarButton.h"
#include "skin/touchbar/TouchbarPopover.h"
#include "skin/touchbar/TouchbarProgress.h"

#include "skin/tests/support/TouchbarSkins.h"

#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableProgressComponent.h"

#include <gtest/gtest.h>

namespace touchbar_buttons_test
{

using control::ControlValue;
using skin_testing::KindControls;
using skin_testing::TouchbarSkin;
using Types = control::ControlAction::Types;

// No colour occurs twice, so a mix-up between two attributes, or between the normal and the active
// look, fails as a wrong value instead of passing by chance.
constexpr const char* kLooks =
    R"(<tb background-color="ff112233" background-color-active="ff445566" color="ff778899"
    color-active="ffaabbcc" background-image="normal.png" background-image-active="active.png"/>
    <pr background-color="ff010203" color="ff040506" color-over="ff0000ff" color-active-over="ff00ff00"/>)";

/** A skin with one bar "bar" of the items, styled by kLooks, with a red "normal.png" and a green
    "active.png". */
struct ButtonsSkin : TouchbarSkin
{
    explicit ButtonsSkin (const juce::String& items)
        : TouchbarSkin ({{"bar.xml", "<touchbar id=\"bar\">" + items + "</touchbar>"}}, kLooks, false)
    {
        // Both pictures must be in the source before show(), because the window showing is what
        // builds the bar and its items. An icon loaded too early would not fail loudly: a path
        // without a picture still gives a valid icon, but a transparent one.
        source->addImage ("normal.png", 20, 20, juce::Colours::red);
        source->addImage ("active.png", 20, 20, juce::Colours::lime);
        show();
    }

    template <typename T> T* itemView (const juce::String& id) { return view<T> (bar ("bar"), id); }
};

// An unset colour never matches, not even an argb of 0, so a comparison with 0 also demands that
// some colour was set.
bool sameColour (std::optional<juce::Colour> shown, juce::uint32 argb)
{
    return shown.has_value() && shown->getARGB() == argb;
}

TEST (TouchbarButtons, AButtonShowsItsSkinButtonsToggleStateWithTheActiveOrNormalLook)
{
    ButtonsSkin skin ("<button id=\"mute\" class=\"tb\" controlAddress=\"logic\">Mute</button>");
    auto* button = skin.itemView<maquillage::TouchbarButton> ("mute");
    ASSERT_NE (button, nullptr);
    ASSERT_NE (button->getProxy().getWidget(), nullptr);

    struct Step
    {
        bool on;
        juce::uint32 bezel, title;
        juce::Colour icon;
    };

    // The on step comes first so that the off step has something to undo: it proves that the look
    // returns to normal, not merely that it started there.
    for (auto step : {Step{true, 0xff445566, 0xffaabbcc, juce::Colours::lime},
                      Step{false, 0xff112233, 0xff778899, juce::Colours::red}})
    {
        SCOPED_TRACE (step.on ? "on" : "off");
        skin.post ("logic", ControlValue (ControlValue::logicTag, step.on));
        EXPECT_EQ (button->state, step.on);
        EXPECT_TRUE (sameColour (button->bezelColor, step.bezel));
        EXPECT_TRUE (sameColour (button->getTitleTextColor(), step.title));
        ASSERT_TRUE (button->image.isValid());
        EXPECT_EQ (button->image.pixels.getPixelAt (5, 5), step.icon);
        // The source picture is 20 pixels wide, but the icon is shown 18 points wide whatever its
        // pixel size.
        EXPECT_EQ (button->image.width, 18.0f);
        EXPECT_EQ (button->getTitle(), "Mute") << "the title stays the element's text";
    }
}

TEST (TouchbarButtons, OnlyAButtonWithoutSkinButtonShowsTheDarkGreyBezel)
{
    ButtonsSkin skin ("<button id=\"plain\">Plain</button>");
    auto* styled = skin.itemView<maquillage::TouchbarButton> ("plain");
    ASSERT_NE (styled, nullptr);
    // Applying the style replaces the item's own dark grey even when the skin names no background
    // colour; the result is a set colour of value 0, not an empty one.
    EXPECT_TRUE (sameColour (styled->bezelColor, 0)) << "a skin button's unset colour is its default";

    // This node holds a generic block instead of a button, so the proxy finds no widget to bind
    // and the bezel keeps the colour the item gives itself.
    maquillage::LayoutComponent block (std::make_unique<maquillage::StylableGenericComponent>());
    maquillage::TouchbarButton unbound ("block");
    unbound.setLayoutComponent (&block);
    EXPECT_EQ (unbound.bezelColor, maquillage::headless::Colours::darkGray());
    EXPECT_EQ (unbound.getProxy().getWidget(), nullptr);
    unbound.touch();
    EXPECT_FALSE (unbound.highlighted) << "a touch does nothing without a skin button";
}

TEST (TouchbarButtons, ATouchClicksTheSkinButtonUntilItsNodeIsDeleted)
{
    // The second button's never() must stay out of the recorded scripts, which shows that the
    // touch clicks just the one button it belongs to.
    ButtonsSkin skin ("<button id=\"go\" onClick=\"go()\" onClickControlAddressOut=\"logic\">Go</button>"
                      "<button onClick=\"never()\">no node</button>");
    auto* button = skin.itemView<maquillage::TouchbarButton> ("go");
    ASSERT_NE (button, nullptr);

    button->touch();
    EXPECT_TRUE (button->highlighted);
    // The touch goes through the skin button's own click, so the command to the control address
    // and the onClick script both come out, as they would for a click in the window.
    EXPECT_EQ (skin.rig.controls.take(),
               juce::StringArray (KindControls::expected ("logic", Types::toggleLogic)));
    EXPECT_EQ (skin.rig.scripts(), juce::StringArray ("native:clicked|go()"));

    // The bar's item outlives the node here, so the item and its proxy must each drop their
    // pointer to it; the touch below would otherwise reach a deleted component.
    skin.manager.deleteComponent (skin.node ("go"), 0);
    EXPECT_EQ (button->getLayoutComponent(), nullptr);
    EXPECT_EQ (button->getProxy().getLayoutComponent(), nullptr);
    // The first touch left the flag set. It is cleared by hand so that the check after the second
    // touch can tell whether that touch did anything.
    button->highlighted = false;
    button->touch();
    EXPECT_FALSE (button->highlighted);
    EXPECT_TRUE (skin.rig.controls.take().isEmpty());
}

TEST (TouchbarButtons, AButtonForgetsADeletedWidget)
{
    ButtonsSkin skin ("<button id=\"b\" class=\"tb\">B</button>");
    auto* button = skin.itemView<maquillage::TouchbarButton> ("b");
    ASSERT_NE (button, nullptr);
    auto* node = skin.node ("b");

    // Only the widget goes and the node stays, so the proxy has to forget one pointer and keep the
    // other. The style change that follows still arrives from the node and must cope with having
    // no widget to read.
    node->setComponent (nullptr);
    EXPECT_EQ (button->getProxy().getWidget(), nullptr);
    EXPECT_EQ (button->getProxy().getLayoutComponent(), node);
    node->notifyStyleChanged();
    button->touch();
    EXPECT_FALSE (button->highlighted);
}

TEST (TouchbarButtons, APopoverLabelFollowsItsNodeAndItsSkinButtonAndItsButtonOnlyOpens)
{
    // The nested popover element turns the button into a pop-over item. Its control address still
    // feeds the look, while its onClick must not run when the item is touched.
    ButtonsSkin skin ("<button id=\"q\" class=\"tb\" controlAddress=\"logic\" onClick=\"never()\">quantize:"
                      "<popover id=\"qp\"><button id=\"one\">1</button></popover></button>");
    auto* popover = dynamic_cast<maquillage::TouchbarPopover*> (TouchbarSkin::item (skin.bar ("bar"), "q"));
    ASSERT_NE (popover, nullptr);
    auto* opener = popover->getProxy().getButton();
    ASSERT_NE (opener, nullptr);
    EXPECT_EQ (popover->collapsedRepresentation.get(), opener);
    EXPECT_EQ (popover->collapsedRepresentationLabel, "quantize:");
    EXPECT_EQ (opener->imagePosition, maquillage::headless::Button::imageLeft);
    EXPECT_TRUE (sameColour (opener->bezelColor, 0xff112233)) << "the style shows from the start";
    EXPECT_TRUE (sameColour (opener->getTitleTextColor(), 0xff778899));

    // The text lives in two places, the item's collapsed label and the title of the button that
    // opens it, and one change of the node's text must update both.
    skin.node ("q")->setText ("1/4");
    EXPECT_EQ (popover->collapsedRepresentationLabel, "1/4");
    EXPECT_EQ (opener->getTitle(), "1/4");

    auto* widget = dynamic_cast<maquillage::StylableImageButtonComponent*> (skin.node ("q")->getComponent());
    ASSERT_NE (widget, nullptr);
    // This sets the text on the widget, not on the node. The label is compared after the posted
    // state change, which also has to switch the bezel to the active colour.
    widget->setText ("GLOBAL");
    skin.post ("logic", ControlValue (ControlValue::logicTag, true));
    EXPECT_EQ (popover->collapsedRepresentationLabel, "GLOBAL")
        << "the skin button's text on its state change";
    EXPECT_TRUE (sameColour (opener->bezelColor, 0xff445566));

    opener->touch();
    EXPECT_EQ (popover->shownPopover, skin.bar ("bar")->getPopoverBars()[0]->getNativeTouchBar());
    EXPECT_TRUE (skin.rig.controls.take().isEmpty());
    EXPECT_TRUE (skin.rig.scripts().isEmpty()) << "nothing reaches the skin node";
}

TEST (TouchbarButtons, AProgressItemShowsItsWidgetsValueInItsNodesColours)
{
    // The script hangs on onMouseDown, not onClick, because a touch on a progress item is passed
    // on as a left mouse press; the recorded line at the end names that event.
    ButtonsSkin skin ("<progress id=\"rec\" class=\"pr\" controlAddress=\"normal\" "
                      "onMouseDown=\"toggleRecordingloop()\">Rec</progress>");
    auto* progress = skin.itemView<maquillage::TouchbarProgress> ("rec");
    ASSERT_NE (progress, nullptr);
    auto* indicator = progress->getIndicator();
    ASSERT_NE (indicator, nullptr);
    // The filled part takes color-active-over and the empty part color-over, while the plain color
    // goes to the title.
    EXPECT_EQ (indicator->progressColor.getARGB(), 0xff00ff00u) << "the style shows from the start";
    EXPECT_EQ (indicator->emptyColor.getARGB(), 0xff0000ffu);
    EXPECT_TRUE (sameColour (progress->bezelColor, 0xff010203));
    EXPECT_TRUE (sameColour (progress->getTitleTextColor(), 0xff040506));

    // The node never shows, yet the item follows every value its widget takes.
    skin.post ("normal", ControlValue (ControlValue::normalTag, 0.7));
    // The indicator counts from 0 to 100 while the control's value runs from 0 to 1, so 0.7 shows
    // as 70.
    EXPECT_DOUBLE_EQ (indicator->doubleValue, 70.0);
    skin.post ("normal", ControlValue (ControlValue::normalTag, 0.42));
    EXPECT_DOUBLE_EQ (indicator->doubleValue, 42.0);
    // The value would read 42 whether or not the call did any work, so the update counter is
    // compared instead.
    const auto updates = progress->indicatorUpdates;
    progress->setProgressValue (0.42);
    EXPECT_EQ (progress->indicatorUpdates, updates) << "the same value again does nothing";

    indicator->setFrame ({0.0, 0.0, 50.0, 10.0});
    const auto drawn = indicator->render();
    // The 21 filled columns are 0 to 20, so columns 20 and 21 lie on either side of the edge.
    EXPECT_EQ (drawn.getPixelAt (20, 5), juce::Colour (0xff00ff00)) << "floor (0.42 x 50) = 21 filled";
    EXPECT_EQ (drawn.getPixelAt (21, 5), juce::Colour (0xff0000ff));

    progress->touch();
    EXPECT_TRUE (progress->highlighted);
    EXPECT_EQ (skin.rig.scripts(), juce::StringArray ("native:LMouseDown|toggleRecordingloop()"));
}

TEST (TouchbarButtons, IconsComeFromTheImageElseTheDrawingAtThirtySixPixelsShownAtEighteenPoints)
{
    // The path "icon.svg" leads to a blue drawing and also to a red picture, so the colour of the
    // result tells which of the two was used.
    skin_testing::ColourImageSkinSource source (
        {{"manifest.xml", "<application/>"},
         {"icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                      "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>"}});
    source.addImage ("icon.png", 20, 24, juce::Colours::red);
    source.addImage ("icon.svg", 20, 20, juce::Colours::red); // never used for a drawing's path

    struct Case
    {
        const char* path;
        int pixels;
        juce::Colour centre;
    };

    // A picture keeps its own pixels, here 20 by 24, and a drawing is rendered at 36. A path that
    // names nothing gives a valid, transparent 36 pixel icon, so isValid() alone does not tell
    // that the picture was found. Each is shown at 18 by 18 points, even the one that is not
    // square.
    for (auto c : {Case{"icon.png", 20, juce::Colours::red}, Case{"icon.svg", 36, juce::Colours::blue},
                   Case{"missing.png", 36, juce::Colours::transparentBlack}})
    {
        SCOPED_TRACE (c.path);
        const auto icon = maquillage::loadTouchbarIcon (&source, c.path);
        ASSERT_TRUE (icon.isValid());
        EXPECT_EQ (icon.pixels.getWidth(), c.pixels);
        EXPECT_EQ (icon.pixels.getPixelAt (icon.pixels.getWidth() / 2, icon.pixels.getHeight() / 2),
                   c.centre);
        EXPECT_EQ (icon.width, 18.0f);
        EXPECT_EQ (icon.height, 18.0f);
    }

    EXPECT_FALSE (maquillage::loadTouchbarIcon (&source, "").isValid());
}

TEST (TouchbarButtons, ATitleColourReadsBackAsSet)
{
    // The title colour is an empty optional until somebody sets it, which is why the tests above
    // compare colours through sameColour.
    maquillage::headless::Button button;
    EXPECT_FALSE (button.getTitleTextColor().has_value());
    button.setTitle ("x");
    button.setTitleTextColor (juce::Colours::blue);
    EXPECT_EQ (button.getTitleTextColor(), juce::Colours::blue);
}

} // namespace touchbar_buttons_test
