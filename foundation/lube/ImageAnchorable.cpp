#include "foundation/lube/ImageAnchorable.h"

namespace lube
{

void ImageAnchorable::setImages (std::unique_ptr<ImageList>& newImages)
{
    if (newImages.get() != images.get())
        images = std::move (newImages);
    newImages.release();
}

void ImageAnchorable::paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, void*, int state)
{
    if (images == nullptr || state < 0 || state > 3 || state >= images->size())
        return;

    const auto image = images->getImage (state);
    if (image.isNull() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    const juce::Rectangle<double> source (0.0, 0.0, image.getWidth(), image.getHeight());
    const auto fitted = juce::RectanglePlacement (0).appliedTo (source, area.toDouble());
    if (fitted.getWidth() < 0.0 || fitted.getHeight() < 0.0)
        return;

    g.drawImage (image, juce::roundToInt (fitted.getX()), juce::roundToInt (fitted.getY()),
                 juce::roundToInt (fitted.getWidth()), juce::roundToInt (fitted.getHeight()), 0, 0,
                 image.getWidth(), image.getHeight(), false);
}

} // namespace lube
