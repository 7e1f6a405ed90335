/*
 * Checks the layout, text conversion and change notification of the slider and toggle widgets.
 * Most tests wrap a widget together with a listening ear, bring it to a known state through a
 * silent setter, act on it, then compare the value, the shown text and the ear's count. Changes
 * made through setValue or setValueText reach the ear through the message queue, so a test must
 * drain or wait before it counts them. Typed text and double clicks are heard before the call
 * returns.
 */
#include "mapping/presets/ParameterComponent.h"
#include "mapping/presets/ParameterSliderBase.h"
#include "mapping/presets/ParameterToggleButton.h"
#include "mapping/tests/support/OptionEditorTesting.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>

namespace parameter_widgets_test
{

using mapping::CustomSlider;
using mapping::HexaParameterSlider;
using mapping::ParameterComponent;
using mapping::ParameterSlider;
using mapping::ParameterToggleButton;
using mapping_testing::ParameterEar;
using mapping_testing::textBoxOf;

namespace
{

    /** A slider over a range with a listener counting its notifications. */
    template <typename Slider = ParameterSlider> struct HeardSlider
    {
        explicit HeardSlider (double minimum = 0.0, double maximum = 100.0, double interval = 1.0)
        {
            slider.setRange (minimum, maximum, interval);
            slider.addListener (&ear);
        }

        // Members die in reverse order, so the ear goes before the slider; leaving here keeps the
        // slider from holding a pointer to a dead listener while it is torn down.
        ~HeardSlider() { slider.removeListener (&ear); }

        /** Types the text into the knob's text box, as the user does. */
        void type (const juce::String& text)
        {
            // The synchronous notification makes the knob read the text before this method
            // returns. A failed ASSERT leaves just this helper, not the calling test.
            auto* box = textBoxOf (slider.getSlider());
            ASSERT_NE (box, nullptr);
            box->setText (text, juce::sendNotificationSync);
        }

        juce::String shown() { return textBoxOf (slider.getSlider())->getText(); }

        Slider slider{"knob"};
        ParameterEar ear;
    };

    using HeardToggle = mapping_testing::Heard<ParameterToggleButton, ParameterEar>;

    /** The decimal point of the process's locale, for as long as it lives. */
    struct CommaDecimalPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    // Global state: std::locale::global returns the locale it replaces, which is stored and put
    // back on destruction. The new std::locale owns the facet, so nothing here deletes it.
    struct ScopedCommaLocale
    {
        ScopedCommaLocale()
            : previous (std::locale::global (std::locale (std::locale::classic(), new CommaDecimalPoint)))
        {
        }
        ~ScopedCommaLocale() { std::locale::global (previous); }
        std::locale previous;
    };

} // namespace

TEST (ParameterWidgets, RowsPlaceTheirLabelAndWidget)
{
    struct Case
    {
        const char* name;
        const char* label;
        int width;
        juce::Rectangle<int> labelBounds, editorBounds, knobBounds;
    };
    // The row insets its children by 2, so a width of 120 leaves 116. The knob is at most 90 wide
    // and centred: (116 - 90) / 2 = 13. At 54 the widget gets 50, less than 90, so the knob fills
    // it from x 0. Without a label the widget moves up from y 14 to y 2.
    const Case cases[] = {
        {"labelled row of 120", "Value", 120, {2, 2, 116, 10}, {2, 14, 116, 20}, {13, 0, 90, 20}},
        {"row without label", "", 120, {}, {2, 2, 116, 20}, {13, 0, 90, 20}},
        {"narrow labelled row", "Value", 54, {2, 2, 50, 10}, {2, 14, 50, 20}, {0, 0, 50, 20}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* slider = new ParameterSlider ("Value");
        ParameterComponent row (slider, c.label);
        row.setSize (c.width, 35);

        // An empty label text must give no label component at all, not an empty one. The ASSERT
        // stops the test before the label checks below could be skipped unnoticed.
        ASSERT_EQ (row.getLabel() != nullptr, juce::String (c.label).isNotEmpty());
        if (row.getLabel() != nullptr)
        {
            EXPECT_EQ (row.getLabel()->getBounds(), c.labelBounds);
            EXPECT_EQ (row.getLabel()->getText(), juce::String (c.label) + ":");
            EXPECT_TRUE (row.getLabel()->getFont().isItalic());
            EXPECT_FLOAT_EQ (row.getLabel()->getFont().getHeight(), 10.0f);
        }
        EXPECT_EQ (slider->getBounds(), c.editorBounds);
        EXPECT_EQ (slider->getSlider().getBounds(), c.knobBounds);
    }
}

TEST (ParameterWidgets, KnobsAndTogglesAreCentredInTheirWidget)
{
    struct Case
    {
        int width;
        int knobX, knobWidth;
    };
    // The spare width is halved in whole pixels: 101 leaves 11, so x is 5, and 200 leaves 110, so
    // x is 55. At 90 and below the knob takes the full width.
    for (const auto& c : {Case{50, 0, 50}, Case{101, 5, 90}, Case{90, 0, 90}, Case{200, 55, 90}})
    {
        SCOPED_TRACE (c.width);
        ParameterSlider slider ("knob");
        slider.setSize (c.width, 20);
        EXPECT_EQ (slider.getSlider().getBounds(), juce::Rectangle<int> (c.knobX, 0, c.knobWidth, 20));
    }

    ParameterToggleButton toggle ("Enable");
    // The button is 70 wide in a widget of 100, hence x 15.
    toggle.setSize (100, 20);
    EXPECT_EQ (toggle.getButton().getBounds(), juce::Rectangle<int> (15, 0, 70, 20));
    EXPECT_EQ (toggle.getButton().getButtonText(), "Enable");
}

TEST (ParameterWidgets, KnobsAreRotaryWithTheirTextBoxOnTheLeft)
{
    ParameterSlider slider ("Repeat Time");
    EXPECT_EQ (slider.getSlider().getName(), "Repeat Time");
    EXPECT_EQ (slider.getSlider().getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (slider.getSlider().getTextBoxPosition(), juce::Slider::TextBoxLeft);
    EXPECT_EQ (slider.getSlider().getTextBoxWidth(), 100);
    EXPECT_EQ (slider.getSlider().getTextBoxHeight(), 15);
    EXPECT_TRUE (slider.getSlider().isTextBoxEditable());
}

TEST (ParameterWidgets, SliderTextsUseSixDigitsAndAPointWhateverTheLocale)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Six significant digits, with an exponent for very small or large values: 1234567 is rounded
    // to 1.23457e+06.
    const Case cases[] = {
        {0.35, "0.35"}, {100.0, "100"}, {0.00001, "1e-05"}, {1234567.0, "1.23457e+06"}, {-2.5, "-2.5"}};

    for (bool comma : {false, true})
    {
        // Declared inside the loop so that the previous locale is back at the end of each pass,
        // even when a check fails.
        std::optional<ScopedCommaLocale> locale;
        if (comma)
            locale.emplace();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.text) + (comma ? " with a comma locale" : ""));
            ParameterSlider slider ("knob");
            // An interval of 0 turns snapping off; with whole steps 0.35 and 0.00001 would not
            // survive to be formatted.
            slider.setRange (-10.0, 2000000.0, 0.0);
            slider.setInitialValue (c.value);
            EXPECT_EQ (slider.getValueText(), c.text);
        }
    }
}

TEST (ParameterWidgets, HexadecimalKnobsShowAndReadHexadecimal)
{
    struct Shown
    {
        double value;
        const char* text;
    };
    // Negative values show as 32-bit two's complement, so -1 becomes 0xFFFFFFFF. The range starts
    // at -16 because a minimum of 0 would pull -1 up to 0 first.
    for (const auto& c : {Shown{127, "0x7F"}, Shown{0, "0x0"}, Shown{16383, "0x3FFF"}, Shown{255, "0xFF"},
                          Shown{-1, "0xFFFFFFFF"}})
    {
        SCOPED_TRACE (c.text);
        HeardSlider<HexaParameterSlider> knob (-16.0, 16383.0);
        knob.slider.setInitialValue (c.value);
        EXPECT_EQ (knob.shown(), c.text);
    }

    struct Typed
    {
        const char* text;
        double value;
    };
    // Characters that are not hexadecimal digits are skipped rather than ending the number:
    // "0x1g2" reads as 0x12, which is 18, and "0xZZ" has no digits left and gives 0. "0x99999" is
    // 629145 and is limited to the maximum, 16383.
    for (const auto& c : {Typed{"ff", 255}, Typed{"0xff", 255}, Typed{"0xFF", 255}, Typed{"0xZZ", 0},
                          Typed{"0x1g2", 18}, Typed{"0x99999", 16383}})
    {
        SCOPED_TRACE (c.text);
        HeardSlider<HexaParameterSlider> knob (0.0, 16383.0);
        // 7 differs from each expected value, so every typed text is a real change and must be
        // counted once.
        knob.slider.setInitialValue (7.0);
        knob.type (c.text);
        EXPECT_EQ (knob.slider.getValue(), c.value);
        EXPECT_EQ (knob.ear.changes, 1) << "a typed change is heard at once";
    }
}

TEST (ParameterWidgets, LongHexadecimalTextsWrapInThirtyTwoBits)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // The last 32 bits survive and are read as signed: "123456789" loses its leading 1, and the
    // long text ends in FFFFFF10, which is -240.
    for (const auto& c : {Case{"FFFFFFFF", -1.0}, Case{"1FFFFFFFF", -1.0}, Case{"123456789", 0x23456789},
                          Case{"7FFFFFFF", 2147483647.0}, Case{"80000000", -2147483648.0},
                          Case{"FFFFFFFFFFFFFFFFFFFFFFFF10", -240.0}, Case{"", 0.0}})
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (CustomSlider::readHexadecimal (c.text, "0x", ""), c.value);
    }

    EXPECT_EQ (CustomSlider::readHexadecimal ("0x1F Hz", "0x", " hz"), 31.0) << "the suffix is cut, any case";
    EXPECT_EQ (CustomSlider::writeHexadecimal (2.5, "0x", ""), "0x2") << "halves go to the even neighbour";
    // A value far beyond the integer range is written as zero instead of being limited to the
    // largest number.
    EXPECT_EQ (CustomSlider::writeHexadecimal (1.0e300, "0x", ""), "0x0");
}

TEST (ParameterWidgets, DecimalKnobsShowTheToolkitsText)
{
    HeardSlider<> whole (0.0, 100.0, 1.0);
    whole.slider.setInitialValue (42.0);
    EXPECT_EQ (whole.shown(), "42");

    // The interval decides the decimals shown: steps of 0.01 give "0.25", while whole steps give
    // "42" with no point.
    HeardSlider<> fine (0.0, 1.0, 0.01);
    fine.slider.setInitialValue (0.25);
    EXPECT_EQ (fine.shown(), "0.25");
    fine.type ("0.5");
    EXPECT_EQ (fine.slider.getValue(), 0.5);

    HeardSlider<> switched (0.0, 300.0, 1.0);
    switched.slider.setInitialValue (255.0);
    // Switching the notation rewrites the text box at once, in both directions, without a new
    // value being set.
    switched.slider.setHexadecimal (true);
    EXPECT_EQ (switched.shown(), "0xFF");
    switched.slider.setHexadecimal (false);
    EXPECT_EQ (switched.shown(), "255");
}

TEST (ParameterWidgets, SliderValueTextsAreReadAsDecimalNumbersWithinTheRange)
{
    struct Case
    {
        const char* text;
        double minimum, maximum, value;
    };
    // Reading takes the leading number and ignores what follows, then the range and the interval
    // apply: "abc" ends at 0, or at 5 where the minimum is 5, and 7.6 snaps to 8. An overflowing
    // "1e999" ends at 0, not at the maximum of 10.
    const Case cases[] = {{"abc", -10, 10, 0},  {"abc", 5, 10, 5},    {"7.6", 0, 10, 8},
                          {"  3xyz", 0, 10, 3}, {"250", 1, 100, 100}, {"-4", -10, 10, -4},
                          {"nan", -10, 10, 0},  {"1e999", 0, 10, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        HeardSlider<> knob (c.minimum, c.maximum, 1.0);
        knob.slider.setValueText (c.text);
        EXPECT_EQ (knob.slider.getValue(), c.value);
    }
}

TEST (ParameterWidgets, TogglesAreOnOnlyForOnAndSetSilently)
{
    struct Case
    {
        const char* text;
        bool on;
    };
    for (const auto& c : {Case{"on", true}, Case{"ON", false}, Case{"1", false}, Case{"off", false},
                          Case{"", false}, Case{" on", false}})
    {
        SCOPED_TRACE (c.text);
        HeardToggle toggle ("Enable");
        // Starting from the opposite state means that a setter which did nothing would fail the
        // check. The match is exact, so case and spaces matter.
        toggle.widget.setToggleState (!c.on);
        toggle.widget.setValueText (c.text);
        testing_support::drainMessages();
        EXPECT_EQ (toggle.widget.getToggleState(), c.on);
        EXPECT_EQ (toggle.widget.getValueText(), c.on ? "on" : "off");
        EXPECT_EQ (toggle.ear.changes, 0);
    }
}

TEST (ParameterWidgets, SetValueNotifiesOnceAfterTheCurrentMessageAndOnlyOnAChange)
{
    HeardSlider<> knob (0.0, 100.0, 1.0);
    knob.slider.setInitialValue (40.0);

    knob.slider.setValue (40.0);
    testing_support::drainMessages();
    EXPECT_EQ (knob.ear.changes, 0) << "the current value";

    knob.slider.setValue (60.0);
    EXPECT_EQ (knob.slider.getValue(), 60.0);
    EXPECT_EQ (knob.ear.changes, 0) << "not before the current message is handled";
    ASSERT_TRUE (testing_support::waitUntil ([&] { return knob.ear.changes > 0; }));
    // Draining after the first notification would bring out a second one, so the count of 1 proves
    // there is no duplicate.
    testing_support::drainMessages();
    EXPECT_EQ (knob.ear.changes, 1);

    knob.slider.setValueText ("75");
    EXPECT_EQ (knob.ear.changes, 1);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return knob.ear.changes > 1; }));
    EXPECT_EQ (knob.ear.changes, 2);
}

TEST (ParameterWidgets, SettingUpAWidgetSendsNothing)
{
    HeardSlider<> knob (0.0, 100.0, 1.0);
    knob.slider.setInitialValue (90.0);
    // 90 lies outside the new range and becomes 50. Even this change of value must stay silent.
    knob.slider.setRange (0.0, 50.0, 1.0);
    EXPECT_EQ (knob.slider.getValue(), 50.0) << "the range brings the value inside";
    knob.slider.setHexadecimal (true);

    HeardToggle toggle ("Enable");
    toggle.widget.setToggleState (true);

    testing_support::drainMessages();
    EXPECT_EQ (knob.ear.changes, 0);
    EXPECT_EQ (toggle.ear.changes, 0);
}

TEST (ParameterWidgets, ADoubleClickReturnsTheKnobToTheLastInitialValue)
{
    HeardSlider<> knob (0.0, 100.0, 1.0);
    knob.slider.setInitialValue (10.0);
    knob.slider.setInitialValue (40.0);
    knob.slider.setValue (70.0);
    testing_support::drainMessages();
    // The notification of setValue is drained before this baseline is taken, so the increase below
    // belongs to the double click alone.
    const auto heard = knob.ear.changes;

    auto& slider = knob.slider.getSlider();
    slider.mouseDoubleClick (mapping_testing::mouseAt (slider, {10.0f, 10.0f}, {}, 2));
    EXPECT_EQ (knob.slider.getValue(), 40.0);
    EXPECT_EQ (knob.ear.changes, heard + 1) << "heard at once";
}

TEST (ParameterWidgets, AClickOnAToggleIsHeardOnce)
{
    HeardToggle toggle ("Enable");
    toggle.widget.getButton().triggerClick();
    // triggerClick posts the click as a message, so the state and the count change only once
    // messages run.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return toggle.ear.changes > 0; }));
    testing_support::drainMessages();
    EXPECT_EQ (toggle.ear.changes, 1);
    EXPECT_TRUE (toggle.widget.getToggleState());
}

} // namespace parameter_widgets_test
