// Pads on the beat grid, listened to: click loops rendered through the session, their onsets found in the
// output and compared with the frames of the clock's beats.

#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/tests/support/FakeAudioDevice.h"
#include "engine/tests/support/LinkWrapperDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionProcessorRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "audio/RubberBandEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace session_grid_test
{

using Session = torvane_engine::SessionAudioProcessor;
using Pad = torvane_engine::PadAudioProcessor;

/** The frames the session's output lags the clock by at speed 1: the delay of the chain's interpolator and
    of the output stages, the same at every block size and for every pad (a frame more at 48 kHz from where
    the click's rise crosses the detector's threshold). */
constexpr int kChainDelayFrames = 64;

/** A 4-beat loop at bpm: a low constant level with a click on every beat. */
std::function<float (juce::int64)> clickLoop (double rate, double bpm = 120.0)
{
    const auto beat = (juce::int64)std::llround (rate * 60.0 / bpm);
    return [beat] (juce::int64 frame) { return frame % beat < 4 ? 0.9f : 0.1f; };
}

/** A session at the rate and block size with pad A in column 0 (heard on the left) and pad B in column 1
    (heard on the right), both playing the click loop; the whole output is kept. As the plug-in following
    its host (followsHost), each block plays at the host time outsideAt names for it. Pad B's click loop
    is made at the tempo mediaBpmB, which the clock's 120 BPM stretches unless it is 120. */
struct GridRig
{
    GridRig (double rateToUse, int blockToUse, std::function<float (juce::int64)> media = {},
             double mediaRate = 0.0, bool followsHost = false, double mediaBpmB = 120.0)
        : rate (rateToUse), blockSize (blockToUse), block (2, blockToUse)
    {
        session = session_rig::makeSessionProcessor (context, 1.0f, 0.1f, false, followsHost);
        if (mediaRate <= 0.0)
            mediaRate = rate;
        if (!media)
            media = clickLoop (mediaRate);
        for (int column = 0; column < 2; ++column)
        {
            auto& pad = this->pad (column);
            const double bpm = column == 0 ? 120.0 : mediaBpmB;
            const auto loopFrames = (juce::int64)std::llround (mediaRate * 240.0 / bpm);
            pad.setMediaSource (pad_test::makeFunctionMedia (
                                    bpm == 120.0 ? media : clickLoop (mediaRate, bpm), loopFrames, mediaRate),
                                4, bpm);
            pad.setLocalParameter (Pad::kPan, false, column == 0 ? 0.0 : 1.0);
        }
        target.processor = &pad (0);
        pad (0).createQuantizedAction (&target);
        session->prepareToPlay (rate, blockSize);
        // One silent block settles the pans before anything plays; the clock stays idle.
        block.clear();
        session->processBlock (block, midi);
    }

    ~GridRig()
    {
        device.reset(); // its close stops the adapter, which releases the session
        session->releaseResources();
        session.reset();
    }

    /** From now on every block is a device block of deviceBlockSize frames, which the program's device
        adapter plays in its sub-blocks. */
    void playThroughDevice (int deviceBlockSize)
    {
        blockSize = deviceBlockSize;
        deviceControl.rate = rate;
        deviceControl.blockSize = deviceBlockSize;
        adapter.setProcessor (session.get());
        device = std::make_unique<fake_device::Device> ("Fake A", deviceControl);
        device->open (3, 3, rate, deviceBlockSize);
        device->start (&adapter);
    }

    Pad& pad (int column) { return *session->getGroupProcessor (column)->getPadProcessor (0); }

    /** Renders blocks until frames frames are rendered, keeping the output from frame keepFrom on (the
        kept output's first frame is then frame keepFrom). */
    void renderUntil (juce::int64 frames, juce::int64 keepFrom = 0)
    {
        while (rendered < frames)
        {
            const int size =
                blockSizes.empty() ? blockSize : blockSizes[blocksRendered++ % blockSizes.size()];
            block.setSize (2, size, false, false, true);
            block.clear();
            if (outsideAt)
                if (const double seconds = outsideAt (rendered); seconds >= 0.0)
                {
                    juce::AudioPlayHead::PositionInfo host;
                    host.setIsPlaying (true);
                    host.setBpm (120.0);
                    host.setTimeInSeconds (seconds);
                    session->setHostPosition (host);
                }
            if (device != nullptr)
            {
                device->runBlock ({}, deviceOutputs, size);
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::copy (block.getWritePointer (c),
                                                       deviceOutputs[(size_t)c].data(), size);
            }
            else
                session->processBlock (block, midi);
            keep (block, size, keepFrom);
        }
    }

    /** Counts the block's first frames as rendered, keeping those from frame keepFrom on. */
    void keep (const juce::AudioBuffer<float>& rendition, int frames, juce::int64 keepFrom = 0)
    {
        for (int i = 0; i < frames; ++i, ++rendered)
        {
            if (rendered < keepFrom)
                continue;
            if (left.empty())
                keptFrom = rendered;
            left.push_back (rendition.getSample (0, i));
            right.push_back (rendition.getSample (1, i));
        }
    }

    juce::int64 beatFrames() const { return (juce::int64)std::llround (rate / 2.0); }

    double rate;
    int blockSize;
    session_rig::ProcessorContext context;
    std::unique_ptr<Session> session;
    session_rig::StartOnGrid target;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    std::vector<float> left, right;
    juce::int64 rendered = 0;
    juce::int64 keptFrom = 0;
    // Called before the block starting at a frame; answers the host's time for it, or below 0 for none.
    std::function<double (juce::int64)> outsideAt;
    // The sizes of the blocks played, in turn (a host's own, longer than prepared among them); empty for
    // blocks of the prepared size.
    std::vector<int> blockSizes;
    size_t blocksRendered = 0;
    // The device whose blocks the adapter plays, once playThroughDevice made it.
    fake_device::Control deviceControl;
    torvane_engine::VirtualAudioIO adapter{2, 2};
    std::unique_ptr<fake_device::Device> device;
    std::vector<std::vector<float>> deviceOutputs = std::vector<std::vector<float>> (2);
};

/** The frames where a click begins, from frame from on. */
std::vector<juce::int64> onsets (const std::vector<float>& channel, juce::int64 from, juce::int64 spacing)
{
    std::vector<juce::int64> found;
    for (auto i = std::max<juce::int64> (from, 1); i < (juce::int64)channel.size(); ++i)
        if (channel[(size_t)i] > 0.3f && channel[(size_t)i - 1] <= 0.3f &&
            (found.empty() || i - found.back() > spacing / 2))
            found.push_back (i);
    return found;
}

/** The loudest of the click's four frames from frame onset on. */
float clickPeak (const std::vector<float>& channel, juce::int64 onset)
{
    float peak = 0.0f;
    for (auto i = onset; i < onset + 4; ++i)
        peak = std::max (peak, channel[(size_t)i]);
    return peak;
}

/** The first frame from frame from on that is not silent. */
juce::int64 firstSound (const std::vector<float>& channel, juce::int64 from)
{
    for (auto i = from; i < (juce::int64)channel.size(); ++i)
        if (channel[(size_t)i] != 0.0f)
            return i;
    return -1;
}

enum class Start
{
    idleClock,
    onABar,
    afterPhaseReset
};

TEST (SessionGrid, QuantisedPadsPlayEveryClickOnTheClocksBeatToTheFrame)
{
    const double rates[] = {44100.0, 48000.0};
    const int blocks[] = {64, 256, 1000};
    const Start starts[] = {Start::idleClock, Start::onABar, Start::afterPhaseReset};

    for (const double rate : rates)
        for (const int blockSize : blocks)
            for (const Start start : starts)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize) +
                              ", start " + juce::String ((int)start));
                GridRig rig (rate, blockSize);
                const auto beat = rig.beatFrames();
                const auto tolerance = (juce::int64)std::floor (rate * 0.0005);
                juce::int64 startFrame = 0; // where pad A's first frame belongs
                juce::int64 checkFrom = 0;  // pad A's clicks from here on are on the grid

                if (start == Start::idleClock)
                {
                    rig.session->requestPadPlay (0, 0, true);
                    rig.session->requestPadPlay (1, 0, true);
                }
                else
                {
                    // Pad B starts the clock; pad A joins later.
                    rig.session->requestPadPlay (1, 0, true);
                    rig.renderUntil ((juce::int64) (rate * 1.37));
                    if (start == Start::onABar)
                    {
                        rig.pad (0).scheduleQuantizedAction (5, 0.0);
                        startFrame = 4 * beat;
                        checkFrom = startFrame;
                    }
                    else
                    {
                        rig.pad (0).startPlayback (true);
                        rig.pad (0).resetPhaseReference();
                        checkFrom = 6 * beat - beat / 2;
                    }
                }
                rig.renderUntil ((juce::int64) (rate * 10.0));

                if (start == Start::onABar)
                {
                    // Nothing of pad A before its grid point, in the block that holds it or before.
                    EXPECT_GE (firstSound (rig.left, 0), startFrame + kChainDelayFrames);
                }

                const auto heardA = onsets (rig.left, checkFrom + beat / 2, beat);
                const auto heardB = onsets (rig.right, beat / 2, beat);
                ASSERT_GE (heardA.size(), 5u);
                for (const auto frame : heardA)
                {
                    const auto onBeat = (frame - kChainDelayFrames + beat / 2) / beat * beat;
                    EXPECT_NEAR ((double)(frame - kChainDelayFrames), (double)onBeat, (double)tolerance)
                        << "pad A's click at frame " << frame;
                }
                for (const auto frame : heardB)
                {
                    const auto onBeat = (frame - kChainDelayFrames + beat / 2) / beat * beat;
                    EXPECT_NEAR ((double)(frame - kChainDelayFrames), (double)onBeat, (double)tolerance)
                        << "pad B's click at frame " << frame;
                }
                ASSERT_FALSE (heardB.empty());
                EXPECT_NEAR ((double)heardA.back(), (double)heardB.back(), (double)tolerance);
                EXPECT_EQ (rig.pad (1).getPhaseJumpCount(), 0);

                // Every beat is heard, each at the click's full level (the bed between clicks gives the
                // pad's gain): the first click of every bar included.
                for (const auto* heard : {&heardA, &heardB})
                {
                    const auto& channel = heard == &heardA ? rig.left : rig.right;
                    EXPECT_EQ ((juce::int64)heard->size(),
                               (heard->back() - heard->front() + beat / 2) / beat + 1);
                    for (const auto frame : *heard)
                    {
                        if (frame + 200 >= (juce::int64)channel.size())
                            continue;
                        const auto bed = channel[(size_t)(frame + 200)];
                        EXPECT_NEAR (clickPeak (channel, frame), bed * 9.0f, 0.02f * bed * 9.0f)
                            << (heard == &heardA ? "pad A" : "pad B") << "'s click at frame " << frame;
                    }
                }
            }
}

TEST (SessionGrid, EveryPassOfAResampledLoopBeginsOnItsBarLineToTheFrame)
{
    // Media at a rate of its own is resampled to the session's: every pass must land where the first
    // pass's phase puts it, a whole number of bars later.
    struct Case
    {
        double mediaRate, sessionRate;
        int blockSize;
    };
    const Case cases[] = {
        {44100.0, 48000.0, 256}, {44100.0, 48000.0, 1000}, {48000.0, 44100.0, 128}, {44100.0, 48000.0, 64}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mediaRate) + " Hz media at " + juce::String (c.sessionRate) +
                      " Hz, blocks of " + juce::String (c.blockSize));
        GridRig rig (c.sessionRate, c.blockSize, {}, c.mediaRate);
        rig.session->requestPadPlay (0, 0, true);
        rig.renderUntil ((juce::int64) (c.sessionRate * 11.0));

        const auto beat = rig.beatFrames();
        const auto heard = onsets (rig.left, 0, beat);
        ASSERT_GE (heard.size(), 20u);
        for (size_t k = 0; k < heard.size(); ++k)
            EXPECT_EQ (heard[k] - heard[0], (juce::int64)k * beat)
                << "the click of beat " << k << " (pass " << k / 4 << ")";
    }
}

TEST (SessionGrid, ALoopStartedAtItsFirstFrameKeepsItsAttack)
{
    // A full-scale click of four distinct frames on every beat, over a low bed.
    const auto clickFrames = std::array<float, 4>{1.0f, -0.8f, 0.6f, 0.4f};
    const auto media = [clickFrames] (juce::int64 frame)
    { return frame % 24000 < 4 ? clickFrames[(size_t)(frame % 24000)] : 0.1f; };
    enum class Attack
    {
        onAnIdleClock,
        onABar,
        onABarAfterAStop
    };

    for (const int blockSize : {64, 256, 1000})
        for (const Attack start : {Attack::onAnIdleClock, Attack::onABar, Attack::onABarAfterAStop})
        {
            SCOPED_TRACE ("blocks of " + juce::String (blockSize) + ", start " + juce::String ((int)start));
            GridRig rig (48000.0, blockSize, media);
            const auto beat = rig.beatFrames();
            juce::int64 startFrame = 0;

            if (start == Attack::onAnIdleClock)
            {
                rig.session->requestPadPlay (0, 0, true);
                rig.session->requestPadPlay (1, 0, true);
            }
            else
            {
                rig.session->requestPadPlay (1, 0, true);
                rig.renderUntil ((juce::int64) (48000.0 * 1.37));
                if (start == Attack::onABarAfterAStop)
                {
                    // Played, stopped as a column stop does, then started again on the next bar.
                    rig.pad (0).startPlayback (true);
                    rig.renderUntil (rig.rendered + 4 * blockSize);
                    rig.pad (0).requestStop (true);
                    while (rig.pad (0).isPlaying())
                        rig.renderUntil (rig.rendered + blockSize);
                    ASSERT_LT (rig.rendered, 4 * beat);
                }
                rig.left.clear();
                rig.right.clear();
                rig.pad (0).scheduleQuantizedAction (5, 0.0);
                startFrame = 4 * beat;
            }
            rig.renderUntil (startFrame + 2 * beat, startFrame);

            const auto onset = kChainDelayFrames;
            const auto gain = rig.left[(size_t)(onset + 1000)] / 0.1f;
            ASSERT_GT (gain, 0.1f);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (rig.left[(size_t)(onset + k)], clickFrames[(size_t)k] * gain, 1.0e-4)
                    << "frame " << k;
            EXPECT_NEAR (rig.left[(size_t)(onset + beat)], clickFrames[0] * gain, 1.0e-4) << "the next beat";
        }
}

TEST (SessionGrid, ANonFiniteSampleInOneColumnSilencesThatColumnsBlockOnly)
{
    // Column 0 (left) and column 1 (right) play the same tone; column 1's media holds a NaN and a +Inf.
    const auto tone = [] (juce::int64 frame)
    { return (float)(0.5 * std::sin (2.0 * M_PI * 441.0 * (double)frame / 48000.0)); };
    GridRig rig (48000.0, 256, tone);
    rig.pad (1).setMediaSource (pad_test::makeFunctionMedia (
                                    [tone] (juce::int64 frame)
                                    {
                                        if (frame == 1000)
                                            return std::numeric_limits<float>::quiet_NaN();
                                        if (frame == 5000)
                                            return std::numeric_limits<float>::infinity();
                                        return tone (frame);
                                    },
                                    96000, 48000.0),
                                4, 120.0);
    rig.session->requestPadPlay (0, 0, true);
    rig.session->requestPadPlay (1, 0, true);
    rig.renderUntil (48000 * 3);

    const auto rms = [] (const std::vector<float>& channel, double fromSeconds, double toSeconds)
    {
        double sum = 0.0;
        const auto from = (size_t)(fromSeconds * 48000.0), to = (size_t)(toSeconds * 48000.0);
        for (auto i = from; i < to; ++i)
        {
            EXPECT_TRUE (std::isfinite (channel[i])) << "frame " << i;
            sum += (double)channel[i] * channel[i];
        }
        return std::sqrt (sum / (double)(to - from));
    };
    const auto leftEarly = rms (rig.left, 0.0, 0.2);
    const auto leftLater = rms (rig.left, 1.0, 1.5);
    EXPECT_GT (leftEarly, 0.1);
    EXPECT_NEAR (leftLater, leftEarly, 0.01 * leftEarly) << "column 0 is heard unchanged";
    EXPECT_NEAR (rms (rig.right, 2.2, 2.6), leftEarly, 0.01 * leftEarly) << "column 1 on its next pass";
}

TEST (SessionGrid, APressTakesTheBarLineOfTheBlockAfterItAtEveryBlockSizeAndIsLateOnlyByItsOwnTime)
{
    // Pad B runs the clock (bar lines every 96,000 frames at 48 kHz); pad A is pressed between two blocks,
    // for the next bar line. One that the next block holds came after the press and is taken, wherever it
    // falls in the block; a press less than 10 ms after a bar line starts at once, one later waits for
    // the next bar line.
    struct Case
    {
        int blockSize;
        juce::int64 pressedAt, startsAt;
    };
    const Case cases[] = {
        {1000, 96000, 96000},   // the bar line is the next block's first frame
        {1024, 191488, 192000}, // 512 frames into the next block
        {2048, 190464, 192000}, // 1,536 frames in
        {256, 191744, 192000},  // 256 frames in
        {256, 96256, 96256},    // 5.3 ms after the bar line: at once
        {256, 96768, 192000},   // 16 ms after: the next bar line
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("blocks of " + juce::String (c.blockSize) + ", pressed at frame " +
                      juce::String (c.pressedAt));
        GridRig rig (48000.0, c.blockSize);
        rig.session->requestPadPlay (1, 0, true);
        rig.renderUntil (c.pressedAt);
        ASSERT_EQ (rig.rendered, c.pressedAt);
        rig.pad (0).scheduleQuantizedAction (5, 0.0);
        rig.renderUntil (c.startsAt + 48000);
        EXPECT_NEAR ((double)firstSound (rig.left, 0), (double)(c.startsAt + kChainDelayFrames), 1.0);
    }
}

TEST (SessionGrid, AStartWaitingForItsBarLineKeepsItsPlaceOnTheGridWhenTheTempoChanges)
{
    // Pad B runs the clock; pad A waits for the next bar line (beat 4) when the tempo changes, as a tap or
    // a network peer changes it: pad A starts on the bar line of the new tempo, to the frame.
    struct Case
    {
        double rate;
        int blockSize;
        double bpm;
    };
    const Case cases[] = {
        {48000.0, 256, 100.0}, {48000.0, 256, 140.0}, {44100.0, 1000, 90.0}, {44100.0, 64, 121.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize) + ", to " +
                      juce::String (c.bpm) + " BPM");
        GridRig rig (c.rate, c.blockSize);
        auto& clock = rig.session->getBeatDevice (0)->getClock();
        rig.session->requestPadPlay (1, 0, true);
        rig.renderUntil ((juce::int64) (c.rate * 1.37));
        rig.pad (0).scheduleQuantizedAction (5, 0.0);
        rig.renderUntil (rig.rendered + (juce::int64) (c.rate * 0.1)); // the count to the bar line runs

        const auto changedAt = rig.rendered;
        const double placeMs = clock.getValue (3); // in the bar, at 120 BPM's milliseconds
        ASSERT_LT (placeMs, 2000.0);
        clock.setTempo (false, c.bpm);
        const auto barLine =
            changedAt + (juce::int64)std::llround ((2000.0 - placeMs) * 120.0 / c.bpm * c.rate / 1000.0);
        rig.renderUntil (barLine + (juce::int64)c.rate);

        EXPECT_NEAR ((double)firstSound (rig.left, 0), (double)(barLine + kChainDelayFrames), 1.0);
    }
}

TEST (SessionGrid, AStartWaitingForItsBarLineWhenTheClockIsResetStartsOnTheResetsBarLine)
{
    // Pad B runs the clock; pad A waits for the next bar line when the clock is reset (its position back to
    // the bar's start, as the reset control does): the reset's place is the bar line, so pad A starts there,
    // with pad B's loop, which the reset brings back to its start, and plays its clicks with pad B's.
    const std::pair<double, int> settings[] = {{48000.0, 256}, {44100.0, 1000}};
    for (const auto& [rate, blockSize] : settings)
    {
        SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
        GridRig rig (rate, blockSize);
        auto& clock = rig.session->getBeatDevice (0)->getClock();
        rig.session->requestPadPlay (1, 0, true);
        rig.renderUntil ((juce::int64) (rate * 1.37));
        rig.pad (0).scheduleQuantizedAction (5, 0.0);
        rig.renderUntil (rig.rendered + (juce::int64) (rate * 0.1));
        const auto resetAt = rig.rendered;
        clock.reset();
        rig.renderUntil (resetAt + (juce::int64) (rate * 3.0));

        EXPECT_NEAR ((double)firstSound (rig.left, 0), (double)(resetAt + kChainDelayFrames), 1.0);
        const auto heardA = onsets (rig.left, 0, rig.beatFrames());
        const auto heardB = onsets (rig.right, resetAt, rig.beatFrames());
        EXPECT_EQ (heardA.size(), heardB.size());
        for (size_t k = 0; k < std::min (heardA.size(), heardB.size()); ++k)
            EXPECT_NEAR ((double)heardA[k], (double)heardB[k], 1.0) << "click " << k;
    }
}

/** Gives the rig's session a network session of the test's own with the peers, its switch on. */
link_testing::LinkWrapperDouble& joinNetwork (GridRig& rig, int peers)
{
    auto owned = std::make_unique<link_testing::LinkWrapperDouble>();
    auto& network = *owned;
    network.peers = (std::size_t)peers;
    rig.session->replaceLinkWrapper (std::move (owned));
    rig.session->setLinkEnabled (true);
    return network;
}

TEST (SessionGrid, AStartFollowingAnOutsidePositionTakesItsBarLineAndCountsAgainWhenThePositionJumps)
{
    // The clock follows an outside position at 120 BPM (bar lines every 2 s): the plug-in's host, whose time
    // is each block's first frame, or a network session, whose beat is. Pad B plays; pad A waits for the
    // next bar line, and the outside position goes on as played, or moves by more than the time played (a
    // host's relocation forward or back or by a few blocks, the network session aligning its phase, its
    // cycle's end), or the network session takes over from the clock's own run, where the clock stood or
    // elsewhere. Pad A starts on the bar line that follows the new place, to the frame, and pad B plays on
    // the new place's beats.
    enum class Source
    {
        host,
        network,
        networkJoins // the clock runs on its own until a peer joins as the move comes
    };
    struct Case
    {
        Source source;
        double rate;
        int blockSize;
        double movedTo; // the outside time after the move, seconds; below 0 for no move
    };
    const Case cases[] = {
        {Source::host, 48000.0, 256, -1.0},         {Source::host, 44100.0, 1000, -1.0},
        {Source::host, 48000.0, 256, 4.57},         {Source::host, 48000.0, 256, 0.3},
        {Source::host, 44100.0, 1000, 1.58},        {Source::host, 48000.0, 256, 1.9},
        {Source::network, 48000.0, 256, -1.0},      {Source::network, 44100.0, 1000, -1.0},
        {Source::network, 48000.0, 256, 4.57},      {Source::network, 48000.0, 256, 0.3},
        {Source::network, 48000.0, 256, 15.9}, // the network's 32-beat cycle ends on the bar line
        {Source::networkJoins, 48000.0, 256, -1.0}, {Source::networkJoins, 44100.0, 1000, -1.0},
        {Source::networkJoins, 48000.0, 256, 4.57},
    };
    for (const auto& c : cases)
    {
        const char* const sources[] = {"the host", "the network", "the network joined"};
        SCOPED_TRACE (juce::String (sources[(int)c.source]) + ", " + juce::String (c.rate) +
                      " Hz, blocks of " + juce::String (c.blockSize) + ", moved to " +
                      juce::String (c.movedTo) + " s");
        GridRig rig (c.rate, c.blockSize, {}, 0.0, c.source == Source::host);
        link_testing::LinkWrapperDouble* network = nullptr;
        if (c.source != Source::host)
            network = &joinNetwork (rig, c.source == Source::network ? 1 : 0);
        juce::int64 movedAt = -1;
        const auto secondsAt = [&] (juce::int64 frame)
        {
            if (movedAt < 0 || c.movedTo < 0.0)
                return (double)frame / c.rate;
            return c.movedTo + (double)(frame - movedAt) / c.rate;
        };
        rig.outsideAt = [&] (juce::int64 frame)
        {
            if (network == nullptr)
                return secondsAt (frame);
            network->phase = std::fmod (secondsAt (frame) * 2.0, 32.0);
            return -1.0;
        };
        rig.session->requestPadPlay (1, 0, true);
        rig.renderUntil ((juce::int64) (c.rate * 1.37));
        rig.pad (0).scheduleQuantizedAction (5, 0.0);
        rig.renderUntil (rig.rendered + (juce::int64) (c.rate * 0.1)); // the count to the bar line runs
        ASSERT_FALSE (rig.pad (0).isPlaying());

        movedAt = rig.rendered;
        if (c.source == Source::networkJoins)
            network->peers = 1;
        const double from = secondsAt (movedAt);
        const double barLine = std::ceil (from / 2.0) * 2.0;
        const auto startsAt = movedAt + (juce::int64)std::llround ((barLine - from) * c.rate);
        rig.renderUntil (startsAt + (juce::int64)c.rate);

        EXPECT_NEAR ((double)firstSound (rig.left, 0), (double)(startsAt + kChainDelayFrames), 1.0);
        // Pad B, which played on, plays its clicks on the new place's beats.
        const auto heardB = onsets (rig.right, movedAt, rig.beatFrames());
        EXPECT_GE (heardB.size(), 2u);
        for (const auto frame : heardB)
            EXPECT_EQ ((frame - startsAt - kChainDelayFrames) % rig.beatFrames(), 0) << "click at " << frame;
    }
}

/** The rig follows a network session of one peer at 120 BPM whose beat, at each block's first frame, is
    the time rendered so far. */
link_testing::LinkWrapperDouble& followNetwork (GridRig& rig)
{
    auto* network = &joinNetwork (rig, 1);
    rig.outsideAt = [&rig, network] (juce::int64 frame)
    {
        network->phase = std::fmod ((double)frame / rig.rate * 2.0, 32.0);
        return -1.0;
    };
    return *network;
}

/** Pad B plays from the start, pad A is armed for the bar line at 1.37 s, and the rig renders 5 s;
    answers pad B's phase jumps when pad A was armed. */
int playPadAFromTheBarLineBesidePadB (GridRig& rig)
{
    rig.session->requestPadPlay (1, 0, true);
    rig.renderUntil ((juce::int64) (rig.rate * 1.37));
    const int jumps = rig.pad (1).getPhaseJumpCount();
    rig.pad (0).scheduleQuantizedAction (5, 0.0);
    rig.renderUntil ((juce::int64) (rig.rate * 5.0));
    return jumps;
}

/** After playPadAFromTheBarLineBesidePadB: pad A started on the bar line at 2 s to the frame, and pad B
    played on untouched, its clicks on the beats. */
void expectBothOnTheGrid (GridRig& rig, int jumpsBefore)
{
    const auto barLine = (juce::int64)std::llround (rig.rate * 2.0);
    EXPECT_NEAR ((double)firstSound (rig.left, 0), (double)(barLine + kChainDelayFrames), 1.0);
    EXPECT_EQ (rig.pad (1).getPhaseJumpCount(), jumpsBefore);
    const auto heardB = onsets (rig.right, rig.beatFrames() / 2, rig.beatFrames());
    EXPECT_GE (heardB.size(), 8u);
    for (const auto frame : heardB)
        EXPECT_EQ ((frame - kChainDelayFrames) % rig.beatFrames(), 0) << "click at " << frame;
}

TEST (SessionGrid, BlocksOfChangingSizesFollowingAnOutsidePositionAreNoJump)
{
    // A host's blocks vary in size (split where its events fall, empty ones among them, some longer than it
    // prepared for); the outside position (the host's time, the network session's beat) goes on as played.
    // Nothing jumped: pad B's loop plays on in its phase, untouched, and pad A, waiting for the bar line,
    // starts on it to the frame.
    struct Case
    {
        bool host;
        double rate;
        int prepared;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        {true, 48000.0, 512, {64, 512}},  {true, 48000.0, 256, {0, 256}},
        {true, 48000.0, 1024, {1030}},    {true, 44100.0, 1000, {17, 1000, 333}},
        {false, 48000.0, 512, {64, 512}}, {false, 48000.0, 256, {0, 256}},
        {false, 48000.0, 1024, {1030}},   {false, 44100.0, 1000, {17, 1000, 333}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.host ? "the host" : "the network") + ", " + juce::String (c.rate) +
                      " Hz, prepared for " + juce::String (c.prepared) + ", blocks of " +
                      juce::String (c.blocks.front()) + " and on");
        // The same session in blocks of the prepared size is what pad B must sound like.
        std::vector<float> steady;
        for (const bool changing : {false, true})
        {
            GridRig rig (c.rate, c.prepared, {}, 0.0, c.host);
            if (changing)
                rig.blockSizes = c.blocks;
            if (c.host)
                rig.outsideAt = [&c] (juce::int64 frame) { return (double)frame / c.rate; };
            else
                followNetwork (rig);
            const int jumps = playPadAFromTheBarLineBesidePadB (rig);
            if (!changing)
            {
                steady = rig.right;
                continue;
            }

            expectBothOnTheGrid (rig, jumps);
            float largest = 0.0f;
            for (size_t i = (size_t)rig.beatFrames(); i < std::min (steady.size(), rig.right.size()); ++i)
                largest = std::max (largest, std::abs (rig.right[i] - steady[i]));
            EXPECT_LT (largest, 1.0e-5f);
        }
    }
}

TEST (SessionGrid, FollowingTheNetworkSessionTheDevicesSubBlocksTakeTheirPlacesInTheDeviceBlock)
{
    // The program's device adapter plays a device block in sub-blocks of 256 frames at 44.1 and 48 kHz,
    // one right after the other: the network session's beat, taken at the moment each is computed, is
    // the device block's first beat for all of them. Each sub-block stands that far on in the device
    // block: pad B's loop plays on in its phase, untouched, and pad A, waiting for the bar line, starts on
    // it to the frame. The network session is told when each block is heard: the device's output latency
    // and the output limiter's look-ahead after it is captured.
    struct Case
    {
        double rate;
        int deviceBlock;
        int latency; // the device's output latency, frames
    };
    for (const Case c : {Case{48000.0, 1024, 2048}, Case{44100.0, 2048, 0}, Case{48000.0, 768, 300}})
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, device blocks of " + juce::String (c.deviceBlock));
        GridRig rig (c.rate, 256);
        rig.deviceControl.outputLatency = c.latency;
        rig.playThroughDevice (c.deviceBlock);
        auto& network = followNetwork (rig);
        const int jumps = playPadAFromTheBarLineBesidePadB (rig);
        expectBothOnTheGrid (rig, jumps);
        EXPECT_EQ (network.outputLatency.load(),
                   std::llround ((double)(c.latency + kChainDelayFrames) * 1.0e6 / c.rate));
        // Each capture was told where its device block begins among the frames played (the rig's silent
        // block of 256 before them): the network session times the block by its frames.
        EXPECT_EQ (network.capturesTold.load(), network.captures.load());
        EXPECT_EQ (network.framesTold.load(), (int)(rig.rendered / c.deviceBlock));
        EXPECT_EQ (network.toldFrame.load(), 256 + rig.rendered - c.deviceBlock);
        EXPECT_EQ (network.toldRate.load(), c.rate);
    }
}

TEST (SessionGrid, FollowingTheNetworkSessionADeviceBlockWhoseFirstSubBlocksMissTheLockKeepsItsBeat)
{
    // The adapter's device block of four sub-blocks, the network session's beat at its first frame; a
    // command thread holds the audio lock through the first sub-block or two of one device block, which
    // are silent. The sub-blocks after them take the network's beat for their own device block, not the
    // one before: pad B's loop plays on in its phase, every click on the beat.
    for (const int missed : {1, 2})
    {
        SCOPED_TRACE (juce::String (missed) + " sub-blocks missed");
        GridRig rig (48000.0, 256);
        auto& network = joinNetwork (rig, 1);
        auto& follower = static_cast<torvane_engine::DeviceFollower&> (*rig.session);
        juce::AudioBuffer<float> subBlock (2, 256);
        const auto playDeviceBlock = [&] (int subBlocksMissed)
        {
            network.phase = std::fmod ((double)rig.rendered / rig.rate * 2.0, 32.0);
            for (int k = 0; k < 4; ++k)
            {
                follower.setDeviceBlockOffset (k * 256);
                subBlock.clear();
                if (k < subBlocksMissed)
                {
                    std::promise<void> held, done;
                    std::thread holder (
                        [&]
                        {
                            const juce::ScopedLock audio (rig.session->getAudioLock());
                            held.set_value();
                            done.get_future().wait();
                        });
                    held.get_future().wait();
                    rig.session->processBlock (subBlock, rig.midi);
                    done.set_value();
                    holder.join();
                }
                else
                    rig.session->processBlock (subBlock, rig.midi);
                rig.keep (subBlock, 256);
            }
        };
        rig.session->requestPadPlay (1, 0, true);
        while (rig.rendered < 48000)
            playDeviceBlock (0);
        const int jumps = rig.pad (1).getPhaseJumpCount();
        const auto blockBegins = 256 + rig.rendered; // after the rig's silent block
        playDeviceBlock (missed);
        // The sub-block that read the network's beat told it where the device block began, not where
        // that sub-block did.
        EXPECT_EQ (network.toldFrame.load(), blockBegins);
        EXPECT_EQ (network.capturesTold.load(), network.captures.load());
        while (rig.rendered < 48000 * 5)
            playDeviceBlock (0);

        EXPECT_EQ (rig.session->getMissedBlockCount(), missed);
        // Two silent sub-blocks are a move by more than twice the piece played, which the loop takes as the
        // network's jump and follows with one seek.
        EXPECT_EQ (rig.pad (1).getPhaseJumpCount() - jumps, missed == 1 ? 0 : 1);
        const auto heardB = onsets (rig.right, rig.beatFrames() / 2, rig.beatFrames());
        EXPECT_GE (heardB.size(), 8u);
        for (const auto frame : heardB)
            EXPECT_EQ ((frame - kChainDelayFrames) % rig.beatFrames(), 0) << "click at " << frame;
    }
}

/** The clock's place, in reference ms, after each block: the frames rendered then, and the place. */
using ClockTrail = std::vector<std::pair<juce::int64, double>>;

/** Renders the rig's blocks until frames frames are rendered, keeping the clock's place after each. */
void renderKeepingTrail (GridRig& rig, ClockTrail& trail, juce::int64 frames)
{
    auto& clock = rig.session->getBeatDevice (0)->getClock();
    while (rig.rendered < frames)
    {
        rig.renderUntil (rig.rendered + rig.blockSize);
        trail.emplace_back (rig.rendered, clock.getTotalPositionMs());
    }
}

/** How far, in ms at the tempo bpm, the clock stood from its nearest beat as the output frame at was
    played, between the places kept after the blocks around it; NaN outside them. */
double offBeatMs (const ClockTrail& trail, juce::int64 at, double bpm)
{
    const auto after = std::lower_bound (trail.begin(), trail.end(), at,
                                         [] (const auto& entry, juce::int64 f) { return entry.first < f; });
    if (after == trail.begin() || after == trail.end())
        return std::numeric_limits<double>::quiet_NaN();
    const auto before = after - 1;
    const double place = before->second + (after->second - before->second) * (double)(at - before->first) /
                                              (double)(after->first - before->first);
    return (place - std::round (place / 500.0) * 500.0) * 120.0 / bpm;
}

/** The clock's tempo set to bpm, told the pads `lag` frames of output later, as its delivery on the
    message thread does. */
void changeTempo (GridRig& rig, ClockTrail& trail, double bpm, int lag, std::initializer_list<int> columns)
{
    auto& clock = rig.session->getBeatDevice (0)->getClock();
    clock.setTempo (false, bpm);
    rig.session->setTargetBpm (bpm);
    renderKeepingTrail (rig, trail, rig.rendered + lag);
    clock.deliverTempoChange();
    for (const int column : columns)
        rig.pad (column).followClockTempo (clock);
}

TEST (SessionGrid, AStretchedLoopsClicksLandOnAnUnstretchedPadsAtTheirFullLevel)
{
    // Pad A plays its 120 BPM click loop unstretched; pad B a click loop made at another tempo, stretched
    // to the clock's 120. The engine alone spreads each click over its analysis window, a millisecond and
    // more off its place and at a fraction of its level; B's clicks must land within half a millisecond of
    // A's, each at the click's full level over B's bed.
    struct Case
    {
        double rate, mediaBpm;
    };
    const Case cases[] = {{44100.0, 100.0}, {48000.0, 128.0}, {48000.0, 70.0}, {44100.0, 150.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mediaBpm) + " BPM media at " + juce::String (c.rate) + " Hz");
        GridRig rig (c.rate, 256, {}, 0.0, false, c.mediaBpm);
        ClockTrail trail;
        changeTempo (rig, trail, 120.0, 0, {0, 1});
        rig.session->requestPadPlay (0, 0, true);
        rig.session->requestPadPlay (1, 0, true);
        rig.renderUntil ((juce::int64) (c.rate * 12.0));
        ASSERT_TRUE (rig.pad (1).getWarpingSource().runsStretcher());

        const auto beat = rig.beatFrames();
        const auto heardA = onsets (rig.left, beat / 2, beat);
        const auto heardB = onsets (rig.right, beat / 2, beat);
        ASSERT_GE (heardA.size(), 20u);
        // Every beat has its click, none of them doubled.
        EXPECT_EQ (heardB.size(), heardA.size());
        const auto tolerance = c.rate * 0.0005;
        for (const auto frame : heardB)
        {
            const auto nearest = *std::min_element (heardA.begin(), heardA.end(),
                                                    [frame] (auto a, auto b)
                                                    { return std::abs (a - frame) < std::abs (b - frame); });
            EXPECT_NEAR ((double)frame, (double)nearest, tolerance) << "pad B's click at frame " << frame;
            if (frame + 200 >= (juce::int64)rig.right.size())
                continue;
            const auto bed = rig.right[(size_t)(frame + 200)];
            EXPECT_NEAR (clickPeak (rig.right, frame), bed * 9.0f, 0.05f * bed * 9.0f)
                << "pad B's click at frame " << frame;
        }
        EXPECT_EQ (rig.pad (1).getPhaseJumpCount(), 0);
    }
}

TEST (SessionGrid, ATempoFollowingLoopStaysOnTheGridThroughTempoChanges)
{
    // Pad B's loop follows the clock's tempo, stretched; the tempo changes while it plays and reaches the
    // pad `lag` frames after the clock, as its delivery on the message thread does. From then on its clicks
    // land on the clock's beats within the stretcher's own spread, as they do for a loop started at that
    // tempo (the beats found from the clock's unwrapped position, read after every block).
    struct Case
    {
        double rate;
        int blockSize;
        double from, to;
        int lag;
    };
    const Case cases[] = {{48000.0, 256, 120.0, 100.0, 512},
                          {48000.0, 256, 100.0, 70.0, 0},
                          {48000.0, 256, 100.0, 140.0, 0},
                          {44100.0, 1000, 120.0, 100.0, 2000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize) + ", " +
                      juce::String (c.from) + " to " + juce::String (c.to) + " BPM, the pad told " +
                      juce::String (c.lag) + " frames later");
        GridRig rig (c.rate, c.blockSize);
        ClockTrail trail;
        changeTempo (rig, trail, c.from, 0, {1});
        rig.session->requestPadPlay (1, 0, true);
        renderKeepingTrail (rig, trail, (juce::int64) (c.rate * 6.1));
        changeTempo (rig, trail, c.to, c.lag, {1});
        const auto settled = rig.rendered + (juce::int64) (c.rate * 2.0);
        renderKeepingTrail (rig, trail, (juce::int64) (c.rate * 17.0));

        const auto heard = onsets (rig.right, settled, (juce::int64) (c.rate * 0.4));
        EXPECT_GE (heard.size(), 10u);
        for (const auto frame : heard)
        {
            const double off = offBeatMs (trail, frame - kChainDelayFrames, c.to);
            if (!std::isnan (off))
            {
                EXPECT_LE (std::abs (off), 4.5) << "the click at frame " << frame;
            }
        }
        EXPECT_EQ (rig.pad (1).getPhaseJumpCount(), 0);
    }
}

/** renderKeepingTrail, answering in how many of the blocks each of the two pads played through the
    time-stretch engine, added up. */
int renderCountingStretchedBlocks (GridRig& rig, ClockTrail& trail, juce::int64 frames)
{
    int stretched = 0;
    while (rig.rendered < frames)
    {
        renderKeepingTrail (rig, trail, rig.rendered + rig.blockSize);
        for (int column = 0; column < 2; ++column)
            stretched += rig.pad (column).getWarpingSource().runsStretcher() ? 1 : 0;
    }
    return stretched;
}

/** Each of the two pads' clicks from frame from on lands on the clock's beat at the tempo bpm within a
    frame (or within offBeatToleranceMs), at the click's full level (nine times the bed after it, within
    the share levelTolerance: a resampled click's peak moves with the interpolation), and the pads play
    their media straight, the time-stretch engine left. */
void expectUnstretchedOnTheBeats (GridRig& rig, const ClockTrail& trail, juce::int64 from, double bpm,
                                  float levelTolerance = 0.02f, double offBeatToleranceMs = 0.0)
{
    const double toleranceMs = offBeatToleranceMs > 0.0 ? offBeatToleranceMs : 1000.0 / rig.rate;
    const auto beat = (juce::int64)std::llround (rig.rate * 60.0 / bpm);
    for (int column = 0; column < 2; ++column)
    {
        SCOPED_TRACE (column == 0 ? "pad A" : "pad B");
        const auto& channel = column == 0 ? rig.left : rig.right;
        const auto heard = onsets (channel, from - rig.keptFrom, beat);
        EXPECT_GE (heard.size(), 8u);
        for (const auto index : heard)
        {
            const auto frame = index + rig.keptFrom;
            const double off = offBeatMs (trail, frame - kChainDelayFrames, bpm);
            if (std::isnan (off) || index + 200 >= (juce::int64)channel.size())
                continue;
            EXPECT_LE (std::abs (off), toleranceMs + 1e-6) << "the click at frame " << frame;
            const float bed = channel[(size_t)(index + 200)];
            EXPECT_NEAR (clickPeak (channel, index), bed * 9.0f, levelTolerance * bed * 9.0f)
                << "the click at frame " << frame;
        }
        EXPECT_FALSE (rig.pad (column).getWarpingSource().runsStretcher());
        EXPECT_EQ (rig.pad (column).getPhaseJumpCount(), 0);
    }
}

TEST (SessionGrid, PlayingLoopsKeepTheirPlaceWhenTheSessionIsPreparedAgain)
{
    // A host prepares its plug-in again while it plays (a new block size, a new rate), as the program's
    // device adapter does when the device changes: the loops go on where they were, at the media's own
    // speed, every click on its beat.
    struct Case
    {
        double rate, newRate;
        int blockSize, newBlockSize;
    };
    const Case cases[] = {{44100.0, 44100.0, 256, 256},
                          {44100.0, 44100.0, 256, 512},
                          {44100.0, 48000.0, 256, 512},
                          {48000.0, 96000.0, 128, 1024},
                          {48000.0, 22050.0, 1000, 64}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz in blocks of " + juce::String (c.blockSize) + ", then " +
                      juce::String (c.newRate) + " Hz in blocks of " + juce::String (c.newBlockSize));
        GridRig rig (c.rate, c.blockSize);
        ClockTrail trail;
        rig.session->requestPadPlay (0, 0, true);
        rig.session->requestPadPlay (1, 0, true);
        renderKeepingTrail (rig, trail, (juce::int64) (c.rate * 3.0));

        // From here on the kept output and the trail count frames of the new rate from the preparation.
        rig.session->releaseResources();
        rig.session->prepareToPlay (c.newRate, c.newBlockSize);
        const double placeThen = rig.session->getBeatDevice (0)->getClock().getTotalPositionMs();
        rig.rate = c.newRate;
        rig.blockSize = c.newBlockSize;
        rig.rendered = 0;
        rig.left.clear();
        rig.right.clear();
        trail.assign (1, {0, placeThen});
        EXPECT_EQ (renderCountingStretchedBlocks (rig, trail, (juce::int64) (c.newRate * 6.0)), 0)
            << "blocks played through the time-stretch engine";

        expectUnstretchedOnTheBeats (rig, trail, 0, 120.0, c.newRate == c.rate ? 0.02f : 0.15f);
    }
}

TEST (SessionGrid, ALoopWhoseTempoComesBackToItsMediasPlaysUnstretchedOnItsBeat)
{
    // Both pads follow the clock's tempo; it moves away while they play, and back to their media's own
    // 120 BPM: from then on they play as a loop started at that tempo does, their media straight, every
    // click on the clock's beat to the frame and at its full level, the way back without a dip. Played
    // backwards, the media is the click loop back to front.
    struct Case
    {
        double rate;
        int blockSize;
        double away;
        int lag;
        bool reversed;
    };
    const Case cases[] = {{48000.0, 256, 126.0, 0, false},
                          {44100.0, 1000, 100.0, 2000, false},
                          {48000.0, 64, 119.0, 512, false},
                          {48000.0, 256, 126.0, 0, true},
                          {44100.0, 1000, 100.0, 2000, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize) + ", away at " +
                      juce::String (c.away) + " BPM, the pads told " + juce::String (c.lag) +
                      " frames later" + (c.reversed ? ", played backwards" : ""));
        const auto loopFrames = (juce::int64)std::llround (c.rate * 2.0);
        const auto click = clickLoop (c.rate);
        GridRig rig (c.rate, c.blockSize,
                     c.reversed
                         ? std::function<float (juce::int64)> ([click, loopFrames] (juce::int64 frame)
                                                               { return click (loopFrames - 1 - frame); })
                         : nullptr);
        for (int column = 0; column < 2; ++column)
            rig.pad (column).setLocalParameter (Pad::kReverse, false, c.reversed ? 1.0f : 0.0f);
        ClockTrail trail;
        changeTempo (rig, trail, 120.0, 0, {0, 1});
        rig.session->requestPadPlay (0, 0, true);
        rig.session->requestPadPlay (1, 0, true);
        renderKeepingTrail (rig, trail, (juce::int64) (c.rate * 4.0));
        changeTempo (rig, trail, c.away, c.lag, {0, 1});
        renderKeepingTrail (rig, trail, (juce::int64) (c.rate * 7.0));
        changeTempo (rig, trail, 120.0, c.lag, {0, 1});
        const auto back = rig.rendered;
        renderKeepingTrail (rig, trail, back + (juce::int64) (c.rate * 8.0));

        // The bed under the clicks never falls below half its level on the way back.
        for (const auto* channel : {&rig.left, &rig.right})
        {
            const auto bed = (*channel)[(size_t)(rig.rendered - rig.keptFrom - 1)];
            float lowest = 1.0f;
            for (auto i = back; i < back + (juce::int64)c.rate; ++i)
                lowest = std::min (lowest, std::abs ((*channel)[(size_t)(i - rig.keptFrom)]));
            EXPECT_GT (lowest, 0.5f * bed);
        }
        expectUnstretchedOnTheBeats (rig, trail, back + (juce::int64)c.rate, 120.0);
    }
}

TEST (SessionGrid, ALoopAtItsMediasOwnTempoPlaysUnstretchedOnItsBeat)
{
    // The clock at the loop's own tempo, where a bar is no whole number of frames (128 BPM at 44.1 kHz:
    // 82,687.5 frames, so every pass ends half a frame from the bar line), or at the tempo as a network
    // session gives it (whole microseconds a beat: 127 BPM arrives as 126.99998), the loop played forwards
    // or backwards (its clicks then at each beat's end, heard on the beat). The loop is kept on its beat
    // without the time-stretch engine, within the lock's own 0.05 ms.
    struct Case
    {
        double rate, bpm;
        bool fromNetwork, reversed;
    };
    const Case cases[] = {{44100.0, 128.0, false, false},
                          {48000.0, 127.0, true, false},
                          {44100.0, 123.0, true, false},
                          {44100.0, 128.0, false, true},
                          {48000.0, 127.0, true, true}};
    for (const auto& c : cases)
    {
        const double clockBpm = c.fromNetwork ? 60.0e6 / (double)std::llround (60.0e6 / c.bpm) : c.bpm;
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.bpm) + " BPM media" +
                      (c.reversed ? " played backwards" : "") + ", the clock at " +
                      juce::String (clockBpm, 6));
        const double beat = c.rate * 60.0 / c.bpm;
        const auto media = [beat, reversed = c.reversed] (juce::int64 frame)
        {
            const double inBeat = std::fmod ((double)frame, beat);
            return (reversed ? inBeat >= beat - 4.0 : inBeat < 4.0) ? 0.9f : 0.1f;
        };
        GridRig rig (c.rate, 256);
        for (int column = 0; column < 2; ++column)
        {
            rig.pad (column).setMediaSource (
                pad_test::makeFunctionMedia (media, (juce::int64)std::llround (beat * 4.0), c.rate), 4,
                c.bpm);
            rig.pad (column).setLocalParameter (Pad::kReverse, false, c.reversed ? 1.0f : 0.0f);
        }
        ClockTrail trail;
        changeTempo (rig, trail, clockBpm, 0, {0, 1});
        rig.session->requestPadPlay (0, 0, true);
        rig.session->requestPadPlay (1, 0, true);
        EXPECT_EQ (renderCountingStretchedBlocks (rig, trail, (juce::int64) (c.rate * 30.0)), 0)
            << "blocks played through the time-stretch engine";
        expectUnstretchedOnTheBeats (rig, trail, (juce::int64)c.rate, clockBpm, 0.02f,
                                     0.05 + 1000.0 / c.rate);
    }
}

TEST (SessionGrid, TwoPadsStartedOnDifferentBarsStayTogetherForEightMinutes)
{
    GridRig rig (48000.0, 256);
    const auto beat = rig.beatFrames();
    rig.session->requestPadPlay (1, 0, true);
    rig.renderUntil (3 * beat);
    rig.pad (0).scheduleQuantizedAction (5, 0.0);

    const auto total = (juce::int64) (48000.0 * 480.0);
    rig.left.clear();
    rig.right.clear();
    rig.renderUntil (total, total - 8 * beat);
    const auto heardA = onsets (rig.left, beat / 2, beat);
    const auto heardB = onsets (rig.right, beat / 2, beat);
    ASSERT_GE (heardA.size(), 4u);
    ASSERT_EQ (heardA.size(), heardB.size());
    for (size_t k = 0; k < heardA.size(); ++k)
    {
        EXPECT_NEAR ((double)heardA[k], (double)heardB[k], 24.0);
        const auto frame = rig.keptFrom + heardA[k] - kChainDelayFrames;
        EXPECT_NEAR ((double)(frame - (frame + beat / 2) / beat * beat), 0.0, 24.0);
    }
}

} // namespace session_grid_test

namespace session_grid_test
{

/** Four columns of stretched 4-beat loops at 100 BPM (played at the clock's 120), each pad with its own
    quantised action, and a fifth column whose unstretched click loop keeps the clock running. */
struct StretchedRig
{
    static constexpr int kLoops = 4;

    StretchedRig() : block (2, kBlock)
    {
        session = session_rig::makeSessionProcessor (context, 1.0f, 0.1f);
        const auto loopFrames = (juce::int64)std::llround (kRate * 2.4);
        const auto tone = [] (juce::int64 frame)
        { return (float)(0.2 * std::sin (2.0 * M_PI * 330.0 * (double)frame / kRate)); };
        for (int column = 0; column < kLoops; ++column)
        {
            pad (column).setMediaSource (pad_test::makeFunctionMedia (tone, loopFrames, kRate), 4, 100.0);
            targets[(size_t)column].processor = &pad (column);
            pad (column).createQuantizedAction (&targets[(size_t)column]);
        }
        pad (kLoops).setMediaSource (
            pad_test::makeFunctionMedia (clickLoop (kRate), (juce::int64)std::llround (kRate * 2.0), kRate),
            4, 120.0);
        session->prepareToPlay (kRate, kBlock);
    }

    ~StretchedRig()
    {
        session->releaseResources();
        session.reset();
    }

    Pad& pad (int column) { return *session->getGroupProcessor (column)->getPadProcessor (0); }

    brio::RubberBandEngine::Work work (int column)
    {
        return pad (column).getWarpingSource().getTimeStretchSource()->getWork();
    }

    void render()
    {
        block.clear();
        session->processBlock (block, midi);
        ++blocks;
    }

    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 256;
    session_rig::ProcessorContext context;
    std::unique_ptr<Session> session;
    std::array<session_rig::StartOnGrid, kLoops> targets;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int blocks = 0;
};

TEST (SessionGrid, StretchedLoopsArmedForABarPayNoStretcherStartInTheBlockOfTheirGridPoint)
{
    StretchedRig rig;
    rig.session->requestPadPlay (StretchedRig::kLoops, 0, true);
    for (int b = 0; b < 40; ++b)
        rig.render();
    for (int column = 0; column < StretchedRig::kLoops; ++column)
    {
        rig.pad (column).followClockTempo (*rig.context.clock);
        rig.pad (column).scheduleQuantizedAction (5, 0.0);
    }

    // Counted per block and pad: before the grid point the priming stays within a block's frames; from
    // the block of the grid point on, nothing of a stretcher's start is paid.
    std::array<brio::RubberBandEngine::Work, StretchedRig::kLoops> last{};
    for (int column = 0; column < StretchedRig::kLoops; ++column)
        last[(size_t)column] = rig.work (column);
    int gridBlock = -1;
    juce::int64 startedAt = 0;
    const int end = 2 * 375 + 200;
    for (int b = 0; b < end && (gridBlock < 0 || rig.blocks < gridBlock + 200); ++b)
    {
        rig.render();
        if (gridBlock < 0 && rig.pad (0).isPlaying())
        {
            gridBlock = rig.blocks;
            startedAt = rig.blocks;
        }
        for (int column = 0; column < StretchedRig::kLoops; ++column)
        {
            SCOPED_TRACE ("pad " + juce::String (column) + ", block " + juce::String (rig.blocks));
            const auto now = rig.work (column);
            const auto& before = last[(size_t)column];
            EXPECT_EQ (rig.pad (column).isPlaying(), gridBlock >= 0);
            if (gridBlock >= 0)
            {
                EXPECT_EQ (now.resets - before.resets, 0);
                EXPECT_EQ (now.startFrames - before.startFrames, 0);
                EXPECT_EQ (now.primingFrames - before.primingFrames, 0);
            }
            else
            {
                EXPECT_LE (now.resets - before.resets, 1);
                EXPECT_LE (now.primingFrames - before.primingFrames, StretchedRig::kBlock);
            }
            last[(size_t)column] = now;
        }
    }
    ASSERT_GE (gridBlock, 0);

    // Play went on from the primed start: the loops sound, and each is where 1.2 times the time since
    // its grid point puts it.
    float peak = 0.0f;
    for (int b = 0; b < 4; ++b)
    {
        rig.render();
        peak = std::max (peak, rig.block.getMagnitude (0, 0, StretchedRig::kBlock));
    }
    EXPECT_GT (peak, 0.1f);
    const double playedMs =
        (double)(rig.blocks - startedAt) * StretchedRig::kBlock * 1000.0 / StretchedRig::kRate;
    for (int column = 0; column < StretchedRig::kLoops; ++column)
        EXPECT_NEAR (rig.pad (column).getPlayPositionMs(), std::fmod (1.2 * playedMs, 2400.0), 12.0);
}

TEST (SessionGrid, AStretchedPadStartedWithoutQuantisePaysNoStretcherStartInItsFirstBlock)
{
    // Stopped pads keep their stretchers started at their start positions, a block's work at a time; a
    // start without quantise, in the middle of a bar, then finds the stretcher ready. Counted over the
    // first block and the next few.
    StretchedRig rig;
    rig.session->requestPadPlay (StretchedRig::kLoops, 0, true);
    for (int column = 0; column < StretchedRig::kLoops; ++column)
        rig.pad (column).followClockTempo (*rig.context.clock);
    for (int b = 0; b < 137; ++b)
        rig.render();

    std::array<brio::RubberBandEngine::Work, StretchedRig::kLoops> before{};
    for (int column = 0; column < StretchedRig::kLoops; ++column)
    {
        before[(size_t)column] = rig.work (column);
        rig.session->requestPadPlay (column, 0, true); // no action armed: the next block starts it
    }
    for (int b = 0; b < 4; ++b)
    {
        rig.render();
        for (int column = 0; column < StretchedRig::kLoops; ++column)
        {
            SCOPED_TRACE ("pad " + juce::String (column) + ", block " + juce::String (b));
            const auto now = rig.work (column);
            EXPECT_TRUE (rig.pad (column).isPlaying());
            EXPECT_EQ (now.resets - before[(size_t)column].resets, 0);
            EXPECT_EQ (now.startFrames - before[(size_t)column].startFrames, 0);
            EXPECT_EQ (now.primingFrames - before[(size_t)column].primingFrames, 0);
        }
    }
    float peak = 0.0f;
    for (int b = 0; b < 4; ++b)
    {
        rig.render();
        peak = std::max (peak, rig.block.getMagnitude (0, 0, StretchedRig::kBlock));
    }
    EXPECT_GT (peak, 0.1f) << "the loops sound";
}

TEST (SessionGrid, AStretchedPadStartedAgainWhilePlayingPaysNoStretcherStartAndPlaysAsAtItsFirstStart)
{
    // A playing pad started again at its start (a retrigger, then a press that seeks it there) goes on
    // from the second stretcher, started ahead from its run's start: the block of the new start pays no
    // stretcher start, no block does more than a block's priming, and what plays is what the first start
    // played. Media at the output's rate and at another (which the chain converts).
    for (const double mediaRate : {StretchedRig::kRate, 44100.0})
    {
        SCOPED_TRACE ("media at " + juce::String (mediaRate) + " Hz");
        StretchedRig rig;
        const auto tone = [mediaRate] (juce::int64 frame)
        { return (float)(0.2 * std::sin (2.0 * M_PI * 330.0 * (double)frame / mediaRate)); };
        rig.pad (0).setMediaSource (
            pad_test::makeFunctionMedia (tone, (juce::int64)std::llround (mediaRate * 2.4), mediaRate), 4,
            100.0);
        rig.session->requestPadPlay (StretchedRig::kLoops, 0, true); // the clock's loop, silent
        rig.pad (StretchedRig::kLoops).setLocalParameter (Pad::kMute, false, 1.0);
        rig.pad (0).setPlayMode (1); // a one-shot: it starts again at its start, not where the bar is
        rig.pad (0).setLooping (false);
        rig.pad (0).followClockTempo (*rig.context.clock);
        for (int b = 0; b < 137; ++b)
            rig.render();

        const auto work = [&]
        {
            auto* stretch = rig.pad (0).getWarpingSource().getTimeStretchSource();
            auto both = stretch->getWork();
            const auto standby = stretch->getStandbyWork();
            both.resets += standby.resets;
            both.startFrames += standby.startFrames;
            both.primingFrames += standby.primingFrames;
            return both;
        };
        // Plays from a start and keeps the 60 blocks that follow (into room made beforehand, so the blocks
        // can be checked for allocations); notes the most work any of them did.
        constexpr int kKept = 60;
        brio::RubberBandEngine::Work most;
        const auto playFrom =
            [&] (const std::function<void()>& start, int blocksBefore, std::vector<float>& heard)
        {
            start();
            for (int b = 0; b < blocksBefore; ++b)
                rig.render();
            for (int b = 0; b < kKept; ++b)
            {
                const auto before = work();
                rig.render();
                const auto now = work();
                most.resets = std::max (most.resets, now.resets - before.resets);
                most.startFrames = std::max (most.startFrames, now.startFrames - before.startFrames);
                most.primingFrames = std::max (most.primingFrames, now.primingFrames - before.primingFrames);
                const float* left = rig.block.getReadPointer (0);
                heard.insert (heard.end(), left, left + StretchedRig::kBlock);
            }
        };
        std::vector<float> first, retriggered, sought;
        for (auto* heard : {&first, &retriggered, &sought})
            heard->reserve ((size_t)(kKept * StretchedRig::kBlock));

        playFrom ([&] { rig.session->requestPadPlay (0, 0, true); }, 0, first);
        ASSERT_TRUE (rig.pad (0).isPlaying());
        for (int b = 0; b < 200; ++b)
            rig.render();
        most = {};
        {
            // A retrigger fades the pad out over a block and starts it in the next; no restart allocates.
            testing_support::ScopedRealtimeCheck realtime;
            playFrom ([&] { rig.pad (0).requestRetrigger(); }, 1, retriggered);
        }
        for (int b = 0; b < 200; ++b)
            rig.render();
        {
            testing_support::ScopedRealtimeCheck realtime;
            playFrom ([&] { rig.pad (0).requestSeek (0.0); }, 0, sought);
        }
        // At another tempo the second stretcher, started ahead at the old one, follows it: the pad started
        // again plays from its start at the new speed, where the time since its start puts it.
        rig.context.clock->setTempo (false, 132.0);
        rig.session->setTargetBpm (132.0);
        rig.context.clock->deliverTempoChange();
        rig.pad (0).followClockTempo (*rig.context.clock);
        for (int b = 0; b < 200; ++b)
            rig.render();
        rig.pad (0).requestRetrigger();
        rig.render(); // the fade out
        const auto startedAt = rig.blocks;
        for (int b = 0; b < 40; ++b)
            rig.render();
        const double sinceMs =
            (double)(rig.blocks - startedAt) * StretchedRig::kBlock * 1000.0 / StretchedRig::kRate;
        EXPECT_NEAR (rig.pad (0).getPlayPositionMs(), 1.32 * sinceMs, 1.0);

        // No block of the restarts paid a stretcher start or did more than a block's priming.
        EXPECT_EQ (most.startFrames, 0);
        EXPECT_LE (most.resets, 1);
        EXPECT_LE (most.primingFrames, 2 * StretchedRig::kBlock);

        // The first start began a few frames into its block (where the start was asked); from there on
        // the three runs are one.
        ASSERT_EQ (first.size(), retriggered.size());
        ASSERT_EQ (first.size(), sought.size());
        float peak = 0.0f, apart = 0.0f, apartSought = 0.0f;
        for (size_t i = 64; i < first.size(); ++i)
        {
            peak = std::max (peak, std::abs (first[i]));
            apart = std::max (apart, std::abs (first[i] - retriggered[i]));
            apartSought = std::max (apartSought, std::abs (first[i] - sought[i]));
        }
        EXPECT_GT (peak, 0.1f) << "the pad sounds";
        EXPECT_LT (apart, 1e-4f);
        EXPECT_LT (apartSought, 1e-4f);
    }
}

} // namespace session_grid_test
