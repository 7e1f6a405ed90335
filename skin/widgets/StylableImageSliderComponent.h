#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableWidgetStyle.h"
#include "skin/widgets/WidgetMessage.h"

#include <cmath>
#include <optional>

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
    /** Applies one of the parameters every image slider reads ("position", "defaultPosition",
        "tooltipText", "velocityBased" with its nested parameters); false for another name. The position's
        value goes to setPosition, which sets it with sendNotificationAsync. */
    template <typename SetPosition>
    bool applySliderParameter (const juce::String& name, const juce::XmlElement& param,
                               SetPosition&& setPosition)
    {
        const auto number = param.getDoubleAttribute ("value");
        if (name == "position")
        {
            const auto v = proportionOfLengthToValue (number);
            setDoubleClickReturnValue (true, v);
            setPosition (v);
        }
        else if (name == "defaultPosition")
            setDoubleClickReturnValue (true, proportionOfLengthToValue (number));
        else if (name == "tooltipText")
            setTooltip (param.getStringAttribute ("value"));
        else if (name == "velocityBased")
            applyVelocityParameters (param);
        else
            return false;
        return true;
    }

    /** The velocity mode of the flag, then the nested parameters over the current velocity settings. */
    void applyVelocityParameters (const juce::XmlElement& param)
    {
        setVelocityBasedMode (param.getBoolAttribute ("value"));
        auto sensitivity = getVelocitySensitivity();
        auto threshold = getVelocityThreshold();
        auto offset = getVelocityOffset();
        auto swappable = getVelocityModeIsSwappable();
        for (auto* nested : param.getChildIterator())
        {
            if (!nested->hasAttribute ("name") || !nested->hasAttribute ("value"))
                continue;
            const auto nestedName = nested->getStringAttribute ("name");
            if (nestedName == "sensitivity")
                sensitivity = nested->getDoubleAttribute ("value");
            else if (nestedName == "threshold")
                threshold = nested->getIntAttribute ("value");
            else if (nestedName == "offset")
                offset = nested->getDoubleAttribute ("value");
            else if (nestedName == "userCanPressKeyToSwapMode")
                swappable = nested->getBoolAttribute ("value");
        }
        setVelocityModeParameters (sensitivity, threshold, offset, swappable);
    }

    /** Off the message thread, posts the value with its notification to the slider's own listener and
        returns true; on the message thread returns false. Any thread. */
    static bool postedOffMessageThread (juce::MessageListener& self, double value,
                                        juce::NotificationType notification)
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            return false;
        self.postMessage (new WidgetMessage (valueMessageKind, static_cast<juce::int64> (notification),
                                             std::make_unique<double> (value)));
        return true;
    }

    /** Calls apply with the value and notification of a message posted by postedOffMessageThread. */
    template <typename Apply> static void applyPostedValue (const juce::Message& message, Apply&& apply)
    {
        const auto* posted = dynamic_cast<const WidgetMessage*> (&message);
        if (posted == nullptr || posted->kind != valueMessageKind)
            return;
        if (const auto* value = posted->getPayload<double>())
            apply (*value, static_cast<juce::NotificationType> (posted->integer));
    }

    /** Notes the value a drag or wheel turn asks for, before the interval and range constrain it. */
    double snapValue (double attemptedValue, juce::Slider::DragMode) override
    {
        gestureRequest = attemptedValue;
        return attemptedValue;
    }

    /** The value the gesture that just changed the slider asked for: the one snapValue noted when it
        led to the value, else the value itself (the double-click return). */
    double takeGestureRequest()
    {
        const auto requested =
            gestureRequest && constrainToRange (*gestureRequest) == getValue() ? *gestureRequest : getValue();
        gestureRequest.reset();
        return requested;
    }

    /** The value constrained to the interval counted from the minimum and to the range. */
    double constrainToRange (double value) const
    {
        const auto interval = getInterval();
        auto constrained = value;
        if (interval > 0.0)
            constrained = getMinimum() + interval * std::floor ((value - getMinimum()) / interval + 0.5);
        return juce::jlimit (getMinimum(), getMaximum(), constrained);
    }

    juce::Array<Listener*> imageListeners;

private:
    static constexpr int valueMessageKind = 1;
    std::optional<double> gestureRequest;
};

/** A knob's angles in radians, clockwise from 12 o'clock: the value arc's origin and the start and end of
    the travel. */
struct KnobAngles
{
    float origin = 1.2f * juce::MathConstants<float>::pi;
    float start = 1.2f * juce::MathConstants<float>::pi;
    float end = 2.8f * juce::MathConstants<float>::pi;

    /** The angle of a proportion of the travel. */
    float at (double proportion) const noexcept
    {
        return start + (end - start) * static_cast<float> (proportion);
    }

    /** The style's angles that are set, given in units of pi. */
    void applyStyle (const LayoutComponentStyle& style) noexcept
    {
        constexpr float pi = 3.1415927f;
        if (style.buttonAngleOrigin.isSet())
            origin = style.buttonAngleOrigin.getValue() * pi;
        if (style.buttonAngleStart.isSet())
            start = style.buttonAngleStart.getValue() * pi;
        if (style.buttonAngleEnd.isSet())
            end = style.buttonAngleEnd.getValue() * pi;
    }
};

} // namespace maquillage
