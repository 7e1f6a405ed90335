// The collapsible block: its content in place when it fits, else a button opening it in a call-out box.

#include "skin/layout/LayoutManager.h"
#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/StylableCollapsibleComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include <gtest/gtest.h>

namespace collapsible_test
{

using maquillage::StylableCollapsibleComponent;

/** The program's layout manager with the styles the block's children name. */
struct CollapsibleSkin : skin_testing::StyledProgramSkin
{
    // The sizes decide when a block collapses: "panel" needs 120 by 60, and "free" asks only for a
    // height of 60. "small" is for the content block without children, "knob" for the button.
    CollapsibleSkin()
        : StyledProgramSkin ("<panel background-color='ff203040' width='120' height='60'/>"
                             "<free width='auto' height='60'/><small width='100' height='50'/>"
                             "<knob font-height='12'/>")
    {
    }

    /** A block initialised from the element's text. */
    std::unique_ptr<StylableCollapsibleComponent> make (const juce::String& text)
    {
        // The parsed element is destroyed when this method returns, so the block can read it only
        // during initialise.
        const auto element = juce::parseXML (text);
        auto block = std::make_unique<StylableCollapsibleComponent>();
        block->initialise ({}, {}, source, nullptr, element.get());
        return block;
    }
};

const char* const kButton = R"(<placeholderButton class="knob">More</placeholderButton>)";

} // namespace collapsible_test

using namespace collapsible_test;

// Covers both ways of having no content: no content block at all, and one that names a style but
// has no children. The button is still created and belongs to the block.
TEST (StylableCollapsibleComponent, WithoutContentItNeverChangesAndItsButtonOpensNothing)
{
    CollapsibleSkin skin;
    ASSERT_EQ (skin.loaded, 0);
    for (const auto* content : {"", "<contentBlock class='small'/>"})
    {
        SCOPED_TRACE (content);
        auto block =
            skin.make (juce::String ("<collapsibleBlock>") + kButton + content + "</collapsibleBlock>");
        EXPECT_EQ (block->getContent(), nullptr) << "a content block without children is ignored";
        EXPECT_EQ (block->getCallout(), nullptr);
        auto* button = block->getPlaceholderButton();
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getParentComponent(), block.get());

        const auto before = button->getBounds();
        block->setSize (300, 200);
        EXPECT_EQ (button->getBounds(), before) << "resizing changes nothing";
        // A click opens content only while the button is down, so without this state the check
        // below would pass for any block.
        button->setState (juce::Button::buttonDown);
        block->buttonClicked (button);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}

TEST (StylableCollapsibleComponent, ItShowsItsContentInPlaceFromItsDeclaredSizeOnAndCollapsesBelow)
{
    CollapsibleSkin skin;
    ASSERT_EQ (skin.loaded, 0);
    auto block = skin.make (juce::String ("<collapsibleBlock>") + kButton +
                            R"(<contentBlock class="panel"><block id="inside"/>)"
                            R"(</contentBlock></collapsibleBlock>)");
    auto* content = block->getContent();
    auto* button = block->getPlaceholderButton();
    ASSERT_NE (content, nullptr);
    ASSERT_NE (button, nullptr);
    ASSERT_NE (block->getCallout(), nullptr);

    struct Case
    {
        int width, height;
        bool expanded;
    };
    // 120 by 60 fits exactly, while 119 by 60 and 120 by 59 are one pixel short in one direction,
    // which is enough to collapse. The sizes alternate between the two states, so the content has
    // to move from the call-out box to the block and back again on the same object.
    const Case cases[] = {
        {100, 40, false}, {120, 60, true}, {119, 60, false}, {300, 200, true}, {120, 59, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        block->setSize (c.width, c.height);
        EXPECT_EQ (button->isVisible(), !c.expanded);
        if (c.expanded)
        {
            EXPECT_EQ (content->getParentComponent(), block.get());
            // The content takes the whole block, not its declared size: at 300 by 200 it is larger
            // than the 120 by 60 of its style.
            EXPECT_EQ (content->getBounds(), block->getLocalBounds());
        }
        else
        {
            // While collapsed the content already sits in the call-out box, before anything has
            // opened it, and the button fills the block in its place.
            EXPECT_EQ (content->getParentComponent(), block->getCallout());
            EXPECT_EQ (button->getBounds(), block->getLocalBounds());
        }
    }

    // An automatic width fits any width: only the height decides.
    auto automatic = skin.make (R"(<collapsibleBlock><contentBlock class="free"><block/></contentBlock>)"
                                R"(</collapsibleBlock>)");
    ASSERT_NE (automatic->getContent(), nullptr);
    // One pixel of width is enough here, as the height of 60 meets the declared one. This block
    // also has no placeholder button, so the layout must do without it.
    automatic->setSize (1, 60);
    EXPECT_EQ (automatic->getContent()->getParentComponent(), automatic.get());
}

// Calls the click handler directly and sets the button's state by hand, so no real mouse is
// needed. The same call is made twice, and only the state differs.
TEST (StylableCollapsibleComponent, APressOnThePlaceholderOpensTheContentModallyAtIt)
{
    CollapsibleSkin skin;
    ASSERT_EQ (skin.loaded, 0);
    auto block = skin.make (juce::String ("<collapsibleBlock>") + kButton +
                            R"(<contentBlock class="panel"><block/></contentBlock></collapsibleBlock>)");
    // 80 by 30 is below the 120 by 60 of the content, so the block starts collapsed and shows its
    // button.
    block->setBounds (200, 200, 80, 30);
    block->addToDesktop (0);
    block->setVisible (true);
    auto* button = block->getPlaceholderButton();
    ASSERT_NE (button, nullptr);
    ASSERT_TRUE (button->isVisible());

    block->buttonClicked (button);
    EXPECT_FALSE (block->getCallout()->isVisible()) << "only a press opens it";

    button->setState (juce::Button::buttonDown);
    block->buttonClicked (button);
    auto* callout = block->getCallout();
    EXPECT_TRUE (callout->isCurrentlyModal());
    EXPECT_TRUE (callout->isOnDesktop());
    // The box is on the desktop and has no parent component, so its target is given in screen
    // coordinates, not in those of the block.
    EXPECT_EQ (callout->getTargetArea(), button->getScreenBounds());
    EXPECT_EQ (block->getContent()->getParentComponent(), callout);

    block.reset(); // leaves the modal state and deletes the box with the block
    // The box is gone along with the block, so the callout pointer must not be used from here on.
    // The static query needs neither of them.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
