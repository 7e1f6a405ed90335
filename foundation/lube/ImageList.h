#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lube
{

/** An ordered list of images held by value. A plain value: any thread with its own copies. */
class ImageList
{
public:
    /** An empty list. */
    ImageList() = default;

    /** A list of exactly the given images, in argument order. */
    explicit ImageList (const juce::Image& first);
    ImageList (const juce::Image& first, const juce::Image& second);
    ImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third);
    ImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third,
               const juce::Image& fourth);

    /** A copy of the image at the index (a null image outside the list). */
    juce::Image getImage (int index) const { return images[index]; }

    /** The number of images. */
    int size() const noexcept { return images.size(); }

    /** The first image's width, 0 for an empty list. */
    int getWidth() const;

    /** The first image's height, 0 for an empty list. */
    int getHeight() const;

    /** True when empty or when every image has the first image's size. */
    bool haveSameSize() const;

    /** Removes every image. */
    void clear() { images.clear(); }

private:
    juce::Array<juce::Image> images;

    JUCE_LEAK_DETECTOR (ImageList)
};

} // namespace lube
