/*
 * Shows a frame and a tilted name while the slot has no child, and stretches the first child over
 * the whole slot once there is one.
 */
#include "foundation/lube/ComponentSlot.h"

namespace lube
{

ComponentSlot::ComponentSlot (const juce::String& name)
{
    setName (name);
}

float ComponentSlot::getNameAngle (bool vertical) noexcept
{
    // The tilt is 9 degrees, so a vertical slot's name turns by 270 + 9 = 279 degrees.
    constexpr auto tilt = juce::MathConstants<float>::pi / 20.0f;
    return vertical ? 1.5f * juce::MathConstants<float>::pi + tilt : tilt;
}

void ComponentSlot::paintPlaceholder (juce::Graphics& g)
{
    if (getNumChildComponents() > 0)
        return;
    g.setColour (juce::Colour (211, 211, 211));
    g.drawRect (getLocalBounds(), 1);
    const auto centre = getLocalBounds().toFloat().getCentre();
    // Added after the frame is drawn, so that only the name is rotated.
    g.addTransform (juce::AffineTransform::rotation (getNameAngle (isVertical()), centre.x, centre.y));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

void ComponentSlot::layoutChildren()
{
    if (auto* child = getChildComponent (0))
        child->setBounds (getLocalBounds());
}

} // namespace lube
