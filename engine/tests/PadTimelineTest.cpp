/*
 * Drives a PadTimeline the way its owner does and checks what comes back: the reader or sequence
 * it loads, the values its handles report and the pixels it paints. Wav sources load
 * asynchronously, so a case sets the source and then waits for the expected frame count, while
 * MIDI sources and handle edits are checked straight after the call. Edits are read from the
 * envelopes, regions and selections that the rig's owner collects. Painting is checked by
 * rendering into an image and comparing single pixels within a tolerance, and reader lifetime by
 * counting uses and registry keys.
 */
#include "engine/pads/PadTimeline.h"

#include "engine/tests/support/PadTimelineRig.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"

#include <gtest/gtest.h>

namespace pad_timeline_test
{

using testing_support::drainMessages;
using testing_support::waitUntil;
using timeline_rig::envelopeOver;
using timeline_rig::TimelineRig;
using torvane_engine::AdsrSettings;
using torvane_engine::PadTimeline;

// 352800 frames, the whole 8 second file at 44.1 kHz, against 176400 for the half that the region
// selects.
constexpr juce::int64 kEightSecondFrames = 8 * 44100;

// Paints synchronously into an image at scale 1, so a pixel position equals a component position
// and no window is needed.
juce::Image timelineSnapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Compares channel by channel, bounds included: with the default tolerance a wanted 128 accepts
// 116 to 140. Alpha counts too, so a transparent pixel does not pass for an opaque colour.
bool near (juce::Colour pixel, juce::Colour wanted, int tolerance = 12)
{
    // The channels are 8-bit unsigned but are promoted to int before the subtraction, so a
    // negative difference reaches abs intact instead of wrapping round.
    return std::abs (pixel.getRed() - wanted.getRed()) <= tolerance &&
           std::abs (pixel.getGreen() - wanted.getGreen()) <= tolerance &&
           std::abs (pixel.getBlue() - wanted.getBlue()) <= tolerance &&
           std::abs (pixel.getAlpha() - wanted.getAlpha()) <= tolerance;
}

// Tells the two loads apart by frame count: the region gives half the file, edit-loop-BPM mode
// gives all of it although the region is still set.
TEST (PadTimeline, TheEnvelopeEditorReadsOnlyTheLoopRegionAndEditLoopBpmModeTheWholeFile)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("eight.wav"), 8.0);
    // The second argument is a length, not an end: 0.25 and 0.5 of 8000 ms mean 2000 ms to 6000
    // ms.
    rig.timeline->setRegion (0.25, 0.5);
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    EXPECT_TRUE (rig.timeline->isReaderRequestPending());

    ASSERT_TRUE (rig.waitForFrames (4 * 44100)) << "start 2000 ms, length 4000 ms";
    EXPECT_NEAR (rig.timeline->getLength(), 4000.0, 0.1);
    // A start of -1 and a length of 0 form the key of the whole file. Finding a reader there shows
    // that the slice reads through a shared reader and not a private one.
    auto* slice = brio::MediaFormatTrasher::getInstance()->findReader (
        torvane_engine::MediaReaderFactory::makeReaderKey (file.getFullPathName(), -1.0, 0.0));
    ASSERT_NE (slice, nullptr) << "the slice's file reader is shared under the path";
    // findReader added a use, which has to be given back here or the count would never fall to
    // zero.
    torvane_engine::MediaReaderFactory::releaseReader (slice);

    // Changing the mode alone starts a new load; setSource is not called again.
    rig.timeline->setEditLoopBpmMode (true);
    ASSERT_TRUE (rig.waitForFrames (kEightSecondFrames)) << "start -1, length 0";
    EXPECT_NEAR (rig.timeline->getLength(), 8000.0, 0.1);
}

// Two sources are set with no message loop run in between, so the first request is still
// undelivered when the second replaces it. The lengths differ (8 s and 2 s), which makes the frame
// count tell which one won.
TEST (PadTimeline, NewMediaBeforeADeliveryCancelsTheOlderRequest)
{
    TimelineRig rig;
    const auto older = timeline_rig::writeTimelineWav (rig.folder.file ("older.wav"), 8.0);
    const auto newer = timeline_rig::writeTimelineWav (rig.folder.file ("newer.wav"), 2.0);
    rig.timeline->setEditLoopBpmMode (true); // no source yet: stays empty
    EXPECT_EQ (rig.timeline->getCurrentReader(), nullptr);

    rig.timeline->setSource (older.getFullPathName(), false, false, false);
    rig.timeline->setSource (newer.getFullPathName(), false, false, false);
    ASSERT_TRUE (rig.waitForFrames (2 * 44100));
    // Waiting for the right frames is not enough: the older job could still finish afterwards. The
    // queue is emptied and the messages are run, so a late delivery would have shown itself before
    // the length is checked again.
    ASSERT_TRUE (waitUntil ([&] { return rig.factory.getNumPendingJobs() == 0; }));
    drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (rig.timeline->getCurrentReader()->lengthInSamples, 2 * 44100) << "the older never replaces it";
    EXPECT_EQ (rig.factory.getNumAwaitedRequests(), 0);
}

// Follows the use count of one registered reader through a double delivery and through
// destruction, both while the reader is pending and after it has become current. The last part
// destroys a timeline whose request is still queued.
TEST (PadTimeline, ASharedReaderDeliveredTwiceKeepsOneUseAndDestructionGivesEveryReaderBack)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("shared.wav"), 1.0);
    auto* registry = brio::MediaFormatTrasher::getInstance();
    // Baseline for the last check: once everything is released the registry must hold as many keys
    // as before.
    const auto keys = registry->getNumKeys();
    juce::WavAudioFormat wav;
    auto* shared = new brio::ExtendedAudioFormatReader (
        wav.createReaderFor (file.createInputStream().release(), true), true);
    juce::AudioFormatReader* registered = shared;
    // The registration accounts for the first use, so the count stands at 1 before a timeline
    // takes part.
    ASSERT_TRUE (registry->addReader ("timeline-test-key", shared));

    for (const auto destroyPending : {true, false})
    {
        SCOPED_TRACE (destroyPending ? "destroyed while pending" : "destroyed while current");
        {
            // The factory deletes the registry with itself, so the second timeline shares the rig's.
            PadTimeline timeline (rig.factory, rig.settingsManager);
            timeline.setOwner (&rig.owner);
            timeline.setSize (200, 60);
            // Each findReader adds a use that passes to the timeline with the delivery. Two
            // deliveries raise the count from 1 to 3, and the timeline gives one back because it
            // already holds that reader, which leaves 2.
            timeline.readerCreated (registry->findReader ("timeline-test-key"), 0);
            timeline.readerCreated (registry->findReader ("timeline-test-key"), 0);
            EXPECT_EQ (shared->getUseCount(), 2);
            // A delivered reader is first pending and becomes current later, from the message
            // loop. With destroyPending set the scope ends before any messages run, so the
            // destructor meets it in the pending state.
            EXPECT_EQ (timeline.getPendingReader(), registered);

            if (!destroyPending)
            {
                ASSERT_TRUE (waitUntil ([&] { return timeline.getCurrentReader() == registered; }));
                // Painting makes the timeline work with the reader; the count below shows that
                // this leaves no extra use behind.
                timelineSnapshot (timeline);
                EXPECT_EQ (shared->getUseCount(), 2);
            }
        }
        // The timeline's use is gone and the registration's own remains, whichever state the
        // reader was in.
        EXPECT_EQ (shared->getUseCount(), 1);
    }

    // A request still queued at destruction is cancelled: nothing reaches the dead timeline.
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    EXPECT_TRUE (rig.timeline->isReaderRequestPending());
    // Destroys the timeline before the message loop has run, with the request still outstanding.
    // The job may still finish, so the queue and the messages are run out below to give a stray
    // delivery its chance to arrive.
    rig.timeline.reset();
    EXPECT_EQ (rig.factory.getNumAwaitedRequests(), 0);
    ASSERT_TRUE (waitUntil ([&] { return rig.factory.getNumPendingJobs() == 0; }));
    drainMessages (std::chrono::milliseconds (50));

    // Gives back the registration's use, the last one, and with it the key disappears.
    registry->releaseReader (registered);
    EXPECT_EQ (registry->getNumKeys(), keys);
}

// Covers three ways to lose the media: an error delivered by the factory, a path that does not
// exist, and a file deleted before the mode change loads it again. In each the reader must go, not
// stay on show from the previous load.
TEST (PadTimeline, AReaderErrorOrAMissingFileInEditLoopBpmModeEmptiesTheTimeline)
{
    TimelineRig rig;
    rig.timeline->setSize (200, 60);
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("shown.wav"), 1.0);
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    ASSERT_TRUE (rig.waitForFrames (44100));

    // A null reader with an error code is how a failed load is delivered. It takes effect through
    // the message loop like a successful one, hence the wait.
    rig.timeline->readerCreated (nullptr, torvane_engine::MediaReaderFactory::kUnknownFormat);
    ASSERT_TRUE (waitUntil ([&] { return rig.timeline->getCurrentReader() == nullptr; }));
    EXPECT_EQ (rig.timeline->getLength(), 0.0);

    // No wait here: a missing path is settled inside setSource, so no request may be left pending.
    rig.timeline->setSource (file.getFullPathName() + ".gone", false, false, false);
    EXPECT_EQ (rig.timeline->getCurrentReader(), nullptr) << "a missing file is an error at once";
    EXPECT_FALSE (rig.timeline->isReaderRequestPending());

    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    ASSERT_TRUE (rig.waitForFrames (44100));
    // The reader on show was loaded while the file existed. Entering the mode needs the file
    // again, and that new load is the one that fails.
    file.deleteFile();
    rig.timeline->setEditLoopBpmMode (true);
    ASSERT_TRUE (waitUntil ([&] { return rig.timeline->getCurrentReader() == nullptr; }));
    EXPECT_EQ (rig.timeline->getLength(), 0.0);
    // There is no expectation on the image; painting with no reader simply has to get through.
    timelineSnapshot (*rig.timeline);
}

// Timer 2 stands for the waveform refresh. It must run for as long as a streamed reader is
// current, since its data may still be arriving, and stop once an in-memory reader takes over.
TEST (PadTimeline, AStreamedReaderKeepsTheWaveformRefreshingUntilAnInMemoryOneReplacesIt)
{
    TimelineRig rig;
    rig.timeline->setSize (200, 60);
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("streamed.wav"), 1.0);
    juce::WavAudioFormat wav;
    rig.timeline->readerCreated (new brio::ExtendedStreamedAudioFormatReader (
                                     wav.createReaderFor (file.createInputStream().release(), true), true),
                                 0);
    ASSERT_TRUE (waitUntil ([&] { return rig.timeline->getCurrentReader() != nullptr; }));
    EXPECT_TRUE (rig.timeline->isTimerRunning (2));
    EXPECT_EQ (rig.timeline->getTimerInterval (2), 66);
    // 200 ms is about three periods of 66 ms, so the timer has had time to fire and must still be
    // running afterwards.
    drainMessages (std::chrono::milliseconds (200));
    EXPECT_TRUE (rig.timeline->isTimerRunning (2));

    // Delivered straight over the streamed reader, with no setSource in between, so the
    // replacement itself has to stop the timer.
    rig.timeline->readerCreated (new brio::ExtendedAudioFormatReader (
                                     wav.createReaderFor (file.createInputStream().release(), true), true),
                                 0);
    ASSERT_TRUE (waitUntil ([&] { return !rig.timeline->isTimerRunning (2); }));
}

// A drag that would leave less than one beat selects the handle but sends no envelope, and the
// stored envelope stays as it was. Both ends of the region are tried.
TEST (PadTimeline, ARegionDraggedShorterThanABeatChangesNothingInThePad)
{
    TimelineRig rig;
    rig.timeline->setSize (400, 100);
    rig.timeline->setEnvelope (AdsrSettings());
    ASSERT_FLOAT_EQ (rig.timeline->getBeatStep(), 0.0625f) << "a beat of 500 ms in 8000 ms";
    auto& end = rig.timeline->getHandle (PadTimeline::endHandle);
    auto& start = rig.timeline->getHandle (PadTimeline::startHandle);

    // With the start at 0 this leaves 0.03, less than the beat step of 0.0625. The synchronous
    // notification runs the listeners before setValue returns, so the owner can be checked at
    // once.
    end.setValue (0.03, juce::sendNotificationSync);
    EXPECT_TRUE (rig.owner.envelopes.empty());
    EXPECT_EQ (rig.owner.selections, std::vector<int> ({1}));
    EXPECT_FLOAT_EQ (rig.timeline->getEnvelope().end, 1.0f);

    // 0.5 is eight beats, so this edit goes through and becomes the envelope that the next drag
    // starts from.
    end.setValue (0.5, juce::sendNotificationSync);
    ASSERT_EQ (rig.owner.envelopes.size(), 1u);
    EXPECT_FLOAT_EQ (rig.owner.envelopes.back().end, 0.5f);

    // Leaves about 0.03 before the end at 0.5, so again nothing is sent. The selection list still
    // grows by 0 for the start handle, after a 1 for each of the two end drags.
    start.setValue (0.47, juce::sendNotificationSync);
    EXPECT_EQ (rig.owner.envelopes.size(), 1u) << "the start too";
    EXPECT_EQ (rig.owner.selections, std::vector<int> ({1, 1, 0}));
}

// A double click must travel the same path as a drag: the handle changes value and exactly one
// envelope reaches the owner.
TEST (PadTimeline, ADoubleClickReturnsAHandleToItsTableValueAndEditsLikeADrag)
{
    TimelineRig rig;
    rig.timeline->setSize (400, 100);
    rig.owner.bpm = 0.0; // no snapping of the region
    // The values differ from the table's, because a slider set to the value it already has
    // notifies nobody and the count would not rise.
    auto edited = envelopeOver (0.25f, 0.75f);
    edited.attack = 0.1f;
    edited.decay = 0.2f;
    edited.level = 0.5f;
    edited.release = 0.1f;
    rig.timeline->setEnvelope (edited);
    rig.timeline->resized();

    struct Case
    {
        int handle;
        double tableValue;
    };
    for (const auto& c : {Case{PadTimeline::startHandle, 0.0}, Case{PadTimeline::attackHandle, 0.0},
                          Case{PadTimeline::decayHandle, 0.5}, Case{PadTimeline::levelHandle, 1.0},
                          Case{PadTimeline::releaseHandle, 1.0}, Case{PadTimeline::endHandle, 1.0}})
    {
        SCOPED_TRACE (c.handle);
        auto& handle = rig.timeline->getHandle (c.handle);
        EXPECT_EQ (handle.getDoubleClickReturnValue(), c.tableValue);
        const auto sent = rig.owner.envelopes.size();
        const auto centre = handle.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The event is built by hand, with a click count of 2 at the handle's centre, and passed
        // directly to the handle, so no window or real mouse is involved.
        handle.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                                   {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &handle, &handle, now,
                                                   centre, now, 2, false));
        EXPECT_EQ (handle.getValue(), c.tableValue);
        EXPECT_EQ (rig.owner.envelopes.size(), sent + 1);
        // JUCE calls resized only when the size changes, so the layout is run by hand before the
        // next handle is tried.
        rig.timeline->resized();
    }

    const auto& last = rig.owner.envelopes.back();
    EXPECT_FLOAT_EQ (last.start, 0.0f);
    EXPECT_FLOAT_EQ (last.end, 1.0f);
    EXPECT_FLOAT_EQ (last.level, 1.0f);
}

// In this mode the handles edit the region instead of the envelope. The four handles other than
// start and end disappear, the two that stay cover the whole component, and edits arrive in
// regions and not in envelopes.
TEST (PadTimeline, InEditLoopBpmModeOnlyTheRegionHandlesExistOverTheWholeWidth)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("loop.wav"), 2.0);
    rig.timeline->setSize (400, 100);
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    rig.timeline->setRegion (0.25, 0.5);
    rig.timeline->setEditLoopBpmMode (true);
    rig.timeline->resized();

    for (int h = 0; h < PadTimeline::numHandles; ++h)
    {
        const auto regionHandle = h == PadTimeline::startHandle || h == PadTimeline::endHandle;
        EXPECT_EQ (rig.timeline->getHandle (h).isVisible(), regionHandle) << h;
        if (regionHandle)
        {
            EXPECT_EQ (rig.timeline->getHandle (h).getBounds(), rig.timeline->getLocalBounds()) << h;
        }
    }
    // The handles show start and end while setRegion took start and length: 0.25 and 0.25 + 0.5 =
    // 0.75.
    EXPECT_DOUBLE_EQ (rig.timeline->getHandle (PadTimeline::startHandle).getValue(), 0.25);
    EXPECT_DOUBLE_EQ (rig.timeline->getHandle (PadTimeline::endHandle).getValue(), 0.75);

    // The owner receives start and end, so 0.25 and 0.5 here describe a region a quarter long.
    // Passing that pair to setRegion would mean a length of 0.5.
    rig.timeline->getHandle (PadTimeline::endHandle).setValue (0.5, juce::sendNotificationSync);
    ASSERT_EQ (rig.owner.regions.size(), 1u);
    EXPECT_DOUBLE_EQ (rig.owner.regions[0].first, 0.25);
    EXPECT_DOUBLE_EQ (rig.owner.regions[0].second, 0.5);
    EXPECT_TRUE (rig.owner.envelopes.empty());

    rig.timeline->setEditLoopBpmMode (false);
    rig.timeline->resized();
    for (int h = 0; h < PadTimeline::numHandles; ++h)
        EXPECT_TRUE (rig.timeline->getHandle (h).isVisible()) << h;
    // Back in envelope mode the start handle takes the bottom fifth of the component, 20 of 100
    // pixels.
    EXPECT_EQ (rig.timeline->getHandle (PadTimeline::startHandle).getBounds(),
               juce::Rectangle<int> (0, 80, 400, 20));
}

// The time handles step by a fraction of a beat, expressed as a share of the total length. Without
// snapping, without a tempo or in edit-loop-BPM mode they fall back to 0.01, and the level handle
// keeps 0.01 throughout because it does not move in time.
TEST (PadTimeline, TheSnapIntervalFollowsTheSettingTheTempoAndTheMode)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("beats.wav"), 2.0);
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    rig.owner.totalLengthMs = 2000.0; // exactly 4 beats at 120 BPM

    struct Case
    {
        const char* name;
        int snap;
        double bpm;
        bool editLoopBpm;
        double timeStep;
    };
    // At 120 BPM a beat is 500 ms, a quarter of the 2000 ms. An eighth of a beat is therefore 0.25
    // / 8 = 0.03125, a sixteenth 0.015625 and a half 0.125, all exact in binary, so they can be
    // compared without a tolerance.
    for (const auto& c :
         {Case{"1/8", 2, 120.0, false, 0.03125}, Case{"1/16", 1, 120.0, false, 0.015625},
          Case{"1/2 of 4 beats", 4, 120.0, false, 0.125}, Case{"disabled", 0, 120.0, false, 0.01},
          Case{"no tempo", 2, 0.0, false, 0.01}, Case{"edit-loop-BPM", 2, 120.0, true, 0.01}})
    {
        SCOPED_TRACE (c.name);
        rig.owner.bpm = c.bpm;
        rig.timeline->setEditLoopBpmMode (c.editLoopBpm);
        rig.settingsManager.setValue (PadTimeline::kAdsrEditSnapSettingId, settings::PropertyValue (c.snap));
        for (int h = 0; h < PadTimeline::numHandles; ++h)
            EXPECT_DOUBLE_EQ (rig.timeline->getHandle (h).getInterval(),
                              h == PadTimeline::levelHandle ? 0.01 : c.timeStep)
                << h;
    }
}

/** A timeline 400 x 100 over a silent second, with green waveform and selection colour. */
struct PaintedTimeline
{
    // Starts the load but does not wait for it; a user of this struct calls waitForFrames (44100)
    // before looking at pixels.
    PaintedTimeline()
    {
        file = rig.folder.file ("quiet.wav");
        // Silence has no peaks, so the waveform stays clear of the points that the cases sample
        // above and below the middle.
        pad_test::writePadWav (file, 44100, [] (juce::int64) { return 0.0f; });
        maquillage::TimelineStyle style;
        style.colour = juce::Colours::lime;
        style.backgroundColour = juce::Colour (0xff808080);
        rig.timeline->applyStyle (style, false);
        rig.timeline->setSize (400, 100);
        rig.timeline->setSource (file.getFullPathName(), false, false, false);
    }

    // Renders afresh on each call, so a change made between two calls is visible without a repaint
    // or a message loop.
    juce::Colour at (int x, int y) { return timelineSnapshot (*rig.timeline).getPixelAt (x, y); }

    TimelineRig rig;
    juce::File file;
};

// Property 4 marks two points, P2 and P3, at the ends of the sustain line, while property 1 marks
// the end point P4. Points that are not selected are white.
TEST (PadTimeline, TheSelectedPropertyMarksItsPointsAndAHiddenEditorPaintsNoEnvelope)
{
    PaintedTimeline painted;
    auto& timeline = *painted.rig.timeline;
    ASSERT_TRUE (painted.rig.waitForFrames (44100));
    timeline.setEnvelope (AdsrSettings());

    // Margin 11: P0 (11, 89), P1 (11, 11), P2 (200, 11), P3 (389, 11), P4 (389, 89).
    timeline.setSelectedProperty (4);
    EXPECT_TRUE (near (painted.at (200, 11), juce::Colours::lime));
    EXPECT_TRUE (near (painted.at (389, 11), juce::Colours::lime));
    EXPECT_TRUE (near (painted.at (11, 89), juce::Colours::white));
    EXPECT_TRUE (near (painted.at (389, 89), juce::Colours::white));
    // The background has a red of 0x80 and lime has none, so a value above 0xa0 can come from
    // neither: a light line must cross this pixel.
    EXPECT_GT (painted.at (300, 11).getRed(), 0xa0) << "the sustain line";

    timeline.setSelectedProperty (1);
    EXPECT_TRUE (near (painted.at (200, 11), juce::Colours::white));
    EXPECT_TRUE (near (painted.at (389, 89), juce::Colours::lime));

    auto element =
        juce::parseXML ("<audioTimeline><param name=\"displayAdsrEditor\" value=\"false\"/></audioTimeline>");
    // Turns the envelope display off through the XML parameter, after which the same points show
    // bare background.
    timeline.initialise ({}, element.get());
    EXPECT_TRUE (near (painted.at (200, 11), juce::Colour (0xff808080)));
    EXPECT_TRUE (near (painted.at (300, 11), juce::Colour (0xff808080)));
    // Handle visibility is settled in the layout, so it is run before the handles are checked.
    timeline.resized();
    for (int h = 0; h < PadTimeline::numHandles; ++h)
        EXPECT_FALSE (timeline.getHandle (h).isVisible()) << "an invisible envelope is never dragged";
}

// With editing disabled the region comes from the envelope and has white markers; in edit-loop-BPM
// mode it comes from setRegion, and enabled editing turns the markers red.
TEST (PadTimeline, TheRegionDisplayShadesOutsideTheRegionWithMarkersRedOnlyWhileEditingIsEnabled)
{
    PaintedTimeline painted;
    auto& timeline = *painted.rig.timeline;
    ASSERT_TRUE (painted.rig.waitForFrames (44100));
    timeline.setEnvelope (envelopeOver (0.25f, 0.75f));
    timeline.setEnvelopeEditingEnabled (false);

    const auto grey = juce::Colour (0xff808080);
    // Half way to black: the grey of 0x80 drops to about 0x40, far outside the tolerance, so
    // shaded and plain pixels cannot be confused.
    const auto shaded = grey.interpolatedWith (juce::Colours::black, 0.5f);
    EXPECT_TRUE (near (painted.at (50, 40), shaded));
    EXPECT_TRUE (near (painted.at (350, 40), shaded));
    EXPECT_TRUE (near (painted.at (200, 40), grey));
    // 3-pixel markers at 11 + 378 * 0.25 and 11 + 378 * 0.75 (rounded).
    for (const auto x : {105, 295})
        EXPECT_TRUE (near (painted.at (x, 30), juce::Colours::white)) << x;
    // Four or five pixels off the markers on both sides, which bounds their width as well as their
    // place.
    for (const auto x : {101, 109, 290, 300})
        EXPECT_FALSE (near (painted.at (x, 30), juce::Colours::white)) << x;

    timeline.setEditLoopBpmMode (true);
    timeline.setRegion (0.5, 0.25);
    timeline.setEnvelopeEditingEnabled (true);
    ASSERT_TRUE (painted.rig.waitForFrames (44100));
    // a at 11 + 189 = 200, b at 11 + round (378 * 0.75) = 295.
    EXPECT_TRUE (near (painted.at (200, 30), juce::Colours::red));
    EXPECT_TRUE (near (painted.at (295, 30), juce::Colours::red));
    // The envelope still spans 0.25 to 0.75, where x = 150 would lie inside. Shading there proves
    // that the region of 0.5 to 0.75 is now the one in use.
    EXPECT_TRUE (near (painted.at (150, 40), shaded));
    EXPECT_TRUE (near (painted.at (250, 40), grey));
}

// Checks lane order, horizontal scale and colours in the cached image, then that a file which
// cannot be parsed removes the sequence shown before. The notes are written with pad 12 first, so
// file order would give the wrong lanes.
TEST (PadTimeline, ASequenceShowsOneLanePerPadInPadOrderWithThePadColours)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineMidi (rig.folder.file ("pattern.mid"),
                                                       {{12, 0, 96}, {3, 192, 288}, {3, 0, 48}}, 384);
    // Gives pad 3 palette entry 8 and leaves pad 12 without one, to reach the fallback to entry 0.
    rig.owner.palette = {{3, 8}};
    // Margin 10: the image is 2 x (360 - 20) wide and 2 x (70 - 20) = 100 high.
    rig.timeline->setSize (360, 70);
    // The last argument selects a sequence. It is loaded within the call, so it can be checked
    // without waiting.
    rig.timeline->setSource (file.getFullPathName(), false, false, true);
    ASSERT_NE (rig.timeline->getSequence(), nullptr);
    EXPECT_GT (rig.timeline->getLength(), 0.0);
    timelineSnapshot (*rig.timeline);

    const auto& image = rig.timeline->getCachedImage();
    ASSERT_EQ (image.getWidth(), 680);
    ASSERT_EQ (image.getHeight(), 100);
    const auto padThree = juce::Colour (PadTimeline::kColumnPalette[8]);
    const auto padTwelve = juce::Colour (PadTimeline::kColumnPalette[0]);
    // Pad 3 above pad 12; lanes of 20 pixels, 4 apart: [0, 20) and [24, 44).
    EXPECT_TRUE (near (image.getPixelAt (40, 10), padThree)) << "ticks 0..48 of 384";
    // A tick maps to x = tick * 680 / 384, so 192 to 288 becomes 340 to 510 with its middle at
    // 425.
    EXPECT_TRUE (near (image.getPixelAt (425, 10), padThree)) << "ticks 192..288";
    // x = 200 is about tick 113, between pad 3's two notes, where the lane must stay transparent.
    EXPECT_EQ (image.getPixelAt (200, 10).getAlpha(), 0);
    EXPECT_TRUE (near (image.getPixelAt (80, 34), padTwelve)) << "no drum pad: palette entry 0";
    // y = 22 falls in the 4 pixel gap between the lanes, and y = 50 below the last one.
    EXPECT_EQ (image.getPixelAt (40, 22).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 50).getAlpha(), 0);

    // The text starts like a MIDI file but no valid header follows, so parsing is attempted and
    // fails.
    const auto broken = rig.folder.file ("broken.mid");
    broken.replaceWithText ("MThd not really");
    rig.timeline->setSource (broken.getFullPathName(), false, false, true);
    EXPECT_EQ (rig.timeline->getSequence(), nullptr);
    EXPECT_EQ (rig.timeline->getLength(), 0.0);
    timelineSnapshot (*rig.timeline);
}

// Passing means getting through: sizes smaller than the margins leave no room to draw in, and a
// total length of 0 must not be divided by.
TEST (PadTimeline, ZeroSizesAndEmptyMediaPaintWithoutFault)
{
    TimelineRig rig;
    const auto file = timeline_rig::writeTimelineWav (rig.folder.file ("any.wav"), 1.0);
    rig.timeline->setSource (file.getFullPathName(), false, false, false);
    ASSERT_TRUE (rig.waitForFrames (44100));
    for (const auto& size : {juce::Point<int> (0, 0), {0, 50}, {50, 0}, {1, 1}, {3, 200}})
    {
        rig.timeline->setSize (size.x, size.y);
        // The target image keeps a fixed size because a snapshot of an empty component would have
        // no pixels, and painting would not be exercised.
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        rig.timeline->paintEntireComponent (g, true);
    }
    rig.timeline->setSize (100, 40);
    // With no total length a beat has no share of it, so the beat step is 0 instead of infinity.
    rig.owner.totalLengthMs = 0.0;
    rig.timeline->setEnvelope (AdsrSettings());
    EXPECT_EQ (rig.timeline->getBeatStep(), 0.0f);
    // Handles still work without a length: the edit reaches the owner once.
    rig.timeline->getHandle (PadTimeline::decayHandle).setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (rig.owner.envelopes.size(), 1u);
}

} // namespace pad_timeline_test
