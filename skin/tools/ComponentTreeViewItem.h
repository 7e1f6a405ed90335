#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperComponents;

/** One row of the component inspector: a component's class, name, id and bounds, as it was when the row
    was made, with a weak reference to it; its children become sub-items at once. Message thread. */
class ComponentTreeViewItem : public juce::TreeViewItem
{
public:
    /** A row for the component and, below it, one for each of its children (owner not owned). Message
        thread. */
    ComponentTreeViewItem (DeveloperComponents& owner, juce::Component& component);

    ~ComponentTreeViewItem() override;

    /** Whether the component had children when the row was made. */
    bool mightContainSubItems() override { return numChildren > 0; }

    /** Red for an empty component, yellow for one outside its parent, grey text for a hidden one; the text
        names the class, the name, the id and the bounds ("Component Deleted" once it is gone). Message
        thread. */
    void paintItem (juce::Graphics& g, int width, int height) override;

    /** A selected row frames its component and hands it to the bounds editor. Message thread. */
    void itemSelectionChanged (bool isNowSelected) override;

    /** The row's text. Message thread. */
    juce::String getRowText() const;

    /** The component, or null once it was deleted. */
    juce::Component* getInspectedComponent() const { return component.get(); }

    /** What the row recorded of its component. */
    bool hadEmptyBounds() const noexcept { return emptyBounds; }
    bool wasOutsideParent() const noexcept { return outsideParent; }
    bool wasShown() const noexcept { return wasVisible; }

private:
    juce::String label;
    juce::String className;
    bool wasVisible = false;
    int numChildren = 0;
    DeveloperComponents& owner;
    bool emptyBounds = false;
    bool outsideParent = false;
    juce::WeakReference<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentTreeViewItem)
};

} // namespace maquillage
