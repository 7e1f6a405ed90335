#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"
#include "skin/touchbar/TouchbarNodeFollower.h"
#include "skin/widgets/StylableProgressComponent.h"

namespace maquillage
{

class TouchbarProgress;

/** What keeps a bar's progress button like its skin node's progress widget: the node's style colours on
    the button and its indicator, and the widget's value on the indicator. It forgets the node or the widget
    when either is deleted. Message thread. */
class ProgressProxy : public StylableProgressComponent::Listener,
                      public TouchbarNodeFollower<StylableProgressComponent>
{
public:
    ProgressProxy() = default;
    ~ProgressProxy() override { detach(); }

    /** Follows the node onto the button, giving the button its indicator; the style is shown on both once
        the indicator exists. */
    void attach (LayoutComponent* node, TouchbarProgress* button);

    /** Stops following, forgetting the node, the widget, the button and the colours. */
    void detach();

    /** The widget's value goes to the button. */
    void progressValueChanged (StylableProgressComponent* progress) override;

    /** Reads the node's colours onto the indicator and the button, then shows the value. */
    void styleChanged (LayoutComponent* node) override;

private:
    TouchbarProgress* nsButton = nullptr;
    juce::Colour normalColor, normalTextColor, normalOverTextColor, activeOverTextColor;
};

} // namespace maquillage
