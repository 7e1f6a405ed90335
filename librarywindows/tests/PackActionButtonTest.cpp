/*
 * Checks the download button of a pack and a plain store button by their texts, tooltips and
 * painted pixels. One number drives the pack button: fractions are progress, negative values stand
 * for other states. The state, display text and pending tooltip change at once, also when set from
 * another thread, while enablement and the shown tooltip follow on the message thread, so the
 * tests drain messages before reading those. A replaceable clock makes the time estimate exact.
 */
#include "librarywindows/PackActionButton.h"
#include "librarywindows/StoreGenericButton.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace pack_action_button_test
{

using torvane_engine::PackActionButton;

juce::Image paintedImage (juce::Component& component)
{
    // The image starts transparent, so pixels the component does not paint keep an alpha of 0.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

bool isBlue (juce::Colour c)
{
    // Blue has to outweigh red clearly, which rules out white: 255 is not above 2 * 255 + 40 =
    // 550. The low alpha limit still accepts translucent and softened edges.
    return c.getBlue() > 2 * c.getRed() + 40 && c.getAlpha() > 60;
}

bool isWhite (juce::Colour c)
{
    return c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230 && c.getAlpha() > 230;
}

TEST (PackActionButton, ShowsItsTextForEachStateAndIsDisabledWhileImporting)
{
    PackActionButton button;
    button.setButtonText ("DOWNLOAD");
    button.setManagesEnablement (true);

    // At -1 the button shows its own text and at -2 it shows "WAIT"; the other states here,
    // queued, running and done, give "OPEN".
    const std::pair<double, const char*> cases[] = {
        {-1.0, "DOWNLOAD"}, {-2.0, "WAIT"}, {1.0, "OPEN"}, {0.4, "OPEN"}, {-3.0, "OPEN"}};

    for (const auto& [state, text] : cases)
    {
        SCOPED_TRACE (state);
        button.setState (state);
        EXPECT_EQ (button.getDisplayText(), text);
        // The width follows the text shown at the moment, not the button's own text.
        EXPECT_EQ (button.getPreferredWidth(), juce::Font (14.0f).getStringWidth (text));
        // The new enablement arrives with a message; before this call the old one may still hold.
        testing_support::drainMessages();
        EXPECT_EQ (button.isEnabled(), state != -2.0);
    }

    // Without managing its enablement the button stays as it is.
    PackActionButton plain;
    plain.setState (-2.0);
    testing_support::drainMessages();
    EXPECT_TRUE (plain.isEnabled());
    EXPECT_EQ (plain.getName(), "PackActionButton");

    button.reset();
    EXPECT_EQ (button.getState(), -1.0);
}

TEST (PackActionButton, DrawsAProgressRingWithAStopSquare)
{
    PackActionButton button;
    button.setSize (50, 20);
    // A quarter done draws the ring clockwise from twelve to three o'clock, which the checks at
    // (31, 4) and (20, 15) tell apart.
    button.setState (0.25);

    auto image = paintedImage (button);
    EXPECT_TRUE (isBlue (image.getPixelAt (17, 10))) << "the circle's left edge at x 17";
    EXPECT_FALSE (isBlue (image.getPixelAt (15, 10)));
    EXPECT_TRUE (isWhite (image.getPixelAt (31, 4))) << "the ring between twelve and three o'clock";
    EXPECT_FALSE (isWhite (image.getPixelAt (20, 15))) << "no ring past three o'clock";
    EXPECT_TRUE (isBlue (image.getPixelAt (22, 6))) << "the stop square from (22, 6)";
    EXPECT_TRUE (isBlue (image.getPixelAt (28, 12)));
    EXPECT_FALSE (isBlue (image.getPixelAt (29, 13)));

    // The enum selects JUCE's mouse state, whereas a double sets the progress. The button is still
    // at 0.25 here.
    button.setState (juce::Button::buttonOver);
    image = paintedImage (button);
    EXPECT_TRUE (isWhite (image.getPixelAt (25, 9))) << "the square turns white under the mouse";

    button.setState (juce::Button::buttonNormal);
    button.setState (-3.0);
    image = paintedImage (button);
    EXPECT_FALSE (isWhite (image.getPixelAt (31, 4))) << "a queued pack's ring is empty";
    button.setState (2.0);
    image = paintedImage (button);
    EXPECT_TRUE (isWhite (image.getPixelAt (20, 15))) << "above 1 the ring is full";
}

TEST (PackActionButton, EstimatesTheTimeLeftFromTheLastTenSteps)
{
    PackActionButton button;
    // The clock lambdas read this variable by reference, so adding to it moves the time for the
    // button.
    juce::int64 ms = 1000000;
    button.setClock ([&] { return juce::Time (ms); });

    button.setState (0.0);
    EXPECT_EQ (button.getPendingTooltip(), "");

    // Ten slow steps, then ten fast ones: only the fast ones count (1/64 per 16 ms).
    double state = 0.0;
    // Steps of 1/64 are exact in binary, so no rounding creeps into the sums.
    for (int i = 0; i < 10; ++i)
    {
        ms += 128;
        button.setState (state += 1.0 / 64.0);
    }
    for (int i = 0; i < 10; ++i)
    {
        ms += 16;
        button.setState (state += 1.0 / 64.0);
    }
    // After 20 steps 44/64 are left: 44 * 16 ms = 704 ms. Averaging all 20 steps would give 72 ms
    // each and 3168 ms.
    EXPECT_EQ (button.getPendingTooltip(),
               juce::RelativeTime::milliseconds (704).getDescription ("Waiting") + " remaining");
    testing_support::drainMessages();
    EXPECT_EQ (button.getTooltip(), button.getPendingTooltip());

    // No progress: zero samples everywhere, no estimate; a step under a millisecond adds nothing.
    PackActionButton still;
    still.setClock ([&] { return juce::Time (ms); });
    still.setState (0.5);
    for (int i = 0; i < 12; ++i)
    {
        ms += 50;
        still.setState (0.5);
    }
    EXPECT_EQ (still.getPendingTooltip(), "");
    // The clock has not moved since the last call, so this progress has no duration to measure.
    still.setState (0.6);
    EXPECT_EQ (still.getState(), 0.6) << "the state is taken even without a sample";
    EXPECT_EQ (still.getPendingTooltip(), "");

    // Outside the download fractions the tooltip is empty.
    button.setState (-2.0);
    EXPECT_EQ (button.getPendingTooltip(), "");
}

TEST (PackActionButton, StatesFromAWorkerReachTheButtonOnTheMessageThread)
{
    PackActionButton button;
    button.setManagesEnablement (true);
    std::thread worker (
        [&]
        {
            for (int i = 0; i <= 100; ++i)
                button.setState (i / 100.0);
            button.setState (-2.0);
        });
    // All states are set before any message is handled, so the button must end up with the last
    // one, -2, and not with a fraction still under way.
    worker.join();
    testing_support::drainMessages();
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getDisplayText(), "WAIT");
}

TEST (StoreGenericButton, PaintsGreyWithAWhiteOutlineOnlyWhenHotAndEnabled)
{
    torvane_engine::StoreGenericButton button ("Retry");
    button.setButtonText ("Retry");
    button.setSize (100, 100);

    // Finds the brightest red value in the middle of the button, where the text is. Text and
    // background are grey, so one channel is enough.
    const auto brightestText = [] (const juce::Image& image)
    {
        int brightest = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = 20; x < 80; ++x)
                brightest = juce::jmax (brightest, static_cast<int> (image.getPixelAt (x, y).getRed()));
        return brightest;
    };

    auto image = paintedImage (button);
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xff555555));
    // The outline counts as grey below 0x70 and as white above 0xa0; the gap between leaves room
    // for edges blended with the 0x55 fill.
    EXPECT_LT (image.getPixelAt (1, 50).getRed(), 0x70) << "grey outline at rest";
    EXPECT_GT (brightestText (image), 240);

    button.setState (juce::Button::buttonOver);
    image = paintedImage (button);
    EXPECT_GT (image.getPixelAt (1, 50).getRed(), 0xa0) << "white outline under the mouse";

    button.setEnabled (false);
    image = paintedImage (button);
    EXPECT_LT (image.getPixelAt (1, 50).getRed(), 0x70) << "no highlight while disabled";
    EXPECT_LT (brightestText (image), 215) << "dimmed text";
    // Dimmed text still has to stand out from the fill, which has a red value of 0x55 = 85.
    EXPECT_GT (brightestText (image), 150);
}

} // namespace pack_action_button_test
