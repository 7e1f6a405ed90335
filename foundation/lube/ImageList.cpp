#include "foundation/lube/ImageList.h"

namespace lube
{

ImageList::ImageList (const juce::Image& first)
{
    images.add (first);
}

ImageList::ImageList (const juce::Image& first, const juce::Image& second)
{
    images.add (first, second);
}

ImageList::ImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third)
{
    images.add (first, second, third);
}

ImageList::ImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third,
                      const juce::Image& fourth)
{
    images.add (first, second, third, fourth);
}

int ImageList::getWidth() const
{
    return images.isEmpty() ? 0 : images.getReference (0).getWidth();
}

int ImageList::getHeight() const
{
    return images.isEmpty() ? 0 : images.getReference (0).getHeight();
}

bool ImageList::haveSameSize() const
{
    for (const auto& image : images)
        if (image.getWidth() != getWidth() || image.getHeight() != getHeight())
            return false;
    return true;
}

} // namespace lube
