/*
 * Draws a progress widget in the look picked by a style number. XML parameters and named calls
 * fill in the settings; control values then change the amount shown, its visibility or the active
 * look. Such a change joins a shared timer, whose tick leaves that timer again and asks for a
 * repaint. paint() reads the time once and hands it to the painter of the current style, which
 * needs it where an unknown, negative value is shown as a moving phase. The clock shapes are
 * cached by resized(), so size, style and bar count must be in place before it runs. The meter
 * also carries its peak from one paint to the next.
 */
#include "skin/widgets/StylableProgressComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/MutualisedTimer.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

#include <cmath>
#include <limits>
#include <optional>

namespace maquillage
{

namespace
{
    constexpr double kTwoPi = juce::MathConstants<double>::twoPi;
    constexpr int kMaxBarCount = 128;
    constexpr double kPeakHoldMs = 1000.0;

    // The index of a name is its Style number, so this table and the enum must keep the same
    // order. Slot 0 stands for the spinner, which setStyle() picks by default and never looks up.
    const char* const kStyleNames[] = {"",
                                       "WaveBar",
                                       "Sinusoid",
                                       "Circle",
                                       "Pie",
                                       "SquarePie",
                                       "VumeterH",
                                       "VumeterV",
                                       "Clock",
                                       "ClockWithActiveFirstBeat",
                                       "ClockWithInactiveHandStyle",
                                       "ClockWithoutHand",
                                       "Line",
                                       "TerminatedLine",
                                       "TerminatedArrow"};

    // Relies on the four clock styles being consecutive in the Style enum; a style inserted
    // between them would count as a clock.
    bool isClockStyle (int style) noexcept
    {
        return style >= StylableProgressComponent::clock &&
               style <= StylableProgressComponent::clockWithoutHand;
    }

    /** The square centred in the widget that the ring, pie and clock styles draw on. */
    struct CentredSquare
    {
        // Side and top-left corner. The corner is cut to whole pixels: a 101 x 40 widget gives s =
        // 40, x0 = 30 (from 30.5) and y0 = 0.
        float s, x0, y0;

        CentredSquare (int w, int h)
            : s ((float)juce::jmin (w, h)), x0 ((float)(int)((float)w / 2.0f - s / 2.0f)),
              y0 ((float)(int)((float)h / 2.0f - s / 2.0f))
        {
        }
    };

    /** A zone is placed before an existing one when it lies wholly below it, after it otherwise. */
    struct ZoneOrder
    {
        static int compareElements (const StylableProgressComponent::Zone& added,
                                    const StylableProgressComponent::Zone& existing) noexcept
        {
            // Touching zones count as apart: adding 0 to 0.5 when 0.5 to 0.8 exists gives -1 and
            // goes in front. Zero is never returned, so overlapping zones simply go behind the
            // existing one.
            return added.max <= existing.min ? -1 : 1;
        }
    };
} // namespace

//==================================================================================================

double StylableProgressComponent::PhaseClock::phaseAt (double time) const
{
    // Before its anchor, or with no frequency, the clock stands still at the stored phase. This
    // also keeps the division below away from zero.
    if (time < start || frequency == 0.0)
        return phase;

    const auto period = 1000.0 / frequency;
    // The stored phase is turned back into milliseconds, the elapsed time is added and the sum is
    // wrapped. With frequency 2 the period is 500 ms; a phase of 0.5 read 400 ms after the anchor
    // gives fmod(250 + 400, 500) / 500 = 0.3.
    return juce::jlimit (0.0, 1.0, std::fmod (phase * period + (time - start), period) / period);
}

void StylableProgressComponent::PhaseClock::reanchor (double time)
{
    // The phase must be computed before start moves, because phaseAt() measures from the old
    // anchor. Done in this order, the phase at this instant is unchanged.
    phase = phaseAt (time);
    start = time;
}

//==================================================================================================

StylableProgressComponent::StylableProgressComponent()
{
    // JUCE then sets up no clip of its own for this widget, so paint() has to limit the drawing
    // itself.
    setPaintingIsUnclipped (true);
    // Reads the counter directly because a virtual call in a constructor would not reach a
    // subclass's getCurrentMilliseconds(). If such a subclass reports earlier times, phaseAt()
    // stays at the stored phase until setBarPeriod() re-anchors the clocks.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    barClock.start = sweepClock.start = now;
}

StylableProgressComponent::~StylableProgressComponent()
{
    // A widget destroyed while its tick is pending must leave the timer, which would otherwise
    // call a dead object. The timer is not created just for this.
    if (auto* shared = MutualisedTimer::getInstanceWithoutCreating())
        shared->remove (this);
}

double StylableProgressComponent::getCurrentMilliseconds() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void StylableProgressComponent::initialise (const LayoutComponentStyle& newStyle, const juce::String&,
                                            SkinSource* source, GuiActionManager*,
                                            const juce::XmlElement* element)
{
    forEachWidgetParameter (
        element,
        [this] (const juce::String& name, const juce::XmlElement& param)
        {
            const auto text = param.getStringAttribute ("value");

            if (name == "style")
            {
                setStyle (text);
                // resized() builds the clock shapes for clock styles alone, so it has to run again
                // once the style is known.
                resized();
            }
            else if (name == "isActive")
                isActive = param.getBoolAttribute ("value");
            else if (name == "barCount")
                setBarCount (param.getIntAttribute ("value"));
            else if (name == "minBarHeight")
                minBarHeight = param.getIntAttribute ("value");
            else if (name == "barTimeOffset")
                barTimeOffset = param.getIntAttribute ("value");
            else if (name == "barPeriod")
                setBarPeriod (param.getDoubleAttribute ("value"));
            else if (name == "color")
                addZone ({(float)param.getDoubleAttribute ("min"), (float)param.getDoubleAttribute ("max"),
                          parseColourExpression (text)});
            else if (name == "stringControlValue")
            {
                expectedText = text;
                // Having this object is what makes setControlValue() compare strings; without the
                // parameter, strings leave the visibility alone.
                expectedString = std::make_unique<control::ControlValue> (control::ControlValue::stringTag,
                                                                          expectedText.toString());
            }
        });

    // Runs after the parameters and asks for no repaint.
    applyStyle (newStyle, source, false);
}

void StylableProgressComponent::applyStyle (const LayoutComponentStyle& newStyle, SkinSource* source,
                                            bool repaintNow)
{
    // An unset colour in the new style leaves the current one in place, so styles can be applied
    // on top of each other.
    const auto take = [] (LayoutColor& target, const LayoutColor& given)
    {
        if (given.isSet())
            target = given.getColour();
    };

    take (backgroundColour, newStyle.backgroundColor);
    take (colour, newStyle.color);
    take (colourOver, newStyle.colorOver);
    take (colourActive, newStyle.colorActive);
    take (colourActiveOver, newStyle.colorActiveOver);
    // Without a disabled colour the "over" colour is used, so an inactive clock ring or line looks
    // like an active one. A later style that sets just colorOver therefore replaces an earlier
    // disabled colour too.
    take (colourDisabled, newStyle.colorDisabled.isSet() ? newStyle.colorDisabled : newStyle.colorOver);
    take (colourActiveDisabled,
          newStyle.colorActiveDisabled.isSet() ? newStyle.colorActiveDisabled : newStyle.colorActiveOver);

    borderPainter.applyStyle (newStyle);
    backgroundPainter.applyStyle (newStyle, source);

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

juce::String StylableProgressComponent::invokeMethod (const juce::String& name, const juce::String& argument)
{
    if (name == "style")
        setStyle (argument);
    else if (name == "barCount")
        setBarCount (argument.getIntValue());
    else if (name == "minBarHeight")
        minBarHeight = argument.getIntValue();
    else if (name == "barTimeOffset")
        barTimeOffset = argument.getIntValue();
    else if (name == "barPeriod")
        setBarPeriod (argument.getDoubleValue());
    else if (name == "clearColors")
        zones.clear();
    else if (name == "color")
    {
        Zone zone;
        juce::StringArray tokens;
        // Quotes protect a ";" inside a value and stay in the token, which is why the text is
        // unquoted below. Splitting at the first ":" lets the value itself contain colons. A key
        // that is left out keeps the default of Zone.
        tokens.addTokens (argument, ";", "\"");

        for (const auto& token : tokens)
        {
            const auto key = token.upToFirstOccurrenceOf (":", false, false).trim();
            const auto text = token.fromFirstOccurrenceOf (":", false, false).trim().unquoted();

            if (key == "min")
                zone.min = (float)text.getDoubleValue();
            else if (key == "max")
                zone.max = (float)text.getDoubleValue();
            else if (key == "value")
                zone.colour = parseColourExpression (text);
        }

        addZone (zone);
    }

    TimedRepainter::repaint (this, false);
    return {};
}

void StylableProgressComponent::setStyle (const juce::String& name)
{
    // The spinner is set first so that it remains when no name matches. The comparison is
    // case-sensitive.
    style = spinner;

    for (int i = 1; i < (int)std::size (kStyleNames); ++i)
        if (name == kStyleNames[i])
            style = i;
}

void StylableProgressComponent::setBarPeriod (double periodMs)
{
    // Written as a negation so that NaN is refused along with zero and negative periods.
    if (!(periodMs > 0.0))
        return;

    barPeriod = periodMs;
    const auto now = getCurrentMilliseconds();

    for (auto* phaseClock : {&barClock, &sweepClock})
    {
        // Re-anchoring comes before the new frequency: the time already elapsed must be counted at
        // the old speed, or the animation would jump. A period of 250 ms then gives a frequency of
        // 4.
        phaseClock->reanchor (now);
        phaseClock->frequency = 1000.0 / periodMs;
    }

    resized();
}

void StylableProgressComponent::setBarCount (int count)
{
    // A count above the maximum becomes 1, not 128. Zero and negative counts are kept: the wave
    // bars then derive a count from the width, and the clock ring has no segments.
    barCount = count > kMaxBarCount ? 1 : count;
    resized();
}

// Keeps the zones in rising order, which paintMeter() needs because it lays them end to end in
// list order.
void StylableProgressComponent::addZone (const Zone& zone)
{
    ZoneOrder order;
    zones.addSorted (order, zone);
}

void StylableProgressComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void StylableProgressComponent::getTemplateKeys (juce::StringArray& keys)
{
    keys.addArray (expectedText.getTemplateKeys());
}

bool StylableProgressComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    if (!expectedText.hasTemplateKeys())
        return false;

    const auto changed = expectedText.setArguments (arguments);

    if (expectedString != nullptr)
        *expectedString = control::ControlValue (control::ControlValue::stringTag, expectedText.toString());

    // Replays the last string received so that the visibility follows the new expected text. The
    // address is left empty because setControlValue() does not read it.
    setControlValue ({}, control::ControlValue (control::ControlValue::stringTag, lastString));
    return changed;
}

//==================================================================================================

bool StylableProgressComponent::setTimerActive (bool active)
{
    // Repeated changes before a tick cost one registration, because the flag mirrors membership of
    // the shared timer. The result tells whether the state changed.
    if (timerActive == active)
        return false;

    timerActive = active;

    if (active)
    {
        if (auto* shared = MutualisedTimer::getInstance())
            shared->add (this);
    }
    else if (auto* shared = MutualisedTimer::getInstanceWithoutCreating())
        shared->remove (this);

    return true;
}

void StylableProgressComponent::setControlValue (const control::ControlAddress&,
                                                 const control::ControlValue& newValue)
{
    auto valueChanged = false;

    // A Normal value equal to the current one, within epsilon, changes nothing and does not join
    // the timer.
    if (newValue.isNormal() &&
        std::abs (newValue.getNormal() - value) > std::numeric_limits<double>::epsilon())
    {
        value = newValue.getNormal();
        valueChanged = true;

        // Asking whether the widget shows costs a round trip to the display server; a widget already
        // waiting for the tick has nothing to join.
        if (!timerActive && isShowing())
            setTimerActive (true);
    }
    else if (expectedString != nullptr && newValue.isString())
    {
        // A string value without text is compared as an empty string.
        const auto received = newValue.getString() != nullptr ? *newValue.getString() : juce::String();
        const auto expected =
            expectedString->getString() != nullptr ? *expectedString->getString() : juce::String();
        const auto shown = received == expected;

        if (shown != showProgress)
        {
            showProgress = shown;
            setTimerActive (true);
        }

        // Stored even when the visibility stays the same, because setTemplateArguments() compares
        // it again later.
        lastString = received;
    }
    else if (newValue.isLogic())
    {
        isActive = newValue.getLogic();
        setTimerActive (true);
        TimedRepainter::repaint (this, false);
    }

    // Listeners hear every new value, shown or not: a Touch Bar item's node never shows.
    if (timerActive || valueChanged)
        notifyListeners();
}

void StylableProgressComponent::notifyListeners()
{
    // A listener may delete this widget from its callback; the checker notices, and the loop then
    // returns without touching any member.
    const juce::Component::BailOutChecker alive (this);

    for (int i = listeners.size(); --i >= 0;)
    {
        // Callbacks may also remove listeners. If the list shrinks to two entries while index 3 is
        // being called, the next index, 2, is clamped to 1. An emptied list gives -1 and ends the
        // loop.
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        listeners.getUnchecked (i)->progressValueChanged (this);

        if (alive.shouldBailOut())
            return;
    }
}

void StylableProgressComponent::timerCallback()
{
    // Leaving the timer first clears the flag, so the next change can join again.
    setTimerActive (false);
    TimedRepainter::repaint (this, false);
}

//==================================================================================================

void StylableProgressComponent::resized()
{
    borderPainter.setSize (getWidth(), getHeight());
    backgroundPainter.setSize (getWidth(), getHeight());

    if (!isClockStyle (style))
        return;

    const CentredSquare square (getWidth(), getHeight());
    const auto s = square.s;

    if (style != clockWithoutHand)
    {
        handPath.clear();
        // The hand is built pointing to twelve o'clock, and paintClock() turns it about the
        // centre. For s = 80 and a corner at 0, the hub covers 30 to 50 both ways, and the bar
        // covers 36 to 44 across and 16 to 40 down, ending at the centre.
        handPath.addEllipse (square.x0 + 3.0f * s / 8.0f, square.y0 + 3.0f * s / 8.0f, s / 4.0f, s / 4.0f);
        handPath.addRectangle (square.x0 + 0.45f * s, square.y0 + 0.5f * s - 0.3f * s, s / 10.0f, 0.3f * s);
    }

    ringPath.clear();

    if (barCount > 0)
    {
        // Angle of one beat, in radians clockwise from the top. Each segment starts 0.05 after its
        // slot begins and stops 0.1 before it ends, leaving a gap of 0.15 between neighbours: with
        // four bars the first runs from 0.05 to 1.471. The 0.8 is the size of the hole relative to
        // the ring.
        const auto a = (float)(kTwoPi / barCount);

        for (int i = 0; i < barCount; ++i)
            ringPath.addPieSegment (square.x0, square.y0, s, s, (float)i * a + 0.05f,
                                    (float)(i + 1) * a - 0.1f, 0.8f);
    }
}

// A value of zero or more is the position itself; a negative one is replaced by the phase of the
// sweep clock.
double StylableProgressComponent::sweepPhase (double now) const
{
    // Values above 1 (bad input) draw as 1: nothing is drawn outside the widget.
    return value >= 0.0 ? juce::jmin (value, 1.0) : sweepClock.phaseAt (now);
}

void StylableProgressComponent::paint (juce::Graphics& g)
{
    // The widget paints unclipped, yet the square pie is cut by its bounds and the wave's round end and the
    // line caps may reach a pixel past them: nothing is drawn outside the widget.
    g.reduceClipRegion (getLocalBounds());

    // Narrows the clip further to the border's outline, so the background and the progress stay
    // inside its shape.
    if (borderPainter.hasBorder())
        g.reduceClipRegion (borderPainter.getOutlinePath (true));

    if (backgroundColour.isSet())
        g.fillAll (backgroundColour.getColour());

    backgroundPainter.paint (g);

    // Hidden progress still shows the background, but the border, drawn last, is left out as well.
    if (!showProgress)
        return;

    const auto w = getWidth(), h = getHeight();
    const auto now = getCurrentMilliseconds();

    switch (style)
    {
    case waveBar:
        paintWaveBars (g, w, h, now);
        break;
    case sinusoid:
        paintSinusoid (g, w, h, now);
        break;
    case circle:
    case pie:
    case squarePie:
        paintRingOrPie (g, w, h, now);
        break;
    case vumeterH:
    case vumeterV:
        paintMeter (g, w, h, now);
        break;
    case clock:
    case clockWithActiveFirstBeat:
    case clockWithInactiveHandStyle:
    case clockWithoutHand:
        paintClock (g, w, h, now);
        break;
    case line:
    case terminatedLine:
    case terminatedArrow:
        paintLine (g, w, h, now);
        break;
    default:
        paintSpinner (g, (float)w, (float)h, now);
        break;
    }

    if (borderPainter.hasBorder())
        borderPainter.paint (g);
}

void StylableProgressComponent::paintSpinner (juce::Graphics& g, float w, float h, double now) const
{
    const auto r = juce::jmin (w, h) * 0.4f;
    const auto t = 0.15f * r;
    juce::Path spoke;
    spoke.addRoundedRectangle (0.4f * r, -t / 2.0f, 0.6f * r, t, t / 2.0f);
    // Advances one step every 100 ms, so a full turn takes 1.2 seconds.
    const auto n = (int)(std::fmod (now / 100.0, 12.0));

    for (int i = 0; i < 12; ++i)
    {
        // Spoke n is the faintest and the one behind it the brightest. With n = 3, spoke 3 gets
        // 1/12, spoke 2 gets 12/12 and spoke 1 gets 11/12, which makes a tail behind the moving
        // head.
        const auto alpha = (float)(((i - n + 12) % 12) + 1) / 12.0f;
        g.setColour (colour.getColour().withMultipliedAlpha (alpha));
        g.fillPath (spoke, juce::AffineTransform::rotation ((float)i * juce::MathConstants<float>::pi / 6.0f)
                               .translated (w / 2.0f, h / 2.0f));
    }
}

void StylableProgressComponent::paintWaveBars (juce::Graphics& g, int w, int h, double now) const
{
    // Without a positive count there is about one bar per 6 pixels; a widget 2 pixels wide gets
    // none and returns below.
    const auto n = barCount > 0 ? barCount : juce::roundToInt ((double)w / 6.0);

    if (n <= 0)
        return;

    // Each bar gives up one pixel as a gap, and the row is centred. For w = 105 and n = 10, b is
    // 9, the row takes 10 * 9 + 9 = 99 pixels, and x0 is 3.
    const auto b = (int)((double)w / n - 1.0);
    const auto x0 = juce::roundToInt ((double)(w + 1 - n - n * b) / 2.0);
    g.setColour (colour.getColour());

    for (int k = 0; k < n; ++k)
    {
        // Each bar reads the clock barTimeOffset milliseconds ahead of the one to its left. At the
        // initial period of 500 ms and offset of 50, that shifts neighbours by a tenth of a cycle.
        const auto p = barClock.phaseAt (now + (double)k * barTimeOffset);
        // Turns the phase into a triangle that rises to 1 at the half and falls back: 0.25 and
        // 0.75 both give 0.5. The clamp below comes last, so a large minBarHeight cannot exceed
        // the widget.
        const auto shape = p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p;
        const auto height = juce::jlimit (0, h, juce::jmax (juce::roundToInt (shape * h), minBarHeight));
        g.fillRect (x0 + k * (b + 1), (int)((h - height) / 2.0), b, height);
    }
}

void StylableProgressComponent::paintSinusoid (juce::Graphics& g, int w, int h, double now) const
{
    // Leaves room for the circles at the end of the wave. For h = 50, thickness is 11, m is 6 and
    // amplitude is 35, so the curve stays between 8 and 43 and the largest circle, 10 across,
    // still fits.
    const auto thickness = juce::roundToInt (h * 20.0 / 100.0) + 1;
    const auto m = juce::roundToInt (thickness / 2.0);
    const auto width = (int)(w - m - 2);
    const auto amplitude = juce::roundToInt ((double)(h - thickness - 4));

    // The width is a divisor in yAt, so a widget too narrow for the wave must stop here.
    if (width <= 0)
        return;

    const auto yAt = [&] (int x)
    {
        // The second term completes barCount turns over the width, so a count of 2 shows two
        // waves; the first term moves them with time.
        const auto angle = (float)(now / barPeriod + barCount * x * kTwoPi / width);
        return (int)(std::sin (angle) * (float)amplitude / 2.0f + (float)amplitude / 2.0f + (float)(m + 2));
    };

    juce::Path wave;
    auto lastY = yAt (0);
    wave.startNewSubPath (0.0f, (float)lastY);

    for (int x = 4; x < width; x += 4)
    {
        lastY = yAt (x);
        wave.lineTo ((float)x, (float)lastY);
    }

    g.setColour (colour.getColour());
    g.strokePath (wave,
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto seconds = now / 1000.0;
    // Only the fractional part of the turn counts, so these offsets put the circles about 0, 0.14
    // and 0.28 of a cycle apart. Each grows up to the thickness once a second and then starts
    // again.
    const double phases[] = {0.0, juce::MathConstants<double>::pi, kTwoPi};
    const float alphas[] = {0.4f, 0.7f, 1.0f};

    for (int k = 0; k < 3; ++k)
    {
        const auto turn = seconds + phases[k];
        const auto d = (float)(int)((turn - std::floor (turn)) * thickness);
        g.setColour (colour.getColour().withAlpha (alphas[k]));
        g.drawEllipse ((float)width - d / 2.0f, (float)lastY - d / 2.0f, d, d, 2.0f);
    }
}

void StylableProgressComponent::paintRingOrPie (juce::Graphics& g, int w, int h, double now) const
{
    const CentredSquare square (w, h);
    juce::Path shape;

    // A known value fills the ring from the top: 0.25 ends at 1.571 radians. An unknown one turns
    // an arc of fixed length with a gap of about 0.52 radians. The square pie uses an ellipse
    // twice the widget's size around the same centre; it reaches past the corners, so the clip set
    // in paint() gives it straight edges.
    if (style == circle)
    {
        const auto from = value < 0.0 ? sweepPhase (now) * kTwoPi : 0.0;
        const auto to = value < 0.0 ? from + 5.759586691856384 : sweepPhase (now) * kTwoPi;
        shape.addPieSegment (square.x0, square.y0, square.s, square.s, (float)from, (float)to, 0.9f);
    }
    else if (style == pie)
        shape.addPieSegment (square.x0, square.y0, square.s, square.s, 0.0f,
                             (float)(sweepPhase (now) * kTwoPi), 0.0f);
    else
        shape.addPieSegment ((float)(int)(-w / 2.0), (float)(int)(-h / 2.0), 2.0f * (float)w, 2.0f * (float)h,
                             0.0f, (float)(sweepPhase (now) * kTwoPi), 0.0f);

    g.setColour (colour.getColour());
    g.fillPath (shape);
}

// Not const, unlike the other painters, because painting updates the peak.
void StylableProgressComponent::paintMeter (juce::Graphics& g, int w, int h, double now)
{
    const auto vertical = style == vumeterV;
    // Exactly -1 animates the meter. Other negative values, such as the initial -2, and zero
    // return below without drawing, leaving the peak state untouched.
    auto v = value == -1.0 ? sweepPhase (now) : juce::jmin (value, 1.0);

    if (v <= 0.0)
        return;

    if (now - peakTime > kPeakHoldMs)
        peakVisible = false;

    // A rise since the last paint is enough to restart the peak, even below the old one: after 0.8
    // and then 0.3, a value of 0.5 moves the marker down to 0.5.
    if (v > peakValue || v > lastValue)
    {
        peakVisible = true;
        peakValue = v;
        peakTime = now;
    }

    lastValue = v;

    if (zones.isEmpty())
    {
        g.setColour (colour.getColour());

        if (vertical)
        {
            const auto top = juce::roundToInt (h - v * h);
            g.fillRect (0, top, w, h - top);
        }
        else
            g.fillRect (0, 0, juce::roundToInt (v * w), h);
    }
    else
    {
        // Zones are stacked by their spans, not placed at zone.min, so they match their ranges
        // when they start at 0 and leave no gaps. For w = 100, zones 0 to 0.5 and 0.5 to 1, and v
        // = 0.75, the first draws 50 pixels, leaving 0.25, and the second draws 25 from x = 50.
        auto rest = v;
        auto offset = 0;

        for (const auto& zone : zones)
        {
            if (zone.min > v)
                continue;

            const auto span = (double)zone.max - (double)zone.min;
            const auto part = juce::jmin (span, rest);
            g.setColour (zone.colour);

            if (vertical)
            {
                const auto px = juce::roundToInt (part * h);
                g.fillRect (0, offset + h - px, w, px);
                // The vertical meter grows upwards, so its offset goes negative.
                offset = (int)(offset - span * h);
            }
            else
            {
                const auto px = juce::roundToInt (part * w);
                g.fillRect (offset, 0, px, h);
                offset = (int)(offset + span * w);
            }

            rest -= part;
        }
    }

    if (!peakVisible)
        return;

    // Stays empty when no zone holds the peak, and no marker is drawn. A zone includes its min but
    // not its max, so a peak on a shared edge takes the upper zone's colour.
    std::optional<juce::Colour> base;

    if (zones.isEmpty())
        base = colour.getColour();
    else
        for (const auto& zone : zones)
            if (zone.min <= peakValue && peakValue < zone.max)
            {
                base = zone.colour;
                break;
            }

    if (!base)
        return;

    // The marker fades evenly while it is held: 250 ms after the peak its alpha is 0.75.
    const auto alpha = (float)juce::jlimit (0.0, 1.0, 1.0 - (now - peakTime) / kPeakHoldMs);
    g.setColour (base->brighter (0.7f).withAlpha (alpha));

    // A peak at the full value would put the line just outside the widget: it stays on the last pixel.
    if (vertical)
        g.fillRect (0, juce::jlimit (0, juce::jmax (0, h - 1), h - juce::roundToInt (peakValue * h)), w, 1);
    else
        g.fillRect (juce::jlimit (0, juce::jmax (0, w - 1), juce::roundToInt (peakValue * w)), 0, 1, h);
}

void StylableProgressComponent::paintClock (juce::Graphics& g, int w, int h, double now) const
{
    const CentredSquare square (w, h);
    const auto alpha = (float)(sweepPhase (now) * kTwoPi);
    // A bar count of 0 would divide by zero. Infinity instead makes the whole turn count as the
    // first beat in the hand colour test below.
    const auto a = barCount != 0 ? (float)(kTwoPi / barCount) : std::numeric_limits<float>::infinity();

    g.setColour ((isActive ? colourOver : colourDisabled).getColour());
    g.fillPath (ringPath);

    // This style shows the plain ring, with neither the highlighted beat nor a hand.
    if (style == clockWithoutHand)
        return;

    if (barCount > 0)
    {
        auto start = 0.0f;

        // Finds the beat that the hand is in. With four bars and a value of 0.3, alpha is 1.885,
        // which falls in the second beat, from 1.571 to 3.142.
        for (int i = 0; i < barCount; ++i, start += a)
            if (alpha >= start && alpha < start + a)
            {
                juce::Path segment;
                // Uses the same insets and hole size as ringPath in resized(), so that it covers
                // that segment; change them together.
                segment.addPieSegment (square.x0, square.y0, square.s, square.s, start + 0.05f,
                                       start + a - 0.1f, 0.8f);
                g.setColour ((isActive ? colourActiveOver : colourActiveDisabled).getColour());
                g.fillPath (segment);
                break;
            }
    }

    auto hand = colourActive.getColour();

    // The hand keeps the active colour during the first beat and takes the plain colour once it
    // has passed it.
    if (style == clockWithActiveFirstBeat && !(a >= alpha))
        hand = colour.getColour();
    else if (style == clockWithInactiveHandStyle && !isActive)
        hand = colour.getColour();

    g.setColour (hand);
    g.fillPath (handPath, juce::AffineTransform::rotation (alpha, square.x0 + square.s / 2.0f,
                                                           square.y0 + square.s / 2.0f));
}

void StylableProgressComponent::paintLine (juce::Graphics& g, int w, int h, double now) const
{
    // The thickness is 8 percent of the height, at least 2. For 100 x 50, t is 4 and the line runs
    // from 5 to 95, one pixel clear of end caps at 0 to 4 and 96 to 100. A value of 0.5 fills 45
    // pixels.
    const auto t = juce::jmax (juce::roundToInt (8.0 * h / 100.0), 2);
    const auto length = juce::jmax (w - 2 * t - 2, 0);
    const auto x1 = t + 1;
    // Top of the end caps, which are three times as tall as the line; yl is the top of the line,
    // centred on the same height.
    const auto yc = juce::roundToInt (h / 2.0 - 3.0 * t / 2.0);
    const auto yl = juce::roundToInt (h / 2.0 - t / 2.0);
    const auto filled = (int)(sweepPhase (now) * length);
    const juce::Line<float> arrow ((float)x1, (float)yc + 1.5f * (float)t, (float)(x1 + length),
                                   (float)yc + 1.5f * (float)t);
    const auto tf = (float)t;

    g.setColour ((isActive ? colourOver : colourDisabled).getColour());

    if (style == terminatedArrow)
        g.drawArrow (arrow, tf, 3.0f * tf, 3.0f * tf);
    else
        g.fillRect (x1, yl, length, t);

    if (style != line)
    {
        g.fillRect (0, yc, t, 3 * t);
        g.fillRect (w - t, yc, t, 3 * t);
    }

    g.setColour ((isActive ? colourActiveOver : colourActiveDisabled).getColour());

    if (style == terminatedArrow)
    {
        // The whole arrow is drawn again in the progress colour and cut at the filled width, so
        // the head is coloured only as the progress reaches it. The saved state restores the clip
        // for the border that paint() draws afterwards.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (x1, 0, filled, getHeight());
        g.drawArrow (arrow, tf, 3.0f * tf, 3.0f * tf);
    }
    else
        g.fillRect (x1, yl, filled, t);
}

} // namespace maquillage
