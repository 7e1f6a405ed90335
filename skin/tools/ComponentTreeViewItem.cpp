/*
 * Builds the inspector's rows and reports the selected one. Constructing a row constructs the rows
 * of its whole subtree, so components added later have none until the tree is rebuilt. The colours
 * come from what the constructor recorded, while the bounds in the text are read from the live
 * component.
 */
#include "skin/tools/ComponentTreeViewItem.h"

#include "skin/tools/DeveloperComponents.h"

#include <typeinfo>

namespace maquillage
{

ComponentTreeViewItem::ComponentTreeViewItem (DeveloperComponents& inspector, juce::Component& inspected)
    : label (inspected.getName() + "[id=" + inspected.getComponentID() + "]"),
      className (typeid (inspected).name()), wasVisible (inspected.isVisible()),
      numChildren (inspected.getNumChildComponents()), owner (inspector),
      emptyBounds (inspected.getWidth() == 0 || inspected.getHeight() == 0), component (&inspected)
{
    // A component at 90, 0 sized 20 x 20 in a parent 100 wide reaches 110, so it counts as
    // outside.
    if (auto* parent = inspected.getParentComponent())
        outsideParent = !parent->getLocalBounds().contains (inspected.getBounds());

    // The tree item owns its sub-items, so deleting the root row deletes them all.
    for (auto* child : inspected.getChildren())
        addSubItem (new ComponentTreeViewItem (owner, *child));
}

ComponentTreeViewItem::~ComponentTreeViewItem() = default;

juce::String ComponentTreeViewItem::getRowText() const
{
    auto* inspected = component.get();
    return className + "name=" + label + " bounds=" +
           (inspected != nullptr ? inspected->getBounds().toString() : juce::String ("Component Deleted"));
}

void ComponentTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    // Empty bounds win over lying outside the parent: a row gets one fill at most.
    if (emptyBounds)
        g.fillAll (juce::Colour (0xffff0000).withAlpha (0.5f));
    else if (outsideParent)
        g.fillAll (juce::Colour (0xffffff00).withAlpha (0.5f));

    g.setColour (juce::Colour (wasVisible ? 0xff000000 : 0xff808080));
    g.drawText (getRowText(), 0, 0, width, height, juce::Justification::centredLeft, true);
}

void ComponentTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    // Deselecting leaves the frame and the bounds editor on the last component.
    if (!isNowSelected)
        return;

    if (auto* inspected = component.get())
    {
        owner.highlight (inspected);
        owner.getBoundsEditor().setComponent (inspected);
    }
}

} // namespace maquillage
