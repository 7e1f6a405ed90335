#include "foundation/lube/ScaledImageLayer.h"

namespace lube
{

ScaledImageLayer::ScaledImageLayer (const void* data, size_t size)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, true);
    if (data != nullptr && size > 0)
        drawable = juce::Drawable::createFromImageData (data, size);
}

void ScaledImageLayer::paint (juce::Graphics& g)
{
    if (drawable != nullptr)
        drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

} // namespace lube
