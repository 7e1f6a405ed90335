#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableWidgetStyle.h"

namespace maquillage
{

/** The base of the skin's image sliders: a JUCE slider drawn from skin images, with a take-over value (a
    second, half-opacity thumb) and listeners told of every value it applied. Message thread. */
class StylableImageSliderComponent : public juce::Slider,
                                     public ComponentAdditionalBehaviour,
                                     public StylableWidgetStyle
{
public:
    /** Told of the values the slider applied, on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The slider applied a new value. */
        virtual void imageSliderValueChanged (StylableImageSliderComponent* slider) = 0;
    };

    /** Adds the listener once (not owned). */
    void addImageSliderListener (Listener* listener) { imageListeners.addIfNotAlreadyThere (listener); }
    /** Removes the listener's first entry. */
    void removeImageSliderListener (Listener* listener)
    {
        imageListeners.removeFirstMatchingValue (listener);
    }

    /** Shows the incoming value of a soft take-over. */
    virtual void setTakeOverValue (double value) = 0;
    /** The value of the second thumb. */
    virtual double getTakeOverValue() const = 0;

protected:
    juce::Array<Listener*> imageListeners;
};

} // namespace maquillage
