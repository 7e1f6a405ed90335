#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class LayoutDebugWindow;

/** The glass over a debugged skin's body: it takes the body's mouse events, fills the component under the
    pointer with translucent green, and a click hands the node under the pointer to the layout debug window.
    Message thread. */
class DebugOverlayComponent : public juce::Component
{
public:
    /** An overlay whose picks go to the window (not owned; may be null). Message thread. */
    explicit DebugOverlayComponent (LayoutDebugWindow* window);

    ~DebugOverlayComponent() override;

    /** The tree searched under the pointer (not owned; null: the mouse is ignored). Message thread. */
    void setTarget (juce::Component* newTarget);

    /** The tree searched under the pointer, or null. Message thread. */
    juce::Component* getTarget() const noexcept { return target.getComponent(); }

    /** The area filled, in the overlay's coordinates. Message thread. */
    juce::Rectangle<int> getHighlight() const noexcept { return highlight; }

    /** The fill of the highlight: green at half opacity. */
    juce::Colour getHighlightColour() const noexcept { return highlightColour; }

    /** The frontmost visible component at the point (in the component's coordinates), going down its
        children by their bounds alone; the component itself when no child holds the point, null when it
        is hidden or does not hold it. Message thread. */
    static juce::Component* findDeepestComponentAt (juce::Component& component, juce::Point<int> point);

    /** Highlights the component under the pointer (nothing without a target). Message thread. */
    void mouseMove (const juce::MouseEvent& event) override;

    /** Hands the node wrapping the component under the pointer to the debug window. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Fills the highlight. Message thread. */
    void paint (juce::Graphics& g) override;

private:
    juce::Component* findUnder (juce::Point<int> overlayPoint) const;

    juce::Colour highlightColour{(juce::uint8)0, (juce::uint8)255, (juce::uint8)0, (juce::uint8)127};
    juce::Rectangle<int> highlight;
    juce::Component::SafePointer<juce::Component> target;
    LayoutDebugWindow* debugWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugOverlayComponent)
};

} // namespace maquillage
