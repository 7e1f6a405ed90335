/*
 * Keeps two parallel sides of one bar: skin nodes under a root that the layout manager knows, and
 * native items held by a delegate inside the Pimpl. The item adders wrap a native view or item,
 * tie it to its node and pass it to the delegate, from which the native bar is built on request.
 * Activation puts that delegate into the window's responder chain, and deactivation takes it out.
 * Items belong in before makeTouchBar and before activation, because the built bar does not pick
 * up later ones and most adders refuse an active bar.
 */
#include "skin/touchbar/Touchbar.h"

#include "skin/touchbar/TouchbarButton.h"
#include "skin/touchbar/TouchbarComponentImage.h"
#include "skin/touchbar/TouchbarLabel.h"
#include "skin/touchbar/TouchbarPopover.h"
#include "skin/touchbar/TouchbarProgress.h"
#include "skin/touchbar/TouchbarScrubber.h"
#include "skin/touchbar/TouchbarSlider.h"
#include "skin/touchbar/TouchbarWaveform.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

/** The native side of a bar: its delegate, the peer whose window offers it, and the active flag. */
class Touchbar::Pimpl : private juce::ComponentListener
{
public:
    // Without a peer no delegate is made, so getDelegate returns null and canAdd turns the item
    // adders away.
    explicit Pimpl (juce::ComponentPeer* hostPeer) : peer (hostPeer)
    {
        if (peer == nullptr)
            return;

        delegate = std::make_unique<TouchBarDelegate>();
        peerComponent = &peer->getComponent();
        peerComponent->addComponentListener (this);
    }

    ~Pimpl() override
    {
        // The safe pointer is null once the window's component is gone, so the listener is removed
        // only from a live component.
        if (auto* component = peerComponent.getComponent())
            component->removeComponentListener (this);

        // Has to come before the delegate is deleted, or the window's chain would keep a pointer
        // to a dead responder.
        deactivate();
        delegate.reset();
    }

    /** Whether the peer is set and still alive. */
    bool hasPeer() const noexcept { return peer != nullptr && juce::ComponentPeer::isValidPeer (peer); }

    void activate()
    {
        if (!hasPeer())
            return;

        // Set before the window is looked up, so a bar can be flagged active without sitting in a
        // chain.
        active = true;

        if (auto* window = headless::Window::of (peer, true); window != nullptr && delegate != nullptr)
        {
            // A delegate already in the chain moves: it never sits there twice.
            window->unlink (delegate.get());
            // Inserts at the front: with window, A, X in the chain, activating B gives window, B,
            // A, X. A bar activated later therefore comes before those activated earlier.
            delegate->nextResponder = window->nextResponder;
            window->nextResponder = delegate.get();
        }
    }

    void deactivate()
    {
        // With the peer gone this returns early and the flag keeps its last value.
        if (!hasPeer())
            return;

        active = false;

        if (auto* window = headless::Window::of (peer, false))
        {
            window->setTouchBar (nullptr);

            // Only where it sits: a delegate that is not first, or was never put in, leaves the chain whole.
            if (delegate != nullptr)
                window->unlink (delegate.get());
        }
    }

    std::unique_ptr<TouchBarDelegate> delegate;
    juce::ComponentPeer* peer = nullptr;
    bool active = false;

private:
    juce::Component::SafePointer<juce::Component> peerComponent;

    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        // Runs while peer is still set, since deactivate does nothing without one. Clearing peer
        // afterwards turns later calls, the destructor's included, into no-ops.
        deactivate();
        peer = nullptr;
    }
};

Touchbar::Touchbar (LayoutManager& layoutManager, juce::ComponentPeer* hostPeer, const juce::String& barName)
    : layout (layoutManager), name (barName), peer (hostPeer)
{
    if (headless::System::isSupported())
    {
        headless::System::setAutomaticCustomizeMenuItemEnabled (true);
        pimpl = std::make_unique<Pimpl> (peer);
    }

    // Held through a safe pointer, which does not own, so the destructor deletes it by hand.
    root = new LayoutComponent();
    root->setComponentID (name);
    layout.registerComponent (root.getComponent(), false);
}

Touchbar::~Touchbar()
{
    layout.unregisterComponent (root.getComponent(), true);
    // The native side goes first: the delegate's subItems point at items owned by the pop-over
    // bars' delegates, and a pop-over item refers to a native bar owned there too. Both must be
    // gone before popoverBars is cleared.
    pimpl.reset();
    popoverBars.clear();

    // A node already deleted by a tree edit reads as null here, and deleting null does nothing.
    // The others detach themselves from the root as they go, so the root does not meet them again.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        delete it->getComponent();

    delete root.getComponent();
}

bool Touchbar::isActive() const noexcept
{
    return pimpl != nullptr && pimpl->active;
}

void Touchbar::activate()
{
    if (pimpl != nullptr)
        pimpl->activate();
}

void Touchbar::deactivate()
{
    if (pimpl != nullptr)
        pimpl->deactivate();
}

TouchBarDelegate* Touchbar::getDelegate() const noexcept
{
    return pimpl != nullptr ? pimpl->delegate.get() : nullptr;
}

bool Touchbar::canAdd (bool evenWhenActive) const noexcept
{
    return getDelegate() != nullptr && (evenWhenActive || !isActive());
}

// Uses the delegate unchecked, so callers must have passed canAdd first.
void Touchbar::addCustomItem (const juce::String& id, std::unique_ptr<headless::View> view)
{
    auto item = std::make_unique<headless::CustomItem> (id);
    item->view = std::move (view);
    getDelegate()->addItem (std::move (item));
}

void Touchbar::addButton (const juce::String& id, const juce::String& title, LayoutComponent* node)
{
    if (!canAdd (false))
        return;

    auto button = std::make_unique<TouchbarButton> (title);
    // The node is attached before the button is handed over. Moving the unique_ptr passes on
    // ownership but not the object, so the address the proxy was given stays valid.
    button->setLayoutComponent (node);
    addCustomItem (id, std::move (button));
}

void Touchbar::addProgress (const juce::String& id, const juce::String& title, LayoutComponent* node)
{
    if (!canAdd (false))
        return;

    auto button = std::make_unique<TouchbarProgress> (title);
    button->setLayoutComponent (node);
    addCustomItem (id, std::move (button));
}

// Expects the pop-over bar to be filled and its native bar built beforehand, because
// getNativeTouchBar returns null until makeTouchBar has run and the item would then have no bar to
// open.
void Touchbar::addPopover (const juce::String& id, const juce::String& label, LayoutComponent* node,
                           Touchbar* popoverBar)
{
    if (!canAdd (true))
        return;

    auto popover = std::make_unique<TouchbarPopover> (id);
    popover->customizationLabel = label;
    popover->collapsedRepresentationLabel = label;
    auto* popoverDelegate = popoverBar != nullptr ? popoverBar->getDelegate() : nullptr;

    if (popoverBar != nullptr)
        popover->popoverTouchBar = popoverBar->getNativeTouchBar();

    // Redirects item lookups for the pop-over's bar to this bar's delegate, which is why that
    // delegate also needs the pop-over's items in subItems.
    if (popover->popoverTouchBar != nullptr)
        popover->popoverTouchBar->delegate = getDelegate();

    popover->setLayoutComponent (node);
    getDelegate()->addItem (std::move (popover));

    // A one-time copy of pointers: items added to the pop-over bar afterwards are not found
    // through this delegate.
    if (popoverDelegate != nullptr)
        for (auto* item : popoverDelegate->getItems())
            getDelegate()->subItems.add (item);
}

void Touchbar::addScrubber (const juce::String& id, const juce::String&, LayoutComponent* node)
{
    if (!canAdd (false))
        return;

    auto scrubber = std::make_unique<TouchbarScrubber>();
    scrubber->setLayoutComponent (node);
    // Builds the item here rather than through addCustomItem because the customization label has
    // to be set as well.
    auto item = std::make_unique<headless::CustomItem> (id);
    item->customizationLabel = "Scrubber";
    item->view = std::move (scrubber);
    getDelegate()->addItem (std::move (item));
}

void Touchbar::addLabel (const juce::String& id, const juce::String& text, LayoutComponent* node)
{
    if (!canAdd (false))
        return;

    auto label = std::make_unique<TouchbarLabel> (text);
    label->setLayoutComponent (node);
    addCustomItem (id, std::move (label));
}

void Touchbar::addComponentImage (const juce::String& id, const juce::String& componentId)
{
    if (!canAdd (false))
        return;

    // Takes the layout manager and a component id instead of a node, as the picture shows a node
    // from elsewhere in the skin.
    auto picture = std::make_unique<TouchbarComponentImage> (layout);
    picture->setComponentImageId (componentId);
    picture->allowedTouchTypes = headless::kDirectTouch;
    addCustomItem (id, std::move (picture));
}

void Touchbar::addSlider (const juce::String& id, const juce::String& label, LayoutComponent* node)
{
    if (!canAdd (false))
        return;

    // The slider is a native item in its own right, so it goes to the delegate without a
    // CustomItem around it.
    auto slider = std::make_unique<TouchbarSlider> (id);
    slider->setLayoutComponent (node);
    slider->label = label;
    slider->customizationLabel = label;
    getDelegate()->addItem (std::move (slider));
}

void Touchbar::addWaveform (const juce::String& id, const juce::String& componentId)
{
    if (!canAdd (false))
        return;

    auto waveform = std::make_unique<TouchbarWaveform> (layout);
    waveform->setComponentImageId (componentId);
    waveform->allowedTouchTypes = headless::kDirectTouch;
    addCustomItem (id, std::move (waveform));
}

headless::TouchBar* Touchbar::makeTouchBar()
{
    auto* delegate = getDelegate();
    return delegate != nullptr ? delegate->makeTouchBar() : nullptr;
}

headless::TouchBar* Touchbar::getNativeTouchBar() const noexcept
{
    auto* delegate = getDelegate();
    return delegate != nullptr ? delegate->getTouchbar() : nullptr;
}

const juce::OwnedArray<headless::Item>* Touchbar::getNativeItems() const noexcept
{
    auto* delegate = getDelegate();
    return delegate != nullptr ? &delegate->getItems() : nullptr;
}

LayoutComponent* Touchbar::addComponent (std::unique_ptr<LayoutComponent> node)
{
    if (node == nullptr)
        return nullptr;

    auto* kept = node.release();
    // Released above because nodes holds safe pointers: from here on the destructor is what
    // deletes the node, unless a tree edit does so earlier.
    nodes.emplace_back (kept);
    addComponent (*kept);
    return kept;
}

void Touchbar::addComponent (LayoutComponent& node)
{
    layout.registerComponent (&node, true);

    // If a tree edit has deleted the root, the node stays registered but gets no parent here.
    if (auto* shownIn = root.getComponent())
        shownIn->addChildComponent (node);
}

void Touchbar::addPopoverBar (std::unique_ptr<Touchbar> bar)
{
    if (bar != nullptr)
        popoverBars.add (bar.release());
}

} // namespace maquillage
