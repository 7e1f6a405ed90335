#pragma once

#include "skin/widgets/StylableImageSliderComponent.h"

#include <atomic>
#include <utility>

namespace maquillage
{

/** The skin's film-strip knob over 0 to 1 (step 0.001), dragged vertically: one strip image holds the frames
    of a full turn and the frame of the value's angle is drawn centred, over the track and value arcs that
    a mask image shapes, with the frame of a ghost strip at the take-over angle. Values set on other threads
    are applied on the message thread. Message thread, but for setValue. */
class StylableImageRotarySliderComponent : public StylableImageSliderComponent, public juce::MessageListener
{
public:
    StylableImageRotarySliderComponent();
    ~StylableImageRotarySliderComponent() override;

    juce::String getTypeName() const override { return "slider-rotary"; }

    /** The parameters "position", "defaultPosition", "start", "tooltipText" and "velocityBased", the
        style, then the action manager (when given) as a slider listener. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager* actions, const juce::XmlElement* element) override;
    /** The images (with a source), then the colours, slice count and direction and angles that are set. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    bool interceptsMouseClicks() const override { return true; }
    /** A normal value sets the slider's proportion without telling; other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The slider's proportion as a normal value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    /** Every value the widget applies goes through here; the take-over value takes it at once, on any
        thread; from another thread the value is posted and applied on the message thread. */
    void setValue (double newValue, juce::NotificationType notification = juce::sendNotificationAsync);

    void setTakeOverValue (double value) override;
    double getTakeOverValue() const override { return takeOverValue.load(); }

    /** The strip frame shown at the angle, of a strip of the count of frames. */
    static int frameIndexFor (float angle, int count) noexcept;

    /** The angles in force. */
    const KnobAngles& getAngles() const noexcept { return angles; }

    /** Multiplies every premultiplied channel of the image by (256 - mask alpha) / 256, with the mask
        rescaled to the image's size. */
    static void maskOut (juce::Image& image, const juce::Image& mask);

    void valueChanged() override;
    void handleMessage (const juce::Message& message) override;
    void paint (juce::Graphics& g) override;

private:
    std::pair<int, int> frameSize (const juce::Image& strip) const;
    void drawFrame (juce::Graphics& g, const juce::Image& strip, int index) const;
    juce::Image arcImage (int width, int height, float from, float to, juce::Colour colour) const;

    std::atomic<double> takeOverValue{0.0};
    juce::Image backgroundImage, stripImage, stripOverImage, ghostStripImage, maskImage;
    KnobAngles angles;
    juce::Colour trackColour = juce::Colours::black, valueColour = juce::Colours::white;
    int sliceCount = 64;
    bool slicesHorizontal = true;
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageRotarySliderComponent)
};

} // namespace maquillage
