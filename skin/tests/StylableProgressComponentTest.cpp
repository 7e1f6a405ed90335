/*
 * These tests cover a progress widget that draws its value in one of several styles, and the
 * shared timer that gathers its repaints. Drawing tests build a widget off screen, set values and
 * paint it by hand into an image whose pixels are then examined. Timing tests put widgets on the
 * desktop through ShownWidgets, call the timer's tick themselves and count repaints through an
 * observer. A new value tells the listeners at once, while the repaint waits for the next tick.
 * The observer and the timer are shared by the whole process, so the fixture clears both when it
 * goes.
 */
#include "skin/widgets/StylableProgressComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/MutualisedTimer.h"
#include "skin/widgets/TimedRepainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace stylable_progress_test
{

using control::ControlValue;
using maquillage::MutualisedTimer;
using maquillage::StylableProgressComponent;
using maquillage::TimedRepainter;

/** A progress widget whose clock the test moves. */
class ClockedProgress : public StylableProgressComponent
{
public:
    // Milliseconds added to the real clock. Real time keeps running underneath, so tests that
    // depend on it need a small tolerance.
    double offset = 0.0;

protected:
    double getCurrentMilliseconds() const override
    {
        return StylableProgressComponent::getCurrentMilliseconds() + offset;
    }
};

const auto kInk = juce::Colour (0xff3080f0);

/** A widget of the size with the style "color", the given parameters and colour zones. */
std::unique_ptr<ClockedProgress> makeProgress (std::vector<std::pair<juce::String, juce::String>> params,
                                               int w = 100, int h = 10)
{
    auto widget = std::make_unique<ClockedProgress>();
    maquillage::LayoutComponentStyle style;
    style.setProperty ("color", "ff3080f0");
    // The parameter element lives only until the end of this statement, so the widget has to read
    // what it needs during initialise.
    widget->initialise (style, {}, nullptr, nullptr, skin_testing::widgetElement ("progress", params).get());
    widget->setSize (w, h);
    return widget;
}

void setNormal (StylableProgressComponent& widget, double value)
{
    // The address is left empty; the widget is expected to go by the tag of the value.
    widget.setControlValue ({}, ControlValue (ControlValue::normalTag, value));
}

/** The widget painted into an image three times its size, centred, so that anything drawn outside its
    bounds shows. */
juce::Image paintWithRoom (juce::Component& widget)
{
    // An image needs at least one pixel each way, so an empty widget still gets a valid canvas.
    const auto w = juce::jmax (1, widget.getWidth()), h = juce::jmax (1, widget.getHeight());
    juce::Image image (juce::Image::ARGB, 3 * w, 3 * h, true);
    juce::Graphics g (image);
    g.setOrigin (w, h);
    // Calling paint directly skips the clipping to the component's bounds that a normal repaint
    // applies, so stray drawing lands in the margin. The widget itself covers the area from (w, h)
    // to (2w, 2h).
    widget.paint (g);
    return image;
}

juce::Image paintOf (juce::Component& widget)
{
    // Exactly the widget's size, so pixel coordinates are the widget's own and anything drawn
    // outside is cut off.
    juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
    juce::Graphics g (image);
    widget.paint (g);
    return image;
}

// Counts a pixel with any alpha above 0, so faint antialiased edges count as well. The right and
// bottom edges of the area are excluded.
int opaquePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

struct CountingListener : StylableProgressComponent::Listener
{
    // The name is logged before a possible delete, so the log also holds the call that ended the
    // widget. The log belongs to the test and is shared by several listeners, which shows the
    // order of their calls.
    void progressValueChanged (StylableProgressComponent* widget) override
    {
        log.push_back (name);
        if (deletes)
            delete widget;
    }

    juce::String name;
    std::vector<juce::String>& log;
    bool deletes = false;
    CountingListener (juce::String n, std::vector<juce::String>& l) : name (std::move (n)), log (l) {}
};

/** A widget on the desktop (showing), with a count of the repaints the repainter made of each. */
struct ShownWidgets
{
    ShownWidgets()
    {
        host.setBounds (0, 0, 200, 100);
        // On the desktop and visible, so that the widgets inside count as showing; a hidden widget
        // asks for no tick.
        host.addToDesktop (0);
        host.setVisible (true);
        TimedRepainter::setRepaintObserver (
            [this] (juce::Component& c)
            {
                // The count goes up before the hook runs, so a hook that deletes widgets does not
                // affect the count of the current one.
                ++repaints[&c];
                if (onRepaint)
                    onRepaint (c);
            });
    }

    ~ShownWidgets()
    {
        // The observer captures this object, so it has to be removed before the members are gone.
        TimedRepainter::setRepaintObserver ({});
        // The members are destroyed after this body, so widgets that are still alive outlast the
        // timer in every test that uses the fixture.
        MutualisedTimer::deleteInstance();
    }

    StylableProgressComponent& add()
    {
        // The array owns the widget and the host only shows it. The array is declared after the
        // host, so the widgets are deleted first.
        auto* widget = widgets.add (new StylableProgressComponent());
        widget->setBounds (0, 0, 50, 10);
        host.addAndMakeVisible (widget);
        return *widget;
    }

    juce::Component host;
    juce::OwnedArray<StylableProgressComponent> widgets;
    std::map<juce::Component*, int> repaints;
    std::function<void (juce::Component&)> onRepaint;
};

// A barCount above 128 becomes 1, text that is no number becomes 0, and -1 is the value when none
// is given. Style names are case-sensitive and stand for their index, with 0 for an unknown name.
// A barPeriod of zero or less falls back to 0.1.
TEST (StylableProgress, ParametersAreReadWithTheirLimits)
{
    struct Case
    {
        const char* name;
        const char* value;
        int style, barCount;
        double barPeriod;
    };
    for (const auto& c :
         {Case{"barCount", "129", 0, 1, 0.1}, Case{"barCount", "128", 0, 128, 0.1},
          Case{"barCount", "many", 0, 0, 0.1}, Case{"style", "VumeterV", 7, -1, 0.1},
          Case{"style", "vumeterv", 0, -1, 0.1}, Case{"style", "TerminatedArrow", 14, -1, 0.1},
          Case{"barPeriod", "250", 0, -1, 250.0}, Case{"barPeriod", "0", 0, -1, 0.1},
          Case{"barPeriod", "-5", 0, -1, 0.1}})
    {
        SCOPED_TRACE (juce::String (c.name) + "=" + c.value);
        auto widget = makeProgress ({{c.name, c.value}});
        EXPECT_EQ (widget->getStyle(), c.style);
        EXPECT_EQ (widget->getBarCount(), c.barCount);
        EXPECT_DOUBLE_EQ (widget->getBarPeriod(), c.barPeriod);
    }
}

// Covers both orientations: nothing is drawn until a value above 0 arrives, and a return to 0
// clears the meter again.
TEST (StylableProgress, LevelMetersDrawNothingForTheInitialValueOrZero)
{
    // Normal values come clamped to 0..1, so the initial -2 is the only negative value a meter meets.
    for (const auto* style : {"VumeterH", "VumeterV"})
    {
        SCOPED_TRACE (style);
        auto widget = makeProgress ({{"style", style}});
        EXPECT_EQ (opaquePixels (paintOf (*widget), {0, 0, 100, 10}), 0) << "the initial -2";
        setNormal (*widget, 0.5);
        EXPECT_GT (opaquePixels (paintOf (*widget), {0, 0, 100, 10}), 0);
        setNormal (*widget, 0.0);
        EXPECT_EQ (opaquePixels (paintOf (*widget), {0, 0, 100, 10}), 0);
    }
}

TEST (StylableProgress, ZonesComeOutAscendingAndFillTheMeterInTurn)
{
    auto widget = makeProgress ({{"style", "VumeterH"}});
    // The upper zone is added first on purpose, so the ascending order checked below must come
    // from sorting and not from the order of the calls.
    widget->invokeMethod ("color", "min:0.5;max:1;value:ffff0000");
    widget->invokeMethod ("color", "min:0;max:0.5;value:ff00ff00");
    ASSERT_EQ (widget->getZones().size(), 2);
    EXPECT_FLOAT_EQ (widget->getZones()[0].max, 0.5f);
    EXPECT_EQ (widget->getZones()[0].colour, juce::Colour (0xff00ff00));

    // On a width of 100, the value 0.75 fills 0 to 50 in green and 50 to 75 in red and leaves the
    // rest empty. The samples at 10, 60 and 90 lie well inside those parts.
    setNormal (*widget, 0.75);
    const auto image = paintOf (*widget);
    EXPECT_EQ (image.getPixelAt (10, 5), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (60, 5), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (90, 5).getAlpha(), 0);

    widget->invokeMethod ("color", "min:;value:"); // missing parts: 0, 0 and transparent black
    // The incomplete zone is still added and not rejected, so the count rises to 3.
    EXPECT_EQ (widget->getZones().size(), 3);
    widget->invokeMethod ("clearColors", "");
    EXPECT_TRUE (widget->getZones().isEmpty());
}

// The marker fades linearly: 255 * (1 - 500 / 1000) is about 128 at half a second. It is gone at
// 1000 ms and must stay gone at 1001 ms, where the plain formula would turn negative.
TEST (StylableProgress, ThePeakMarkerFadesOverASecondAndOnlyInsideAZone)
{
    auto widget = makeProgress ({{"style", "VumeterH"}});
    setNormal (*widget, 0.8);
    // Painted once at 0.8 so that the peak has been drawn before the value falls.
    paintOf (*widget);
    setNormal (*widget, 0.4); // the peak stays at 0.8

    struct Case
    {
        double at;
        int alpha;
    };
    for (const auto& c : {Case{0.0, 255}, Case{500.0, 128}, Case{1000.0, 0}, Case{1001.0, 0}})
    {
        SCOPED_TRACE (c.at);
        widget->offset = c.at;
        // The fill ends at x = 40, so at x = 80 only the marker can be seen. The tolerance of 2 in
        // alpha allows for about 8 ms of real time passing between the paints.
        const auto marker = paintOf (*widget).getPixelAt (80, 5);
        EXPECT_NEAR (marker.getAlpha(), c.alpha, 2);
        if (c.alpha > 0)
        {
            // The alpha is set to full first, so only the colour is compared: the ink brightened
            // by 0.7. A fully faded pixel has no colour left to compare, hence the condition.
            EXPECT_TRUE (skin_testing::coloursAlike (marker.withAlpha (1.0f), kInk.brighter (0.7f)));
        }
    }

    // The value equals the max of the only zone, and a marker at x = 50 would lie just past that
    // zone, so none is drawn. The fill covers the pixels up to 49.
    auto zoned = makeProgress ({{"style", "VumeterH"}});
    zoned->invokeMethod ("color", "min:0;max:0.5;value:ff00ff00");
    setNormal (*zoned, 0.5); // at the last zone's max
    EXPECT_EQ (paintOf (*zoned).getPixelAt (50, 5).getAlpha(), 0);
}

// Combines each of the 15 styles with three bar counts and five values, among them NaN and
// infinity, and builds a new widget every time so that no state carries over.
TEST (StylableProgress, EveryStyleDrawsInsideTheWidgetWhateverTheValue)
{
    const juce::StringArray styles ("Spinner", "WaveBar", "Sinusoid", "Circle", "Pie", "SquarePie",
                                    "VumeterH", "VumeterV", "Clock", "ClockWithActiveFirstBeat",
                                    "ClockWithInactiveHandStyle", "ClockWithoutHand", "Line",
                                    "TerminatedLine", "TerminatedArrow");
    const double values[] = {-1.0, 0.5, 1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};

    for (const auto& name : styles)
        for (const auto barCount : {"-1", "0", "4"})
            for (const auto value : values)
            {
                SCOPED_TRACE (name + " barCount " + barCount + " value " + juce::String (value));
                auto widget = makeProgress ({{"style", name}, {"barCount", barCount}}, 60, 20);
                widget->invokeMethod ("color", "min:0;max:0.6;value:ff00ff00");
                widget->invokeMethod ("color", "min:0.6;max:1;value:ffff0000");
                setNormal (*widget, value);
                const auto image = paintWithRoom (*widget);
                // The widget is 60 by 20 and painted at (60, 20). If the whole image holds as many
                // drawn pixels as that rectangle, nothing was drawn outside it.
                EXPECT_EQ (opaquePixels (image, image.getBounds()), opaquePixels (image, {60, 20, 60, 20}));
            }
}

// An unknown name ends as style 0, the same as "Spinner". More than 50 of the 1600 pixels must be
// drawn, so a blank widget does not pass.
TEST (StylableProgress, AnUnknownStyleDrawsTheSpinner)
{
    auto spinner = makeProgress ({{"style", "Spinner"}}, 40, 40);
    auto unknown = makeProgress ({{"style", "NoSuchStyle"}}, 40, 40);
    EXPECT_EQ (unknown->getStyle(), 0);
    EXPECT_GT (opaquePixels (paintOf (*unknown), {0, 0, 40, 40}), 50);
    EXPECT_GT (opaquePixels (paintOf (*spinner), {0, 0, 40, 40}), 50);
}

// Before a normal value arrives the value is -2, and values with the real or integer tag leave it
// there.
TEST (StylableProgress, OnlyNormalValuesSetTheValue)
{
    auto widget = makeProgress ({});
    widget->setControlValue ({}, ControlValue (ControlValue::realTag, 0.5));
    widget->setControlValue ({}, ControlValue (ControlValue::integerTag, 1));
    EXPECT_DOUBLE_EQ (widget->getValue(), -2.0);
    setNormal (*widget, 0.25);
    EXPECT_DOUBLE_EQ (widget->getValue(), 0.25);
    // NaN is ignored although its tag is right, so the last good value stays.
    setNormal (*widget, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ (widget->getValue(), 0.25);
}

// A value only marks its widget as waiting for the shared timer. The next tick repaints each
// waiting widget once, however many values came in, and then forgets it.
TEST (StylableProgress, ABurstOfStatesGivesOneRepaintATickAndEachWaitingWidgetIsCalledOnce)
{
    ShownWidgets shown;
    auto& first = shown.add();
    auto& second = shown.add();

    // Ten different values from 0.05 to 0.5, mixed with logic values that alternate between false
    // and true, go to the first widget; the second gets a single value for comparison.
    for (int i = 1; i <= 10; ++i)
    {
        setNormal (first, i / 20.0);
        first.setControlValue ({}, ControlValue (ControlValue::logicTag, i % 2 == 0));
    }
    setNormal (second, 0.5);

    // Read without creating it, so a result that is not null shows that the widgets themselves
    // started the timer.
    auto* shared = MutualisedTimer::getInstanceWithoutCreating();
    ASSERT_NE (shared, nullptr);
    EXPECT_TRUE (shared->isRunning());
    shown.repaints.clear(); // the logic values repaint at once, as their look changes

    // The tick is called by hand, so the test does not have to wait for the real interval.
    shared->tick();
    EXPECT_EQ (shown.repaints[&first], 1);
    EXPECT_EQ (shown.repaints[&second], 1);
    EXPECT_FALSE (first.isTickPending());

    shared->tick();
    EXPECT_EQ (shown.repaints[&first], 1) << "nothing waits";
    EXPECT_FALSE (shared->isRunning()) << "the timer stops while its set is empty";
}

// The set of waiting widgets changes while the timer is going through it, so the tick must not
// call a widget that has just been deleted.
TEST (StylableProgress, AWidgetDeletedDuringATickIsNotCalled)
{
    ShownWidgets shown;
    auto& first = shown.add();
    auto& second = shown.add();
    setNormal (first, 0.3);
    setNormal (second, 0.3);

    // Whichever is called first deletes the other.
    shown.onRepaint = [&] (juce::Component& c)
    {
        // Does not assume which widget comes first, as either order must work.
        auto* other = &c == &first ? &second : &first;
        if (shown.widgets.contains (other))
            shown.widgets.removeObject (other);
    };
    MutualisedTimer::getInstanceWithoutCreating()->tick();
    EXPECT_EQ (shown.widgets.size(), 1);
    // One entry in the map means that only one widget was repainted; a call to the deleted one
    // would have added a second entry under its old address.
    EXPECT_EQ (shown.repaints.size(), 1u);
}

// An equal value is passed on to the listeners while a tick is pending and dropped once that tick
// is over. Visibility decides whether a repaint is requested, not whether a new value is told.
TEST (StylableProgress, EqualValuesNotifyOnlyWhileATickIsPendingAndAHiddenWidgetTellsNewValuesWithoutATick)
{
    ShownWidgets shown;
    auto& widget = shown.add();
    std::vector<juce::String> log;
    CountingListener listener ("a", log);
    widget.addListener (&listener);

    setNormal (widget, 0.5);
    setNormal (widget, 0.5 + 1e-17); // equal within the epsilon, a tick pending
    EXPECT_EQ (log.size(), 2u);
    // The tick ends the pending state, so the same 0.5 sent next is no longer passed on.
    MutualisedTimer::getInstanceWithoutCreating()->tick();
    setNormal (widget, 0.5);
    EXPECT_EQ (log.size(), 2u) << "no tick pending";

    // Hidden, it does not ask for a repaint, but its listeners (a Touch Bar item) hear the new value.
    widget.setVisible (false);
    setNormal (widget, 0.7);
    EXPECT_DOUBLE_EQ (widget.getValue(), 0.7);
    EXPECT_FALSE (widget.isTickPending());
    EXPECT_EQ (log.size(), 3u);
    // The hidden widget has no tick pending, so an equal value stays silent here as well.
    setNormal (widget, 0.7);
    EXPECT_EQ (log.size(), 3u) << "the same value again";
}

// Listeners are called in the reverse order of their adding. A repeated listener is kept once and
// null is ignored, so five calls to addListener leave three listeners.
TEST (StylableProgress, ListenersHearLastToFirstAndStopWhenTheWidgetGoes)
{
    ShownWidgets shown;
    auto& widget = shown.add();
    std::vector<juce::String> log;
    CountingListener a ("a", log), b ("b", log), c ("c", log);
    widget.addListener (&a);
    widget.addListener (&b);
    widget.addListener (&b);
    widget.addListener (nullptr);
    widget.addListener (&c);

    setNormal (widget, 0.1);
    EXPECT_EQ (log, (std::vector<juce::String>{"c", "b", "a"}));

    log.clear();
    // False takes the widget out of the array without deleting it. Otherwise it would be deleted
    // here, before the listener gets to do so.
    shown.widgets.removeObject (&widget, false); // the listener deletes it
    b.deletes = true;
    setNormal (widget, 0.2);
    // "b" deletes the widget while the listeners are being called, so "a", which would come next,
    // must not be reached: the list it is in has gone with the widget.
    EXPECT_EQ (log, (std::vector<juce::String>{"c", "b"}));
}

// The text "pad {{n}}" is a template: with n = 1 it expects "pad 1". The meter is drawn only while
// the last string received equals the filled-in text, and the background is painted either way.
TEST (StylableProgress, TheExpectedStringShowsTheDrawingAndBorderButNeverHidesTheBackground)
{
    auto widget = std::make_unique<StylableProgressComponent>();
    maquillage::LayoutComponentStyle style;
    style.setProperty ("color", "ff3080f0");
    style.setProperty ("background-color", "ff101010");
    widget->initialise (
        style, {}, nullptr, nullptr,
        skin_testing::widgetElement ("progress", {{"style", "VumeterH"}, {"stringControlValue", "pad {{n}}"}})
            .get());
    widget->setSize (100, 10);
    // A full meter covers the sampled pixel at (50, 5), so the ink colour there means that the
    // drawing is shown.
    setNormal (*widget, 1.0);
    ASSERT_TRUE (widget->hasTemplateKeys());

    const auto sendString = [&] (const char* text)
    { widget->setControlValue ({}, ControlValue (ControlValue::stringTag, text)); };
    const auto drawn = [&] { return paintOf (*widget).getPixelAt (50, 5) == kInk; };

    widget->setTemplateArgument ("n", "1");
    sendString ("pad 1");
    EXPECT_TRUE (drawn());
    sendString ("pad 2");
    EXPECT_FALSE (drawn());
    EXPECT_EQ (paintOf (*widget).getPixelAt (50, 5), juce::Colour (0xff101010));

    // No new string is sent. The expected text becomes "pad 2", which the last string already
    // matches, so the drawing returns by itself.
    widget->setTemplateArgument ("n", "2"); // compares the last string again
    EXPECT_TRUE (drawn());
}

// The widget still waits for a tick when the timer is deleted. Its destructor has to cope with the
// missing timer and must not create a new one, which the last check confirms. The fixture then
// deletes the instance a second time, so that call must also work when there is none.
TEST (StylableProgress, TheSharedTimerGoesWithTheLayoutManagerOrAtShutdownAndWidgetsOutliveIt)
{
    ShownWidgets shown;
    auto& widget = shown.add();
    setNormal (widget, 0.4);
    ASSERT_NE (MutualisedTimer::getInstanceWithoutCreating(), nullptr);
    MutualisedTimer::deleteInstance();
    EXPECT_EQ (MutualisedTimer::getInstanceWithoutCreating(), nullptr);
    shown.widgets.clear(); // a pending widget goes after the timer: it must not touch it
    EXPECT_EQ (MutualisedTimer::getInstanceWithoutCreating(), nullptr);
}

} // namespace stylable_progress_test
