#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace torvane_engine
{

/** The pack details dialog's artwork: a black square with the pack's picture, centred, kept in proportion
    and only ever scaled down. A click (mouse-up) anywhere on it calls the click handler. Message thread. */
class PackArtworkComponent : public juce::Component
{
public:
    /** An empty artwork whose clicks go to the handler. */
    explicit PackArtworkComponent (std::function<void()> onClick);

    /** Shows the image (an invalid one shows nothing). */
    void setImage (const juce::Image& image);

    /** The image shown. */
    const juce::Image& getImage() const noexcept { return view.getImage(); }

    /** Paints the black background. */
    void paint (juce::Graphics& g) override;
    /** The image view fills the component. */
    void resized() override;
    /** Tells the click handler. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    std::function<void()> clicked;
    juce::ImageComponent view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackArtworkComponent)
};

} // namespace torvane_engine
