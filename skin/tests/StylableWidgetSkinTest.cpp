/*
 * Puts small in-memory skins on screen and checks that real buttons, a slider and a text block act
 * on control registers, styles and layout. Each test builds a WidgetSkin, which loads the skin
 * through the layout manager singleton, then fetches widgets by id and drives them directly.
 * Results are read back from the control centre, from rendered pixels or from the layout node. The
 * layout manager is shared by the whole process, so only one WidgetSkin may exist at a time, and
 * its destructor takes the layout down before the next test.
 */
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "program/AliasRegistry.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace stylable_widget_skin_test
{

using control::ControlAddress;
using control::ControlValue;
using maquillage::LayoutManager;

/** A skin of real widgets bound to two registers of a control centre ("Bank", integer; "Level", normal). */
struct WidgetSkin
{
    // Both texts are pasted into application.xml, styles after the page rule and body inside the
    // body element, so each must be a well-formed XML fragment.
    explicit WidgetSkin (const juce::String& styles, const juce::String& body)
        : owned (new skin_testing::ColourImageSkinSource (
              {{"manifest.xml", "<application/>"},
               {"application.xml", "<application><head><style><page width=\"300\" height=\"100\"/>" + styles +
                                       "</style></head><body class=\"page\">" + body +
                                       "</body></application>"}}))
    {
        // The skin manager deletes the source it was last given: it owns it from the start.
        source = owned.get();
        // The move leaves owned empty, so from here on only the raw pointer taken above reaches
        // the source; loadSkin() below needs it.
        maquillage::SkinManager::getInstance()->setDefaultSkinSource (std::move (owned));

        // Numbers 1 and 2 are the ones valueOf() reads back, and the names are what reg(Bank) and
        // reg(Level) refer to. Registers and translator are in place before the skin loads, so
        // these addresses can be resolved whenever a node looks them up.
        centre.defineRegister (1, "Bank", "Bank", ControlValue::Kind::integer);
        centre.defineRegister (2, "Level", "Level", ControlValue::Kind::normal);
        registry.registerControllable (centre);

        manager.setAliasTranslator (&registry);
        // The host has the same 300 by 100 size as the page rule, and being on the desktop gives
        // it a native window.
        host.setBounds (0, 0, 300, 100);
        host.addToDesktop (0);
        host.setVisible (true);
        manager.initialise (&host, nullptr, -1, -1, false, true);
        // Tests assert that this is 0 before they look for widgets; the initial -1 can't be
        // mistaken for a successful load.
        loaded = manager.loadSkin (source, -1, true, true, true, nullptr);
    }

    ~WidgetSkin()
    {
        // The layout is cleared while the registry, centre and host still exist, because members
        // are destroyed only after this body. The manager reference is dangling once
        // deleteInstance() has run, so that call has to stay last.
        manager.clear (true, true, true, false);
        manager.setAliasTranslator (nullptr);
        LayoutManager::deleteInstance();
    }

    // Looks at the first node with this id. The result is null both when there is no such node and
    // when its component is of another type, so one ASSERT_NE covers both.
    template <typename T> T* widget (const juce::String& id)
    {
        auto nodes = manager.getComponentsByName (id);
        return nodes.isEmpty() ? nullptr : dynamic_cast<T*> (nodes[0]->getComponent());
    }

    ControlValue valueOf (const char* name)
    {
        ControlValue value;
        // Any name other than "Bank" reads register 2.
        ControlAddress address (ControlAddress::registerTag, juce::String (name) == "Bank" ? 1u : 2u);
        centre.getValue (address, value);
        return value;
    }

    // Declaration order matters: centre and registry are built first and destroyed last, so they
    // outlive the host.
    control::ControlCenter centre;
    torvane_program::AliasRegistry registry;
    std::unique_ptr<skin_testing::ColourImageSkinSource> owned;
    skin_testing::ColourImageSkinSource* source = nullptr;
    juce::Component host;
    LayoutManager& manager = *LayoutManager::getInstance();
    int loaded = -1;
};

// Covers the two ways a button can change a register: "two" writes the fixed value 2, while "down"
// adds -0.1 to whatever the register holds.
TEST (StylableWidgetSkin, AClickSendsItsNodesControlTheButtonsValueOrStep)
{
    const juce::String body = "<button id='two' controlAddress='reg(Bank)' width='40' height='20'>"
                              "<param name='controlValue' value='2'/></button>"
                              "<button id='down' controlAddress='reg(Level)' width='40' height='20'>"
                              "<param name='normalControlValueDelta' value='-0.1'/></button>";
    WidgetSkin skin ({}, body);
    ASSERT_EQ (skin.loaded, 0);
    auto* two = skin.widget<maquillage::StylableImageButtonComponent> ("two");
    auto* down = skin.widget<maquillage::StylableImageButtonComponent> ("down");
    ASSERT_NE (two, nullptr);
    ASSERT_NE (down, nullptr);

    // triggerClick() only posts the click, so the result has to be waited for while messages are
    // handled.
    two->triggerClick();
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            // The kind is tested first, so getInteger() is called only on a value that really is
            // an integer.
            const auto value = skin.valueOf ("Bank");
            return value.isInteger() && value.getInteger() == 2;
        }));

    // A step needs a known starting point: with Level at 0.5, the click on "down" must give 0.5 -
    // 0.1 = 0.4.
    skin.centre.performCommand (
        control::ControlCommand (ControlAddress (ControlAddress::registerTag, 2u),
                                 control::ControlAction (control::ControlAction::Types::setNormal,
                                                         ControlValue (ControlValue::normalTag, 0.5))),
        control::Modifiers());
    down->triggerClick();
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return std::abs (skin.valueOf ("Level").getNormal() - 0.4) < 1e-6; }));
}

// The track class paints blue and the rest class lime, so one background pixel tells which of the
// two styles is in force.
TEST (StylableWidgetSkin, TheSliderTakesItsOwnStyleWhileItRestsOnItsDefaultPosition)
{
    const juce::String body = "<slider-horizontal id='level' class='track' controlAddress='reg(Level)'"
                              " onValueChangedControlAddressOut='reg(Level)' width='200' height='20'><param "
                              "name='defaultPosition' value='0.5'/>"
                              "<param name='defaultPositionStyleClass' value='rest'/></slider-horizontal>";
    WidgetSkin skin ("<rest background-color='ff00ff00'/><track background-color='ff0000ff'/>", body);
    ASSERT_EQ (skin.loaded, 0);
    auto* slider = skin.widget<maquillage::StylableImageLinearSliderComponentHorizontal> ("level");
    ASSERT_NE (slider, nullptr);
    // The size is set directly so that the sampled point (150, 2) surely lies inside the widget.
    slider->setSize (200, 20);

    EXPECT_TRUE (
        skin_testing::coloursAlike (skin_testing::pixelOfWidget (*slider, 150, 2), juce::Colours::blue));
    // No notification is sent in these two steps, so they test the style alone; the move to 0.2
    // shows that the change to the rest style is undone again.
    slider->setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (
        skin_testing::coloursAlike (skin_testing::pixelOfWidget (*slider, 150, 2), juce::Colours::lime));
    slider->setValue (0.2, juce::dontSendNotification);
    EXPECT_TRUE (
        skin_testing::coloursAlike (skin_testing::pixelOfWidget (*slider, 150, 2), juce::Colours::blue));

    // A value the user sets reaches the node's value-changed control through the action manager.
    slider->setValue (0.75, juce::sendNotificationSync);
    // The synchronous notification has finished when setValue() returns, so the register can be
    // read without waiting.
    EXPECT_NEAR (skin.valueOf ("Level").getNormal(), 0.75, 1e-6);
}

TEST (StylableWidgetSkin, ATextSizedBlockIsLaidOutAgainOnlyWhenItsTextWidthChanges)
{
    WidgetSkin skin ("<sized width='text' height='20' font-height='14'/>",
                     "<block id='label' class='sized'>1</block>");
    ASSERT_EQ (skin.loaded, 0);
    auto* block = skin.widget<maquillage::StylableGenericComponent> ("label");
    ASSERT_NE (block, nullptr);
    auto* node = skin.manager.getComponentsByName ("label")[0];
    // The layout pass stored with the displayed width serves as a stamp: if it differs between two
    // readings, the node was laid out in between.
    const auto passOf = [node] { return node->displayedStyle.width.getLayoutPass(); };

    block->setText ("12");
    const auto narrow = node->getWidth();
    const auto pass = passOf();
    EXPECT_GT (narrow, 0);

    block->setText ("21"); // digits are equally wide
    // The width alone could not show this, since it would be equal with or without a second
    // layout.
    EXPECT_EQ (passOf(), pass) << "the same width lays nothing out";

    block->setText ("12345678");
    EXPECT_NE (passOf(), pass);
    EXPECT_GT (node->getWidth(), narrow) << "the node takes the wider text's width";
}

} // namespace stylable_widget_skin_test
