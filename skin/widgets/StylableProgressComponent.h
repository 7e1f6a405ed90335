#pragma once

#include "skin/layout/TemplatedString.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/style/LayoutColor.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** The skin's "progress": a value or an animation in one of fifteen styles (spinner, wave bars, sine wave,
    ring, pies, level meters with colour zones and a peak marker, beat clocks, progress lines). State
    changes join the shared 50 ms timer, which repaints the widget once at its next tick; the animated
    styles are evaluated at paint time. Its juce::Timer base is only the hook the shared timer calls; it
    never runs by itself. Message thread. */
class StylableProgressComponent : public juce::Component,
                                  public ComponentAdditionalBehaviour,
                                  public juce::Timer
{
public:
    /** Told when the value or the state changed (the Touch Bar's mirror). Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The widget's state changed; read it with getValue. */
        virtual void progressValueChanged (StylableProgressComponent* progress) = 0;
    };

    /** The drawing styles, by the value of the "style" parameter. */
    enum Style
    {
        spinner = 0,
        waveBar,
        sinusoid,
        circle,
        pie,
        squarePie,
        vumeterH,
        vumeterV,
        clock,
        clockWithActiveFirstBeat,
        clockWithInactiveHandStyle,
        clockWithoutHand,
        line,
        terminatedLine,
        terminatedArrow
    };

    /** A colour zone of the level meters. */
    struct Zone
    {
        float min = 0.0f, max = 0.0f;
        juce::Colour colour;
    };

    /** A spinner with an unknown value, anchored at the current time. */
    StylableProgressComponent();

    /** Leaves the shared timer when it still exists. */
    ~StylableProgressComponent() override;

    juce::String getTypeName() const override { return "progress"; }

    /** Reads "style", "isActive", "barCount", "minBarHeight", "barTimeOffset", "barPeriod", "color" and
        "stringControlValue", then applies the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager*, const juce::XmlElement* element) override;

    /** Takes the seven colours and the painters' style; repaints when asked. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;

    /** Sets a parameter by name ("style", "barCount", "minBarHeight", "barTimeOffset", "barPeriod",
        "clearColors", "color" with "min:..;max:..;value:.."), then repaints. Answers nothing. */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

    /** A Normal value sets the value, a String is compared with the expected text, a Logic value sets the
        active look; the listeners hear of every new Normal value, shown or not, and of the rest while a
        tick is pending. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

    /** Fills the expected text's placeholders and compares the last string again. */
    bool setTemplateArguments (const juce::StringPairArray& arguments) override;
    bool hasTemplateKeys() const override { return expectedText.hasTemplateKeys(); }
    void getTemplateKeys (juce::StringArray& keys) override;

    /** Adds a listener once; null is ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    /** The current value (negative: unknown). */
    double getValue() const noexcept { return value; }

    /** Sets the style from its name; any unknown name is the spinner. */
    void setStyle (const juce::String& name);

    /** Sets the bar period in milliseconds and re-anchors both clocks at that frequency; 0 or below is
        ignored (the clocks would have no period). */
    void setBarPeriod (double periodMs);

    /** The parsed settings, for tests and mirrors. */
    int getStyle() const noexcept { return style; }
    int getBarCount() const noexcept { return barCount; }
    double getBarPeriod() const noexcept { return barPeriod; }
    bool isActiveLook() const noexcept { return isActive; }
    bool isProgressShown() const noexcept { return showProgress; }
    const juce::Array<Zone>& getZones() const noexcept { return zones; }

    /** Whether the widget waits for the shared timer's next tick. */
    bool isTickPending() const noexcept { return timerActive; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The shared timer's tick: leaves it and repaints. */
    void timerCallback() override;

protected:
    /** The clock of the animations and the peak marker, in milliseconds. */
    virtual double getCurrentMilliseconds() const;

private:
    /** A phase running from 0 to 1 at a frequency, anchored at a time. */
    struct PhaseClock
    {
        double start = 0.0, phase = 0.0, frequency = 2.0;

        double phaseAt (double time) const;
        void reanchor (double time);
    };

    bool setTimerActive (bool active);
    void setBarCount (int count);
    void addZone (const Zone& zone);
    double sweepPhase (double now) const;
    void notifyListeners();
    void paintSpinner (juce::Graphics& g, float w, float h, double now) const;
    void paintWaveBars (juce::Graphics& g, int w, int h, double now) const;
    void paintSinusoid (juce::Graphics& g, int w, int h, double now) const;
    void paintRingOrPie (juce::Graphics& g, int w, int h, double now) const;
    void paintMeter (juce::Graphics& g, int w, int h, double now);
    void paintClock (juce::Graphics& g, int w, int h, double now) const;
    void paintLine (juce::Graphics& g, int w, int h, double now) const;

    juce::Array<Listener*> listeners;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    LayoutColor backgroundColour, colour, colourOver, colourActive, colourActiveOver, colourDisabled,
        colourActiveDisabled;
    int style = spinner;
    int barCount = -1;
    int minBarHeight = 0;
    int barTimeOffset = 50;
    double barPeriod = 0.1;
    PhaseClock barClock, sweepClock;
    double value = -2.0;
    juce::Array<Zone> zones;
    double peakTime = 0.0;
    double peakValue = -1.0;
    double lastValue = -1.0;
    bool peakVisible = false;
    bool timerActive = false;
    bool isActive = false;
    bool showProgress = true;
    std::unique_ptr<control::ControlValue> expectedString;
    juce::String lastString;
    TemplatedString expectedText;
    juce::Path handPath, ringPath;

    JUCE_DECLARE_NON_COPYABLE (StylableProgressComponent)
};

} // namespace maquillage
