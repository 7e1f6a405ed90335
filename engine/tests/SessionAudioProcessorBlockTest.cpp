#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/tests/support/PadTestRig.h"

#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "effects/MiniFx.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <thread>
#include <memory>
#include <vector>

namespace session_block_test
{

using Session = torvane_engine::SessionAudioProcessor;

constexpr double kSessionRate = 44100.0;
constexpr int kSessionBlock = 256;

/** The session as its processor sees it: the processor's own clock and lock, and counts of its calls. */
struct BlockContext : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override
    {
        return clock != nullptr ? clock : &spare;
    }
    bool isPluginHostSyncActive() const noexcept override { return hostSync; }
    juce::CriticalSection& getAudioLock() noexcept override
    {
        return session != nullptr ? session->getAudioLock() : lock;
    }
    void stopAllPadsNow() noexcept override { ++stopAlls; }

    torvane_engine::BeatClock* clock = nullptr;
    torvane_engine::BeatClock spare;
    juce::CriticalSection lock;
    Session* session = nullptr;
    bool hostSync = false;
    int stopAlls = 0;
};

ProductFeatures blockFeatures (bool plugin)
{
    ProductFeatures features;
    features.selkirt = false;
    features.drumming = false;
    features.audioPluginSpec = plugin;
    return features;
}

/** A prepared session of 10 columns, every column active with one pad, rendering 256-frame blocks. */
struct SessionRig
{
    explicit SessionRig (bool plugin = false, int blockSize = kSessionBlock) : block (2, 4096)
    {
        context.hostSync = plugin;
        session = std::make_unique<Session> (2, 2, context, nullptr, blockFeatures (plugin));
        context.session = session.get();
        context.clock = &session->getBeatDevice (0)->getClock();
        session->setLocalParameter (Session::activeColumnsParam, false, 1.0f);
        session->setLocalParameter (Session::activePadsPerColumnParam, false, 0.1f);
        session->prepareToPlay (kSessionRate, blockSize);
        block.setSize (2, blockSize, false, true, true);
    }

    ~SessionRig()
    {
        session->releaseResources();
        session.reset();
    }

    torvane_engine::PadAudioProcessor& pad (int column = 0)
    {
        return *session->getGroupProcessor (column)->getPadProcessor (0);
    }

    void giveMedia (torvane_engine::PadAudioProcessor& p, double frequency = 440.0)
    {
        p.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine (frequency), 4 * 22050), 4, 120.0);
    }

    /** Gives the pad its media as the program holds a file it has loaded: in a cached reader, whose reads
        take no lock, loaded whole (a function reader's reads go through the asynchronous reader's lock). */
    bool giveLoadedMedia (torvane_engine::PadAudioProcessor& p)
    {
        constexpr juce::int64 frames = 4 * 22050;
        auto reader = std::make_unique<brio::ExtendedCachedAudioFormatReader> (
            new warp_test::FunctionReader (pad_test::padSine(), frames, kSessionRate), -1);
        if (!testing_support::waitUntil ([&] { return reader->getCachedReader()->getLoaded() == frames; }))
            return false;
        p.setMediaSource (new brio::MediaSource (reader.release()), 4, 120.0);
        return true;
    }

    /** One block with the input held at `input`; the output stays in block. */
    juce::AudioBuffer<float>& render (float input = 0.0f, int n = kSessionBlock)
    {
        block.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), input, n);
        session->processBlock (block, midi);
        return block;
    }

    torvane_engine::BeatClock& clock() { return *context.clock; }

    BlockContext context;
    std::unique_ptr<Session> session;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

/** Notes the messages it gets and, as the settings side's handler does, releases the retired set. */
struct ReloadListener : juce::MessageListener
{
    explicit ReloadListener (Session& s) : session (s) {}
    void handleMessage (const juce::Message& message) override
    {
        received.push_back (&message);
        session.releaseReplacedMiniFx();
    }
    Session& session;
    std::vector<const juce::Message*> received;
};

struct EndListener : brio::RecorderListener
{
    void recorderNotification (brio::RecorderState) override {}
    void recorderEndOfRecording (const juce::String& paths) override { files = paths; }
    juce::String files;
};

/** A host parameter: a plain value, counting the writes the processor pushes to the host. */
struct HostParameter : juce::AudioProcessorParameter
{
    float getValue() const override { return value; }
    void setValue (float v) override
    {
        value = v;
        ++writes;
        const auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        writtenOffMessageThread |= messages == nullptr || !messages->isThisTheMessageThread();
    }
    float getDefaultValue() const override { return 0.5f; }
    juce::String getName (int) const override { return "Host"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }

    float value = 0.5f;
    int writes = 0;
    bool writtenOffMessageThread = false;
};

/** A host's master parameter and its 50 column parameters (five a column), each at the value the session
    starts from. */
struct HostParameterSet
{
    HostParameterSet() : columnParameters (50)
    {
        master.value = 1.0f;
        for (size_t p = 0; p < columnParameters.size(); ++p)
        {
            columnParameters[p].value = p % 5 == 0 ? 1.0f : 0.5f; // as the groups start
            columns.push_back (&columnParameters[p]);
        }
    }

    void bindTo (torvane_engine::SessionAudioProcessor& session)
    {
        session.bindHostParameters (&master, columns, nullptr);
    }

    HostParameter master;
    std::vector<HostParameter> columnParameters;
    std::vector<juce::AudioProcessorParameter*> columns;
};

/** The values a processor's listeners were told of, by parameter index, and whether any came off the
    message thread. */
struct ToldValues : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        told[index] = value;
        offMessageThread |= !juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    bool wasTold (float value) const
    {
        return std::any_of (told.begin(), told.end(),
                            [value] (const auto& entry) { return entry.second == value; });
    }

    std::map<int, float> told;
    bool offMessageThread = false;
};

/** What one block rendered on a thread of its own allocated and how many locks it waited for. */
struct AudioThreadBlock
{
    long allocations = -1;
    long waitingLocks = -1;
};

/** One block of the rig rendered on a thread of its own, counted. The session's workers sleep from then
    on, so that every column's work is done on that thread and counted, not only what it happened to take. */
AudioThreadBlock renderOnAudioThread (SessionRig& rig)
{
    rig.session->setWorkerThreads (0);
    AudioThreadBlock block;
    std::thread audio (
        [&]
        {
            const long locksBefore = testing_support::mutexLocksOnThisThread();
            {
                const testing_support::ScopedRealtimeCheck check;
                rig.render();
                block.allocations = check.getAllocationCount();
            }
            block.waitingLocks = testing_support::mutexLocksOnThisThread() - locksBefore;
        });
    audio.join();
    return block;
}

juce::AudioPlayHead::PositionInfo hostAt (bool playing, double seconds, double bpm)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSeconds (seconds);
    info.setBpm (bpm);
    return info;
}

} // namespace session_block_test

using namespace session_block_test;

TEST (SessionAudioProcessorBlock,
      APadRequestOnAnIdleClockStartsTheClockAndThePadInOneBlockAndTheInputIsNeverHeard)
{
    SessionRig rig;
    rig.giveMedia (rig.pad());
    EXPECT_TRUE (rig.clock().isIdle());
    EXPECT_EQ (rig.session->getLocalParameter (Session::bypassClockParam), 1.0f);

    // Held clock, nothing playing: the input reaches the meter, never the output.
    const auto& silent = rig.render (0.3f);
    EXPECT_EQ (silent.getMagnitude (0, 0, kSessionBlock), 0.0f);
    EXPECT_GT (rig.session->getInputVuDisplayLevel (0), 0.0f);
    EXPECT_FALSE (rig.clock().isRunning());

    // The pad's first frame is the clock's 0.
    ASSERT_TRUE (rig.session->requestPadPlay (0, 0, true));
    rig.render (0.3f);
    EXPECT_TRUE (rig.clock().isRunning());
    EXPECT_TRUE (rig.pad().isPlaying());
    EXPECT_EQ (rig.session->getLocalParameter (Session::bypassClockParam), 0.0f);
    EXPECT_TRUE (rig.session->arePadsActive());

    rig.render (0.3f);
    EXPECT_TRUE (rig.pad().isPlaying());
    EXPECT_TRUE (rig.pad().isStartedOnGrid());

    float loudest = 0.0f;
    for (int b = 0; b < 40; ++b)
        loudest = std::max (loudest, rig.render (0.3f).getMagnitude (0, 0, kSessionBlock));
    EXPECT_GT (loudest, 0.1f);

    // A stop request, and once the pad is quiet the clock held again: it stops and goes back to 0.
    rig.session->requestPadPlay (0, 0, false);
    for (int b = 0; b < 40 && rig.pad().isPlaying(); ++b)
        rig.render();
    EXPECT_FALSE (rig.pad().isPlaying());
    rig.session->setLocalParameter (Session::bypassClockParam, false, 1.0f);
    rig.render();
    EXPECT_FALSE (rig.clock().isRunning());
    EXPECT_EQ (rig.clock().getPositionMs(), 0.0);
}

TEST (SessionAudioProcessorBlock, VolumeScalesTheOutputAndMuteFadesOneBlockToSilence)
{
    // Two sessions playing the same pad: unity (Volume 1, Gain 0.5) and Volume 0.7.
    SessionRig unity, scaled;
    unity.session->setVolume (1.0f);
    for (auto* rig : {&unity, &scaled})
    {
        rig->giveMedia (rig->pad());
        rig->session->requestPadPlay (0, 0, true);
    }
    for (int b = 0; b < 30; ++b)
    {
        unity.render();
        scaled.render();
    }
    EXPECT_EQ (scaled.session->getMasterGain(), 0.7f);
    ASSERT_GT (unity.block.getMagnitude (0, 0, kSessionBlock), 0.1f);
    for (int i = 0; i < kSessionBlock; ++i)
        ASSERT_NEAR (scaled.block.getSample (0, i), 0.7f * unity.block.getSample (0, i), 1e-5f) << i;

    // The fade is applied ahead of the output limiter, whose look-ahead delays it by 64 frames.
    constexpr int delay = 64;
    scaled.session->setMute (true);
    const auto gainAt = [] (int i) // i counts from the muted block's first frame, before the delay
    { return i < 0 ? 0.7f : (i < kSessionBlock ? 0.7f - 0.7f * (float)i / (float)kSessionBlock : 0.0f); };
    for (int b = 0; b < 3; ++b)
    {
        unity.render();
        scaled.render();
        for (int i = 0; i < kSessionBlock; ++i)
            ASSERT_NEAR (scaled.block.getSample (1, i),
                         gainAt (b * kSessionBlock + i - delay) * unity.block.getSample (1, i), 1e-5f)
                << "block " << b << " frame " << i;
    }
    EXPECT_EQ (scaled.block.getMagnitude (0, kSessionBlock), 0.0f);
    EXPECT_EQ (scaled.session->getMasterGain(), 0.0f);
}

/** A recorder of the session's stereo block to a WAV file in a folder of its own, started. */
struct StartedRecorder
{
    StartedRecorder()
    {
        recorder.addListener (&ended);
        recorder.setBaseOutputPath (temp.file ("Recordings").getFullPathName());
        recorder.setFormat (0);
        recorder.setStemMask (1);
        recorder.setInputChannels (juce::BigInteger (3));
        recorder.setSampleRate (kSessionRate);
        recorder.getCallback()->prepareToRecord (kSessionBlock, kSessionRate);
        started = recorder.start();
    }

    /** Ends the recording; answers its file once written (a missing file when none came). */
    juce::File stop()
    {
        recorder.setPaused (true);
        recorder.getCallback()->audioDeviceStopped();
        recorder.stop();
        testing_support::waitUntil ([&] { return ended.files.isNotEmpty(); });
        recorder.removeListener (&ended);
        return juce::File (ended.files.isNotEmpty() ? ended.files : temp.file ("none").getFullPathName());
    }

    testing_support::TempDirectory temp;
    brio::Recorder recorder;
    EndListener ended;
    bool started = false;
};

TEST (SessionAudioProcessorBlock, ARecordingLeavesTheBlockHeardAsItIs)
{
    // Two sessions play the same pad; one records from the second block on and stops again.
    SessionRig heard, recording;
    StartedRecorder recorder;
    ASSERT_TRUE (recorder.started);
    for (auto* rig : {&heard, &recording})
    {
        rig->giveMedia (rig->pad());
        rig->session->requestPadPlay (0, 0, true);
    }
    float loudest = 0.0f;
    for (int b = 0; b < 40; ++b)
    {
        if (b == 1)
            recording.session->setRecorder (&recorder.recorder);
        if (b == 30)
            recording.session->setRecorder (nullptr);
        heard.render();
        recording.render();
        loudest = std::max (loudest, heard.block.getMagnitude (0, 0, kSessionBlock));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kSessionBlock; ++i)
                ASSERT_EQ (recording.block.getSample (c, i), heard.block.getSample (c, i))
                    << "block " << b << " channel " << c << " frame " << i;
    }
    EXPECT_GT (loudest, 0.1f);
    EXPECT_TRUE (recorder.stop().existsAsFile());
}

TEST (SessionAudioProcessorBlock, ThePreviewIsHeardButNeitherMeteredNorRecorded)
{
    StartedRecorder started;
    auto& recorder = started.recorder;
    ASSERT_TRUE (started.started);

    SessionRig rig;
    rig.session->setRecorder (&recorder);
    auto& preview = *rig.session->getPreviewPadProcessor();
    rig.giveMedia (preview);
    rig.clock().start (0.0);
    preview.followClockTempo (rig.clock());
    rig.session->setPreviewRequest (true, true);

    constexpr int blocks = 200;
    float loudest = 0.0f;
    for (int b = 0; b < blocks; ++b)
        loudest = std::max (loudest, rig.render (0.2f).getMagnitude (0, 0, kSessionBlock));
    EXPECT_TRUE (preview.isPlaying());
    EXPECT_GT (loudest, 0.1f);
    EXPECT_EQ (rig.session->getVuDisplayLevel (-1), 0.0f);

    const auto file = started.stop();
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    const auto soxi = testing_support::runToolForOutput ({"soxi", "-s", file.getFullPathName()});
    ASSERT_TRUE (soxi.succeeded());
    EXPECT_EQ (soxi.output.trim().getLargeIntValue(), (juce::int64)blocks * kSessionBlock);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> recorded (2, (int)reader->lengthInSamples);
    reader->read (&recorded, 0, (int)reader->lengthInSamples, 0, true, true);
    EXPECT_EQ (recorded.getMagnitude (0, recorded.getNumSamples()), 0.0f);
}

TEST (SessionAudioProcessorBlock, AMiniEffectReloadActsAtOnceWithoutADeviceAndAtTheNextBlockWithOne)
{
    pad_test::TestEngineContext unpreparedContext;
    Session idle (2, 2, unpreparedContext, nullptr, blockFeatures (false));
    ReloadListener idleListener (idle);
    core::Ref<brio::MiniFx> before (idle.getMiniFx (0));
    idle.reloadMiniFx (&idleListener, new juce::Message());
    EXPECT_NE (idle.getMiniFx (0), before.get());
    EXPECT_EQ (idle.getGroupProcessor (3)->getPadProcessor (0) != nullptr, true);
    EXPECT_FALSE (idle.isMiniFxSwapPending());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return idleListener.received.size() == 1; }));
    EXPECT_EQ (before->getReferenceCount(), 1); // only this test holds the retired effect

    SessionRig rig;
    auto& session = *rig.session;
    ReloadListener listener (session);
    core::Ref<brio::MiniFx> original (session.getMiniFx (0));
    session.reloadMiniFx (&listener, new juce::Message());
    EXPECT_TRUE (session.isMiniFxSwapPending());
    EXPECT_EQ (session.getMiniFx (0), original.get());

    // A second reload before the swap replaces the waiting set; only its message comes.
    auto* second = new juce::Message();
    session.reloadMiniFx (&listener, second);
    rig.render();
    EXPECT_FALSE (session.isMiniFxSwapPending());
    core::Ref<brio::MiniFx> current (session.getMiniFx (0));
    EXPECT_NE (current.get(), original.get());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.received.size() == 1; }));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    ASSERT_EQ (listener.received.size(), 1u);
    EXPECT_EQ (listener.received[0], second);
    EXPECT_EQ (original->getReferenceCount(), 1); // retired and deleted but for this test's hold
    EXPECT_GT (current->getReferenceCount(), 1);  // the set in use stays
    rig.render();
    EXPECT_EQ (session.getMiniFx (0), current.get());

    // A reload after a swap whose message is not handled yet: that handler deletes only the set its own
    // swap retired, never the one waiting for the next block.
    session.reloadMiniFx (&listener, new juce::Message());
    rig.render();
    core::Ref<brio::MiniFx> third (session.getMiniFx (0));
    session.reloadMiniFx (&listener, new juce::Message());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.received.size() == 2; }));
    EXPECT_EQ (current->getReferenceCount(), 1);
    EXPECT_TRUE (session.isMiniFxSwapPending());
    rig.render();
    core::Ref<brio::MiniFx> fourth (session.getMiniFx (0));
    EXPECT_NE (fourth.get(), third.get());
    EXPECT_GT (fourth->getReferenceCount(), 1);
    EXPECT_EQ (session.getGroupProcessor (0)->getNumPadProcessors(), 10);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.received.size() == 3; }));
    EXPECT_EQ (third->getReferenceCount(), 1);
    EXPECT_GT (fourth->getReferenceCount(), 1);
    for (int b = 0; b < 3; ++b)
        rig.render();
}

TEST (SessionAudioProcessorBlock, AStoppedHostSilencesTheBlockAndAStartFollowsTheHostsPosition)
{
    SessionRig rig (true);
    auto& session = *rig.session;
    EXPECT_TRUE (session.isHostSyncActive());
    rig.giveMedia (rig.pad());

    session.setHostPosition (hostAt (false, 3.0, 100.0));
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (rig.render (0.5f).getMagnitude (0, kSessionBlock), 0.0f);
    EXPECT_FALSE (rig.clock().isRunning());
    EXPECT_EQ (rig.clock().getTotalPositionMs(), 0.0);

    struct Step
    {
        double seconds;
        int stopAlls; // after the start
    };
    const Step starts[] = {{10.0, 1}, {20.0, 1}, {5.0, 2}};
    const double blockMs = kSessionBlock * 1000.0 / kSessionRate; // the clock stands where the block ends
    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.seconds);
        EXPECT_TRUE (session.setHostPosition (hostAt (true, start.seconds, 100.0)));
        rig.render();
        EXPECT_EQ (rig.context.stopAlls, start.stopAlls);
        EXPECT_TRUE (rig.clock().isRunning());
        EXPECT_NEAR (rig.clock().getValue (0), 100.0, 1e-9);
        EXPECT_NEAR (session.getTargetBpm(), 100.0, 1e-3);
        EXPECT_NEAR (rig.clock().getPositionMs(), start.seconds * 1000.0 + blockMs, 1e-6);
        EXPECT_EQ (session.getLocalParameter (Session::bypassClockParam), 0.0f);

        // The same position again is no news: the clock runs on from the last one (a host that says where
        // it is only when that changes), neither stopped nor put back.
        EXPECT_FALSE (session.setHostPosition (hostAt (true, start.seconds, 100.0)));
        rig.render (0.5f);
        EXPECT_TRUE (rig.clock().isRunning());
        EXPECT_GE (rig.clock().getPositionMs(), start.seconds * 1000.0);
        session.setHostPosition (hostAt (false, start.seconds, 100.0));
        rig.render();
    }

    // Neither tempo nor time: the clock keeps its tempo and goes to time 0.
    juce::AudioPlayHead::PositionInfo bare;
    bare.setIsPlaying (true);
    session.setHostPosition (bare);
    rig.render();
    EXPECT_NEAR (rig.clock().getValue (0), 100.0, 1e-9);
    EXPECT_NEAR (rig.clock().getPositionMs(), blockMs, 1e-6);

    // Outside the plug-in the switch cannot be turned on.
    SessionRig standalone;
    standalone.session->setHostSyncEnabled (true);
    EXPECT_FALSE (standalone.session->isHostSyncActive());
}

TEST (SessionAudioProcessorBlock, AHostThatSaysWhereItIsOnlyWhenThatChangesIsRewoundFromWhereItPlayedTo)
{
    // Such a host (an LV2 host's time:Position) says its start and then nothing while it plays on: where it
    // stops is as far as the clock ran on from that start, and a start from before there is a rewind.
    SessionRig rig (true);
    auto& session = *rig.session;
    rig.giveMedia (rig.pad());
    session.setHostPosition (hostAt (true, 0.0, 120.0));
    rig.render();
    EXPECT_EQ (rig.context.stopAlls, 1); // the first start
    const auto playOn = [&rig]
    {
        for (int b = 0; b < 200; ++b)
            rig.render();
        return rig.clock().getPositionMs() / 1000.0;
    };
    // Stopped where it got to, put back to the start and started again: every pad stopped, the clock at 0.
    const double reached = playOn();
    ASSERT_GT (reached, 1.0);
    session.setHostPosition (hostAt (false, reached, 120.0));
    rig.render();
    session.setHostPosition (hostAt (false, 0.0, 120.0));
    rig.render();
    session.setHostPosition (hostAt (true, 0.0, 120.0));
    rig.render();
    EXPECT_EQ (rig.context.stopAlls, 2);
    const double blockMs = kSessionBlock * 1000.0 / kSessionRate; // the clock stands where the block ends
    EXPECT_NEAR (rig.clock().getPositionMs(), blockMs, 1e-6);

    // Stopped further on and started there again: played on, nothing stopped.
    const double further = playOn();
    ASSERT_GT (further, 1.0);
    session.setHostPosition (hostAt (false, further, 120.0));
    rig.render();
    session.setHostPosition (hostAt (true, further, 120.0));
    rig.render();
    EXPECT_EQ (rig.context.stopAlls, 2);
    EXPECT_NEAR (rig.clock().getPositionMs(), further * 1000.0 + blockMs, 1e-6);
}

TEST (SessionAudioProcessorBlock, AHostPositionThatIsNoTimeOrNoTempoLeavesTheClockRunningOnAtItsOwn)
{
    SessionRig rig (true);
    auto& session = *rig.session;
    rig.giveMedia (rig.pad());
    session.setHostPosition (hostAt (true, 10.0, 100.0));
    rig.render();
    const double blockMs = kSessionBlock * 1000.0 / kSessionRate; // the clock stands where the block ends

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double seconds, bpm;
        bool timeKept; // the time is one: the clock goes there, else it runs on
        double tempo;  // the clock's tempo after it
    };
    const Case cases[] = {
        {nan, 100.0, false, 100.0}, {inf, 100.0, false, 100.0}, {-inf, 100.0, false, 100.0},
        {12.0, nan, true, 100.0},   {13.0, inf, true, 100.0},   {14.0, -inf, true, 100.0},
        {15.0, 0.0, true, 100.0},   {16.0, -5.0, true, 100.0},  {17.0, 1e300, true, 999.99},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.seconds) + " s at " + juce::String (c.bpm) + " BPM");
        const double before = rig.clock().getPositionMs();
        session.setHostPosition (hostAt (true, c.seconds, c.bpm));
        const auto& out = rig.render (0.5f);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)));
        EXPECT_TRUE (rig.clock().isRunning());
        EXPECT_NEAR (rig.clock().getValue (0), c.tempo, 1e-3);
        EXPECT_NEAR (session.getTargetBpm(), c.tempo, 1e-2);
        EXPECT_TRUE (std::isfinite (rig.clock().getTotalPositionMs()));
        EXPECT_NEAR (rig.clock().getPositionMs(),
                     c.timeKept ? c.seconds * 1000.0 + blockMs : before + blockMs, 1e-6);
        EXPECT_EQ (rig.context.stopAlls, 1); // the first start only: no position here is a rewind
    }

    // The next sane position is followed as ever.
    session.setHostPosition (hostAt (true, 30.0, 120.0));
    rig.render();
    EXPECT_NEAR (rig.clock().getValue (0), 120.0, 1e-9);
    EXPECT_NEAR (rig.clock().getPositionMs(), 30000.0 + blockMs, 1e-6);
}

TEST (SessionAudioProcessorBlock, NothingAfterTheOutputLimiterTakesTheOutputPastFullScale)
{
    // Four loud pads and the preview playing together: the limiter is the output's last stage, so no frame
    // leaves beyond full scale, the preview included.
    SessionRig rig;
    const auto loud = [] (juce::int64 frame) { return (frame / 50) % 2 == 0 ? 0.9f : -0.9f; };
    auto& preview = *rig.session->getPreviewPadProcessor();
    for (auto* p : {&rig.pad (0), &rig.pad (1), &rig.pad (2), &rig.pad (3), &preview})
        p->setMediaSource (pad_test::makeFunctionMedia (loud, 4 * 22050), 4, 120.0);
    for (int column = 0; column < 4; ++column)
        rig.session->requestPadPlay (column, 0, true);
    rig.session->setPreviewRequest (true, true);

    float loudest = 0.0f;
    for (int b = 0; b < 100; ++b)
    {
        const auto& block = rig.render();
        for (int c = 0; c < 2; ++c)
            loudest = std::max (loudest, block.getMagnitude (c, 0, kSessionBlock));
    }
    EXPECT_TRUE (preview.isPlaying());
    EXPECT_TRUE (rig.pad (3).isPlaying());
    EXPECT_GT (loudest, 0.9f);
    EXPECT_LE (loudest, 1.0f);
}

TEST (SessionAudioProcessorBlock, BlocksLongerThanPreparedArePlayedInPiecesWithoutAllocating)
{
    SessionRig rig (false, kSessionBlock);
    rig.giveMedia (rig.pad());
    rig.giveMedia (rig.pad (1), 660.0);
    rig.giveMedia (*rig.session->getPreviewPadProcessor(), 550.0);
    rig.session->requestPadPlay (0, 0, true);
    rig.session->requestPadPlay (1, 0, true);
    rig.render();
    rig.session->setPreviewRequest (true, true);
    for (int b = 0; b < 20; ++b)
        rig.render();
    rig.render (0.0f, 1000);
    rig.render (0.0f, 100);

    const int sizes[] = {256, 1000, 700, 128, 4096};
    for (int b = 0; b < 100; ++b)
    {
        const int n = sizes[b % 5];
        rig.block.setSize (2, n, false, false, true);
        rig.block.clear();
        testing_support::ScopedRealtimeCheck realtime;
        rig.session->processBlock (rig.block, rig.midi);
        ASSERT_EQ (realtime.getAllocationCount(), 0) << "block " << b << " of " << n;
    }
    EXPECT_TRUE (rig.pad().isPlaying());
    EXPECT_TRUE (rig.session->getPreviewPadProcessor()->isPlaying());
    EXPECT_GT (rig.render (0.0f, 1000).getMagnitude (0, 744, 256), 0.05f);
}

TEST (SessionAudioProcessorBlock, BoundHostParametersAndTheSessionExchangeTheirChanges)
{
    SessionRig rig (true);
    auto& session = *rig.session;
    HostParameterSet host;
    auto& master = host.master;
    auto& columnParameters = host.columnParameters;
    host.bindTo (session);
    session.setHostPosition (hostAt (false, 0.0, 120.0));

    // The host moves its master volume and column 3's EqHi; the session moves column 2's BiFilter.
    master.setValue (0.4f);
    columnParameters[2 * 5 + 1].setValue (0.8f);
    session.getGroupProcessor (1)->setLocalParameter (torvane_engine::GroupAudioProcessor::biFilterParam,
                                                      true, 0.3f);
    const int writesBefore = master.writes;
    rig.render();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FLOAT_EQ (session.getVolume(), 0.4f);
    EXPECT_EQ (master.writes, writesBefore); // the host's own value is not sent back
    EXPECT_FLOAT_EQ (
        session.getGroupProcessor (2)->getLocalParameter (torvane_engine::GroupAudioProcessor::eqHiParam),
        0.8f);
    EXPECT_FLOAT_EQ (columnParameters[1 * 5 + 4].value, 0.3f);

    session.setVolume (0.6f);
    rig.render();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FLOAT_EQ (master.value, 0.6f);
    const int writes = master.writes;
    rig.render();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_EQ (master.writes, writes); // nothing changed: nothing sent
}

TEST (SessionAudioProcessorBlock,
      AHostParameterValueThatIsNoNumberIsAnsweredWithTheEnginesAndOnePastItsRangeIsItsEnd)
{
    SessionRig rig (true);
    auto& session = *rig.session;
    HostParameterSet host;
    host.bindTo (session);
    session.setHostPosition (hostAt (false, 0.0, 120.0));
    auto& column = *session.getGroupProcessor (0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float fromHost, volume, eqHi; // the master's and column 1's EqHi after the host's value
    };
    const Case cases[] = {{0.4f, 0.4f, 0.4f}, {nan, 0.4f, 0.4f},  {inf, 1.0f, 1.0f},
                          {-inf, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}, {0.6f, 0.6f, 0.6f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fromHost);
        host.master.setValue (c.fromHost);
        host.columnParameters[1].setValue (c.fromHost);
        rig.render();
        task::MessageThreadFlag::deliverAllNow();
        EXPECT_FLOAT_EQ (session.getVolume(), c.volume);
        EXPECT_FLOAT_EQ (column.getLocalParameter (torvane_engine::GroupAudioProcessor::eqHiParam), c.eqHi);
        // The host is answered with what the engine took, or kept.
        EXPECT_FLOAT_EQ (host.master.value, c.volume);
        EXPECT_FLOAT_EQ (host.columnParameters[1].value, c.eqHi);
    }
}

TEST (SessionAudioProcessorBlock,
      HostAndEngineMovesCrossABlockWithoutLocksOrAllocationAndTheOtherSideHearsThemOnTheMessageThread)
{
    SessionRig rig (true);
    auto& session = *rig.session;
    auto& column = *session.getGroupProcessor (2);
    HostParameterSet host;
    auto& master = host.master;
    auto& columnParameters = host.columnParameters;
    host.bindTo (session);
    ToldValues sessionTold, columnTold;
    session.addListener (&sessionTold);
    column.addListener (&columnTold);
    auto& eqHi = columnParameters[2 * 5 + 1];
    auto& biFilter = columnParameters[2 * 5 + 4];
    const auto renderOnAudioThread = [&rig] { return session_block_test::renderOnAudioThread (rig); };

    // The host moves its master volume and column 3's EqHi while its transport plays at 125 BPM.
    session.setHostPosition (hostAt (true, 0.0, 125.0));
    const float eqBefore = column.getEqBand (2);
    master.setValue (0.4f);
    eqHi.setValue (0.8f);
    const int masterWrites = master.writes, eqHiWrites = eqHi.writes;
    const auto hostMoved = renderOnAudioThread();
    EXPECT_EQ (hostMoved.allocations, 0);
    EXPECT_EQ (hostMoved.waitingLocks, 0);
    EXPECT_FLOAT_EQ (session.getVolume(), 0.4f);
    EXPECT_FLOAT_EQ (column.getLocalParameter (torvane_engine::GroupAudioProcessor::eqHiParam), 0.8f);
    EXPECT_GT (column.getEqBand (2), eqBefore);
    EXPECT_EQ (session.getLocalParameter (Session::bypassClockParam), 0.0f);
    const float bpm = (float)(125.0 / 999.99);
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            return sessionTold.wasTold (0.4f) && sessionTold.wasTold (bpm) && sessionTold.wasTold (0.0f) &&
                   columnTold.wasTold (0.8f);
        }));
    EXPECT_EQ (master.writes, masterWrites); // the host's own values are not sent back
    EXPECT_EQ (eqHi.writes, eqHiWrites);

    // The engine moves them: the master volume and column 3's BiFilter.
    session.setVolume (0.6f);
    column.setLocalParameter (torvane_engine::GroupAudioProcessor::biFilterParam, true, 0.3f);
    const auto engineMoved = renderOnAudioThread();
    EXPECT_EQ (engineMoved.allocations, 0);
    EXPECT_EQ (engineMoved.waitingLocks, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return master.value == 0.6f && biFilter.value == 0.3f; }));
    EXPECT_FALSE (master.writtenOffMessageThread || biFilter.writtenOffMessageThread);
    EXPECT_FALSE (sessionTold.offMessageThread || columnTold.offMessageThread);

    // The host moves while an engine move waits for the message thread: the host's move is kept.
    session.setVolume (0.5f);
    rig.render();
    master.setValue (0.2f);
    task::MessageThreadFlag::deliverAllNow();
    rig.render();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FLOAT_EQ (master.value, 0.2f);
    EXPECT_FLOAT_EQ (session.getVolume(), 0.2f);

    session.removeListener (&sessionTold);
    column.removeListener (&columnTold);
}

// What the block itself changes (a column's mute as it switches, the held clock a pad's request releases)
// is only stored there: the listeners hear it on the message thread, and the block neither locks nor
// allocates for them.
TEST (SessionAudioProcessorBlock,
      ABlockThatMutesAColumnOrReleasesTheHeldClockTellsItsListenersOnTheMessageThread)
{
    SessionRig rig;
    ASSERT_TRUE (rig.giveLoadedMedia (rig.pad()));
    rig.render();
    auto& column = *rig.session->getGroupProcessor (0);
    ToldValues sessionTold, columnTold;
    rig.session->addListener (&sessionTold);
    column.addListener (&columnTold);

    ASSERT_TRUE (rig.session->requestPadPlay (0, 0, true));
    const auto released = renderOnAudioThread (rig);
    EXPECT_EQ (released.allocations, 0);
    EXPECT_EQ (released.waitingLocks, 0);
    EXPECT_EQ (rig.session->getLocalParameter (Session::bypassClockParam), 0.0f);
    EXPECT_TRUE (rig.pad().isPlaying());

    column.setMuted (true);
    const auto muted = renderOnAudioThread (rig);
    EXPECT_EQ (muted.allocations, 0);
    EXPECT_EQ (muted.waitingLocks, 0);
    EXPECT_EQ (column.getLocalParameter (torvane_engine::GroupAudioProcessor::muteParam), 1.0f);

    task::MessageThreadFlag::deliverAllNow();
    EXPECT_TRUE (sessionTold.wasTold (0.0f));
    EXPECT_TRUE (columnTold.wasTold (1.0f));
    EXPECT_FALSE (sessionTold.offMessageThread);
    EXPECT_FALSE (columnTold.offMessageThread);
    rig.session->removeListener (&sessionTold);
    column.removeListener (&columnTold);
}

// A rolling host that gives its position every block, only now and then (an LV2 host sends time:Position
// when it changes) or for blocks the session plays in pieces: the clock runs on steadily from the host's
// positions, and the pad playing in time with it plays on without being put back. A real move of the
// host's position still moves the clock.
TEST (SessionAudioProcessorBlock, ARollingHostsPositionsMoveTheClockAndThePadSteadily)
{
    struct Case
    {
        int every;     // a host position every so many blocks
        int hostBlock; // frames of the host's block, in pieces of 512
    };
    for (const Case c : {Case{1, 512}, Case{5, 512}, Case{3, 1024}, Case{1, 1536}})
    {
        SCOPED_TRACE (testing::Message() << "every " << c.every << ", block " << c.hostBlock);
        SessionRig rig (true, 512);
        auto& session = *rig.session;
        rig.giveMedia (rig.pad());
        session.setHostPosition (hostAt (false, 0.0, 120.0));
        rig.render (0.0f, c.hostBlock);
        const double blockMs = c.hostBlock * 1000.0 / kSessionRate;
        const double kLoopMs = 4 * 22050 * 1000.0 / kSessionRate; // the media's length
        double lastPad = -1.0;
        int jumps = 0;
        for (int b = 0; b < 80; ++b)
        {
            SCOPED_TRACE (b);
            if (b % c.every == 0)
                session.setHostPosition (hostAt (true, b * blockMs / 1000.0, 120.0));
            if (b == 2)
            {
                ASSERT_TRUE (session.requestPadPlay (0, 0, true));
            }
            rig.render (0.0f, c.hostBlock);
            // The clock stands where the host's block ends, as the clock's own run leaves it.
            ASSERT_NEAR (rig.clock().getPositionMs(), (b + 1) * blockMs, 1e-6);
            if (b == 4)
            {
                lastPad = rig.pad().getPlayPositionMs();
                jumps = rig.pad().getPhaseJumpCount();
            }
            else if (b > 4)
            {
                const double pad = rig.pad().getPlayPositionMs();
                EXPECT_NEAR (std::remainder (pad - lastPad - blockMs, kLoopMs), 0.0, 0.5); // the loop wraps
                lastPad = pad;
            }
        }
        EXPECT_EQ (rig.pad().getPhaseJumpCount(), jumps);

        // The host moves on by 2 seconds: the clock follows at once.
        session.setHostPosition (hostAt (true, 80 * blockMs / 1000.0 + 2.0, 120.0));
        rig.render (0.0f, c.hostBlock);
        EXPECT_NEAR (rig.clock().getPositionMs(), 81 * blockMs + 2000.0, 1e-6);
    }
}

TEST (SessionAudioProcessorBlock,
      AnOutputLimiterAtRestLeavesOutSilenceYetTheMasterSoundsBitForBitAsEveryStageWouldThroughPlayStopAndPlay)
{
    struct Case
    {
        const char* name;
        float level;   // the pads' media's peak
        double gainDb; // the master's gain
        bool preview;  // the preview plays beside the pads
        bool hard;     // the limiter works hard while they sound
    };
    const std::vector<Case> cases{
        {"a limiter working hard", 0.9f, 12.0, false, true},
        {"a limiter working hard on the preview too", 0.9f, 12.0, true, true},
        {"a pad the limiter leaves alone", 0.2f, 0.0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SessionRig resting, full;
        full.session->setSkipsStagesAtRest (false);
        // The last start plays quietly: a gain the limiter's rest left anywhere but where the release would
        // have taken it is heard then, as a limited attack hides it behind the look-ahead.
        std::atomic<float> level{c.level};
        const auto loud = [&level] (juce::int64 frame)
        {
            const float l = level.load (std::memory_order_relaxed);
            return (frame / 50) % 2 == 0 ? l : -l;
        };
        for (auto* rig : {&resting, &full})
        {
            rig->session->setVolume (1.0f);
            rig->session->setGainDb (c.gainDb);
            for (int column = 0; column < 3; ++column)
                rig->pad (column).setMediaSource (pad_test::makeFunctionMedia (loud, 4 * 22050), 4, 120.0);
            rig->session->getPreviewPadProcessor()->setMediaSource (
                pad_test::makeFunctionMedia (loud, 4 * 22050), 4, 120.0);
        }
        int differing = 0, restedBlocks = 0, restedWhileLimiting = 0, fullRested = 0;
        // Every column mixed none of its pads' blocks and the preview rested: the stopped pads' rest.
        const auto padsRest = [] (SessionRig& r)
        {
            for (int g = 0; g < r.session->getNumGroups(); ++g)
                if (r.session->getGroupProcessor (g)->getPadsMixedLastBlock() != 0)
                    return false;
            return r.session->getPreviewPadProcessor()->restedLastBlock();
        };
        int padsResting = 0, fullPadsResting = 0;
        float loudest = 0.0f;
        const auto both = [&] (const std::function<void (SessionRig&)>& before)
        {
            before (resting);
            before (full);
            const auto& a = resting.render();
            const auto& b = full.render();
            differing += pad_test::channelsDifferingInBits (a, b, kSessionBlock);
            loudest = std::max (loudest, b.getMagnitude (0, 0, kSessionBlock));
            fullRested += full.session->restedOutputLimiterLastBlock() ? 1 : 0;
            fullPadsResting += padsRest (full) ? 1 : 0;
            return resting.session->restedOutputLimiterLastBlock();
        };
        const auto play = [&c] (SessionRig& r)
        {
            for (int column = 0; column < 3; ++column)
                r.session->requestPadPlay (column, 0, true);
            if (c.preview)
                r.session->setPreviewRequest (true, true);
        };
        const auto stop = [] (SessionRig& r)
        {
            for (int column = 0; column < 3; ++column)
                r.session->requestPadPlay (column, 0, false);
            r.session->setPreviewRequest (false, true);
        };
        const auto nothing = [] (SessionRig&) {};

        // Play, stop, 6 s of silence (the limiter's release over, it rests), play again, and stop again.
        long allocations = 0;
        for (int round = 0; round < 2; ++round)
        {
            both (play);
            for (int b = 0; b < 200; ++b)
                both (nothing);
            both (stop);
            for (int b = 0; b < 40 && (resting.pad().isPlaying() || full.pad().isPlaying()); ++b)
                both (nothing);
            const testing_support::ScopedRealtimeCheck realtime;
            for (int b = 0; b < 1000; ++b)
            {
                const bool rested = both (nothing);
                restedBlocks += rested ? 1 : 0;
                padsResting += padsRest (resting) ? 1 : 0;
                // Until the gain is back, the limiter limits: at 44.1 kHz its release lasts past a second.
                restedWhileLimiting += rested && c.hard && b < 172 ? 1 : 0;
            }
            allocations += realtime.getAllocationCount();
            EXPECT_TRUE (resting.session->restedOutputLimiterLastBlock());
        }
        level.store (0.05f, std::memory_order_relaxed);
        both (play);
        for (int b = 0; b < 100; ++b)
            both (nothing);

        EXPECT_EQ (differing, 0);
        EXPECT_GT (restedBlocks, 0);
        EXPECT_EQ (restedWhileLimiting, 0);
        EXPECT_EQ (fullRested, 0);
        EXPECT_GT (padsResting, 1990) << "the stopped pads rest in silence";
        EXPECT_EQ (fullPadsResting, 0);
        EXPECT_EQ (allocations, 0);
        EXPECT_GT (loudest, c.hard ? 0.9f : 0.1f);
        EXPECT_EQ (resting.session->getPreviewPadProcessor()->isPlaying(), c.preview);
    }
}
