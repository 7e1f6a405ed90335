/*
 * Records constant input through the sample recorder block by block and checks the length of the
 * take, the WAV it leaves and the state of pad and host. A take goes through fixed steps: it is
 * prepared with a pad and an output stream, started, filled in audio blocks until it is full or
 * stopped, then handed to the message thread, which starts the writer. Only when the writing has
 * ended does the host hear of an inserted track or of a finish without one. The tests play both
 * threads by alternating blocks with deliverPendingUpdate(), so they can stop between any two
 * steps. Audio blocks and changes of rate take the same audio lock.
 */
#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/RecordSampleAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/tests/support/PadTestRig.h"

#include "audio/MediaSource.h"
#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace sample_record_test
{

using torvane_engine::PadAudioProcessor;
using torvane_engine::RecordSampleAudioProcessor;

constexpr double kRecordRate = 44100.0;
// The recorder works in whole blocks, so the expected lengths below are multiples of 512 frames.
constexpr int kRecordBlock = 512;

/** The session as the recorder sees it. */
class RecorderHostDouble : public RecordSampleAudioProcessor::Host
{
public:
    explicit RecorderHostDouble (pad_test::TestEngineContext& c) : context (c) {}

    // Separate from the clock's tempo in the context: a test changes this one alone to change the
    // length of a take.
    double getTempo() override { return tempo; }
    void startClockOnPlay() noexcept override { clockStarts.fetch_add (1); }
    // The same lock the rig holds while it runs a block.
    juce::CriticalSection& getAudioLock() noexcept override { return context.lock; }
    juce::int64 insertRecordedTrack (bool drumGrid) override
    {
        // A take that was written is counted here and one that came to nothing under finishes, so
        // the two counts tell how a take ended.
        ++inserts;
        insertedFromDrumGrid = drumGrid;
        return 1;
    }
    void finishRecording (bool) override { ++finishes; }

    pad_test::TestEngineContext& context;
    double tempo = 120.0;
    // Atomic because a start may be asked for from an audio thread.
    std::atomic<int> clockStarts{0};
    int inserts = 0;
    int finishes = 0;
    bool insertedFromDrumGrid = false;
};

/** A file stream whose writes fail once past a number of bytes (a full disk). */
class FullDiskStream : public juce::FileOutputStream
{
public:
    FullDiskStream (const juce::File& target, size_t limit) : juce::FileOutputStream (target), room (limit) {}

    bool write (const void* data, size_t bytes) override
    {
        // A write that does not fit fails as a whole and leaves room as it was. Checking first
        // also keeps the unsigned subtraction below from wrapping.
        if (bytes > room)
            return false;
        room -= bytes;
        return juce::FileOutputStream::write (data, bytes);
    }

private:
    size_t room;
};

/** A pad processor without time-stretching, the recorder and its host, blocks of 512 at 44.1 kHz. */
struct RecordRig
{
    RecordRig()
        : pad ("DrummingPad1", false, context), host (context), recorder (host), block (2, kRecordBlock)
    {
        // The clock gets its rate and tempo before the pad and the recorder are prepared. Its 120
        // BPM matches the host's starting tempo.
        context.clock.setSampleRate (kRecordRate);
        context.clock.setTempo (false, 120.0);
        pad.prepareToPlay (kRecordRate, kRecordBlock);
        recorder.prepareToPlay (kRecordRate, kRecordBlock);
    }

    // Ends a take or a write still going when a test returns early, while the pad, the host and
    // the folder of the file still exist.
    ~RecordRig() { recorder.cancelRecording(); }

    juce::File file (const juce::String& name) const { return data.getFolder().getChildFile (name); }

    /** One block of constant input through the recorder, under the audio lock. */
    void run (float input)
    {
        // The block is filled anew each time, so the input is the same whatever the last call left
        // in the buffer.
        const juce::ScopedLock audio (context.lock);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), input, kRecordBlock);
        recorder.setRecordMode (RecordSampleAudioProcessor::padMode);
        recorder.processBlock (block, midi);
    }

    /** Runs blocks of silence and the message-thread steps until the recorder has finished. */
    bool finish()
    {
        // Blocks and message steps have to alternate, since each side waits for the other to hand
        // the take on. isBusy() alone is not enough, as it can be false while the file is still
        // being written, so a call to the host is waited for too. The counts cover the whole life
        // of the rig, not one take.
        return testing_support::waitUntil (
            [this]
            {
                run (0.0f);
                recorder.deliverPendingUpdate();
                return !recorder.isBusy() && (host.inserts + host.finishes) > 0;
            },
            std::chrono::milliseconds (20000));
    }

    juce::int64 soxiValue (const juce::File& wav, const char* option) const
    {
        // soxi reads the header independently of JUCE, which wrote it. A failed run gives -1,
        // which equals none of the expected values.
        const auto soxi = testing_support::runToolForOutput ({"soxi", option, wav.getFullPathName()});
        return soxi.succeeded() ? soxi.output.trim().getLargeIntValue() : -1;
    }

    /** The file's samples of the left channel. */
    juce::AudioBuffer<float> readWav (const juce::File& wav) const
    {
        // All channels of the file are read. A file that cannot be opened as WAV gives an empty
        // buffer, so callers check the length before they look at a sample.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (wav.createInputStream().release(), true));
        juce::AudioBuffer<float> samples;
        if (reader == nullptr)
            return samples;
        samples.setSize ((int)reader->numChannels, (int)reader->lengthInSamples);
        reader->read (&samples, 0, (int)reader->lengthInSamples, 0, true, true);
        return samples;
    }

    // The folder is first and so is deleted last. The context comes before the pad and the host
    // built on it, and the recorder after both, so it is gone before either of them.
    testing_support::TempDirectory data;
    pad_test::TestEngineContext context;
    PadAudioProcessor pad;
    RecorderHostDouble host;
    RecordSampleAudioProcessor recorder;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

} // namespace sample_record_test

using namespace sample_record_test;

TEST (RecordSampleAudioProcessor, TakeLengthsAreWholeBlocksOfAtMostTwentySeconds)
{
    struct Case
    {
        int beats;
        double bpm;
        int frames;
    };
    // Four beats at 120 BPM are 2 s or 88,200 frames, which is 172.3 blocks, so 173 blocks or
    // 88,576 frames. Sixteen beats at 40 BPM would be 24 s; cut to 20 s they are 882,000 frames,
    // rounded up to 1,723 blocks or 882,176. One beat is 22,050 frames, so 44 blocks. The limit is
    // applied before the rounding, so the longest take runs slightly over 20 s.
    for (const auto& c : {Case{4, 120.0, 88576}, Case{16, 40.0, 882176}, Case{1, 120.0, 22528}})
    {
        RecordRig rig;
        rig.host.tempo = c.bpm;
        ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("a.wav").createOutputStream(),
                                                    c.beats, false, true));
        EXPECT_EQ (rig.recorder.getTakeLength(), c.frames) << c.beats << " at " << c.bpm;
        EXPECT_FALSE (rig.pad.isLooping());
    }

    // Refused: no tempo, no block size yet.
    RecordRig rig;
    // Without a tempo, beats have no length in frames.
    rig.host.tempo = 0.0;
    EXPECT_FALSE (
        rig.recorder.prepareRecording (&rig.pad, rig.file ("b.wav").createOutputStream(), 4, false, false));
    // The host is told of this refusal inside the call, without a block or a message step.
    EXPECT_EQ (rig.host.finishes, 1);
    rig.host.tempo = 120.0;
    // It has the same host, so its refusal brings the count to 2.
    RecordSampleAudioProcessor unprepared (rig.host);
    EXPECT_FALSE (
        unprepared.prepareRecording (&rig.pad, rig.file ("c.wav").createOutputStream(), 4, false, false));
    EXPECT_EQ (rig.host.finishes, 2);
    EXPECT_EQ (rig.host.inserts, 0);
}

TEST (RecordSampleAudioProcessor, ATakeFillsStopsItselfAndBecomesASixteenBitWav)
{
    RecordRig rig;
    const auto wav = rig.file ("take.wav");
    // Read beforehand so the check below can show that 0.7 came from the take and was not the
    // pad's value already.
    const float repeatBefore = (float)rig.pad.getLocalParameter (PadAudioProcessor::kRepeatFreq);
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, wav.createOutputStream(), 4, false, false));
    rig.recorder.startRecording();
    EXPECT_TRUE (rig.recorder.isRecording());
    EXPECT_TRUE (rig.pad.isRecording());

    {
        // The check covers the whole life of the take on the audio side: filling, stopping by
        // itself and handing the end over. Everything that allocates or frees has to happen before
        // it or on the message thread after it.
        testing_support::ScopedRealtimeCheck realtime;
        // 173 blocks of 512 are the 88,576 frames of the take. A full take is noticed only at the
        // start of the next block, which is why one more is needed.
        for (int b = 0; b < 173; ++b)
            rig.run (0.25f);
        EXPECT_TRUE (rig.recorder.isRecording()); // full at the end of block 173
        rig.run (0.25f);                          // n = 0: stops by itself
        EXPECT_FALSE (rig.recorder.isRecording());
        rig.run (0.0f); // the end is handed to the message thread
        EXPECT_EQ (realtime.getAllocationCount(), 0);
        EXPECT_EQ (realtime.getReleaseCount(), 0);
    }
    EXPECT_NE (repeatBefore, 0.7f);
    // A four-beat take sets the repeat frequency; the three-beat take further down leaves it
    // alone.
    EXPECT_FLOAT_EQ ((float)rig.pad.getLocalParameter (PadAudioProcessor::kRepeatFreq), 0.7f);
    EXPECT_FALSE (rig.pad.isRecording());

    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 1);
    EXPECT_EQ (rig.host.finishes, 0);
    EXPECT_FALSE (rig.host.insertedFromDrumGrid);
    EXPECT_EQ (rig.soxiValue (wav, "-s"), 88576);
    EXPECT_EQ (rig.soxiValue (wav, "-c"), 2);
    EXPECT_EQ (rig.soxiValue (wav, "-r"), 44100);
    EXPECT_EQ (rig.soxiValue (wav, "-b"), 16);
    const auto samples = rig.readWav (wav);
    ASSERT_EQ (samples.getNumSamples(), 88576);
    // First frame, one in the middle and the last. A 16-bit step is about 0.00003, so the
    // tolerance leaves ample room for rounding.
    for (int i : {0, 44100, 88575})
        EXPECT_NEAR (samples.getSample (0, i), 0.25f, 1.0e-3f) << i;
    // The pad plays the take it was given.
    ASSERT_NE (rig.pad.getMediaSource(), nullptr);
}

TEST (RecordSampleAudioProcessor, ARecordingPreparedWhileTheLastOneIsWrittenWaitsForItsEnd)
{
    // Once its last block, the last take is the pad's media and the other is being written to the file,
    // until the message thread hears the writer has done: a recording asked for meanwhile is refused
    // rather than free both.
    RecordRig rig;
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("first.wav").createOutputStream(), 4,
                                                false, false));
    rig.recorder.startRecording();
    // The take stops in block 174; the limit of 175 only keeps a recorder that never stops from
    // hanging the test.
    for (int b = 0; b < 175 && rig.recorder.isRecording(); ++b)
        rig.run (0.25f);
    ASSERT_FALSE (rig.recorder.isRecording());
    rig.run (0.0f);
    rig.recorder.deliverPendingUpdate(); // the writer starts
    rig.run (0.0f);                      // the last block hands the take over
    // Not busy, and yet the next prepareRecording is refused: the writer's end has not been heard
    // on the message thread.
    ASSERT_FALSE (rig.recorder.isBusy());
    auto* playing = rig.pad.getMediaSource();
    ASSERT_NE (playing, nullptr);

    EXPECT_FALSE (rig.recorder.prepareRecording (&rig.pad, rig.file ("second.wav").createOutputStream(), 4,
                                                 false, false));
    EXPECT_EQ (rig.pad.getMediaSource(), playing);
    // Reading the length uses the media itself, so this needs it to be still alive and not just
    // the same address.
    EXPECT_GT (playing->getLengthMs(), 0.0);
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 1);
    EXPECT_EQ (rig.soxiValue (rig.file ("first.wav"), "-s"), 88576);

    // Once it has ended, the next one is prepared.
    EXPECT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("third.wav").createOutputStream(), 4,
                                                false, false));
}

// The repeat frequency a take's first block gives its pad is only stored in the audio block: the pad's
// listeners hear it on the message thread, and the block waits for none of their locks.
TEST (RecordSampleAudioProcessor, ATakesFirstBlockTellsThePadsListenersOnTheMessageThread)
{
    // The flag stays set once a call has come on another thread. The vector needs no lock, as the
    // audio thread is joined before messages are delivered and the values read.
    struct Told : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override
        {
            values.push_back (value);
            offMessageThread |= !juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<float> values;
        bool offMessageThread = false;
    };
    RecordRig rig;
    Told told;
    rig.pad.addListener (&told);
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("take.wav").createOutputStream(), 4,
                                                false, false));
    rig.recorder.startRecording();
    // The first block's waiting locks against a later block's (the rig's audio lock and the pad's own).
    long first = -1, later = -1;
    // The lock count belongs to the thread that asks, so both readings have to be taken in here,
    // around the block. The scope marks the thread as being inside an audio block.
    std::thread audio (
        [&]
        {
            const torvane_engine::AudioBlockScope insideBlock;
            for (auto* count : {&first, &later})
            {
                const long before = testing_support::mutexLocksOnThisThread();
                rig.run (0.25f);
                *count = testing_support::mutexLocksOnThisThread() - before;
            }
        });
    audio.join();
    // Storing the repeat frequency is the first block's extra work. Equal counts show that it took
    // no lock beyond those of an ordinary block.
    EXPECT_EQ (first, later);
    // The value is already in place before any listener has been told.
    EXPECT_FLOAT_EQ ((float)rig.pad.getLocalParameter (PadAudioProcessor::kRepeatFreq), 0.7f);
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FALSE (told.offMessageThread);
    // Other parameter changes may have been heard too, so 0.7 is looked for anywhere in the list.
    EXPECT_NE (std::find (told.values.begin(), told.values.end(), 0.7f), told.values.end());
    // The listener is declared after the rig and so destroyed before it; the pad must not keep a
    // pointer to it.
    rig.pad.removeListener (&told);
}

TEST (RecordSampleAudioProcessor, AThreeBeatTakeLeavesRepeatFrequencyAndAFailedWriteInsertsNothing)
{
    RecordRig rig;
    const auto wav = rig.file ("full.wav");
    // A value other than 0.7, so a take that set the frequency would show.
    rig.pad.setLocalParameter (PadAudioProcessor::kRepeatFreq, false, 0.2);
    // Eleven blocks of 512 stereo frames at 16 bits are 22,528 bytes, so a limit of 4,096 is
    // passed long before the take is written.
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, std::make_unique<FullDiskStream> (wav, 4096), 3,
                                                false, true));
    rig.recorder.startRecording();
    rig.run (0.5f);
    EXPECT_FLOAT_EQ ((float)rig.pad.getLocalParameter (PadAudioProcessor::kRepeatFreq), 0.2f);
    for (int b = 0; b < 10; ++b)
        rig.run (0.5f);
    // Three beats would need 130 blocks, so this take is stopped by hand after 11.
    rig.recorder.stopRecording();

    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 0);
    EXPECT_EQ (rig.host.finishes, 1);
    // The part that did get written is removed, not left as a broken WAV.
    EXPECT_FALSE (wav.exists());
    ASSERT_NE (rig.pad.getMediaSource(), nullptr); // the take keeps playing

    // The recorder is free for the next take.
    ASSERT_TRUE (
        rig.recorder.prepareRecording (&rig.pad, rig.file ("next.wav").createOutputStream(), 1, false, true));
}

TEST (RecordSampleAudioProcessor, OverdubLayersOverMediaAndWritesTheLastCompletePass)
{
    RecordRig rig;
    const auto wav = rig.file ("overdub.wav");
    // Two beats of media at 120 BPM: 44,100 frames of 0.1.
    rig.pad.setMediaSource (pad_test::makeFunctionMedia ([] (juce::int64) { return 0.1f; }, 44100), 2, 120.0);
    // Eight beats are asked for, but an overdub takes its length from the media: 44,100 frames are
    // 86.1 blocks, rounded up to 87 or 44,544 frames.
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, wav.createOutputStream(), 8, true, false));
    EXPECT_EQ (rig.recorder.getTakeLength(), 44544); // the media's two beats
    rig.recorder.startRecording();
    rig.pad.startPlayback (false);

    const int blocksPerPass = 44544 / kRecordBlock;
    // Two passes of 87 blocks and 43 blocks of a third, 217 in all. The stop falls inside the
    // third pass, which must not get into the file.
    for (int b = 0; b < 2 * blocksPerPass + blocksPerPass / 2; ++b)
    {
        rig.run (0.25f);
        rig.recorder.deliverPendingUpdate();
    }
    rig.recorder.stopRecording();
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 1);

    // Pass one: media + input; pass two: pass one as the pad plays it + input.
    const auto samples = rig.readWav (wav);
    ASSERT_EQ (samples.getNumSamples(), 44544);
    // 0.1 of media and 0.25 of input in each of two passes make 0.6. The first pass alone would
    // give 0.35 and the third 0.85, so the value tells which pass was written. The tolerance is
    // wider because the pad's playback is part of the sound.
    EXPECT_NEAR (samples.getSample (0, 20000), 0.6f, 0.02f);
    EXPECT_NEAR (samples.getSample (1, 30000), 0.6f, 0.02f);
}

TEST (RecordSampleAudioProcessor, ATakeRecordingWhenPreparedAtAnotherRateEndsThereAtItsOwnRate)
{
    // The session prepared again at 48 kHz (a host's new rate) 80 blocks into a take at 44.1 kHz: the take
    // ends there, its WAV at its own rate with what it took before, nothing of the new rate in it.
    RecordRig rig;
    const auto wav = rig.file ("take.wav");
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, wav.createOutputStream(), 4, false, false));
    rig.recorder.startRecording();
    for (int b = 0; b < 80; ++b)
        rig.run (0.25f);
    {
        // Held over both calls, so no block can run between the release and the new preparation.
        const juce::ScopedLock audio (rig.context.lock);
        rig.recorder.releaseResources();
        rig.recorder.prepareToPlay (48000.0, kRecordBlock);
    }
    EXPECT_FALSE (rig.recorder.isRecording());
    EXPECT_FALSE (rig.pad.isRecording());
    // Louder than the take, so any block taken in after the change would show up in the magnitude
    // check at the end.
    for (int b = 0; b < 100; ++b)
        rig.run (0.5f);
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 1);
    EXPECT_EQ (rig.soxiValue (wav, "-r"), 44100);
    const auto samples = rig.readWav (wav);
    // The 80 blocks are 40,960 frames. The file is longer than that, and what follows them must
    // stay below 0.26 like the rest.
    ASSERT_GT (samples.getNumSamples(), 80 * kRecordBlock);
    for (int i : {0, 20000, 80 * kRecordBlock - 1})
        EXPECT_NEAR (samples.getSample (0, i), 0.25f, 1.0e-3f) << i;
    EXPECT_LT (samples.getMagnitude (0, samples.getNumSamples()), 0.26f);
}

TEST (RecordSampleAudioProcessor, ATakeArmedWhenPreparedAtAnotherRateRecordsItsBeatsAtTheNewRate)
{
    // Armed for four beats at 120 BPM at 44.1 kHz, the session prepared again at 48 kHz before the take
    // starts: the take is two seconds of the new rate (96,000 frames, whole blocks), its WAV at 48 kHz.
    RecordRig rig;
    const auto wav = rig.file ("armed.wav");
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, wav.createOutputStream(), 4, false, false));
    EXPECT_EQ (rig.recorder.getTakeLength(), 88576);
    {
        const juce::ScopedLock audio (rig.context.lock);
        // Here the clock and the pad move to the new rate as well, since the take has yet to be
        // played and recorded at it.
        rig.context.clock.setSampleRate (48000.0);
        rig.pad.prepareToPlay (48000.0, kRecordBlock);
        rig.recorder.releaseResources();
        rig.recorder.prepareToPlay (48000.0, kRecordBlock);
    }
    // Preparing the recorder again works the length out anew: 96,000 frames are 187.5 blocks, so
    // 188 or 96,256 frames.
    EXPECT_EQ (rig.recorder.getTakeLength(), 96256);
    rig.recorder.startRecording();
    // Exactly as many blocks as the take holds. The block in which it stops comes from finish().
    for (int b = 0; b < 96256 / kRecordBlock; ++b)
        rig.run (0.25f);
    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.host.inserts, 1);
    EXPECT_EQ (rig.soxiValue (wav, "-r"), 48000);
    const auto samples = rig.readWav (wav);
    ASSERT_EQ (samples.getNumSamples(), 96256);
    for (int i : {0, 50000, 96255})
        EXPECT_NEAR (samples.getSample (0, i), 0.25f, 1.0e-3f) << i;
}

TEST (RecordSampleAudioProcessor, CancellingMidTakeOrAfterTheStopFreesEachTakeOnce)
{
    RecordRig rig;
    // Both rounds use one rig and one file name, so the second also shows that the first cancel
    // left the recorder ready.
    for (const bool afterStop : {false, true})
    {
        ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("cancel.wav").createOutputStream(), 4,
                                                    false, false));
        rig.recorder.startRecording();
        for (int b = 0; b < 20; ++b)
            rig.run (0.3f);
        if (afterStop)
        {
            rig.recorder.stopRecording();
            rig.run (0.0f);
            rig.recorder.deliverPendingUpdate(); // the writer starts
        }
        rig.recorder.cancelRecording();
        EXPECT_FALSE (rig.recorder.isRecording());
        EXPECT_FALSE (rig.recorder.isBusy());
        EXPECT_FALSE (rig.pad.isRecording());
        // A block and a message step after the cancel, so that anything still queued for the
        // cancelled take would come up here and not in the next one.
        rig.run (0.0f);
        rig.recorder.deliverPendingUpdate();
    }
    // Recording again after both.
    ASSERT_TRUE (rig.recorder.prepareRecording (&rig.pad, rig.file ("again.wav").createOutputStream(), 1,
                                                false, false));
    rig.recorder.startRecording();
    // finish() feeds silence, which fills the one-beat take in 44 blocks until it stops itself.
    ASSERT_TRUE (rig.finish());
    // Only this take was inserted; the two cancelled ones never reached the host as tracks.
    EXPECT_EQ (rig.host.inserts, 1);
}

namespace sample_record_test
{

/** The session context with the recorder's hooks counted. */
class RecordingSessionContext : public pad_test::TestEngineContext
{
public:
    // The count doubles as the row id, so the first track gets 1.
    juce::int64 insertRecordedTrack (bool) override { return ++inserts; }
    void finishSampleRecording (bool) override { ++finishes; }
    int getPadRecordingMode() noexcept override { return mode; }

    int inserts = 0;
    int finishes = 0;
    int mode = 2;
};

} // namespace sample_record_test

TEST (RecordSampleAudioProcessor, TheSessionBlockRecordsTheInputIntoAPadWithoutAllocating)
{
    testing_support::TempDirectory data;
    RecordingSessionContext context;
    context.clock.setSampleRate (kRecordRate);
    context.clock.setTempo (false, 120.0);
    ProductFeatures features;
    features.selkirt = true;
    torvane_engine::SessionAudioProcessor session (2, 2, context, nullptr, features);
    session.prepareToPlay (kRecordRate, kRecordBlock);
    // The pad comes from the session's own graph, so the recorder and the pad run inside the same
    // processBlock call.
    auto* pad = session.getGroupProcessor (0)->getPadProcessor (0);
    const auto wav = data.getFolder().getChildFile ("session.wav");
    ASSERT_TRUE (session.prepareSampleRecording (pad, wav.createOutputStream(), 1, false));
    session.setSampleRecording (true);

    juce::AudioBuffer<float> block (2, kRecordBlock);
    juce::MidiBuffer midi;
    // One beat is 44 blocks. The two extra ones are for the stop, which comes in the block after
    // the last full one, and for handing the end over.
    const int blocks = session.getSampleRecorder().getTakeLength() / kRecordBlock + 2;
    {
        testing_support::ScopedRealtimeCheck realtime;
        for (int b = 0; b < blocks; ++b)
        {
            // The session writes its output into the same buffer, so the input has to be put back
            // before every block.
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.25f, kRecordBlock);
            session.processBlock (block, midi);
        }
        EXPECT_EQ (realtime.getAllocationCount(), 0);
        EXPECT_EQ (realtime.getReleaseCount(), 0);
    }
    EXPECT_FALSE (session.getSampleRecorder().isRecording());
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            // Blocks have to go on after the stop, as in the rig's finish(): audio side and
            // message thread pass the take between them until the track is inserted.
            block.clear();
            session.processBlock (block, midi);
            session.getSampleRecorder().deliverPendingUpdate();
            return context.inserts > 0;
        },
        std::chrono::milliseconds (20000)));
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (wav.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, session.getSampleRecorder().getTakeLength());
    juce::AudioBuffer<float> samples (2, 100);
    // Reads 100 frames from frame 1,000 of the file to the start of the buffer, so the sample
    // checked next is frame 1,050.
    reader->read (&samples, 0, 100, 1000, true, true);
    EXPECT_NEAR (samples.getSample (0, 50), 0.25f, 1.0e-3f);
    session.releaseResources();
}
