// The worker pool that renders the session's groups beside the audio thread: every task runs once per run
// whatever the workers' timing, and a session renders the same sound and recorded take bit for bit, and
// posts the same values control by control, with 0, 1, 3 or 7 workers, allocating and locking nothing
// while it does.

#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/GroupWorkerPool.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/tests/support/FakeAudioDevice.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionProcessorRig.h"

#include "audio/QuantizedActionTarget.h"
#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "audio/RecorderListener.h"
#include "foundation/task/MessageThreadFlag.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

namespace group_worker_pool_test
{

using torvane_engine::GroupWorkerPool;
using Session = torvane_engine::SessionAudioProcessor;
using Pad = torvane_engine::PadAudioProcessor;

/** Counts how often each task ran. */
struct CountingJob : GroupWorkerPool::Job
{
    void runTask (int index) noexcept override { runs[(size_t)index].fetch_add (1); }
    std::array<std::atomic<int>, 64> runs{};
};

std::atomic<bool> lateWorkers{false};

void sleepIfLate (int worker, bool starting)
{
    if (starting && lateWorkers.load() && worker == 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

/** What the workers allocate and lock while they run tasks. */
std::atomic<long> workerAllocations{0}, workerLocks{0};
thread_local long allocationsAtTaskStart = 0, locksAtTaskStart = 0;

void countWorkerTask (int, bool starting)
{
    if (starting)
    {
        allocationsAtTaskStart = testing_support::allocationsOnThisThread();
        locksAtTaskStart = testing_support::mutexLocksOnThisThread();
        return;
    }
    workerAllocations += testing_support::allocationsOnThisThread() - allocationsAtTaskStart;
    workerLocks += testing_support::mutexLocksOnThisThread() - locksAtTaskStart;
}

TEST (GroupWorkerPool, EveryTaskRunsOnceARunWhateverTheWorkersAndTheirTiming)
{
    struct Case
    {
        const char* name;
        int workers;
        int tasks;
        bool late;
    };
    const Case cases[] = {
        {"no workers", 0, 10, false},
        {"one task", 3, 1, false},
        {"no task", 3, 0, false},
        {"fewer tasks than workers", 7, 3, false},
        {"more tasks than workers", 3, 40, false},
        {"a worker 2 ms late", 3, 10, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GroupWorkerPool pool (c.workers, 256);
        pool.setWorkerTaskHook (&sleepIfLate);
        lateWorkers = c.late;
        CountingJob job;
        const int runs = c.late ? 40 : 2000;
        for (int r = 0; r < runs; ++r)
            pool.run (job, c.tasks);
        lateWorkers = false;
        for (int t = 0; t < c.tasks; ++t)
            EXPECT_EQ (job.runs[(size_t)t].load(), runs) << "task " << t;
        for (int t = c.tasks; t < (int)job.runs.size(); ++t)
            EXPECT_EQ (job.runs[(size_t)t].load(), 0) << "task " << t;
        EXPECT_EQ (pool.getTasksRun(), (int64_t)runs * c.tasks);
    }
}

TEST (GroupWorkerPool, APoolShrunkBetweenRunsKeepsRunningEveryTask)
{
    GroupWorkerPool pool (7, 256);
    CountingJob job;
    std::atomic<bool> running{true};
    std::thread shrinker (
        [&]
        {
            for (int k = 0; running.load(); ++k)
                pool.setActiveWorkers (7 - k % 8);
        });
    for (int r = 0; r < 5000; ++r)
        pool.run (job, 9);
    running = false;
    shrinker.join();
    for (int t = 0; t < 9; ++t)
        EXPECT_EQ (job.runs[(size_t)t].load(), 5000);
}

/** The scheduling a thread runs at: policy, real-time priority, nice value. */
struct Scheduling
{
    int policy = SCHED_OTHER;
    int priority = 0;
    int nice = 0;
    bool operator== (const Scheduling&) const = default;
};

Scheduling ownScheduling()
{
    sched_param param{};
    sched_getparam (0, &param);
    return {sched_getscheduler (0) & ~SCHED_RESET_ON_FORK, param.sched_priority,
            getpriority (PRIO_PROCESS, 0)};
}

bool setOwnScheduling (const Scheduling& wanted)
{
    sched_param param{};
    param.sched_priority = wanted.priority;
    return sched_setscheduler (0, wanted.policy, &param) == 0 &&
           setpriority (PRIO_PROCESS, 0, wanted.nice) == 0 && ownScheduling() == wanted;
}

/** The tasks the workers ran, and those of them they ran at another scheduling than the calling thread's. */
std::atomic<int> workerTasks{0}, workerTasksOtherwiseScheduled{0};
Scheduling callerScheduling;

void checkWorkerScheduling (int, bool starting)
{
    if (!starting)
        return;
    ++workerTasks;
    if (!(ownScheduling() == callerScheduling))
        ++workerTasksOtherwiseScheduled;
}

TEST (GroupWorkerPool, WorkersRunAtTheSchedulingOfTheThreadThatRunsThePool)
{
    // The workers start at a real-time priority where the system grants it; a worker that outranked the
    // audio thread would, woken on its core, keep the audio thread off it until the worker's tasks end.
    struct Case
    {
        const char* name;
        Scheduling caller;
    };
    const Case cases[] = {
        {"a normal thread", {SCHED_OTHER, 0, 0}},
        {"a normal thread at nice 5", {SCHED_OTHER, 0, 5}},
        {"a real-time thread below the workers' start", {SCHED_FIFO, 20, 0}},
    };
    cpu_set_t cores;
    const bool oneCore = sched_getaffinity (0, sizeof (cores), &cores) == 0 && CPU_COUNT (&cores) < 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A real-time caller that never sleeps keeps its equals off a core it holds alone.
        if (oneCore && c.caller.policy != SCHED_OTHER)
        {
            std::cout << "(" << c.name
                      << ": left out on a single core, where its workers cannot run beside it)\n";
            continue;
        }
        GroupWorkerPool pool (3, 256);
        pool.setWorkerTaskHook (&checkWorkerScheduling);
        workerTasks = 0;
        workerTasksOtherwiseScheduled = 0;
        callerScheduling = c.caller;
        bool scheduled = false;
        std::thread caller (
            [&]
            {
                scheduled = setOwnScheduling (c.caller);
                CountingJob job;
                for (int r = 0; scheduled && r < 100000 && workerTasks.load() < 200; ++r)
                    pool.run (job, 8);
            });
        caller.join();
        if (!scheduled)
        {
            std::cout << "(" << c.name << ": the system refused the calling thread's scheduling)\n";
            continue;
        }
        EXPECT_GE (workerTasks.load(), 200);
        EXPECT_EQ (workerTasksOtherwiseScheduled.load(), 0) << "of " << workerTasks.load();
    }
}

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kColumns = 8;

/** Eight columns at 48 kHz / 256 frames: a 4-beat loop at 100 BPM stretched to the clock's 120 in each,
    and a one-shot resampled from 44.1 kHz started again on the beat after it ends; a filter on every
    column, the master's and the columns' effects in place and the master volume down. Rendered with the given
   number of workers. */
struct EightColumns
{
    explicit EightColumns (int workers, double mediaRate = 44100.0) : block (2, kBlock)
    {
        session = session_rig::makeSessionProcessor (context, 0.8f, 0.2f, true);
        session->setLocalParameter (Session::volumeParam, false, 0.4f);
        session->setWorkerThreads (workers);
        const auto loop = [mediaRate] (juce::int64 frame)
        {
            const double t = (double)frame / mediaRate;
            return (float)(0.1 * std::sin (2.0 * M_PI * 220.0 * t) +
                           0.05 * std::sin (2.0 * M_PI * 1330.0 * t));
        };
        const auto shot = [mediaRate] (juce::int64 frame)
        {
            const double t = (double)frame / mediaRate;
            return (float)(0.2 * std::exp (-12.0 * t) * std::sin (2.0 * M_PI * 180.0 * t));
        };
        for (int g = 0; g < kColumns; ++g)
        {
            auto& group = *session->getGroupProcessor (g);
            group.setLocalParameter (torvane_engine::GroupAudioProcessor::biFilterParam, false,
                                     g % 2 == 0 ? 0.3f : 0.7f);
            group.getPadProcessor (0)->setMediaSource (
                pad_test::makeFunctionMedia (loop, (juce::int64) (2.4 * mediaRate), mediaRate), 4, 100.0);
            auto* one = group.getPadProcessor (1);
            one->setMediaSource (
                pad_test::makeFunctionMedia (shot, (juce::int64) ((0.25 + 0.01 * g) * mediaRate), mediaRate),
                0, 0.0);
            one->setPlayMode (1);
            one->setLooping (false);
            targets[(size_t)g].processor = one;
            one->createQuantizedAction (&targets[(size_t)g]);
        }
        session->prepareToPlay (kRate, kBlock);
        for (int g = 0; g < kColumns; ++g)
            for (int p = 0; p < 2; ++p)
                session->getGroupProcessor (g)->getPadProcessor (p)->followClockTempo (*context.clock);
        for (int g = 0; g < kColumns; ++g)
            session->requestPadPlay (g, 0, true);
    }

    ~EightColumns()
    {
        session->releaseResources();
        session.reset();
    }

    Pad& pad (int g, int p) { return *session->getGroupProcessor (g)->getPadProcessor (p); }

    /** One block, with the one-shots that ended armed again for the next beat and column 3's loop
        stopped from 10 s to 15 s. */
    void render()
    {
        for (auto& target : targets)
            if (!target.armed && !target.processor->isPlaying())
            {
                target.armed = true;
                target.processor->scheduleQuantizedAction (3, 0.0);
            }
        if (blocks == (int)(10.0 * kRate / kBlock))
            session->requestPadPlay (3, 0, false);
        if (blocks == (int)(15.0 * kRate / kBlock))
            session->requestPadPlay (3, 0, true);
        block.clear();
        session->processBlock (block, midi);
        ++blocks;
    }

    session_rig::ProcessorContext context;
    std::unique_ptr<Session> session;
    std::array<session_rig::StartOnGrid, kColumns> targets;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int blocks = 0;
};

/** The values each control of the session, its groups and their first two pads posts to its listeners,
    in the order posted, whichever thread posts them. */
struct PostedValues
{
    /** Control: the processor (-1 the session, 16 g + p a pad, 16 g + 15 a group) and its parameter. */
    using Control = std::pair<int, int>;

    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            const std::scoped_lock lock (owner->mutex);
            owner->values[{key, index}].push_back (value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        PostedValues* owner = nullptr;
        int key = 0;
    };

    explicit PostedValues (Session& s) : session (s)
    {
        watch (session, -1);
        for (int g = 0; g < kColumns; ++g)
        {
            watch (*session.getGroupProcessor (g), 16 * g + 15);
            for (int p = 0; p < 2; ++p)
                watch (*session.getGroupProcessor (g)->getPadProcessor (p), 16 * g + p);
        }
    }

    ~PostedValues()
    {
        for (auto& [processor, listener] : watched)
            processor->removeListener (listener.get());
    }

    void watch (juce::AudioProcessor& processor, int key)
    {
        auto listener = std::make_unique<Listener>();
        listener->owner = this;
        listener->key = key;
        processor.addListener (listener.get());
        watched.emplace_back (&processor, std::move (listener));
    }

    Session& session;
    std::vector<std::pair<juce::AudioProcessor*, std::unique_ptr<Listener>>> watched;
    std::mutex mutex;
    std::map<Control, std::vector<float>> values;
};

/** Records the session's feed to the recorder into a WAV file of its own and reads the take back. */
struct Take : brio::RecorderListener
{
    explicit Take (Session& session)
    {
        recorder.addListener (this);
        recorder.setBaseOutputPath (folder.file ("Recordings").getFullPathName());
        recorder.setFormat (0);
        recorder.setStemMask (1);
        recorder.setInputChannels (juce::BigInteger (3));
        recorder.setSampleRate (kRate);
        recorder.getCallback()->prepareToRecord (kBlock, kRate);
        started = recorder.start();
        session.setRecorder (&recorder);
    }

    ~Take() override { recorder.removeListener (this); }

    void recorderNotification (brio::RecorderState) override {}
    void recorderEndOfRecording (const juce::String& paths) override { files = paths; }

    /** Ends the recording and answers its samples, channel after channel (empty when none was written). */
    std::vector<float> finish()
    {
        recorder.setPaused (true);
        recorder.getCallback()->audioDeviceStopped();
        recorder.stop();
        if (!testing_support::waitUntil ([this] { return files.isNotEmpty(); }))
            return {};
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (juce::File (files).createInputStream().release(), true));
        if (reader == nullptr)
            return {};
        const int frames = (int)reader->lengthInSamples;
        juce::AudioBuffer<float> take ((int)reader->numChannels, frames);
        reader->read (&take, 0, frames, 0, true, true);
        std::vector<float> samples;
        for (int c = 0; c < take.getNumChannels(); ++c)
            samples.insert (samples.end(), take.getReadPointer (c), take.getReadPointer (c) + frames);
        return samples;
    }

    testing_support::TempDirectory folder;
    brio::Recorder recorder;
    juce::String files;
    bool started = false;
};

size_t countDiffering (const std::vector<float>& a, const std::vector<float>& b)
{
    size_t differing = 0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        differing += std::memcmp (&a[i], &b[i], sizeof (float)) != 0 ? 1 : 0;
    return differing;
}

TEST (SessionWorkers, EightColumnsRenderTheSameBitsWithZeroOneThreeOrSevenWorkers)
{
    const int totalBlocks = (int)(30.0 * kRate / kBlock);
    std::vector<float> reference, referenceTake;
    std::vector<double> referencePositions;
    std::map<PostedValues::Control, std::vector<float>> referencePosted;
    for (const int workers : {0, 1, 3, 7})
    {
        SCOPED_TRACE (juce::String (workers) + " workers");
        EightColumns rig (workers);
        EXPECT_EQ (rig.session->getWorkerThreadCount(), workers);
        PostedValues posted (*rig.session);
        Take take (*rig.session);
        ASSERT_TRUE (take.started);
        std::vector<float> output;
        output.reserve ((size_t)totalBlocks * kBlock * 2);
        for (int b = 0; b < totalBlocks; ++b)
        {
            // Column 5 muted from 20 s to 22 s: its group tells its listeners from whichever thread renders
            // it.
            if (b == (int)(20.0 * kRate / kBlock) || b == (int)(22.0 * kRate / kBlock))
                rig.session->getGroupProcessor (5)->setMuted (b < (int)(21.0 * kRate / kBlock));
            rig.render();
            // What the block left for the message thread reaches it before the next block.
            task::MessageThreadFlag::deliverAllNow();
            for (int c = 0; c < 2; ++c)
                output.insert (output.end(), rig.block.getReadPointer (c),
                               rig.block.getReadPointer (c) + kBlock);
        }
        rig.session->setRecorder (nullptr);
        const auto taken = take.finish();
        EXPECT_EQ (taken.size(), output.size());
        std::vector<double> positions;
        for (int g = 0; g < kColumns; ++g)
            for (int p = 0; p < 2; ++p)
            {
                positions.push_back (rig.pad (g, p).getPlayPositionMs());
                positions.push_back (rig.pad (g, p).getPlayedMs());
            }
        float loudest = 0.0f;
        for (const float s : output)
            loudest = std::max (loudest, std::abs (s));
        EXPECT_GT (loudest, 0.05f);
        const std::scoped_lock lock (posted.mutex);
        if (workers == 0)
        {
            // The one-shots start and end again and again, column 3's loop stops and starts again.
            EXPECT_GE (posted.values.size(), (size_t)kColumns);
            size_t mostPosted = 0;
            for (const auto& [control, values] : posted.values)
                mostPosted = std::max (mostPosted, values.size());
            EXPECT_GT (mostPosted, 20u);
            const PostedValues::Control mute{16 * 5 + 15, torvane_engine::GroupAudioProcessor::muteParam};
            EXPECT_EQ (posted.values[mute], (std::vector<float>{1.0f, 0.0f}));
            reference = std::move (output);
            referenceTake = taken;
            referencePositions = std::move (positions);
            referencePosted = posted.values;
            continue;
        }
        ASSERT_EQ (output.size(), reference.size());
        EXPECT_EQ (countDiffering (output, reference), 0u);
        EXPECT_EQ (positions, referencePositions);
        EXPECT_EQ (taken.size(), referenceTake.size());
        EXPECT_EQ (countDiffering (taken, referenceTake), 0u);
        for (const auto& [control, values] : referencePosted)
        {
            const auto found = posted.values.find (control);
            ASSERT_NE (found, posted.values.end()) << "control " << control.first << "/" << control.second;
            EXPECT_EQ (found->second, values) << "control " << control.first << "/" << control.second;
        }
        EXPECT_EQ (posted.values.size(), referencePosted.size());
    }
}

/** A pad's grid point that tells the session's sample recorder to start or stop, noting the block it
    came in and whether its wait met the partner. With a partner it first waits, up to a deadline, for the
   partner's own call to have begun (so that the two calls meet on two threads) or to have returned (so that
   they come in the opposite order to the columns'). */
struct RecordOnGrid : brio::QuantizedActionTarget
{
    bool quantizedActionDue() override
    {
        entered = true;
        if (partner != nullptr)
            waited = testing_support::waitUntilWithoutMessageLoop (
                [this] { return waitForReturn ? partner->returned.load() : partner->entered.load(); },
                std::chrono::seconds (2));
        session->setSampleRecording (start);
        block = *blocks;
        returned = true;
        return true;
    }

    Session* session = nullptr;
    const int* blocks = nullptr;
    bool start = true;
    RecordOnGrid* partner = nullptr;
    bool waitForReturn = false;
    std::atomic<bool> entered{false}, returned{false};
    int block = -1;
    bool waited = false;
};

TEST (SessionWorkers, TwoColumnsTellingTheSampleRecorderInOneBlockRecordAsOneThreadDoes)
{
    // The loops of columns 0 and 1 reach one grid point; each tells the recorder, which records into
    // column 2's loop. On workers the two calls meet, or come column 1 first; the recorder still hears
    // them in column order, after the groups have joined.
    struct Case
    {
        const char* name;
        bool recordingBefore;
        bool firstStarts;
        bool secondFirst;
    };
    const Case cases[] = {{"both columns start a recording", false, true, false},
                          {"column 0 ends the recording as column 1 starts it again", true, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        struct Outcome
        {
            bool recording = false;
            bool padRecording = false;
            std::vector<float> output;
        };
        Outcome reference;
        for (const int workers : {0, 1, 3})
        {
            SCOPED_TRACE (juce::String (workers) + " workers");
            EightColumns rig (workers);
            for (int b = 0; b < 40; ++b) // the clock starts and the loops with it
                rig.render();
            auto& recorder = rig.session->getSampleRecorder();
            ASSERT_TRUE (rig.session->prepareSampleRecording (
                &rig.pad (2, 0), std::make_unique<juce::MemoryOutputStream>(), 4, false));
            if (c.recordingBefore)
                rig.session->setSampleRecording (true);

            RecordOnGrid first, second;
            for (auto* target : {&first, &second})
            {
                target->session = rig.session.get();
                target->blocks = &rig.blocks;
            }
            first.start = c.firstStarts;
            if (workers > 0)
            {
                first.partner = &second;
                first.waitForReturn = c.secondFirst;
                if (!c.secondFirst)
                    second.partner = &first;
            }
            rig.pad (0, 0).createQuantizedAction (&first);
            rig.pad (1, 0).createQuantizedAction (&second);
            rig.pad (0, 0).scheduleQuantizedAction (3, 0.0);
            rig.pad (1, 0).scheduleQuantizedAction (3, 0.0);
            for (int b = 0; b < 400 && !(first.returned && second.returned); ++b)
                rig.render();
            ASSERT_TRUE (first.returned && second.returned);
            EXPECT_EQ (first.block, second.block) << "both grid points come in one block";
            if (workers > 0)
            {
                EXPECT_TRUE (first.waited) << "column 0's call waited for column 1's on another thread";
            }

            Outcome outcome;
            for (int b = 0; b < 40; ++b)
            {
                rig.render();
                for (int ch = 0; ch < 2; ++ch)
                    outcome.output.insert (outcome.output.end(), rig.block.getReadPointer (ch),
                                           rig.block.getReadPointer (ch) + kBlock);
            }
            outcome.recording = recorder.isRecording();
            outcome.padRecording = rig.pad (2, 0).isRecording();
            rig.session->cancelSampleRecording();
            if (workers == 0)
            {
                EXPECT_TRUE (outcome.recording) << "one thread: the last call starts the recording";
                EXPECT_TRUE (outcome.padRecording);
                reference = std::move (outcome);
                continue;
            }
            EXPECT_EQ (outcome.recording, reference.recording);
            EXPECT_EQ (outcome.padRecording, reference.padRecording);
            ASSERT_EQ (outcome.output.size(), reference.output.size());
            EXPECT_EQ (countDiffering (outcome.output, reference.output), 0u);
        }
    }
}

/** What 10 s of the eight columns allocate and lock, on the audio thread and on the workers. */
struct RealtimeCount
{
    long allocations = 0;
    long locks = 0;
    int64_t tasks = 0;
};

RealtimeCount countTenSeconds (int workers)
{
    // The one-shots' media at 44.1 kHz plays through the resampler, which locks nothing.
    EightColumns rig (workers);
    if (auto* pool = rig.session->getWorkerPool())
        pool->setWorkerTaskHook (&countWorkerTask);
    for (int b = 0; b < 20; ++b) // the clock starts and the loops with it
        rig.render();
    workerAllocations = 0;
    workerLocks = 0;
    RealtimeCount count;
    const int blocks = (int)(10.0 * kRate / kBlock);
    for (int b = 0; b < blocks; ++b)
    {
        const long locksBefore = testing_support::mutexLocksOnThisThread();
        {
            testing_support::ScopedRealtimeCheck realtime;
            rig.render();
            count.allocations += realtime.getAllocationCount() + realtime.getReleaseCount();
        }
        count.locks += testing_support::mutexLocksOnThisThread() - locksBefore;
    }
    if (auto* pool = rig.session->getWorkerPool())
    {
        pool->setWorkerTaskHook (nullptr);
        count.tasks = pool->getTasksRun();
    }
    count.allocations += workerAllocations.load();
    count.locks += workerLocks.load();
    return count;
}

TEST (SessionWorkers, TheParallelBlockAllocatesNothingAndLocksNoMoreThanOneThreadDoes)
{
    // The pads' own media reads lock their reader (one uncontended lock a read); the pool adds none.
    const auto alone = countTenSeconds (0);
    const auto shared = countTenSeconds (3);
    EXPECT_EQ (alone.allocations, 0);
    EXPECT_EQ (shared.allocations, 0);
    if (testing_support::countsMutexLocks())
    {
        EXPECT_EQ (shared.locks, alone.locks);
    }
    EXPECT_GE (shared.tasks, (int64_t)(10.0 * kRate / kBlock) * kColumns);
}

TEST (SessionWorkers, AnIdleSessionWakesNoWorkerAndAPlayingPadWakesThemAll)
{
    // Seven workers over eight columns, each with a loop on its first pad; the first columns play. A column
    // that neither plays nor rings renders in microseconds, and waking a worker for it costs more.
    for (const int playing : {0, 1, 2, 5, kColumns})
    {
        SCOPED_TRACE (playing);
        session_rig::ProcessorContext context;
        auto session = session_rig::makeSessionProcessor (context, 0.8f, 0.2f, true);
        session->setWorkerThreads (7);
        const auto loop = [] (juce::int64 frame) { return (float)(0.1 * std::sin (0.03 * (double)frame)); };
        for (int g = 0; g < kColumns; ++g)
            session->getGroupProcessor (g)->getPadProcessor (0)->setMediaSource (
                pad_test::makeFunctionMedia (loop, (juce::int64)kRate, kRate), 4, 120.0);
        session->prepareToPlay (kRate, kBlock);
        for (int g = 0; g < playing; ++g)
            session->requestPadPlay (g, 0, true);
        auto* pool = session->getWorkerPool();
        ASSERT_NE (pool, nullptr);
        juce::AudioBuffer<float> block (2, kBlock);
        juce::MidiBuffer midi;
        const auto woken = pool->getWorkersWoken();
        constexpr int kBlocks = 50;
        for (int b = 0; b < kBlocks; ++b)
        {
            block.clear();
            session->processBlock (block, midi);
        }
        EXPECT_EQ (pool->getWorkersWoken() - woken, playing > 0 ? (int64_t)kBlocks * 7 : 0);
        if (playing > 0)
        {
            EXPECT_GT (block.getMagnitude (0, kBlock), 0.0f) << "the playing columns sound";
        }
        session->releaseResources();
    }
}

TEST (SessionWorkers, PreparingAgainWithOtherSizesAndWorkerCountsKeepsRendering)
{
    EightColumns rig (3);
    struct Step
    {
        double rate;
        int block;
        int workers;
    };
    const Step steps[] = {
        {48000.0, 256, 3}, {44100.0, 1, 7}, {96000.0, 4096, 1}, {48000.0, 64, 0}, {48000.0, 256, 12}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.rate) + " Hz, " + juce::String (step.block) + " frames, " +
                      juce::String (step.workers) + " workers");
        rig.session->releaseResources();
        EXPECT_EQ (rig.session->getWorkerThreadCount(), 0) << "no worker outlives the release";
        rig.session->setWorkerThreads (step.workers);
        rig.session->prepareToPlay (step.rate, step.block);
        EXPECT_EQ (rig.session->getWorkerThreadCount(), step.workers);
        juce::AudioBuffer<float> block (2, step.block);
        float loudest = 0.0f;
        for (int b = 0; b < (int)(step.rate / step.block) + 2; ++b)
        {
            block.clear();
            rig.session->processBlock (block, rig.midi);
            loudest = std::max (loudest, block.getMagnitude (0, step.block));
        }
        EXPECT_TRUE (std::isfinite (loudest));
        EXPECT_GT (loudest, 0.0f);
    }
}

TEST (SessionWorkers, ADeviceRestartedAtOtherRatesSizesAndColumnCountsWhileItDeliversBlocksKeepsPlaying)
{
    // As the device manager does: blocks come from the device's thread under the callback lock, which the
    // restarts hold while they stop the adapter (releasing the session and its workers) and start it again
    // (preparing both anew).
    EightColumns rig (3);
    rig.session->releaseResources();
    fake_device::Control control;
    control.rate = 48000.0;
    control.blockSize = 256;
    fake_device::Device device ("Fake A", control);
    torvane_engine::VirtualAudioIO adapter (2, 2);
    adapter.setProcessor (rig.session.get());
    juce::CriticalSection callbackLock;
    {
        const juce::ScopedLock sl (callbackLock);
        adapter.audioDeviceAboutToStart (&device);
    }

    std::atomic<int> delivered{0};
    std::atomic<bool> finite{true};
    std::jthread deviceThread (
        [&] (std::stop_token stop)
        {
            std::vector<float> in (4096, 0.0f), left (4096), right (4096);
            const float* inputs[] = {in.data(), in.data()};
            float* outputs[] = {left.data(), right.data()};
            while (!stop.stop_requested())
            {
                const juce::ScopedLock sl (callbackLock);
                const int frames = std::min (control.blockSize, 4096);
                adapter.audioDeviceIOCallback (inputs, 2, outputs, 2, frames);
                for (int i = 0; i < frames; ++i)
                    if (!std::isfinite (left[(size_t)i]) || !std::isfinite (right[(size_t)i]))
                        finite = false;
                ++delivered;
            }
        });

    struct Restart
    {
        double rate;
        int block;
        int workers;
        float columns;
    };
    const Restart restarts[] = {{44100.0, 64, 7, 0.3f},
                                {96000.0, 4096, 1, 1.0f},
                                {48000.0, 1, 0, 0.1f},
                                {48000.0, 1000, 12, 0.0f},
                                {44100.0, 256, 3, 0.8f}};
    for (const auto& restart : restarts)
    {
        const int before = delivered.load();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return delivered.load() > before + 20; },
                                                 std::chrono::seconds (30)));
        const juce::ScopedLock sl (callbackLock);
        adapter.audioDeviceStopped();
        EXPECT_EQ (rig.session->getWorkerThreadCount(), 0) << "no worker outlives the release";
        control.rate = restart.rate;
        control.blockSize = restart.block;
        rig.session->setWorkerThreads (restart.workers);
        rig.session->setLocalParameter (Session::activeColumnsParam, false, restart.columns);
        adapter.audioDeviceAboutToStart (&device);
        EXPECT_EQ (rig.session->getWorkerThreadCount(), restart.workers);
    }
    const int before = delivered.load();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return delivered.load() > before + 20; },
                                             std::chrono::seconds (30)));
    deviceThread.request_stop();
    deviceThread.join();
    {
        const juce::ScopedLock sl (callbackLock);
        adapter.audioDeviceStopped();
    }
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (rig.session->getWorkerThreadCount(), 0);
}

} // namespace group_worker_pool_test
