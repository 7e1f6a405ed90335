/*
 * Lays a picture view over a black background and turns a mouse-up into a call of the handler
 * given at construction.
 */
#include "librarywindows/PackArtworkComponent.h"

namespace torvane_engine
{

PackArtworkComponent::PackArtworkComponent (std::function<void()> onClick) : clicked (std::move (onClick))
{
    view.setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    // The view covers the whole component, so it lets clicks through; otherwise they would end
    // there and not reach mouseUp.
    view.setInterceptsMouseClicks (false, false);
    view.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (view);
}

void PackArtworkComponent::setImage (const juce::Image& image)
{
    view.setImage (image);
}

void PackArtworkComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void PackArtworkComponent::resized()
{
    view.setBounds (getLocalBounds());
}

void PackArtworkComponent::mouseUp (const juce::MouseEvent&)
{
    if (clicked)
        clicked();
}

} // namespace torvane_engine
