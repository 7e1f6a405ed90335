/*
 * Mirrors a skin progress widget on a bar button that carries its own indicator. Attaching builds
 * the indicator and then runs a style pass, which colours the indicator and button and finishes by
 * sending the widget's value. Later style and value notifications take the same two paths.
 */
#include "skin/touchbar/ProgressProxy.h"

#include "skin/touchbar/TouchbarProgress.h"

namespace maquillage
{

void ProgressProxy::attach (LayoutComponent* node, TouchbarProgress* button)
{
    detach();
    nsButton = button;

    // A null or different widget gives no listener, yet the button below still gets its indicator.
    if (follow (node,
                node != nullptr ? dynamic_cast<StylableProgressComponent*> (node->getComponent()) : nullptr))
        widget->addListener (this);

    if (button != nullptr)
    {
        if (!button->bezelColor.has_value())
            button->bezelColor = headless::Colours::darkGray();

        // Red and light grey are starting colours, which the first style pass replaces. The range
        // is 0 to 100 with the value at 0.
        auto indicator = std::make_unique<QkProgressIndicator> (
            juce::Rectangle<double> (0.0, 0.0, 100.0, 30.0), headless::Colours::red(),
            headless::Colours::lightGray(), 0.0, 100.0, 0.0);
        indicator->indeterminate = false;
        indicator->spinning = true;
        indicator->controlSize = 1;
        indicator->appearance = "VibrantDark";
        indicator->animating = true;
        indicator->hidden = false;
        indicator->doubleValue = 0.0;
        // Ownership passes to the button here, so later code reaches the indicator through
        // getIndicator.
        button->setIndicator (std::move (indicator));
    }

    // Read once the indicator exists, so that it shows the node's colours from the start.
    if (widget != nullptr)
        styleChanged (node);
}

void ProgressProxy::detach()
{
    if (widget != nullptr)
        widget->removeListener (this);

    stopFollowing();
    normalColor = normalTextColor = normalOverTextColor = activeOverTextColor = {};
    nsButton = nullptr;
}

void ProgressProxy::progressValueChanged (StylableProgressComponent* progress)
{
    if (progress != nullptr && nsButton != nullptr)
        nsButton->setProgressValue (progress->getValue());
}

void ProgressProxy::styleChanged (LayoutComponent* node)
{
    // With a null node the colours read last are kept and applied again.
    if (node != nullptr)
    {
        const auto& style = node->describedStyle;
        normalColor = style.backgroundColor.getColour();
        normalTextColor = style.color.getColour();
        normalOverTextColor = style.colorOver.getColour();
        activeOverTextColor = style.colorActiveOver.getColour();
    }

    if (nsButton != nullptr)
    {
        if (auto* indicator = nsButton->getIndicator())
        {
            // The hover colour paints the unfilled part and the active hover colour the filled
            // part.
            indicator->emptyColor = normalOverTextColor;
            indicator->progressColor = activeOverTextColor;
            indicator->setNeedsDisplay();
        }

        nsButton->bezelColor = normalColor;
        nsButton->setTitleTextColor (normalTextColor);
        nsButton->setNeedsDisplay();
    }

    // A null widget is ignored there, leaving the value as it was.
    progressValueChanged (widget);
}

} // namespace maquillage
