#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace torvane_engine
{

/** The skin as controller learning sees it: the layout manager's body, its layout tree and the nodes'
    mapping attributes. The skin layer fills the hook at start-up; without one learning has no body. */
class LearningSkin
{
public:
    /** Told when a skin has been loaded and laid out, and before a skin is replaced. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A skin has been loaded and laid out. Message thread. */
        virtual void layoutInitializationComplete() = 0;

        /** The skin is about to be replaced. Message thread. */
        virtual void layoutWillBeReInitialized() = 0;
    };

    /** What a layout node says about the controls it drives. */
    struct NodeAttributes
    {
        /** Control addresses of the mouse actions in this order: click, double-click, left mouse up, right
            mouse up, left mouse down, right mouse down, mouse enter, mouse exit, drag (empty when unset). */
        juce::StringArray mouseAddresses;

        /** Control addresses the node sets when its value changes. */
        juce::StringArray valueChangedAddresses;

        /** The node's "learnable" flag. */
        bool learnable = true;

        /** The node's "mappingHint" text. */
        juce::String mappingHint;
    };

    virtual ~LearningSkin() = default;

    /** Adds a listener (once). Message thread. */
    virtual void addListener (Listener& listener) = 0;

    /** Removes a listener. Message thread. */
    virtual void removeListener (Listener& listener) = 0;

    /** The skin's body node, null before a skin is loaded. Message thread. */
    virtual juce::Component* getBodyComponent() = 0;

    /** Lays out the whole body again, without animation. Message thread. */
    virtual void updateLayout() = 0;

    /** The layout node with that component id, or null. Message thread. */
    virtual juce::Component* getComponent (const juce::String& id) = 0;

    /** Whether the component is a layout node of the skin. Message thread. */
    virtual bool isLayoutNode (const juce::Component& component) const = 0;

    /** The node's number of layout children. Message thread. */
    virtual int getNumLayoutChildren (juce::Component& node) = 0;

    /** The node's layout child at that index, or null. Message thread. */
    virtual juce::Component* getLayoutChild (juce::Component& node, int index) = 0;

    /** The node's mapping attributes. Message thread. */
    virtual NodeAttributes getAttributes (const juce::Component& node) const = 0;

    /** Gives the node the style "x" = "0px", "y" = "0px", "width" = "100%", "height" = "100%"; it takes
        effect at the next layout. Message thread. */
    virtual void setFullSizeStyle (juce::Component& node) = 0;

    /** Sets the node's "visible" style property; it takes effect at the next layout. Message thread. */
    virtual void setVisibleStyle (juce::Component& node, bool visible) = 0;

    /** Whether a body node exists. Message thread. */
    bool hasBodyComponent() { return getBodyComponent() != nullptr; }

    /** The installed skin, or null. Any thread. */
    static LearningSkin* getInstance() noexcept { return instance().load (std::memory_order_acquire); }

    /** Installs the skin (null removes it). Start-up and shut-down, message thread. */
    static void setInstance (LearningSkin* skin) noexcept
    {
        instance().store (skin, std::memory_order_release);
    }

private:
    static std::atomic<LearningSkin*>& instance() noexcept
    {
        static std::atomic<LearningSkin*> installed{nullptr};
        return installed;
    }
};

} // namespace torvane_engine
