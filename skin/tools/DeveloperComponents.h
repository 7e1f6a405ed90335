#pragma once

#include "skin/layout/LayoutManagerListener.h"
#include "skin/layout/SingletonSlot.h"
#include "skin/tools/ComponentBoundsEditor.h"
#include "skin/tools/ComponentTreeViewItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** The component inspector: a tree of every component under the program's skin body, a red frame over the
    selected one and an editor of its bounds. It is the developer window's "Components" tab. Message
    thread. */
class DeveloperComponents : public juce::Component,
                            public juce::Button::Listener,
                            public LayoutManagerListener
{
public:
    /** The frame over the selected component: a red line 2 pixels thick that lets the mouse through.
        Message thread. */
    class Highlighter : public juce::Component
    {
    public:
        Highlighter();

        /** Draws the frame along its bounds. Message thread. */
        void paint (juce::Graphics& g) override;
    };

    /** The one inspector, made on first use and put into the developer window's "Components" tab; null
        while it is being made. Message thread. */
    static DeveloperComponents* getInstance();

    /** The one inspector, or null; never makes one. Any thread. */
    static DeveloperComponents* getInstanceWithoutCreating() noexcept { return slot.get(); }

    /** Deletes the inspector. Message thread. */
    static void deleteInstance();

    /** Clears the instance when it is this one. */
    ~DeveloperComponents() override;

    /** Rebuilds the tree from the body (empty without a body that is a skin node). Message thread. */
    void refresh();

    /** Frames the component in a new highlighter on the body; nothing without a body. Message thread. */
    void highlight (juce::Component* component);

    /** The frame, or null. Message thread. */
    Highlighter* getHighlighter() const noexcept { return highlighter.get(); }

    /** The bounds editor. Message thread. */
    ComponentBoundsEditor& getBoundsEditor() noexcept { return *boundsEditor; }

    /** The tree. Message thread. */
    juce::TreeView& getTree() noexcept { return tree; }

    /** The tree's root row, or null. Message thread. */
    ComponentTreeViewItem* getRootItem() const noexcept { return rootItem.get(); }

    /** The buttons. Message thread. */
    juce::TextButton& getRefreshButton() noexcept { return refreshButton; }
    juce::TextButton& getCopyBoundsButton() noexcept { return copyBoundsButton; }
    juce::TextButton& getHideHighlightButton() noexcept { return hideHighlightButton; }

    /** Light grey. Message thread. */
    void paint (juce::Graphics& g) override;

    /** Buttons along the top, the tree, the bounds editor at the bottom. Message thread. */
    void resized() override;

    /** "Refresh", "Copy Bounds" (to the clipboard) and "Hide Highlight". Message thread. */
    void buttonClicked (juce::Button* button) override;

    /** Takes the new body; the rows of the old one read "Component Deleted" until "Refresh". Message
        thread. */
    void layoutInitializationComplete (LayoutManager* manager) override;

private:
    DeveloperComponents();

    std::unique_ptr<Highlighter> highlighter;
    std::unique_ptr<ComponentBoundsEditor> boundsEditor;
    juce::LookAndFeel_V3 lookAndFeel;
    juce::Component::SafePointer<juce::Component> body;
    std::unique_ptr<ComponentTreeViewItem> rootItem;
    juce::TextButton refreshButton{"Refresh"}, copyBoundsButton{"Copy Bounds"},
        hideHighlightButton{"Hide Highlight"};
    juce::TreeView tree;

    static SingletonSlot<DeveloperComponents> slot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeveloperComponents)
};

} // namespace maquillage
