// The debug twins: a box with its name and size, a stock button, a stock editor and stock sliders.

#include "datasources/tests/support/RecordingListener.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/StylableDebugComponents.h"
#include "skin/widgets/StylableDebugSliderComponent.h"

#include <gtest/gtest.h>

#include <set>

namespace debug_widgets_test
{

using control::ControlValue;
using maquillage::LayoutComponentStyle;
using skin_testing::coloursAlike;
using skin_testing::pixelOfWidget;

LayoutComponentStyle colouredStyle (juce::Colour colour)
{
    LayoutComponentStyle style;
    style.backgroundColor = colour;
    return style;
}

/** Whether the image holds a pixel of the colour within the rectangle. */
bool holdsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursAlike (image.getPixelAt (x, y), colour))
                return true;
    return false;
}

TEST (DebugWidgets, TheDebugBlockShowsItsNameAndSizeOverItsColour)
{
    maquillage::StylableDebugComponent block;
    block.setName ("pad");
    block.setBounds (0, 0, 200, 60);
    block.initialise ({}, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ (block.getTypeName(), "debug-block");
    EXPECT_FALSE (block.interceptsMouseClicks());

    // Without a style colour every paint draws a new colour, and a script's colour stays unseen.
    block.setBackgroundColour ("ff0000ff");
    std::set<juce::uint32> colours;
    for (int i = 0; i < 4; ++i)
    {
        const auto pixel = pixelOfWidget (block, 100, 58);
        EXPECT_TRUE (pixel.isOpaque());
        colours.insert (pixel.getARGB());
    }
    EXPECT_GT (colours.size(), 1u);
    EXPECT_FALSE (coloursAlike (pixelOfWidget (block, 100, 58), juce::Colours::blue));

    // A style colour replaces the stored one; a script's colour then shows.
    block.applyStyle (colouredStyle (juce::Colours::black), nullptr, false);
    auto image = block.createComponentSnapshot (block.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (coloursAlike (image.getPixelAt (100, 58), juce::Colours::black));
    // The contrasting text: the centred "pad - 200x60" and the name in the four corners.
    EXPECT_TRUE (holdsColour (image, {70, 20, 60, 20}, juce::Colours::white));
    for (const auto corner : {juce::Rectangle<int> (0, 0, 30, 20), juce::Rectangle<int> (170, 0, 30, 20),
                              juce::Rectangle<int> (0, 40, 30, 20), juce::Rectangle<int> (170, 40, 30, 20)})
        EXPECT_TRUE (holdsColour (image, corner, juce::Colours::white)) << corner.toString();

    block.setBackgroundColour ("ff0000ff");
    EXPECT_TRUE (coloursAlike (pixelOfWidget (block, 100, 58), juce::Colours::blue));
}

TEST (DebugWidgets, TheButtonAndEditorTakeTheirValuesByKind)
{
    maquillage::StylableDebugButtonComponent button;
    button.initialise ({}, "Play", nullptr, nullptr, nullptr);
    EXPECT_EQ (button.getTypeName(), "debug-button");
    EXPECT_TRUE (button.interceptsMouseClicks());
    EXPECT_EQ (button.getText(), "Play");

    struct Clicks : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override {}
        void buttonStateChanged (juce::Button*) override { ++count; }
        int count = 0;
    } clicks;
    button.addListener (&clicks);

    struct Case
    {
        const char* name;
        ControlValue value;
        const char* text;
        bool toggled;
    };
    const std::vector<Case> cases{
        {"a string sets the text", ControlValue (ControlValue::stringTag, "Stop"), "Stop", false},
        {"a logic value toggles", ControlValue (ControlValue::logicTag, true), "Stop", true},
        {"a real changes nothing", ControlValue (ControlValue::realTag, 0.7), "Stop", true},
        {"no value changes nothing", ControlValue(), "Stop", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        button.setControlValue ({}, c.value);
        EXPECT_EQ (button.getText(), c.text);
        EXPECT_EQ (button.getToggleState(), c.toggled);
        EXPECT_TRUE (button.getControlValue().isLogic());
        EXPECT_EQ (button.getControlValue().getLogic(), c.toggled);
    }
    EXPECT_EQ (clicks.count, 0);
    button.removeListener (&clicks);

    maquillage::StylableDebugEditComponent edit;
    struct Changes : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++count; }
        int count = 0;
    } changes;
    edit.addListener (&changes);
    edit.initialise ({}, "120", nullptr, nullptr, nullptr);
    EXPECT_EQ (edit.getTypeName(), "debug-edit");
    EXPECT_TRUE (edit.interceptsMouseClicks());
    EXPECT_EQ (*edit.getControlValue().getString(), "120");
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (changes.count, 1);

    edit.setControlValue ({}, ControlValue (ControlValue::stringTag, "128"));
    edit.setControlValue ({}, ControlValue (ControlValue::realTag, 3.0));
    EXPECT_EQ (*edit.getControlValue().getString(), "128");
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (changes.count, 1);
    edit.removeListener (&changes);
}

TEST (DebugWidgets, SlidersTakeTheirOrientationFromTheElementAndTheirPositionFromNormals)
{
    struct Case
    {
        const char* tag;
        juce::Slider::SliderStyle style;
    };
    const Case cases[] = {{"slider-vertical", juce::Slider::LinearVertical},
                          {"slider-rotary", juce::Slider::Rotary},
                          {"slider-horizontal", juce::Slider::LinearHorizontal},
                          {"slider", juce::Slider::LinearHorizontal}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tag);
        maquillage::StylableDebugSliderComponentVertical slider;
        slider.initialise ({}, {}, nullptr, nullptr, &*skin_testing::widgetElement (c.tag));
        EXPECT_EQ (slider.getSliderStyle(), c.style);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_TRUE (slider.interceptsMouseClicks());
    }

    // Without an element the constructor's orientation stays.
    maquillage::StylableDebugSliderComponentRotary rotary;
    rotary.initialise ({}, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ (rotary.getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (rotary.getTypeName(), "debug-slider-rotary");
    EXPECT_EQ (maquillage::StylableDebugSliderComponentHorizontal().getTypeName(), "debug-slider-horizontal");
    EXPECT_EQ (maquillage::StylableDebugSliderComponentVertical().getTypeName(), "debug-slider-vertical");

    for (const auto& [low, high] : std::vector<std::pair<double, double>>{{0, 10}, {-5, 5}, {100, 300}})
    {
        SCOPED_TRACE (juce::String (low) + ".." + juce::String (high));
        maquillage::StylableDebugSliderComponentHorizontal slider;
        slider.setRange (low, high);
        slider.setControlValue ({}, ControlValue (ControlValue::normalTag, 0.5));
        EXPECT_DOUBLE_EQ (slider.getValue(), (low + high) / 2);
        EXPECT_DOUBLE_EQ (slider.getControlValue().getNormal(), 0.5);

        slider.setControlValue ({}, ControlValue (ControlValue::normalTag, std::nan ("")));
        EXPECT_DOUBLE_EQ (slider.getValue(), (low + high) / 2);
    }
}

} // namespace debug_widgets_test
