#pragma once

#include "skin/touchbar/ProgressProxy.h"
#include "skin/touchbar/QkProgressIndicator.h"

#include <memory>

namespace maquillage
{

/** A bar's button with a progress indicator inside, mirroring a skin node's progress widget: a touch is a
    left press on the node. It forgets its node when the node is deleted. Message thread. */
class TouchbarProgress : public headless::Button
{
public:
    /** How far the indicator keeps inside the button on every side, in points. */
    static constexpr int kIndicatorInset = 4;

    /** A button with the title whose action is buttonClicked, sent on the press. */
    explicit TouchbarProgress (const juce::String& initialTitle);
    ~TouchbarProgress() override;

    /** Stores a new node and follows it (nothing else for the same node or null). */
    void setLayoutComponent (LayoutComponent* node);

    /** The node, null once deleted. */
    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }

    /** A new value (0 to 1) reaches the indicator as a percentage; the same value again does nothing. */
    void setProgressValue (double value);
    double getProgressValue() const noexcept { return progressValue; }

    /** Gives the button its indicator, kept inside it. */
    void setIndicator (std::unique_ptr<QkProgressIndicator> newIndicator);
    QkProgressIndicator* getIndicator() const noexcept { return indicator.get(); }

    /** The touch: the action manager handles a left press on the node, then the button shows itself
        highlighted; nothing without a node. */
    static void buttonClicked (headless::Control& sender);

    /** The bezel and title, then the indicator over them. */
    void draw (juce::Graphics& g) override;

    /** How many times the indicator was given a new value. */
    int indicatorUpdates = 0;

protected:
    void frameChanged() override;

private:
    TouchbarNodeSlot layoutComponent;
    std::unique_ptr<QkProgressIndicator> indicator;
    double progressValue = 0.0;
    ProgressProxy progressProxy; // last, so that it detaches first
};

} // namespace maquillage
