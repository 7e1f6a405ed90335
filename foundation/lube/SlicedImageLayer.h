#pragma once

#include "foundation/vice/SlicedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A layer that paints an image stretched to its size by a repeated row and column; an opaque layer shows
    red where the image is transparent. Message thread only. */
class SlicedImageLayer : public juce::Component
{
public:
    /** Buffered, transparent to clicks, showing the image. Message thread only. */
    SlicedImageLayer (const juce::Image& image, int stretchRow, int stretchColumn);

    /** The opacity and overlay colour of the stretched image. Message thread only. */
    void setOpacityAndColour (float opacity, juce::Colour overlay)
    {
        sliced.setOpacityAndColour (opacity, overlay);
    }

    vice::SlicedImage& getSlicedImage() noexcept { return sliced; }

    /** Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Message thread only. */
    void resized() override;

private:
    vice::SlicedImage sliced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicedImageLayer)
};

} // namespace lube
