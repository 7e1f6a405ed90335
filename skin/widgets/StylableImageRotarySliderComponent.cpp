/*
 * Shows a rotary slider as one frame of an image strip, chosen by the angle of its value, over an
 * optional background and two arcs cut out by a mask image. Values arrive through setValue or, for
 * the slider's own gestures, valueChanged; both update the take-over value and ask for a repaint.
 * On painting, both values become angles and frameIndexFor maps an angle to a frame. A second
 * strip marks the take-over value where its angle differs. Images, colours and the slice layout
 * come from applyStyle.
 */
#include "skin/widgets/StylableImageRotarySliderComponent.h"

#include "skin/layout/SkinSource.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

#include <cmath>

namespace maquillage
{

StylableImageRotarySliderComponent::StylableImageRotarySliderComponent()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.001);
    setPaintingIsUnclipped (true);
}

StylableImageRotarySliderComponent::~StylableImageRotarySliderComponent() = default;

void StylableImageRotarySliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                     SkinSource* source, GuiActionManager* actions,
                                                     const juce::XmlElement* element)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                if (applySliderParameter (name, param,
                                                          [this] (double v)
                                                          { setValue (v, juce::sendNotificationAsync); }))
                                    return;
                                // The proportion becomes the angle at which paint begins the value
                                // arc, so the arc can grow either way from there.
                                if (name == "start")
                                    angles.origin = angles.at (param.getDoubleAttribute ("value"));
                            });

    applyStyle (style, source, false);

    // Registering last loses nothing: a value set by a parameter above notifies asynchronously,
    // and JUCE calls the listeners present at delivery.
    if (actions != nullptr)
        addListener (actions);
}

void StylableImageRotarySliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                                     bool repaintNow)
{
    // Without a source the images loaded earlier stay. With one, an empty name clears its image
    // and paint skips it; the ghost strip alone is kept when the style does not set it.
    if (source != nullptr)
    {
        const auto load = [source] (const LayoutString& name)
        { return name.getValue().isNotEmpty() ? source->loadImage (name.getValue(), -1) : juce::Image(); };
        backgroundImage = load (style.backgroundImage);
        stripImage = load (style.buttonNormal);
        stripOverImage = load (style.buttonOver);
        maskImage = load (style.buttonMask);
        if (style.buttonGhost.isSet())
            ghostStripImage = load (style.buttonGhost);
    }

    if (style.color.isSet())
        valueColour = style.color.getColour();
    if (style.backgroundColor.isSet())
        trackColour = style.backgroundColor.getColour();
    if (style.buttonSliceCount.isSet())
        sliceCount = style.buttonSliceCount.getValue();
    angles.applyStyle (style);
    if (style.buttonSliceHorizontal.isSet())
        slicesHorizontal = style.buttonSliceHorizontal.getValue();

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableImageRotarySliderComponent::setControlValue (const control::ControlAddress&,
                                                          const control::ControlValue& value)
{
    // JUCE's slider clamps an infinity but keeps a NaN: a value that is no number changes nothing.
    if (value.isNormal() && std::isfinite (value.getNormal()))
        setValue (proportionOfLengthToValue (value.getNormal()), juce::dontSendNotification);
}

control::ControlValue
StylableImageRotarySliderComponent::getControlValue (const control::ControlAddress&) const
{
    auto& self = const_cast<StylableImageRotarySliderComponent&> (*this); // JUCE's mapping is not const
    return control::ControlValue (control::ControlValue::normalTag,
                                  self.valueToProportionOfLength (getValue()));
}

void StylableImageRotarySliderComponent::setValue (double newValue, juce::NotificationType notification)
{
    // Written before the thread check, so a caller on another thread can read the new take-over
    // value at once while the slider's own value waits for the message. That is why the member is
    // read and written atomically.
    takeOverValue = newValue;
    if (postedOffMessageThread (*this, newValue, notification))
        return;

    // Tells valueChanged, which JUCE calls from within this setValue when notifying, that no
    // gesture is behind the change; otherwise it would replace the take-over value just stored.
    applying = true;
    juce::Slider::setValue (newValue, notification);
    applying = false;
    TimedRepainter::repaint (this, false);
}

void StylableImageRotarySliderComponent::handleMessage (const juce::Message& message)
{
    applyPostedValue (message, [this] (double value, juce::NotificationType notification)
                      { setValue (value, notification); });
}

void StylableImageRotarySliderComponent::valueChanged()
{
    // A gesture of the slider itself: the take-over value follows what it asked for.
    if (applying)
        return;
    takeOverValue = takeGestureRequest();
    TimedRepainter::repaint (this, false);
}

void StylableImageRotarySliderComponent::setTakeOverValue (double value)
{
    const auto constrained = constrainToRange (value);
    if (constrained != takeOverValue.load())
    {
        takeOverValue = constrained;
        TimedRepainter::repaint (this, false);
    }
}

// The strip covers a full turn, not the slider's travel. With 64 frames, half a turn gives frame
// 32, and 1.3 turns wrap to 0.3, so 19.2 is cut to frame 19.
int StylableImageRotarySliderComponent::frameIndexFor (float angle, int count) noexcept
{
    constexpr auto turn = juce::MathConstants<float>::twoPi;
    if (count <= 0 || angle == 0.0f)
        return 0;
    // A full turn would wrap to 0 and show the first frame; it must show the last one, 63 of 64.
    if (angle == turn)
        return count - 1;
    const auto frame = static_cast<int> (static_cast<float> (count) * (std::fmod (angle, turn) / turn));
    return frame % count;
}

// Erases the image where the mask is opaque, stretching the mask to the image's size first. The
// image must be ARGB, as its pixels are accessed as PixelARGB, and it is changed in place:
// juce::Image copies share their pixels, so other holders would see the change.
void StylableImageRotarySliderComponent::maskOut (juce::Image& image, const juce::Image& mask)
{
    if (!image.isValid() || !mask.isValid())
        return;

    const auto scaled =
        mask.rescaled (image.getWidth(), image.getHeight(), juce::Graphics::mediumResamplingQuality);
    const juce::Image::BitmapData maskData (scaled, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            // Mask alpha 0 keeps 256/256, leaving the pixel exact; 255 keeps 1/256, which integer
            // division turns into 0; 128 halves, so 200 becomes 100. The colours are scaled along
            // with alpha because PixelARGB holds them premultiplied.
            const auto keep = 256 - static_cast<int> (maskData.getPixelColour (x, y).getAlpha());
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            pixel->setARGB (static_cast<juce::uint8> (pixel->getAlpha() * keep / 256),
                            static_cast<juce::uint8> (pixel->getRed() * keep / 256),
                            static_cast<juce::uint8> (pixel->getGreen() * keep / 256),
                            static_cast<juce::uint8> (pixel->getBlue() * keep / 256));
        }
    }
}

juce::Image StylableImageRotarySliderComponent::arcImage (int width, int height, float from, float to,
                                                          juce::Colour colour) const
{
    juce::Image arc (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    {
        // The inner scope ends the drawing before maskOut opens the pixels.
        juce::Graphics g (arc);
        // The radius is the full shorter side, not half of it, so in a square image the pie
        // reaches past the corners and the mask alone shapes the visible arc.
        const auto radius = static_cast<float> (juce::jmin (arc.getWidth(), arc.getHeight()));
        const auto centre = arc.getBounds().toFloat().getCentre();
        juce::Path segment;
        segment.addPieSegment (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, from, to,
                               0.0f);
        g.setColour (colour);
        g.fillPath (segment);
    }
    maskOut (arc, maskImage);
    return arc;
}

// Divides by the slice count, so callers check that it is above 0 first. A 6400 by 64 horizontal
// strip of 100 slices gives frames of 64 by 64.
std::pair<int, int> StylableImageRotarySliderComponent::frameSize (const juce::Image& strip) const
{
    const auto count = static_cast<float> (sliceCount);
    if (slicesHorizontal)
        return {juce::roundToInt (static_cast<float> (strip.getWidth()) / count), strip.getHeight()};
    return {strip.getWidth(), juce::roundToInt (static_cast<float> (strip.getHeight()) / count)};
}

void StylableImageRotarySliderComponent::drawFrame (juce::Graphics& g, const juce::Image& strip,
                                                    int index) const
{
    if (!strip.isValid() || sliceCount <= 0)
        return;

    const auto [frameW, frameH] = frameSize (strip);
    const auto sourceX = slicesHorizontal ? index * frameW : 0;
    const auto sourceY = slicesHorizontal ? 0 : index * frameH;
    // The frame is centred at its own size, never scaled: a 64 pixel frame in a width of 100
    // starts at x = 18.
    const auto x = juce::roundToInt (getWidth() * 0.5 - frameW * 0.5);
    const auto y = juce::roundToInt (getHeight() * 0.5 - frameH * 0.5);
    g.drawImage (strip, x, y, frameW, frameH, sourceX, sourceY, frameW, frameH);
}

void StylableImageRotarySliderComponent::paint (juce::Graphics& g)
{
    const auto angle = angles.at (valueToProportionOfLength (getValue()));
    const auto index = frameIndexFor (angle, sliceCount);
    const auto& strip = isMouseOver (true) && stripOverImage.isValid() ? stripOverImage : stripImage;

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());

    // The arcs need the strip as well as the mask, since its frame gives their proportions. Unlike
    // the frame itself they are scaled to fit: a 64 by 64 frame in bounds of 200 by 100 yields
    // arcs of 100 by 100 at x = 50, y = 0. The track is drawn first so that the value arc covers
    // it.
    if (maskImage.isValid() && strip.isValid() && sliceCount > 0)
    {
        const auto [frameW, frameH] = frameSize (strip);
        const auto fit =
            juce::RectanglePlacement (juce::RectanglePlacement::centred)
                .getTransformToFit (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (frameW),
                                                            static_cast<float> (frameH)),
                                    getLocalBounds().toFloat());
        const auto fitted =
            juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (frameW), static_cast<float> (frameH))
                .transformedBy (fit);
        const auto width = juce::roundToInt (fitted.getWidth());
        const auto height = juce::roundToInt (fitted.getHeight());
        const auto x = juce::roundToInt (fit.getTranslationX());
        const auto y = juce::roundToInt (fit.getTranslationY());
        g.drawImageAt (arcImage (width, height, angles.start, angles.end, trackColour), x, y);
        g.drawImageAt (arcImage (width, height, angles.origin, angle, valueColour), x, y);
    }

    drawFrame (g, strip, index);

    // Angles are compared rather than frames, so the ghost is drawn over the main frame even when
    // both values fall on the same index.
    const auto ghostAngle = angles.at (valueToProportionOfLength (getTakeOverValue()));
    if (ghostAngle != angle && ghostStripImage.isValid())
        drawFrame (g, ghostStripImage, frameIndexFor (ghostAngle, sliceCount));
}

} // namespace maquillage
