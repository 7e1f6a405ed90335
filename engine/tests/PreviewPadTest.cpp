/*
 * Checks the preview pad in a session double, where a start or stop arrives as a queued pair of
 * flags instead of playing at once. The rig loads a file, takes the queued pairs and, when blocks
 * are rendered, acts on them under the audio lock as a real session would. The tests compare the
 * pad's own state, the values it posts, the calls its listeners hear and the queue. Several checks
 * depend on whether messages have been run yet, since loading and the end of a one-shot only reach
 * the pad through the message thread. The last test works on the library database and reads it
 * back through a second instance.
 */
#include "engine/pads/PreviewPad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadPlayRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "library/SampleTrack.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "program/AliasRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace preview_pad_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::Pad;
using torvane_engine::PadAudioProcessor;
using torvane_engine::PreviewPad;

/** What a store cell hears. */
struct FreePlayRecord : PreviewPad::Listener
{
    void previewFreePlayChanged (PreviewPad* pad, bool freePlaying) override
    {
        // The call is recorded before the removal, so a listener that leaves during its first call
        // still counts that one.
        heard.push_back ({pad, freePlaying});
        if (removeOnCall != nullptr)
            pad->removeListener (removeOnCall);
    }

    std::vector<std::pair<PreviewPad*, bool>> heard;
    // Null keeps the record registered. It may point to the record itself, which then leaves the
    // pad's list while the pad is walking it.
    FreePlayRecord* removeOnCall = nullptr;
};

/** The preview pad on its own processor in the session double, with the loop and one-shot files. */
struct PreviewRig
{
    // The processor is prepared before the pad gets it, and the hook comes last, so outputs holds
    // what the pad posts from then on.
    PreviewRig()
    {
        processor.prepareToPlay (44100.0, pad_test::kPlayRigBlock);
        preview = std::make_unique<PreviewPad> (rig.session, nullptr);
        preview->setAudioProcessor (&processor);
        preview->setOutputHook (
            [this] (juce::uint16 id, const juce::var& v) {
                outputs.push_back ({id, v});
            });
    }

    // The pad goes first, while the processor, the session and the outputs its hook writes to are
    // still there.
    ~PreviewRig() { preview.reset(); }

    bool load (const juce::File& file)
    {
        // The load ends later, so the result is polled for on the processor. Any media source
        // satisfies the wait, so this suits a rig with nothing loaded yet. The messages are
        // drained afterwards so that what the load posted has reached the pad before a test goes
        // on.
        preview->loadMedia (file.getFullPathName());
        const bool loaded = waitUntil ([this] { return processor.getMediaSource() != nullptr; });
        testing_support::drainMessages();
        return loaded;
    }

    std::vector<juce::var> posted (torvane_engine::PadControlId id) const
    {
        return pad_test::postedValues (outputs, id);
    }

    /** The requests handed to the session audio processor, taken. */
    std::vector<std::pair<bool, bool>> takeRequests()
    {
        // The queue is shared with the session's steps and guarded by their mutex. Taking it
        // leaves an empty list, so each request is seen once, and the mutex is free again before
        // render() takes the audio lock.
        const std::lock_guard<std::mutex> locked (rig.session.stepMutex);
        return std::exchange (rig.session.previewRequests, {});
    }

    /** One block as the session audio processor plays the preview: its requests, then the processor. */
    void render()
    {
        for (const auto& [play, freePlay] : takeRequests())
        {
            const juce::ScopedLock audio (rig.session.context.lock);
            // The first flag of a request is start or stop, the second marks a free play. A free
            // play passes false here even with the clock running; an ordinary start passes true
            // only while it runs.
            if (play)
                processor.startPlayback (!freePlay && rig.session.context.clock.isRunning());
            else
                processor.requestStop (true);
        }
        rig.session.render ({&processor}, block);
    }

    // Members are built in this order: the processor needs the session's context, and the pad,
    // declared last, needs both.
    pad_test::PlayRig rig;
    PadAudioProcessor processor{"PreviewPadAudioProcessor", false, rig.session.context};
    juce::AudioBuffer<float> block{2, pad_test::kPlayRigBlock};
    std::vector<std::pair<juce::uint16, juce::var>> outputs; // outlives the pad
    std::unique_ptr<PreviewPad> preview;
};

TEST (PreviewPad, IsFamilyThirtyThreeDeviceOneWithFreePlayPause)
{
    control::ControlCenter centre;
    PreviewRig pr;
    uint32_t family = 0, device = 0;
    juce::String owner;
    pr.preview->getAddress (family, device, owner);
    EXPECT_EQ (family, 33u);
    EXPECT_EQ (device, 1u);
    EXPECT_EQ (owner, "PreviewPad");
    EXPECT_EQ (pr.preview->getFamilyByte(), 33);
    EXPECT_EQ (pr.rig.session.getPadLine (pr.preview->getRow()), nullptr);

    // An ordinary pad gives the number to compare with, so the check stays true when controls are
    // added to all pads: the preview pad has exactly one more.
    Pad plain (pr.rig.session, nullptr, 0, Pad::loopGrid, 0);
    plain.addControls();
    EXPECT_EQ (pr.preview->getNumControls(), plain.getNumControls() + 1);
    torvane_program::AliasRegistry aliases;
    aliases.registerControllable (*pr.preview);
    for (const char* name : {"FreePlayPause", "PlayPosition", "MediaProgress", "MediaDuration"})
    {
        control::ControlAddress found;
        EXPECT_TRUE (aliases.findAddress ("fam(PreviewPad)[0x1]." + juce::String (name), found)) << name;
    }
    control::ControlAddress found;
    ASSERT_TRUE (aliases.findAddress ("fam(PreviewPad)[0x1].FreePlayPause", found));
    // The name resolves to the same family 33 and device 1 that getAddress gave above.
    EXPECT_EQ (found, control::ControlAddress (control::ControlAddress::controlTag, 33, 1, 0, 115));
}

TEST (PreviewPad, FreePlayStartsUnquantisedWithoutLoopingAndStops)
{
    PreviewRig pr;
    FreePlayRecord cell;
    pr.preview->addListener (&cell);
    pr.preview->addListener (&cell);
    ASSERT_TRUE (pr.load (pr.rig.loop));
    // The clock runs, so a start that waited for the grid would leave the queue empty at the next
    // check.
    pr.rig.runClock();

    pr.preview->setFreePlay (true);
    EXPECT_EQ (pr.takeRequests(), (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_TRUE (pr.preview->isFreePlaying());
    EXPECT_EQ (pr.preview->getPlayModeId(), 1);
    EXPECT_FALSE (pr.processor.isLooping());
    // Free play is a state of its own: the pad is free playing while its play/pause state, and the
    // value posted for it, stay off.
    EXPECT_FALSE (pr.preview->getPlayPauseState());
    EXPECT_TRUE ((bool)pr.posted (PadControlId::freePlayPause).back());
    EXPECT_FALSE ((bool)pr.posted (PadControlId::playPause).back());
    EXPECT_EQ (cell.heard, (std::vector<std::pair<PreviewPad*, bool>>{{pr.preview.get(), true}}))
        << "a listener added twice is told once";

    pr.preview->setFreePlay (false);
    EXPECT_EQ (pr.takeRequests(), (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE (pr.preview->isFreePlaying());
    EXPECT_EQ (pr.preview->getPlayModeId(), 0);
    ASSERT_EQ (cell.heard.size(), 2u);
    EXPECT_FALSE (cell.heard.back().second);

    // Removing a listener that was never added must do nothing. The one removal of cell must then
    // be enough although it was added twice, which the unchanged count of 2 shows.
    FreePlayRecord absent;
    pr.preview->removeListener (&absent);
    pr.preview->removeListener (&cell);
    pr.preview->setFreePlay (true);
    EXPECT_EQ (cell.heard.size(), 2u);
}

TEST (PreviewPad, PlayFiresAtOnceWithTheClockStoppedOrBypassedAndElseWaitsForTheGrid)
{
    struct Case
    {
        const char* name;
        bool clockRunning, bypassed, atOnce;
    };
    const Case cases[]{
        {"clock running", true, false, false},
        {"Bypass Clock set", true, true, true},
        {"clock stopped", false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreviewRig pr;
        ASSERT_TRUE (pr.load (pr.rig.loop));
        pr.preview->setPlayModeId (0);
        pr.preview->setQuantizeValue (1.0);
        if (c.clockRunning)
        {
            // Ten blocks are played first, so play is asked for with the clock already under way.
            pr.rig.runClock();
            for (int i = 0; i < 10; ++i)
                pr.render();
        }
        pr.rig.session.clockBypassed = c.bypassed;

        pr.preview->setPlay (true);
        const auto requests = pr.takeRequests();
        if (c.atOnce)
        {
            EXPECT_EQ (requests, (std::vector<std::pair<bool, bool>>{{true, false}}));
            continue;
        }
        EXPECT_TRUE (requests.empty());
        EXPECT_TRUE (pr.preview->isQuantizePending());
        // The session is rendered directly, because the rig's own render() would take the request
        // before it could be looked at. If no grid point comes within 400 blocks, the queue stays
        // empty and the last check fails.
        int blocks = 0;
        for (; blocks < 400; ++blocks)
        {
            pr.rig.session.render ({&pr.processor}, pr.block);
            // The lock lasts for one look only. takeRequests() locks the same mutex, which cannot
            // be locked twice by one thread.
            const std::lock_guard<std::mutex> locked (pr.rig.session.stepMutex);
            if (!pr.rig.session.previewRequests.empty())
                break;
        }
        // More than zero means at least one whole block passed without a request, so the start
        // really waited.
        EXPECT_GT (blocks, 0);
        EXPECT_EQ (pr.takeRequests(), (std::vector<std::pair<bool, bool>>{{true, false}}))
            << "the grid point hands a quantised start on";
    }
}

TEST (PreviewPad, AFreePlayedOneShotThatEndsTellsTheListenersOnTheMessageThread)
{
    PreviewRig pr;
    FreePlayRecord first, second;
    second.removeOnCall = &second; // a listener may remove itself while told
    pr.preview->addListener (&first);
    pr.preview->addListener (&second);
    ASSERT_TRUE (pr.load (pr.rig.shortShot));
    pr.preview->setFreePlay (true);
    EXPECT_EQ (second.heard.size(), 1u);
    ASSERT_EQ (first.heard.size(), 1u) << "the walk goes on after a listener left";

    // The loop goes on while pad and processor agree and stops when they differ, which is when the
    // shot has ended in the processor but the pad has not heard of it. No messages are run in
    // between. Forty blocks are the limit if that never happens.
    for (int i = 0; i < 40 && pr.preview->isPlaying() == pr.processor.isPlaying(); ++i)
        pr.render();
    ASSERT_FALSE (pr.processor.isPlaying());
    EXPECT_TRUE (pr.preview->isFreePlaying()) << "the end waits for the message thread";
    ASSERT_TRUE (waitUntil ([&] { return !pr.preview->isFreePlaying(); }));
    ASSERT_EQ (first.heard.size(), 2u);
    EXPECT_EQ (first.heard.back(), std::make_pair (pr.preview.get(), false));
    EXPECT_EQ (second.heard.size(), 1u);
    EXPECT_FALSE ((bool)pr.posted (PadControlId::freePlayPause).back());
    EXPECT_EQ (pr.preview->getPlayModeId(), 0);
}

TEST (PreviewPad, LoadingMediaEndsFreePlaySilently)
{
    PreviewRig pr;
    FreePlayRecord cell;
    pr.preview->addListener (&cell);
    ASSERT_TRUE (pr.load (pr.rig.loop));
    pr.preview->setFreePlay (true);
    ASSERT_EQ (cell.heard.size(), 1u);
    // Nothing is waited for here: free play is over when loadMedia returns, and the listener still
    // has only the call from the start.
    pr.preview->loadMedia (pr.rig.shortShot.getFullPathName());
    EXPECT_FALSE (pr.preview->isFreePlaying());
    EXPECT_EQ (cell.heard.size(), 1u);
}

TEST (PreviewPad, EditingItNeverSavesTheLibraryRowsItShows)
{
    library_testing::LibraryFolder folder;
    samples::Collection::getInstance()->openDatabase();
    auto* db = samples::Collection::getInstance()->getDatabase();
    pad_test::insertPackWithGrids (*db);
    // Kept outside the rig's scope, as the row is looked up again once the pad is gone.
    juce::int64 track = 0;
    {
        PreviewRig pr;
        track = library_testing::insertRow (*db, "sampleTracks",
                                            {{"name", "loop"},
                                             {"filePath", pr.rig.loop.getFullPathName()},
                                             {"duration", 2.0},
                                             {"bpm", 120.0},
                                             {"beats", 4},
                                             {"mediaTypeId", 1}});
        pr.preview->setMediaId ("sampleTracks:" + juce::String (track));
        ASSERT_TRUE (waitUntil ([&] { return pr.processor.getMediaSource() != nullptr; }));
        testing_support::drainMessages();
        ASSERT_NE (pr.preview->getTrackRow(), nullptr);
        EXPECT_EQ (pr.preview->getPadRow(), nullptr) << "no pad row for a pad off the grid";
        pr.preview->setMediaName ("renamed");
        pr.preview->setMediaBpm (90.0);
        pr.preview->setDecayControl (0.2);
        EXPECT_EQ (pr.preview->getMediaName(), "renamed");
        // A save put off by the edits gets 100 ms to happen while the pad still exists; without
        // this the test could pass just by being quick.
        testing_support::drainMessages (std::chrono::milliseconds (100));
    }
    // The pad is gone by now. Dropping the instance makes the values below come from a newly
    // opened database rather than from objects the edits went through, and db has to be fetched
    // again with it.
    samples::Collection::deleteInstance();

    samples::Collection::getInstance()->openDatabase();
    db = samples::Collection::getInstance()->getDatabase();
    {
        // The row and the track made from it go at the end of this scope, before the instance is
        // deleted.
        auto row = db->getSampleTrackItem (track);
        ASSERT_NE (row, nullptr);
        const samples::SampleTrack stored (row);
        EXPECT_EQ (stored.getName(), "loop");
        EXPECT_DOUBLE_EQ (stored.getBpm(), 120.0);
    }
    samples::Collection::deleteInstance();
}

} // namespace preview_pad_test
