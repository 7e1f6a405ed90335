/*
 * Gathers the incoming stereo audio into chunks of about five seconds and estimates a tempo from
 * them on a thread of its own. The audio thread fills one of two buffers while the other is free
 * for analysis; writeIndex says which is which, and chunkWaiting says who may touch the full one.
 * The analysis thread feeds each chunk to two analyzers whose spans overlap, and posts the tempo
 * as a message, so the listener is called on the message thread.
 */
#include "engine/graph/LiveBpmDetector.h"

#include "engine/graph/TempoAnalyzer.h"
#include "audio/SqrtTable.h"
#include "dsp/VectorKernels.h"

namespace torvane_engine
{
namespace
{

    // One hook for all detectors. While it is null or answers false, handleMessage drops the
    // tempos it receives.
    std::atomic<LiveBpmDetector::ActivityHook> activityHook{nullptr};

    /** A tempo carried by value: a message dropped for a deleted detector frees everything it holds. */
    struct TempoMessage : juce::Message
    {
        explicit TempoMessage (double tempo) : bpm (tempo) {}
        const double bpm;
    };

    double pickTempo (const TempoResult (&results)[2])
    {
        const double high = results[1].bpm;
        // The second result wins only inside one octave, 85 up to but not including 170: 128 is
        // taken as it is, while 170 or 84 gives way to the first result, whatever that holds.
        return high >= 85.0 && high < 170.0 ? high : results[0].bpm;
    }

} // namespace

LiveBpmDetector::LiveBpmDetector (LiveBpmDetectorListener* tempoListener)
    : BrioAudioProcessor ("LiveBpmDetector", 0, 2), juce::Thread ("LiveBpmDetector"), listener (tempoListener)
{
    bpm_analysis::acquireSqrtTable();
}

LiveBpmDetector::~LiveBpmDetector()
{
    if (isThreadRunning())
        stopThread (1000);
    bpm_analysis::releaseSqrtTable();
}

void LiveBpmDetector::setActivityHook (ActivityHook hook) noexcept
{
    activityHook.store (hook);
}

int LiveBpmDetector::chunkLengthFor (double rate) noexcept
{
    const auto frames = static_cast<long long> (rate * 10.0);
    // Ten seconds of frames move up to the next multiple of 8192, and a chunk is half of that. At
    // 44100, 441000 frames become 442368 and the chunk 221184; an exact multiple still gains a
    // further 8192.
    return static_cast<int> ((frames / 8192 * 8192 + 8192) / 2);
}

void LiveBpmDetector::prepareToPlay (double rate, int samplesPerBlock)
{
    // Preparing again (a host at a new rate) must not replace the buffers under the running thread.
    if (prepared)
        releaseResources();

    sampleRate = rate;
    blockSize = samplesPerBlock;
    chunkLength = chunkLengthFor (rate);
    bufferLength = 2 * chunkLength;
    writePosition = 0;
    writeIndex.store (0);
    chunkWaiting.store (false);
    for (auto& b : buffers)
    {
        b = std::make_unique<juce::AudioBuffer<float>> (2, chunkLength);
        b->clear();
    }
    prepared = true;
    // Started last, because run reads the rate and the lengths as it begins and the buffers soon
    // after.
    startThread (juce::Thread::Priority::normal);
}

void LiveBpmDetector::releaseResources()
{
    stopThread (2000);
    if (isThreadRunning())
        return; // a thread still inside an iteration keeps its buffers
    freeBuffers();
    prepared = false;
}

void LiveBpmDetector::freeBuffers()
{
    for (auto& b : buffers)
        b.reset();
}

void LiveBpmDetector::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (!prepared || buffer.getNumChannels() < 2)
        return;

    const int n = buffer.getNumSamples();
    int done = 0;
    while (done < n)
    {
        auto& target = *buffers[writeIndex.load (std::memory_order_relaxed)];
        const int room = chunkLength - writePosition;
        // A block may cross the end of a chunk: with 184 frames of room, a block of 512 puts 184
        // here and the loop carries the other 328 to the start of the next chunk.
        const int count = std::min (room, n - done);
        for (int c = 0; c < 2; ++c)
            brx::copy32f (target.getWritePointer (c, writePosition), buffer.getReadPointer (c, done),
                          static_cast<size_t> (count));
        writePosition += count;
        done += count;

        if (writePosition == chunkLength)
        {
            writePosition = 0;
            // The analysis thread has not taken the last chunk: drop this one instead of overwriting that.
            if (!chunkWaiting.load (std::memory_order_acquire))
            {
                // The index flips before the flag is raised, so the analysis thread, once it sees
                // the flag, finds the full buffer at 1 - writeIndex. When the chunk is dropped the
                // index stays, and the same buffer fills again from its start.
                writeIndex.store (1 - writeIndex.load (std::memory_order_relaxed), std::memory_order_release);
                chunkWaiting.store (true, std::memory_order_release);
                handOvers.fetch_add (1);
                notify();
            }
        }
    }
}

void LiveBpmDetector::run()
{
    const int rate = juce::roundToInt (sampleRate);
    // 2 * bufferLength is four chunk lengths, the samples of two interleaved stereo chunks.
    auto make = [&] { return std::make_unique<TempoAnalyzer> (2 * bufferLength, rate, chunkLength, 1); };
    std::unique_ptr<TempoAnalyzer> analyzers[2] = {make(), make()};
    if (!analyzers[0]->isValid() || !analyzers[1]->isValid())
        return; // no tempo at this rate

    float* scratch = brx::allocate32f (static_cast<size_t> (2 * chunkLength));
    if (scratch == nullptr)
        return;

    int k = 0;
    while (!threadShouldExit())
    {
        if (chunkWaiting.load (std::memory_order_acquire))
        {
            auto& chunk = *buffers[1 - writeIndex.load (std::memory_order_acquire)];
            const float* channels[] = {chunk.getReadPointer (0), chunk.getReadPointer (1), nullptr};
            brx::interleave32f (scratch, channels, 2, static_cast<size_t> (chunkLength));
            // Lowered only after the chunk is copied to scratch: from here the audio thread may
            // flip the buffers and write over it. The slow analysis below works on scratch alone,
            // so it holds the buffer no longer than the copy takes.
            chunkWaiting.store (false, std::memory_order_release);

            for (auto& a : analyzers)
            {
                // Each analyzer gets its own copy, so nothing done to the samples in one feed
                // reaches the other.
                std::vector<float> copy (scratch, scratch + 2 * chunkLength);
                a->feed (copy.data());
            }

            if (k > 0 && !threadShouldExit())
            {
                // The analyzers take turns from the second chunk on: k = 1 evaluates analyzers[0],
                // k = 2 analyzers[1], k = 3 analyzers[0] again. The one evaluated is replaced by a
                // fresh one, so the analyzer made at k = 1 has heard chunks 2 and 3 when its turn
                // comes, and a tempo follows every chunk rather than every second one.
                auto& done = analyzers[(k + 1) % 2];
                TempoResult results[2];
                done->evaluate (results);
                done = make();
                postMessage (new TempoMessage (pickTempo (results)));
            }
            ++k;
            continue;
        }
        // A notify that arrives between the check above and this wait is kept by the thread's
        // event, so the chunk is not missed; stopThread wakes the wait too.
        wait (-1);
    }

    brx::free (scratch);
}

void LiveBpmDetector::handleMessage (const juce::Message& message)
{
    const auto* tempo = dynamic_cast<const TempoMessage*> (&message);
    if (tempo == nullptr)
        return;

    const auto hook = activityHook.load();
    // A tempo still queued when the thread has stopped, or been asked to, is dropped here, so the
    // listener hears none after a release.
    if (listener != nullptr && isThreadRunning() && !threadShouldExit() && hook != nullptr && hook())
        listener->liveBpmDetected (tempo->bpm);
}

} // namespace torvane_engine
