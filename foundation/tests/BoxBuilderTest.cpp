/*
 * Builds trees of boxes with named slots, then fills, swaps and empties the slots and checks the
 * layout and painting. The builder keeps a stack: pushes open a box, additions go to the top one,
 * and pop hands the finished box to the caller. Slots are looked up by name from the root.
 * Components are handed over as raw pointers and from then on belong to the tree, which deletes
 * them when they are replaced, have no slot to go to or the tree goes.
 */
#include "foundation/lube/BoxBuilder.h"
#include "foundation/lube/ComponentSlot.h"
#include "foundation/lube/FlatBox.h"
#include "foundation/lube/SlotFunctions.h"
#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Rect = juce::Rectangle<int>;

struct WatchedComponent final : juce::Component
{
    explicit WatchedComponent (bool& flagToSet) : deleted (flagToSet) {}
    ~WatchedComponent() override { deleted = true; }
    // A reference to a flag of the test, written in the destructor, so the flag has to outlive the
    // component.
    bool& deleted;
};

TEST (SlotFunctionsTest, FillingReplacesOrDeletes)
{
    auto root = lube::createControllerEditorLayout();
    bool strayDeleted = false;
    // No slot has this name, so the fill fails and deletes the component. After a false result the
    // caller must not use the pointer again.
    EXPECT_FALSE (lube::fillSlot (*root, new WatchedComponent (strayDeleted), "nowhere"));
    EXPECT_TRUE (strayDeleted);

    bool firstDeleted = false, secondDeleted = false;
    auto* first = new WatchedComponent (firstDeleted);
    EXPECT_TRUE (lube::fillSlot (*root, first, "controllerToolbar"));
    // The same component once more has to be recognised as already in place; treated as a
    // replacement, it would be deleted while being put in.
    EXPECT_TRUE (lube::fillSlot (*root, first, "controllerToolbar"));
    EXPECT_FALSE (firstDeleted);
    EXPECT_EQ (first, lube::getSlotContent (*root, "controllerToolbar"));
    EXPECT_TRUE (first->isVisible());

    EXPECT_TRUE (lube::fillSlot (*root, new WatchedComponent (secondDeleted), "controllerToolbar"));
    EXPECT_TRUE (firstDeleted);
    EXPECT_FALSE (secondDeleted);
    // Reset by hand because root was declared before the flags and would outlive them at the end
    // of the scope, when its component would write to a flag already gone.
    root.reset();
    EXPECT_TRUE (secondDeleted);
}

TEST (SlotFunctionsTest, SwappingMovesContentsAndDeletesTheHomeless)
{
    auto root = lube::createControllerEditorLayout();
    auto* selector = new juce::Component ("selector");
    auto* mapping = new juce::Component ("mapping");
    lube::fillSlot (*root, selector, "IOSelector");
    lube::fillSlot (*root, mapping, "eventMappingEditor");
    lube::swapSlotContents (*root, "IOSelector", "eventMappingEditor");
    EXPECT_EQ (mapping, lube::getSlotContent (*root, "IOSelector"));
    EXPECT_EQ (selector, lube::getSlotContent (*root, "eventMappingEditor"));

    bool homelessDeleted = false;
    lube::fillSlot (*root, new WatchedComponent (homelessDeleted), "controllerSelector");
    // With no slot called "missing", the content of the other slot has nowhere to go: it is
    // deleted and its slot ends up empty.
    lube::swapSlotContents (*root, "missing", "controllerSelector");
    EXPECT_TRUE (homelessDeleted);
    EXPECT_EQ (nullptr, lube::getSlotContent (*root, "controllerSelector"));

    // Taking detaches the component and passes its ownership to the caller, hence the unique_ptr.
    // After the swap above this slot holds mapping.
    std::unique_ptr<juce::Component> taken (lube::takeSlotContent (*root, "IOSelector"));
    EXPECT_EQ (mapping, taken.get());
    EXPECT_EQ (nullptr, taken->getParentComponent());
}

TEST (SlotFunctionsTest, ControllerEditorLayout)
{
    auto root = lube::createControllerEditorLayout();
    EXPECT_EQ (
        juce::StringArray ({"IOSelector", "controllerSelector", "controllerToolbar", "eventMappingEditor"}),
        lube::getSlotNames (*root));
    root->setSize (500, 300);
    auto* selector = lube::findSlot (*root, "IOSelector");
    ASSERT_NE (nullptr, selector);
    EXPECT_EQ (Rect (0, 0, 480, 62), selector->getBounds());
    // The parent keeps a margin of 10 on each side: 500 by 300 becomes 480 by 280. The slot's own
    // bounds are relative to that parent and so start at (0, 0).
    EXPECT_EQ (Rect (10, 10, 480, 280), selector->getParentComponent()->getBounds());
    // The direct search does not descend into nested boxes, and this slot sits below an inner one.
    EXPECT_EQ (nullptr, lube::findDirectSlot (*root, "IOSelector"));
}

TEST (BoxBuilderTest, WrongTypesActOnNothing)
{
    EXPECT_EQ (nullptr, lube::BoxBuilder::createBox (6, 0.0f));
    lube::BoxBuilder builder;
    // Type 6 stands for no box, so nothing is pushed, and addSlot then finds no box to put its
    // slot in.
    builder.pushBox (6, "none", 0.0f);
    EXPECT_EQ (0, builder.getDepth());
    builder.addSlot ("orphan");

    builder.pushBox (lube::BoxBuilder::flatBox, "flat", 0.0f);
    // A flat box accepts neither positioned children nor constraints. Each of these calls leaves
    // it unchanged, and the refused child boxes are not pushed either, so the depth stays 1.
    builder.addPositionedSlot ("0 0 10 10", "c");
    builder.pushPositionedChildBox ("0 0 10 10", lube::BoxBuilder::stackBox, "", 0.0f);
    builder.setTopConstraints (1, 1, 2, 2, true, true);
    builder.pushChildBox (9, "", 0.0f);
    EXPECT_EQ (1, builder.getDepth());
    std::unique_ptr<lube::ComponentBox> flat (builder.pop());
    EXPECT_EQ ("flat", flat->getName());
    EXPECT_EQ (0, flat->getNumChildComponents());
}

TEST (BoxBuilderTest, BuildsPositionedAndConstrainedTrees)
{
    lube::BoxBuilder builder;
    builder.pushBox (lube::BoxBuilder::positioningBox, {}, 0.0f);
    builder.addPositionedSlot ("10 10 20M 20M", "c");
    builder.pushPositionedChildBox ("0 0 50% 50%", lube::BoxBuilder::constrainingBox, "limits", 0.0f);
    // Half of 200 by 100 gives this box 100 by 50. The negative width limits end in a width of 0,
    // centred at x 50; the height is held to 40 and stays at the top because the last flag is
    // false.
    builder.setTopConstraints (-5, -5, -10, 40, true, false);
    builder.addColour (juce::Colours::red);
    // Only steps back to the parent, which keeps the finished child; pop then returns the root.
    builder.dropTop();
    std::unique_ptr<lube::ComponentBox> root (builder.pop());
    root->setSize (200, 100);
    EXPECT_EQ (Rect (10, 10, 180, 80), lube::findSlot (*root, "c")->getBounds());
    auto* limits = root->getChildComponent (1);
    EXPECT_EQ ("limits", limits->getName());
    EXPECT_EQ (Rect (50, 0, 0, 40), limits->getChildComponent (0)->getBounds());
}

TEST (BoxBuilderTest, EmptySlotPaintsItsNameAndFrame)
{
    // The first angle is pi / 20, or 9 degrees; the second adds three quarter turns, 270 degrees.
    EXPECT_FLOAT_EQ (0.15707964f, lube::ComponentSlot::getNameAngle (false));
    EXPECT_FLOAT_EQ (4.8694687f, lube::ComponentSlot::getNameAngle (true));

    const juce::Colour grey (211, 211, 211);
    lube::ComponentSlot slot ("eventMappingEditor");
    slot.setSize (200, 100);
    auto picture = component_test_support::snapshotOver (slot, juce::Colours::black);
    component_test_support::keepSnapshot (picture, "EmptySlot");
    EXPECT_EQ (grey, picture.getPixelAt (0, 0));
    EXPECT_EQ (grey, picture.getPixelAt (199, 50));
    EXPECT_EQ (juce::Colours::black, picture.getPixelAt (2, 2));
    // Counts bright pixels well inside the frame instead of probing single ones, as the shape of
    // the letters depends on the font.
    int lit = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 180; ++x)
            lit += picture.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
    EXPECT_GT (lit, 50);

    slot.addAndMakeVisible (new juce::Component());
    picture = component_test_support::snapshotOver (slot, juce::Colours::black);
    // With a child in it the slot no longer paints its frame, so the corner shows the black
    // backdrop.
    EXPECT_EQ (juce::Colours::black, picture.getPixelAt (0, 0));
}

TEST (BoxBuilderTest, TintsOnlyOnRequest)
{
    lube::FlatBox box;
    box.setSize (10, 10);
    EXPECT_EQ (juce::Colours::black,
               component_test_support::snapshotOver (box, juce::Colours::black).getPixelAt (5, 5));
    // The switch is static and affects other boxes too, so it is turned off again before anything
    // is checked.
    lube::ComponentBox::setTintsShown (true);
    const auto tinted = component_test_support::snapshotOver (box, juce::Colours::black).getPixelAt (5, 5);
    lube::ComponentBox::setTintsShown (false);
    EXPECT_GT (tinted.getRed(), 40);
    EXPECT_EQ (0, tinted.getGreen());
}

} // namespace
