#pragma once

#include "skin/touchbar/TouchBarDelegate.h"

#include <memory>
#include <vector>

namespace maquillage
{

class LayoutComponent;
class LayoutManager;

/** One bar of a skin's touch bar documents: the skin nodes of its items under a root node registered
    under the bar's name, the native items that mirror them, the bars of its pop-overs, and whether it is
    the bar its window offers. Without touch bar support it has no native side, but its nodes are still
    made and bound. Message thread. */
class Touchbar
{
public:
    /** A bar of the name for the window of the peer (may be null: no native items then), whose root node
        the layout manager knows. */
    Touchbar (LayoutManager& layout, juce::ComponentPeer* peer, const juce::String& name);

    /** Forgets the nodes in the layout manager, takes the bar out of its window's chain, deletes the native
        items, the pop-over bars (the last first) and the nodes. */
    virtual ~Touchbar();

    const juce::String& getName() const noexcept { return name; }

    /** Whether the bar has a native side and is flagged active. */
    bool isActive() const noexcept;

    /** Flags the bar active and puts its delegate right behind the window; nothing without a native side
        or once the window went. */
    void activate();

    /** Clears the flag, lets the window ask its chain for a bar again and takes the delegate out of the
        chain where it sits; nothing without a native side or once the window went. */
    void deactivate();

    /** The item adders: each appends one native item following the node (null: an item that keeps its
        text and does nothing); nothing without a native side, or while the bar is active (the pop-over
        adds even then). */
    void addButton (const juce::String& id, const juce::String& title, LayoutComponent* node);
    void addScrubber (const juce::String& id, const juce::String& title, LayoutComponent* node);
    void addLabel (const juce::String& id, const juce::String& text, LayoutComponent* node);
    void addComponentImage (const juce::String& id, const juce::String& componentId);
    void addSlider (const juce::String& id, const juce::String& label, LayoutComponent* node);
    void addPopover (const juce::String& id, const juce::String& label, LayoutComponent* node,
                     Touchbar* popoverBar);
    void addProgress (const juce::String& id, const juce::String& title, LayoutComponent* node);
    void addWaveform (const juce::String& id, const juce::String& componentId);

    /** The native bar, built on the first call; null without a native side. */
    headless::TouchBar* makeTouchBar();

    /** The native bar as built so far, and the native items; null without a native side. */
    headless::TouchBar* getNativeTouchBar() const noexcept;
    const juce::OwnedArray<headless::Item>* getNativeItems() const noexcept;

    /** The delegate, null without a native side or a peer. */
    TouchBarDelegate* getDelegate() const noexcept;

    /** Keeps an item's node (null: nothing), registers it with refresh and makes it a child of the root;
        the node as kept. */
    LayoutComponent* addComponent (std::unique_ptr<LayoutComponent> node);

    /** Registers a node kept elsewhere (a pop-over bar's root) with refresh and makes it a child of the
        root. */
    void addComponent (LayoutComponent& node);

    /** Keeps a pop-over bar. */
    void addPopoverBar (std::unique_ptr<Touchbar> bar);

    /** The pop-over bars, in order. */
    const juce::OwnedArray<Touchbar>& getPopoverBars() const noexcept { return popoverBars; }

    /** The root node, named after the bar. */
    LayoutComponent* getRootComponent() const noexcept { return root.getComponent(); }

    /** The layout manager the nodes are registered with. */
    LayoutManager& getLayoutManager() const noexcept { return layout; }

    class Pimpl;

private:
    bool canAdd (bool evenWhenActive) const noexcept;
    void addCustomItem (const juce::String& id, std::unique_ptr<headless::View> view);

    LayoutManager& layout;
    juce::String name;
    juce::ComponentPeer* peer = nullptr;
    juce::Component::SafePointer<LayoutComponent> root;               // owned; a tree edit may delete it
    std::vector<juce::Component::SafePointer<LayoutComponent>> nodes; // owned; a tree edit may delete one
    juce::OwnedArray<Touchbar> popoverBars;
    std::unique_ptr<Pimpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE (Touchbar)
};

} // namespace maquillage
