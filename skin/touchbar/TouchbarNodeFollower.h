#pragma once

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

/** The part every proxy of a native item shares: it listens to a skin node and to the node's widget, when
    that is a Widget, and forgets either when it is deleted. The widget's own listener list is the proxy's
    to join and leave. Message thread. */
template <typename Widget>
class TouchbarNodeFollower : public LayoutComponent::Listener, public juce::ComponentListener
{
public:
    ~TouchbarNodeFollower() override { stopFollowing(); }

    /** The node followed, null once deleted. */
    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent; }

    /** The node's widget followed, null when it is no Widget or once deleted. */
    Widget* getWidget() const noexcept { return widget; }

    void componentBeingDeleted (juce::Component& component) override
    {
        if (&component == static_cast<juce::Component*> (layoutComponent))
            layoutComponent = nullptr;
        else if (&component == static_cast<juce::Component*> (widget))
            widget = nullptr;
    }

protected:
    TouchbarNodeFollower() = default;

    /** Listens to the node and to its widget (null: none); true when there is a widget. */
    bool follow (LayoutComponent* node, Widget* nodeWidget)
    {
        stopFollowing();
        layoutComponent = node;

        if (node != nullptr)
        {
            node->addListener (this);
            node->addComponentListener (this);
        }

        widget = node != nullptr ? nodeWidget : nullptr;

        if (widget != nullptr)
            widget->addComponentListener (this);

        return widget != nullptr;
    }

    /** Stops listening to the node and the widget and forgets both. */
    void stopFollowing()
    {
        if (widget != nullptr)
            widget->removeComponentListener (this);

        if (layoutComponent != nullptr)
        {
            layoutComponent->removeListener (this);
            layoutComponent->removeComponentListener (this);
        }

        widget = nullptr;
        layoutComponent = nullptr;
    }

    LayoutComponent* layoutComponent = nullptr;
    Widget* widget = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (TouchbarNodeFollower)
};

/** The node a native item mirrors, forgotten when it is deleted. Message thread. */
class TouchbarNodeSlot
{
public:
    /** Stores the node; true when it differs from the stored one and is not null, so that the item's proxy
        is attached to it. */
    bool set (LayoutComponent* node)
    {
        if (node == stored.getComponent())
            return false;

        stored = node;
        return node != nullptr;
    }

    LayoutComponent* get() const noexcept { return stored.getComponent(); }

private:
    juce::Component::SafePointer<LayoutComponent> stored;
};

} // namespace maquillage
