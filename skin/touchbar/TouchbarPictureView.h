#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"

namespace maquillage
{

/** A bar view showing a picture over its bounds. It takes direct touches but only keeps track of one,
    changing nothing else. Message thread. */
class TouchbarPictureView : public headless::View
{
public:
    /** Shows a new picture (an invalid one too) and asks to be drawn again. */
    void setImage (const headless::Picture& picture)
    {
        image = picture;
        setNeedsDisplay();
    }

    const headless::Picture& getImage() const noexcept { return image; }

    /** The picture over the bounds. */
    void draw (juce::Graphics& g) override
    {
        if (image.isValid())
            g.drawImage (
                image.pixels,
                juce::Rectangle<double> (0.0, 0.0, getFrame().getWidth(), getFrame().getHeight()).toFloat(),
                juce::RectanglePlacement::stretchToFit);
    }

    /** A direct touch starts (its identity is kept) and ends (forgotten, the selection kept as the old
        one). */
    void touchBegan (int identity) noexcept { trackingTouchIdentity = identity; }
    void touchEnded (int identity) noexcept
    {
        if (identity != trackingTouchIdentity)
            return;

        trackingTouchIdentity = -1;
        oldSelection = selection;
    }

    int trackingTouchIdentity = -1;
    int selection = 0, oldSelection = 0;

private:
    headless::Picture image;
};

} // namespace maquillage
