/*
 * Draws a shadow through a component effect that the box itself holds.
 */
#include "foundation/lube/EffectBox.h"

namespace lube
{

EffectBox::EffectBox()
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 2, {10, 10}));
    setComponentEffect (&shadow);
}

EffectBox::~EffectBox()
{
    // The component keeps only a pointer to the effect, and shadow is destroyed before the base
    // class.
    setComponentEffect (nullptr);
}

void EffectBox::resized()
{
    if (auto* child = getChildComponent (0))
        child->setBounds (getLocalBounds());
}

} // namespace lube
