#pragma once

#include "skin/tools/DebugOverlayComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

class LayoutComponent;
class LayoutDebugWindow;

/** What a debugged skin's host window shows: the body, and over it the debug overlay, both filling it.
    Message thread. */
class DebugBodyProxyComponent : public juce::Component
{
public:
    /** A proxy whose overlay hands picks to the window (not owned); the overlay starts hidden. Message
        thread. */
    explicit DebugBodyProxyComponent (LayoutDebugWindow* window);

    /** Deletes the overlay; the body is left to its owner. */
    ~DebugBodyProxyComponent() override;

    /** Shows the body (not owned; null: none) under the overlay, which searches it. Message thread. */
    void setBody (LayoutComponent* newBody);

    /** The body shown, or null. Message thread. */
    LayoutComponent* getBody() const;

    /** Shows (tracking on) or hides the overlay. Message thread. */
    void setDebugMode (bool on);

    /** The overlay. Message thread. */
    DebugOverlayComponent& getOverlay() noexcept { return *overlay; }

    /** Body and overlay fill the proxy. Message thread. */
    void resized() override;

private:
    juce::Component::SafePointer<juce::Component> body;
    std::unique_ptr<DebugOverlayComponent> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugBodyProxyComponent)
};

} // namespace maquillage
