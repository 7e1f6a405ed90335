/*
 * Shows two timelines, one over a wav and one over a MIDI sequence, in a real desktop window and
 * checks what reaches the screen. FFmpeg grabs the window's area to a PNG, the image is loaded
 * back, and pixels near the expected colours are counted in each half. Painting and loading run at
 * their own pace, so the grab is repeated until the counts suffice or 30 seconds have passed.
 */
#include "engine/pads/PadTimeline.h"

#include "engine/tests/support/MediaFixtures.h"
#include "engine/tests/support/PadTimelineRig.h"

#include <gtest/gtest.h>

namespace pad_timeline_window_test
{

using testing_support::waitUntil;
using timeline_rig::TimelineRig;
using torvane_engine::PadTimeline;

/** A window's content: two timelines one above the other, counting its paints. */
struct TwoTimelines : juce::Component
{
    // The timelines stay owned by their rigs; this component just refers to them as children, so
    // it has to be declared after the rigs and destroyed before them.
    TwoTimelines (PadTimeline& top, PadTimeline& bottom)
    {
        addAndMakeVisible (top);
        addAndMakeVisible (bottom);
        setSize (800, 400);
        top.setBounds (0, 0, 800, 200);
        bottom.setBounds (0, 200, 800, 200);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        // Lets the test wait until the window has really been painted, which being visible alone
        // does not prove.
        ++paints;
    }

    int paints = 0;
};

/** Grabs the display's area as a PNG with FFmpeg's X11 capture; false when that fails. */
bool grabScreen (juce::Rectangle<int> area, const juce::File& png)
{
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (display.isEmpty())
        return false;
    const auto size = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight());
    // Builds the input name x11grab expects, display then offset: display :0 and an area at 10, 20
    // give ":0+10,20".
    const auto origin = display + "+" + juce::String (area.getX()) + "," + juce::String (area.getY());
    // The same file is written on every attempt, so -y must allow overwriting. For the same reason
    // the file's existence proves nothing by itself, and the command has to succeed as well.
    return media_fixtures::runCommand ({"ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-video_size", size,
                                        "-i", origin, "-frames:v", "1", png.getFullPathName()}) &&
           png.existsAsFile();
}

TEST (PadTimelineWindow, AWindowShowsTheTimelineOverAWavAndOverASequence)
{
    TimelineRig wavRig;
    TimelineRig sequenceRig;
    const auto wav = timeline_rig::writeTimelineWav (wavRig.folder.file ("window.wav"), 4.0);
    const auto midi =
        timeline_rig::writeTimelineMidi (sequenceRig.folder.file ("window.mid"),
                                         {{3, 0, 96}, {3, 192, 288}, {12, 96, 240}, {40, 288, 384}}, 384);
    // Pads 3 and 40 get entries 8 and 12, the two colours counted below.
    sequenceRig.owner.palette = {{3, 8}, {12, 3}, {40, 12}};

    maquillage::TimelineStyle style;
    style.colour = juce::Colour (0xff3beafc);
    style.colourActive = juce::Colours::white;
    style.backgroundColour = juce::Colour (0xff202020);
    for (auto* timeline : {wavRig.timeline.get(), sequenceRig.timeline.get()})
        timeline->applyStyle (style, false);

    TwoTimelines content (*wavRig.timeline, *sequenceRig.timeline);
    wavRig.timeline->setRegion (0.0, 1.0);
    wavRig.timeline->setSource (wav.getFullPathName(), false, false, false);
    wavRig.timeline->setEnvelope (timeline_rig::envelopeOver (0.1f, 0.9f));
    wavRig.timeline->setSelectedProperty (4);
    wavRig.timeline->setPlayPosition (0.3);
    sequenceRig.timeline->setSource (midi.getFullPathName(), false, false, true);
    sequenceRig.timeline->setEnvelopeEditingEnabled (false);
    // Just the wav needs a wait, for the full 4 seconds that the region of 0 to 1 covers.
    ASSERT_TRUE (wavRig.waitForFrames (4 * 44100));

    content.setTopLeftPosition (0, 0);
    // No style flags, so no title bar is requested and the content fills its window.
    content.addToDesktop (0);
    content.setVisible (true);
    ASSERT_TRUE (waitUntil ([&] { return content.paints > 0 && content.isShowing(); }));

    // The screen is grabbed until it shows all four parts (a slow machine paints the waveform late).
    const auto shot = wavRig.folder.file ("pad-timeline-window.png");
    const auto screen = content.getScreenBounds();
    // Declared outside the lambda so that the counts of the last attempt can appear in the failure
    // message.
    struct Seen
    {
        int waveform = 0, envelope = 0, padThree = 0, padForty = 0;
    } seen;
    const auto grabbed = waitUntil (
        [&]
        {
            content.repaint();
            testing_support::drainMessages (std::chrono::milliseconds (100));
            if (!grabScreen (screen, shot))
                return false;
            const auto image = juce::ImageFileFormat::loadFrom (shot);
            // An image that failed to load has a width of 0 and is rejected here too, so the
            // attempt is repeated.
            if (image.getWidth() != 800 || image.getHeight() != 400)
                return false;
            auto count = [&image] (juce::Rectangle<int> area, juce::Colour colour)
            {
                int n = 0;
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    for (int x = area.getX(); x < area.getRight(); ++x)
                    {
                        const auto p = image.getPixelAt (x, y);
                        // Each channel may be off by up to 23. Alpha is left out because a screen
                        // grab carries no transparency.
                        n += std::abs (p.getRed() - colour.getRed()) < 24 &&
                                     std::abs (p.getGreen() - colour.getGreen()) < 24 &&
                                     std::abs (p.getBlue() - colour.getBlue()) < 24
                                 ? 1
                                 : 0;
                    }
                return n;
            };
            // The order must match the fields of Seen. Looking at one half at a time keeps the
            // colours of one timeline out of the other's counts.
            seen = {count ({0, 0, 800, 200}, juce::Colour (0xff3beafc)),
                    count ({0, 0, 800, 200}, juce::Colours::white),
                    count ({0, 200, 800, 200}, juce::Colour (PadTimeline::kColumnPalette[8])),
                    count ({0, 200, 800, 200}, juce::Colour (PadTimeline::kColumnPalette[12]))};
            // Pad 3's notes fill 192 of 384 ticks and pad 40's fill 96, so pad 40 has fewer pixels
            // to offer.
            return seen.waveform > 500 && seen.envelope > 300 && seen.padThree > 500 && seen.padForty > 200;
        },
        std::chrono::milliseconds (30000));

    // Kept for a look when asked (the test's own folder goes with the test).
    const auto keep = juce::SystemStats::getEnvironmentVariable ("SELKIRT_SCREENSHOT_DIR", {});
    // juce::File expects an absolute path, so a relative one is ignored.
    if (keep.isNotEmpty() && juce::File::isAbsolutePath (keep))
    {
        juce::File (keep).createDirectory();
        shot.copyFileTo (juce::File (keep).getChildFile (shot.getFileName()));
    }

    // An expectation and not an assertion: an assertion would return at once and skip the removal
    // of the window below.
    EXPECT_TRUE (grabbed) << "FFmpeg's X11 capture of " << screen.toString() << ": waveform " << seen.waveform
                          << ", envelope " << seen.envelope << ", pad 3's lane " << seen.padThree
                          << ", pad 40's lane " << seen.padForty << " pixels";
    content.removeFromDesktop();
}

} // namespace pad_timeline_window_test
