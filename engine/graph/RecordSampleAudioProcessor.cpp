#include "engine/graph/RecordSampleAudioProcessor.h"

#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/AudioBufferReader.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadPlayMode.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaSource.h"
#include "audio/SampleMemoryReadWriterFromReader.h"

#include <algorithm>

namespace torvane_engine
{

namespace
{

    /** "Repeat Freq" index for takes of 1, 2, 4, 8 and 16 beats, else -1. */
    int repeatIndexForBeats (int beats) noexcept
    {
        switch (beats)
        {
        case 1:
            return 5;
        case 2:
            return 6;
        case 4:
            return 7;
        case 8:
            return 8;
        case 16:
            return 9;
        default:
            return -1;
        }
    }

} // namespace

RecordSampleAudioProcessor::RecordSampleAudioProcessor (Host& owner)
    : brio::BrioAudioProcessor ("SampleRecord", 1, 2), host (owner)
{
    recordingParam = addParameter (0.0f, "Recording");
    update = std::make_unique<task::MessageThreadFlag> ([this] { handleUpdate(); });
}

RecordSampleAudioProcessor::~RecordSampleAudioProcessor()
{
    update.reset();
    dropWriter();
    auto* pad = target.load();
    leaveTarget();
    releaseTakesNotIn (pad);
    if (deletePreviousPending.exchange (false))
        delete std::exchange (previousSource, nullptr);
}

void RecordSampleAudioProcessor::dropWriter()
{
    // Deleting a running writer stops it without its callback.
    auto* done = finishedWriter.exchange (nullptr);
    if (done != runningWriter.get())
        delete done;
    runningWriter.reset();
    writeFailed = false;
}

void RecordSampleAudioProcessor::releaseTakesNotIn (PadAudioProcessor* pad)
{
    for (auto* take : {&takeA, &takeB})
    {
        if (pad != nullptr && take->source != nullptr && pad->getMediaSource() == take->source)
            take->source = nullptr, take->buffer = nullptr; // the pad's now
        else
            releaseTake (*take);
    }
    recordingTake = nullptr;
    playingTake = nullptr;
}

bool RecordSampleAudioProcessor::recordingOn() noexcept
{
    return getParameterValue (recordingParam) >= 0.5f;
}

bool RecordSampleAudioProcessor::isRecording()
{
    return recordingOn();
}

void RecordSampleAudioProcessor::setRecordingParam (bool on) noexcept
{
    setParameter (recordingParam, on ? 1.0f : 0.0f);
}

void RecordSampleAudioProcessor::prepareToPlay (double rate, int size)
{
    // A take holds frames of the rate it was made at: one recording when the processor is prepared at
    // another rate ends where it is, rather than go on with frames of the new rate; one armed and not yet
    // started gets its takes again at the new rate, its beats as long as before.
    const bool armed = target.load() != nullptr && !recordingOn() && !wasRecording && passes == 0 &&
                       writePosition == 0 && !endPending && !finishPending;
    const bool rateChanged = rate != sampleRate;
    if (rateChanged && recordingOn())
        stopRecording();
    sampleRate = rate;
    blockSize = size;
    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != size)
        scratch.setSize (2, std::max (size, 1));
    scratch.clear();
    if (armed && rateChanged && !makeTakes (beats, tempo))
    {
        cancelRecording();
        host.finishRecording (drumGrid);
    }
}

bool RecordSampleAudioProcessor::canMakeTakes (int takeBeats, double clockTempo) const noexcept
{
    return clockTempo > 0.0 && blockSize > 0 && sampleRate > 0.0 && takeBeats > 0;
}

bool RecordSampleAudioProcessor::makeTakes (int takeBeats, double clockTempo)
{
    if (!canMakeTakes (takeBeats, clockTempo))
        return false;
    auto length = (juce::int64) ((double)takeBeats * 60.0 / clockTempo * sampleRate);
    length = std::min (length, (juce::int64) ((double)kMaxTakeMs * sampleRate / 1000.0));
    if (length % blockSize != 0)
        length = (length / blockSize + 1) * blockSize;

    releaseTake (takeA);
    releaseTake (takeB);
    makeTake (takeA, (int)length);
    makeTake (takeB, (int)length);
    if (takeA.source == nullptr || takeB.source == nullptr)
    {
        releaseTake (takeA);
        releaseTake (takeB);
        return false;
    }
    takeLength.store ((int)length, std::memory_order_relaxed);
    return true;
}

void RecordSampleAudioProcessor::makeTake (Take& take, int length)
{
    auto buffer = std::make_unique<juce::AudioBuffer<float>> (2, length);
    buffer->clear();
    take.buffer = buffer.get();
    take.rate = sampleRate;
    juce::AudioFormatReader* reader = new AudioBufferReader (std::move (buffer), sampleRate);
    int error = 0;
    take.source =
        MediaReaderFactory::getInstance()->createMediaSource ({}, reader, error, false, false, -1.0, 0.0, -1);
    delete reader; // left to the caller only when no source was made
    if (take.source == nullptr)
    {
        take.buffer = nullptr;
        return;
    }
    // Prepared here, so that installing it on the audio thread prepares nothing.
    take.source->prepareToPlay (blockSize, sampleRate);
}

void RecordSampleAudioProcessor::releaseTake (Take& take)
{
    delete std::exchange (take.source, nullptr); // its reader deletes the buffer
    take.buffer = nullptr;
}

bool RecordSampleAudioProcessor::prepareRecording (PadAudioProcessor* newTarget,
                                                   std::unique_ptr<juce::OutputStream> stream, int givenBeats,
                                                   bool overdubbing, bool drumPad)
{
    // The last recording's takes are held until its end on this thread, also after its last block: one is
    // the pad's media then, the other the file's being written.
    if (newTarget == nullptr || target.load() != nullptr || recordingOn() || takeA.source != nullptr ||
        takeB.source != nullptr)
        return false;

    drumGrid = drumPad;
    const double clockTempo = host.getTempo();
    const bool hadMedia = newTarget->getMediaSource() != nullptr;
    const int takeBeats = hadMedia && overdubbing ? newTarget->getGivenBeats() : givenBeats;
    if (!canMakeTakes (takeBeats, clockTempo))
    {
        DBG ("SampleRecord: no recording without a tempo, a block size and a length in beats");
        host.finishRecording (drumGrid);
        return false;
    }

    if (!makeTakes (takeBeats, clockTempo))
    {
        host.finishRecording (drumGrid);
        return false;
    }

    outputFile = juce::File();
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (stream.get()))
        outputFile = file->getFile();
    outputStream = std::move (stream);
    overdub = overdubbing;
    writePosition = 0;
    passes = 0;
    tempo = clockTempo;
    beats = takeBeats;
    playingTake.store (&takeA);
    recordingTake.store (&takeB);
    keepMediaOnStart = hadMedia && overdub;
    deletePreviousPending = false;
    previousSource = newTarget->getMediaSource();
    previousDetachPending = previousSource != nullptr;
    savedLooping = newTarget->isLooping();
    newTarget->setLooping (false);
    endPending = false;
    finishPending = false;
    startCommitPending = false;
    unheardStart = false;
    abandonPending = false;
    writeFailed = false;
    // Joined here rather than at the start, which may come on the audio thread.
    newTarget->addListener (this);
    listening = true;
    target.store (newTarget, std::memory_order_release);
    return true;
}

void RecordSampleAudioProcessor::startRecording()
{
    auto* pad = target.load (std::memory_order_acquire);
    if (pad == nullptr || recordingOn())
        return;
    pad->setRecording (true);
    if (!keepMediaOnStart)
        startCommitPending = true;
    setRecordingParam (true);
    unheardStart = true; // after the parameter: a block that saw it clears the flag
    host.startClockOnPlay();
}

void RecordSampleAudioProcessor::stopRecording()
{
    if (!recordingOn())
        return;
    if (auto* pad = target.load (std::memory_order_acquire))
        pad->setRecording (false);
    setRecordingParam (false);
}

void RecordSampleAudioProcessor::leaveTarget()
{
    if (auto* pad = target.load(); pad != nullptr && listening)
        pad->removeListener (this);
    listening = false;
}

void RecordSampleAudioProcessor::cancelRecording()
{
    // Under the audio lock: a block may be writing into the recording take.
    const ScopedAudioLock audio (host);
    wasRecording = false;
    if (recordingOn())
    {
        if (auto* pad = target.load())
            pad->setRecording (false);
        setRecordingParam (false);
    }
    if (auto* pad = target.load(); pad != nullptr && listening)
        pad->setLooping (savedLooping); // the pad goes on as it was
    leaveTarget();
    dropWriter();
    // The take the pad has installed is the pad's; every other take is freed once.
    releaseTakesNotIn (target.exchange (nullptr));
    endPending = false;
    finishPending = false;
    startCommitPending = false;
    unheardStart = false;
    abandonPending = false;
    previousDetachPending = false;
    if (deletePreviousPending.exchange (false))
        delete std::exchange (previousSource, nullptr);
    previousSource = nullptr; // still the pad's when it was never replaced
    outputStream.reset();
}

void RecordSampleAudioProcessor::renderTarget (int offset, int count, juce::MidiBuffer& midi) noexcept
{
    for (int c = 0; c < 2; ++c)
        viewChannels[(size_t)c] = scratch.getWritePointer (c) + offset;
    viewChannels[2] = nullptr;
    scratchView.setDataToReferTo (viewChannels.data(), 2, count);
    scratchView.clear();
    if (auto* pad = target.load (std::memory_order_relaxed))
        pad->processBlock (scratchView, midi);
}

void RecordSampleAudioProcessor::recordFrames (const juce::AudioBuffer<float>& block, int position,
                                               int offset, int count) noexcept
{
    auto* take = recordingTake.load (std::memory_order_relaxed);
    if (take == nullptr || take->buffer == nullptr)
        return;
    const int channels = std::min (block.getNumChannels(), 2);
    for (int c = 0; c < channels; ++c)
    {
        auto* out = take->buffer->getWritePointer (c, position);
        const auto* rendered = scratch.getReadPointer (c, offset);
        const auto* in = block.getReadPointer (c, offset);
        for (int i = 0; i < count; ++i)
            out[i] = rendered[i] + in[i];
    }
}

void RecordSampleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const bool rec = recordingOn();
    auto* pad = target.load (std::memory_order_acquire);
    if (!rec || pad == nullptr)
    {
        if (pad != nullptr && finishPending.exchange (false))
        {
            commitTake();
            playingTake.store (nullptr, std::memory_order_release);
            target.store (nullptr, std::memory_order_release);
            update->raise();
        }
        if (wasRecording)
        {
            unheardStart = false;
            endPending = true;
            update->raise();
        }
        else if (pad != nullptr && unheardStart.exchange (false))
        {
            // Stopped before a block recorded a frame.
            abandonPending = true;
            update->raise();
        }
        wasRecording = false;
        return;
    }
    unheardStart.store (false, std::memory_order_relaxed);

    if (startCommitPending.exchange (false))
        commitTake();
    if (!wasRecording)
        if (const int index = repeatIndexForBeats (beats); index >= 0)
        {
            // Stored in the block; the pad's listeners hear it on the message thread.
            pad->setLocalParameter (PadAudioProcessor::kRepeatFreq, false,
                                    PadAudioProcessor::repeatFrequencyToValue (index));
            pad->notifyLocalParameter (PadAudioProcessor::kRepeatFreq);
        }

    const int length = takeLength.load (std::memory_order_relaxed);
    const int frames = std::min (buffer.getNumSamples(), scratch.getNumSamples());
    const int n = std::min (frames, length - writePosition);
    int rendered = 0;
    if (n > 0)
    {
        renderTarget (0, n, midi);
        rendered = n;
    }

    int offset = 0;
    int m = n;
    if (n < frames)
    {
        if (n >= 1)
            recordFrames (buffer, writePosition, 0, n);
        if (!overdub && recordingOn())
        {
            pad->setRecording (false);
            setRecordingParam (false);
        }
        commitTake();
        ++passes;
        m = 0;
        if (overdub)
        {
            renderTarget (n, frames - n, midi);
            rendered = frames;
            offset = n;
            m = frames - n;
        }
        writePosition = 0;
    }

    if (m > 0)
    {
        recordFrames (buffer, writePosition, offset, m);
        if (recordMode == padMode)
            for (int c = 0; c < std::min (buffer.getNumChannels(), 2); ++c)
                buffer.copyFrom (c, 0, scratch, c, 0, rendered);
        writePosition += m;
    }
    wasRecording = rec;
}

void RecordSampleAudioProcessor::commitTake() noexcept
{
    auto* pad = target.load (std::memory_order_relaxed);
    if (pad == nullptr)
        return;
    const auto playMode = static_cast<PadPlayMode> (pad->getPlayMode());
    auto* nowPlaying = recordingTake.exchange (playingTake.load (std::memory_order_relaxed));
    playingTake.store (nowPlaying, std::memory_order_release);

    pad->exchangeMediaSource (nullptr, 0, -1.0); // detached: a take or the previous media, both kept
    const bool rec = recordingOn();
    if (playMode == PadPlayMode::loop || rec)
    {
        host.startClockOnPlay();
        pad->setMediaPending (true);
        pad->startPlayback (true);
    }
    pad->exchangeMediaSource (nowPlaying != nullptr ? nowPlaying->source : nullptr, beats, tempo);
    if (playMode != PadPlayMode::loop && !rec)
        pad->requestStop (true);
    else if (pad->isStartedOnGrid())
        pad->resetPhaseReference();
    if (!rec)
        pad->setLooping (savedLooping);
    // The previous media is detached now; the message thread deletes it (the audio thread never reads the
    // pointer, which that thread clears).
    if (previousDetachPending.exchange (false))
    {
        deletePreviousPending = true;
        update->raise();
    }
}

void RecordSampleAudioProcessor::handleUpdate()
{
    if (deletePreviousPending.exchange (false))
    {
        // Detached by the audio thread at its exchange; the pad no longer refers to it.
        delete std::exchange (previousSource, nullptr);
    }

    if (finishedWriter.load() != nullptr && playingTake.load (std::memory_order_acquire) == nullptr)
    {
        // Deleting the writer finishes the file.
        auto* done = finishedWriter.exchange (nullptr);
        if (done == runningWriter.get())
            runningWriter.reset();
        else
            delete done;
        if (auto* take = recordingTake.exchange (nullptr))
            releaseTake (*take);
        // The take the pad plays is now the pad's.
        for (auto* take : {&takeA, &takeB})
            take->source = nullptr, take->buffer = nullptr;
        if (writeFailed.exchange (false))
        {
            DBG ("SampleRecord: " << brio::SampleMemoryReadWriter::kWriteError << " "
                                  << outputFile.getFullPathName());
            outputFile.deleteFile();
            leaveTarget();
            host.finishRecording (drumGrid);
        }
        else if (host.insertRecordedTrack (drumGrid) < 0)
        {
            DBG ("SampleRecord: the recorded track could not be inserted");
        }
        outputFile = juce::File();
    }

    if (abandonPending.exchange (false))
        abandonUnheardRecording();

    if (endPending.exchange (false))
    {
        leaveTarget();
        completeRecordingTake();
        auto* written = passes > 0 ? playingTake.load() : recordingTake.load();
        if (written != nullptr)
            writeTake (*written);
        finishPending = true;
    }
}

void RecordSampleAudioProcessor::abandonUnheardRecording()
{
    // Nothing was recorded: the pad keeps its media (and, through the cancellation, its looping), the empty
    // file goes, and the pad's recording ends as a refused one does.
    const auto file = std::exchange (outputFile, juce::File());
    const bool grid = drumGrid;
    cancelRecording();
    if (file.existsAsFile() && file.getSize() == 0)
        file.deleteFile();
    host.finishRecording (grid);
}

void RecordSampleAudioProcessor::completeRecordingTake()
{
    auto* take = recordingTake.load();
    if (take == nullptr || take->buffer == nullptr)
        return;
    const int length = take->buffer->getNumSamples();
    const int h = writePosition;
    if (h >= length)
        return;
    if (previousSource != nullptr)
    {
        if (auto* reader = previousSource->getReader())
        {
            const auto count = (int)std::min<juce::int64> (length - h, reader->lengthInSamples - h);
            if (count > 0)
                reader->read (take->buffer, h, count, h, true, true);
        }
        return;
    }
    if (auto* playing = playingTake.load(); playing != nullptr && playing->buffer != nullptr)
        for (int c = 0; c < take->buffer->getNumChannels(); ++c)
            take->buffer->copyFrom (c, h, *playing->buffer,
                                    std::min (c, playing->buffer->getNumChannels() - 1), h, length - h);
}

void RecordSampleAudioProcessor::writeTake (Take& take)
{
    if (outputStream == nullptr || take.buffer == nullptr)
        return;
    const int length = take.buffer->getNumSamples();
    auto writer = std::make_unique<brio::SampleMemoryReadWriterFromReader> (
        new AudioBufferReader (take.buffer, take.rate), 0, length, 0, take.rate);
    auto* stream = outputStream.get();
    if (!writer->writeTo (stream, "wav", take.buffer->getNumChannels(), 16, &writeDone, take.rate, this))
    {
        // No writer on this stream: nothing will call back; end as for a failed write.
        outputStream.reset();
        writeFailed = true;
        finishedWriter = writer.release();
        update->raise();
        return;
    }
    outputStream.release(); // the writer's now
    runningWriter = std::move (writer);
}

void RecordSampleAudioProcessor::writeDone (void* userData, brio::SampleMemoryReadWriter* writer,
                                            const juce::String& error)
{
    auto& self = *static_cast<RecordSampleAudioProcessor*> (userData);
    if (error.isNotEmpty())
        self.writeFailed = true;
    self.finishedWriter.store (writer, std::memory_order_release);
    self.update->raise();
}

} // namespace torvane_engine
