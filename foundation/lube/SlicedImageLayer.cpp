#include "foundation/lube/SlicedImageLayer.h"

namespace lube
{

SlicedImageLayer::SlicedImageLayer (const juce::Image& image, int stretchRow, int stretchColumn)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, true);
    sliced.setImage (image, stretchRow, stretchColumn);
}

void SlicedImageLayer::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (juce::Colour (255, 0, 0));
    sliced.draw (g, {0, 0});
}

void SlicedImageLayer::resized()
{
    sliced.setTargetSize (getWidth(), getHeight());
}

} // namespace lube
