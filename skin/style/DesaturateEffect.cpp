#include "skin/style/DesaturateEffect.h"

namespace maquillage
{

void DesaturateEffect::applyEffect (juce::Image& image, juce::Graphics& g, float, float alpha)
{
    image.desaturate();
    g.setOpacity (alpha);
    g.drawImageAt (image, 0, 0, false);
}

} // namespace maquillage
