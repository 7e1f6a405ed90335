/*
 * Exercises the timeline widget by driving it through its calls and reading back what it paints
 * and what it tells. Painting is judged from snapshots: the tests search for the columns that hold
 * the waveform's blue or the cursor's red and compare them with computed positions. Notices are
 * judged from a shared log of short strings, so their order across listeners can be checked. A
 * reader hand-over finishes asynchronously, so those tests wait with waitUntil before they look at
 * the result.
 */
#include "timeline/StylableAudioTimelineComponent.h"

#include "timeline/ContentChangedReceiver.h"
#include "timeline/tests/support/TimelineTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace audio_timeline_test
{

using maquillage::StylableAudioTimelineComponent;
using maquillage::TimelineStyle;
using testing_support::threadsNamed;
using testing_support::waitUntil;
using timeline_test::OwningTimeline;

juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// The channels are bytes that widen to int before the subtraction, so the difference can be
// negative and std::abs works on it. With 255 wanted, 248 still matches and 247 does not. The
// alpha test keeps faint, half-blended edge pixels from counting.
bool isColour (juce::Colour pixel, juce::Colour wanted)
{
    return std::abs (pixel.getRed() - wanted.getRed()) < 8 &&
           std::abs (pixel.getGreen() - wanted.getGreen()) < 8 &&
           std::abs (pixel.getBlue() - wanted.getBlue()) < 8 && pixel.getAlpha() > 200;
}

/** Columns of the image in which some pixel has the colour. */
std::vector<int> columnsWith (const juce::Image& image, juce::Colour colour)
{
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (isColour (image.getPixelAt (x, y), colour))
            {
                columns.push_back (x);
                // One matching pixel settles the column, so each column is listed once and in
                // rising order. The tests use front() and back() as the leftmost and rightmost
                // match and compare whole lists.
                break;
            }
    return columns;
}

/** Counts what the widget tells and can delete the widget from its callback. */
struct CountingListener : StylableAudioTimelineComponent::Listener
{
    void playPositionChanged (StylableAudioTimelineComponent*) override { calls.push_back (name + "P"); }

    void waveformChanged (StylableAudioTimelineComponent* timeline) override
    {
        calls.push_back (name + "W");
        // The timeline pointer dangles after this line, so nothing may use it later in the
        // callback. The widget's own walk over its listeners has to notice the deletion as well.
        if (deleteOnWaveform)
            delete timeline;
    }

    juce::String name;
    // Shared by reference between listeners, so the log shows the order of calls across them. It
    // has to outlive each listener that writes to it.
    std::vector<juce::String>& calls;
    bool deleteOnWaveform = false;

    CountingListener (juce::String n, std::vector<juce::String>& log) : name (std::move (n)), calls (log) {}
};

// A parent that counts the notices a child sends up, to show that one change is reported once.
struct NotedParent : juce::Component, maquillage::ContentChangedReceiver
{
    void childContentChanged() override { ++notices; }
    int notices = 0;
};

TEST (StylableAudioTimeline, AFreshWidgetPaintsOnlyItsBackgroundAndNamesItsType)
{
    StylableAudioTimelineComponent timeline;
    EXPECT_EQ (timeline.getTypeName(), "audioTimeline");
    timeline.setSize (120, 40);
    // No source is loaded, so this position must leave no red cursor among the pixels checked
    // below.
    timeline.setPlayPosition (0.5);

    // The first background is fully transparent and the second opaque. Pixels are compared
    // exactly, alpha included, on a grid of every third column and row.
    for (const auto background : {juce::Colour(), juce::Colour (0xff204060)})
    {
        TimelineStyle style;
        style.backgroundColour = background;
        timeline.applyStyle (style, false);
        const auto image = snapshotOf (timeline);
        for (int x = 0; x < image.getWidth(); x += 3)
            for (int y = 0; y < image.getHeight(); y += 3)
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), background.getARGB()) << x << ", " << y;
    }
}

TEST (StylableAudioTimeline, OnlyAWidgetThatDrawsAThumbnailOfItsOwnRunsTheThumbnailCachesThread)
{
    // The skin's factory makes one widget of each kind and keeps it: a thread started by each would run
    // idle for the process's life (and, left unscheduled to its end, start after the program's statics
    // are gone). A subclass with a thumbnail of its own has the cache's thread.
    const int threads = threadsNamed();
    // Other caches may be alive in the same process, so the test compares against this starting
    // count instead of zero.
    const int caches = threadsNamed ("thumb cache");
    {
        StylableAudioTimelineComponent plain;
        EXPECT_EQ (threadsNamed(), threads);
        OwningTimeline owning;
        // The new thread may take a moment to show up under its name, hence the wait instead of a
        // direct comparison.
        EXPECT_TRUE (waitUntil ([&] { return threadsNamed ("thumb cache") == caches + 1; }));
    }
    // Read without waiting: the thread has to be gone by the time the owning timeline's destructor
    // returns.
    EXPECT_EQ (threadsNamed ("thumb cache"), caches);
}

TEST (StylableAudioTimeline, ACursorAtOneIsDrawnJustRightOfTheInnerAreaAndBeyondOneIsNot)
{
    OwningTimeline timeline;
    TimelineStyle style;
    style.colour = juce::Colours::blue;
    timeline.applyStyle (style, false);
    timeline.setSize (200, 50);
    // Sets the length alone, without a reader. A cursor needs a length but no samples, so no
    // waveform gets in the way of the red columns.
    timeline.setLoadedLength (1000.0);
    ASSERT_FLOAT_EQ (timeline.getDrawMargin(), 6.0f);

    struct Case
    {
        double position;
        std::vector<int> columns;
    };
    // With a width of 200 and a margin of 6 the inner area is 188 wide. Position 1.0 gives 6 + 188
    // = 194, the first column past that area, and 0.5 gives 6 + 94 = 100. Position 0.0 and
    // anything above 1.0 draw no cursor.
    for (const auto& c : {Case{1.0, {194}}, Case{1.0001, {}}, Case{0.0, {}}, Case{0.5, {100}}})
    {
        SCOPED_TRACE (c.position);
        timeline.setPlayPosition (c.position);
        EXPECT_EQ (columnsWith (snapshotOf (timeline), juce::Colours::red), c.columns);
    }

    timeline.setLoadedLength (0.0);
    timeline.setPlayPosition (0.7);
    EXPECT_TRUE (columnsWith (snapshotOf (timeline), juce::Colours::red).empty()) << "no source, no cursor";
}

TEST (StylableAudioTimeline, TheSamePathWithOtherFlagsDoesNotReload)
{
    OwningTimeline timeline;
    timeline.setSource ("/media/a.wav", false, false, false);
    // The path decides alone: the second call neither loads again nor takes over its flags, so
    // both getters below still report the first call's false.
    timeline.setSource ("/media/a.wav", true, true, true);
    EXPECT_EQ (timeline.loads, 1);
    EXPECT_FALSE (timeline.getOption1());
    EXPECT_FALSE (timeline.getAlternate());
    timeline.setSource ("/media/b.wav", true, false, true);
    EXPECT_EQ (timeline.loads, 2);
    EXPECT_TRUE (timeline.getOption1());
    EXPECT_TRUE (timeline.getAlternate());
}

TEST (StylableAudioTimeline, ReversedMirrorsTheWaveformButNotTheCursor)
{
    OwningTimeline timeline;
    TimelineStyle style;
    style.colour = juce::Colours::blue;
    timeline.applyStyle (style, false);
    timeline.setSize (400, 60);
    // Four seconds of sound, loud only in the first second. That lopsided shape is what makes
    // mirroring visible.
    timeline.handOver (timeline_test::makeFrontLoadedReader (44100 * 4));
    ASSERT_TRUE (
        waitUntil ([&] { return timeline.getCurrentReader() != nullptr && timeline.isThumbnailComplete(); }));
    timeline.setPlayPosition (0.1);

    for (const auto reversed : {false, true})
    {
        SCOPED_TRACE (reversed);
        timeline.setReversed (reversed);
        const auto image = snapshotOf (timeline);
        const auto wave = columnsWith (image, juce::Colours::blue);
        ASSERT_FALSE (wave.empty());
        // Forward, the loud quarter ends near 11 + 378 / 4, about column 105, so the last blue
        // column lies left of the middle at 200. Reversed, the loud part sits at the right end and
        // the last blue column lies beyond the middle.
        const auto leftOfMiddle = wave.back() < 200;
        EXPECT_EQ (leftOfMiddle, !reversed) << wave.front() << " .. " << wave.back();
        EXPECT_EQ (columnsWith (image, juce::Colours::red), std::vector<int> ({49}))
            << "11 + round (378 * 0.1)";
    }
}

TEST (StylableAudioTimeline, TheThumbnailNeverOwnsTheReaderItShows)
{
    // The counter is shared by the whole process, so the test works with differences from this
    // value.
    const auto before = timeline_test::liveReaders().load();
    {
        OwningTimeline timeline;
        timeline.setSize (100, 30);
        timeline.handOver (timeline_test::makeFrontLoadedReader (44100));
        ASSERT_TRUE (waitUntil ([&] { return timeline.getCurrentReader() != nullptr; }));
        // The reader is in place before its samples are scanned, so completeness needs a wait of
        // its own.
        ASSERT_TRUE (waitUntil ([&] { return timeline.isThumbnailComplete(); }));

        // The next hand-over clears the thumbnail and gives the first reader back exactly once.
        timeline.handOver (timeline_test::makeFrontLoadedReader (22050));
        // The pending slot empties when the asynchronous update has taken the second reader over
        // as the current one.
        ASSERT_TRUE (waitUntil ([&] { return timeline.getPendingReader() == nullptr; }));
        // One more than at the start: the first reader is deleted and the second is alive. A
        // reader leaked in the swap would give before + 2.
        EXPECT_EQ (timeline_test::liveReaders().load(), before + 1);
        EXPECT_EQ (timeline.getCurrentReader()->lengthInSamples, 22050);
        // Painting after the swap would touch the deleted first reader if the thumbnail still
        // pointed at it.
        snapshotOf (timeline);
    }
    EXPECT_EQ (timeline_test::liveReaders().load(), before);
}

TEST (StylableAudioTimeline, ANarrowWidgetRendersAtItsOwnSizeWithoutMargin)
{
    OwningTimeline timeline;
    timeline.setSize (10, 30); // margin 1.25: inner width 8, so not narrow
    // Passed in empty, it asks for the widget's own size, and the call writes the area it used
    // back into it.
    juce::Rectangle<int> empty;
    const auto image = timeline.renderWaveform (empty);
    EXPECT_EQ (image.getWidth(), 10);
    EXPECT_EQ (image.getHeight(), 30);
    EXPECT_FLOAT_EQ (timeline.getDrawMargin(), 0.0f);
    EXPECT_EQ (empty, juce::Rectangle<int> (0, 0, 10, 30));

    // A width of zero leaves nothing to render, so the image is invalid. The snapshot that follows
    // has no pixels to compare; painting only has to get through it.
    timeline.setSize (0, 30);
    juce::Rectangle<int> none;
    EXPECT_FALSE (timeline.renderWaveform (none).isValid());
    snapshotOf (timeline);
}

TEST (StylableAudioTimeline, ListenersAreCalledNewestFirstAndADeletingListenerEndsTheWalk)
{
    std::vector<juce::String> calls;
    CountingListener first ("a", calls), second ("b", calls);
    // Allocated with new because a listener deletes it at the end of the test. There is no
    // matching delete here.
    auto* timeline = new OwningTimeline();
    NotedParent parent;
    parent.addChildComponent (timeline);
    timeline->addListener (&first);
    timeline->addListener (&second);
    // Adding the same listener twice has no effect, so "b" appears once per round in the log
    // below.
    timeline->addListener (&second);

    // One change makes two rounds: each listener hears of the waveform first, then each hears of
    // the position. The parent gets a single notice.
    timeline->setReversed (true);
    EXPECT_EQ (calls, (std::vector<juce::String>{"bW", "aW", "bP", "aP"}));
    EXPECT_EQ (parent.notices, 1);

    calls.clear();
    timeline->removeListener (&first);
    timeline->setReversed (false);
    EXPECT_EQ (calls, (std::vector<juce::String>{"bW", "bP"}));

    calls.clear();
    timeline->addListener (&first);
    // "a" was added again last, so it is now the newest and is called before "b". After it deletes
    // the widget, "b" hears nothing and the position round does not start.
    first.deleteOnWaveform = true;
    timeline->setReversed (true); // deletes the widget from a's callback
    EXPECT_EQ (calls, (std::vector<juce::String>{"aW"}));
    // The widget's destructor took it out of its parent, so the parent keeps no dangling child.
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (StylableAudioTimeline, AMovingCursorRefreshesUntilItSettlesThenOnceMore)
{
    std::vector<juce::String> calls;
    CountingListener listener ("a", calls);
    OwningTimeline timeline;
    timeline.addListener (&listener);
    timeline.setPlayPosition (0.2);
    EXPECT_TRUE (timeline.isTimerRunning (1));
    // The same position a second time means the cursor has settled: timer 1, which runs while it
    // moves, stops, and timer 0 takes over for one last refresh.
    timeline.setPlayPosition (0.2);
    EXPECT_FALSE (timeline.isTimerRunning (1));
    EXPECT_TRUE (timeline.isTimerRunning (0));
    ASSERT_TRUE (waitUntil ([&] { return !timeline.isTimerRunning (0); }));
    // No message is dispatched between the two calls above, so the only notice is the one from the
    // last refresh.
    EXPECT_EQ (calls, (std::vector<juce::String>{"aP"}));
}

TEST (StylableAudioTimeline, AListenersRenderAtItsOwnSizeLeavesTheWidgetsMarginAlone)
{
    OwningTimeline timeline;
    TimelineStyle style;
    style.colour = juce::Colours::blue;
    timeline.applyStyle (style, false);
    timeline.setSize (200, 50);
    timeline.handOver (timeline_test::makeFrontLoadedReader (44100));
    ASSERT_TRUE (
        waitUntil ([&] { return timeline.getCurrentReader() != nullptr && timeline.isThumbnailComplete(); }));
    timeline.setPlayPosition (0.5);
    // Taken before the foreign render, as the reference for the cursor check at the end.
    const auto before = columnsWith (snapshotOf (timeline), juce::Colours::red);

    // A mirror without a size yet (a Touch Bar item before layout) gets nothing and moves nothing.
    for (const auto area :
         {juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 0, 20), juce::Rectangle<int> (0, 0, 60, 0)})
    {
        SCOPED_TRACE (area.toString());
        EXPECT_FALSE (timeline.renderWaveformImage (area).isValid());
        EXPECT_FLOAT_EQ (timeline.getDrawMargin(), 6.0f);
    }

    // Rendering for another size must not leave that size's margin in the widget. If it did, the
    // cursor of the next snapshot would shift.
    const auto mirrored = timeline.renderWaveformImage ({0, 0, 80, 30});
    EXPECT_EQ (mirrored.getBounds(), juce::Rectangle<int> (0, 0, 80, 30));
    const auto wave = columnsWith (mirrored, juce::Colours::blue);
    ASSERT_FALSE (wave.empty());
    // The loud quarter of an 80-pixel image ends near column 20, well left of the middle at 40.
    EXPECT_LT (wave.back(), 40) << "the loud first quarter";
    EXPECT_EQ (columnsWith (snapshotOf (timeline), juce::Colours::red), before) << "the cursor stays";
}

TEST (StylableAudioTimeline, AHandOverTellsOfTheWaveformThenOfThePosition)
{
    std::vector<juce::String> calls;
    CountingListener listener ("a", calls);
    OwningTimeline timeline;
    timeline.setSize (100, 30);
    timeline.addListener (&listener);
    timeline.handOver (timeline_test::makeFrontLoadedReader (22050));
    ASSERT_TRUE (waitUntil ([&] { return timeline.getCurrentReader() != nullptr; }));
    // More notices may follow, so the test asks for at least two and checks the first two.
    // Stopping here on fewer keeps the indexing below in range.
    ASSERT_GE (calls.size(), 2u);
    EXPECT_EQ (calls[0], "aW");
    EXPECT_EQ (calls[1], "aP");
    timeline.removeListener (&listener);
}

// A parent that takes over its child's repaint requests and notes which child asked.
struct RoutingParent : juce::Component, maquillage::ContentChangedReceiver
{
    void childContentChanged() override {}
    void childRepaintRequested (juce::Component& child) override { routed.push_back (&child); }
    std::vector<juce::Component*> routed;
};

TEST (StylableAudioTimeline, RepaintsGoThroughAParentThatRoutesThem)
{
    RoutingParent parent;
    OwningTimeline timeline;
    parent.addAndMakeVisible (timeline);
    timeline.applyStyle ({}, true);
    timeline.timerCallback (1);
    // The two calls above must route exactly two requests, and both must name the timeline itself.
    EXPECT_EQ (parent.routed, (std::vector<juce::Component*>{&timeline, &timeline}));
    parent.removeChildComponent (&timeline);
}

} // namespace audio_timeline_test
