/*
 * Writes the blocks of a FIFO to disk on a worker thread, as stereo stems: channels 2n and 2n + 1
 * of a block go to the files in slot n. openStems creates the files, the first frames for a slot
 * create its writer, and the close methods finish the files. Pauses asked for by other threads are
 * queued with their frame position, and processBlock splits its block there. writerLock guards the
 * records in the slots, pauseLock the queue and the writing state. The functions at the end share
 * one instance in the process and count its users.
 */
#include "audio/RecorderThread.h"

#include "audio/AsynchronousOutputStream.h"
#include "audio/ProcessSingleton.h"
#include "audio/SharedAsynchronousOutputStreamThread.h"
#include "audio/WavDataChunk.h"
#include "program/ProgramAccessors.h"
#include "settings/ProductFeatures.h"

#include <algorithm>
#include <cmath>

namespace rec
{

namespace
{
    /** Makes a RIFF WAV file's header claim the whole frames that are on disk when it claims more, as a
        take cut short by a full volume does: its writer counted frames that never reached the file.
        Rewrites 8 bytes inside the file, so it needs no space. Other files are left as they are. */
    void fitWavHeaderToFile (const juce::File& file)
    {
        if (!file.existsAsFile())
            return;
        const auto chunk = brio::findWavDataChunk (file);
        // A header that claims no more than the file holds is left alone, so a take that was
        // written completely is not touched.
        if (!chunk.has_value() || chunk->riff64 || chunk->claimedBytes <= chunk->wholeBytesOnDisk)
            return;
        juce::FileOutputStream out (file);
        if (!out.openedOk())
            return;
        // The RIFF size at byte 4 counts all that follows the first 8 bytes. With data starting at
        // 44 and 1000 whole bytes on disk, it becomes 1036 and the data size 1000.
        out.setPosition (4);
        out.writeInt ((int)(chunk->start + chunk->wholeBytesOnDisk - 8));
        out.setPosition (chunk->sizeFieldAt);
        out.writeInt ((int)chunk->wholeBytesOnDisk);
        out.flush();
    }

    // Ties a stem's mask bit to its slot. The slot is the index into the records, the file paths
    // and the watched flags, and it also picks the channel pair in a block.
    struct Stem
    {
        int bit;
        int slot;
        const char* name;
    };

    // The order in which stems are opened.
    constexpr Stem stems[] = {
        {RecorderThread::stemA, 0, "A"},     {RecorderThread::stemB, 1, "B"},
        {RecorderThread::stemC, 3, "C"},     {RecorderThread::stemD, 4, "D"},
        {RecorderThread::stemAux, 5, "aux"}, {RecorderThread::stemMix, 2, "mix"},
    };

    // processBlock takes 1024 bytes off the free space before comparing, so a take goes on only
    // while at least 1049600 bytes are free.
    constexpr juce::int64 minimumFreeBytes = 0xFFFFF;
    // About -100 dB relative to full scale; a peak has to exceed it to count as signal.
    constexpr float signalThreshold = 1.0e-5f;

    // Hold defaultPathLock while using the returned reference.
    juce::String& defaultRecordingsPath()
    {
        static juce::String path;
        return path;
    }

    juce::CriticalSection& defaultPathLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // The back end's saturating rule: NaN gives silence, anything beyond full scale the full scale.
    int toSixteenBits (float x) noexcept
    {
        // Only NaN differs from itself, so the comparison filters it out before the clamp.
        const double value = x == x ? static_cast<double> (x) * 32767.0 : 0.0;
        const double scaled = juce::jlimit (-32767.0, 32767.0, value);
        // The 16-bit value sits in the upper half of the int, where JUCE's integer writers expect
        // it. 1.0 becomes 32767 * 65536 = 2147418112, which still fits because the clamp came
        // first.
        return static_cast<int> (std::nearbyint (scaled)) * 65536;
    }
} // namespace

RecorderThread::RecorderThread()
    : BufferingAudioSinkThread ("Recorder", juce::Thread::Priority::normal, 16384, 131072, 12),
      namer (juce::File::getSpecialLocation (juce::File::userHomeDirectory), "%Y %m %D - "),
      freeSpaceProbe ([] (const juce::File& folder) { return folder.getBytesFreeOnVolume(); }),
      streamOpener ([] (const juce::File& file)
                    { return std::make_unique<juce::FileOutputStream> (file, 32768); })
{
    // StringArray::set appends when the index lies past the end, so the six entries must exist for
    // a path to land at its slot number.
    for (int i = 0; i < 6; ++i)
        filePaths.add ({});

    // Slot 5 is the aux stem, which counts for the signal wait from the start.
    watched[5] = true;

    juce::String path;
    {
        const juce::ScopedLock sl (defaultPathLock());
        if (defaultRecordingsPath().isEmpty())
            defaultRecordingsPath() =
                juce::File::getSpecialLocation (juce::File::userMusicDirectory).getFullPathName() + "/" +
                torvane_program::getApplicationName();
        path = defaultRecordingsPath();
    }
    recordingsFolder = juce::File (path);
    // writeFrames fills these two buffers without a bounds check, so a block must not be longer
    // than getBlockSize().
    left.resize (static_cast<size_t> (getBlockSize()));
    right.resize (static_cast<size_t> (getBlockSize()));
}

RecorderThread::~RecorderThread()
{
    // The worker must stand still before the records it writes to are destroyed. The shared stream
    // thread goes last, after the streams are closed.
    stopWorker();
    closeAll();
    format.reset();
    SharedAsynchronousOutputStreamThread::deleteInstance();
}

// Reaches only recorder threads built later, since the constructor copies the path into its own
// folder. An empty path brings back the music folder at the next construction.
void RecorderThread::setDefaultRecordingsPath (const juce::String& path)
{
    const juce::ScopedLock sl (defaultPathLock());
    defaultRecordingsPath() = path;
}

void RecorderThread::setRecordingsFolder (const juce::String& path)
{
    recordingsFolder = juce::File (path);
}

// Falls back to WAV when no format is held, so setFormat (nullptr) leads to WAV files.
juce::AudioFormat& RecorderThread::currentFormat()
{
    if (format == nullptr)
        format = std::make_unique<juce::WavAudioFormat>();

    return *format;
}

void RecorderThread::setFormat (juce::AudioFormat* newFormat)
{
    const juce::ScopedLock sl (writerLock);

    // Takes ownership. Handing in the format already held must do nothing, because resetting the
    // pointer to itself would delete the object it keeps.
    if (newFormat != format.get())
        format.reset (newFormat);
}

// Opens the stems that newMask adds, closes those it drops and leaves the others running. If one
// cannot be opened, the ones opened by this call are closed again: with A running and A and B
// asked for, a failing B gives false and A goes on. An empty mask closes the stems and also
// answers false.
bool RecorderThread::openStems (juce::AudioFormat* newFormat, const vice::BitFlags& newMask)
{
    if (newFormat != nullptr)
        setFormat (newFormat);

    auto& fileFormat = currentFormat();
    outOfRoom = false;

    if (!recordingsFolder.createDirectory().wasOk() || !recordingsFolder.isDirectory())
        return false;

    namer.setFolder (recordingsFolder);
    const juce::StringPairArray metadata (false);
    // Taken once, so the names of all stems in a take carry the same time.
    const auto now = juce::Time::getCurrentTime();
    namer.setExtension (fileFormat.getFileExtensions()[0]);

    const auto& features = getProductFeatures();
    bool failed = false;
    int opened = 0;

    for (const auto& stem : stems)
    {
        const bool wanted = newMask.testAny (stem.bit);
        const bool open = mask.testAny (stem.bit);

        if (wanted && !open)
        {
            if (stem.bit == stemA)
                namer.setSuffix (features.torvaneSpec ? " Torvane Recording" : " Channel A");
            else if (stem.bit == stemAux)
                namer.setSuffix (" Aux Input");
            else if (stem.bit == stemMix)
            {
                if (!features.cordelRequirements)
                    namer.setSuffix (" Master Mix");
            }
            else
                namer.setSuffix (juce::String (" Channel ") + stem.name);

            const auto file = namer.makeFile (now, metadata);
            // Pack names and patterns come from outside: only a file right inside the folder is opened.
            auto stream = file.getParentDirectory() == recordingsFolder ? streamOpener (file) : nullptr;

            if (stream != nullptr && stream->openedOk())
            {
                auto record = std::make_unique<StemRecord>();
                record->name = stem.name;
                record->slot = stem.slot;
                record->file = file;
                record->stream = std::move (stream);

                // The file is opened before the lock is taken, so a slow disk does not hold up the
                // worker, which needs the same lock to write.
                const juce::ScopedLock sl (writerLock);
                slots[static_cast<size_t> (stem.slot)].push_back (std::move (record));
                filePaths.set (stem.slot, file.getFullPathName());
                // Collected apart from mask, so that a failure can undo just what this call
                // opened.
                opened |= stem.bit;
            }
            else
            {
                failed = true;
            }
        }
        else if (!wanted && open)
        {
            closeRecords (stem.slot);
            mask.clearBits (stem.bit);
        }
    }

    if (failed || !newMask.testAny (allStems))
    {
        // A refused start leaves nothing half open for the next one.
        for (const auto& stem : stems)
            if ((opened & stem.bit) != 0)
                closeRecords (stem.slot);

        mask = mask.getValue() & newMask.getValue();
        return false;
    }

    mask = newMask;
    return true;
}

// Ends the records of one slot and answers whether all of them came out well. A record that never
// got a writer counts as failed if its file is empty, which is then deleted, or if creating a
// writer was tried in vain. The caller must pass a slot from 0 to 5.
bool RecorderThread::closeRecords (int slot)
{
    bool ok = true;
    auto& records = slots[static_cast<size_t> (slot)];

    const juce::ScopedLock sl (writerLock);

    while (!records.empty())
    {
        auto record = std::move (records.back());
        records.pop_back();

        if (record->writer != nullptr)
        {
            // Destroying the writer completes and closes the file. The last bytes can still fail
            // at that point, so the mark is read afterwards, and the header is corrected only once
            // the file is closed.
            record->writer.reset();
            const bool failed = record->failure->load();
            if (failed)
                fitWavHeaderToFile (record->file);
            ok = ok && !failed;
        }
        else
        {
            // The stream is closed first, so that the size is final and the file can be deleted.
            record->stream.reset();

            if (record->failure != nullptr && record->failure->load())
                ok = false;

            if (record->file.existsAsFile() && record->file.getSize() == 0)
            {
                record->file.deleteFile();
                ok = false;
            }
            else if (record->writerTried)
            {
                ok = false;
            }
        }
    }

    return ok;
}

// Also empties the path and clears the stem's bit, so that the next openStems sees it as closed.
// An index outside 0 to 5 changes nothing and answers false.
bool RecorderThread::closeSlot (int slot)
{
    if (!juce::isPositiveAndBelow (slot, 6))
        return false;

    const bool ok = closeRecords (slot);
    filePaths.set (slot, {});

    for (const auto& stem : stems)
        if (stem.slot == slot)
            mask.clearBits (stem.bit);

    return ok;
}

// Closes the take and resets its state for the next one. The file paths stay, so the list can
// still be read afterwards.
bool RecorderThread::closeAll()
{
    bool ok = true;

    for (int slot = 0; slot < 6; ++slot)
        ok = closeRecords (slot) && ok;

    // Reading and clearing in one step loses no overflow counted in between.
    if (const auto lost = overflows.exchange (0); lost > 0)
        juce::Logger::writeToLog ("Recorder: " + juce::String (lost) +
                                  " blocks lost, the recording thread was late");

    setPrepared (false);
    outOfRoom = false;
    paused = false;
    {
        const juce::ScopedLock sl (pauseLock);
        // A request left over from this take would otherwise act on the next one.
        pauseRequests.clear();
        writingPaused = false;
    }
    framesRecorded = 0;
    elapsedSeconds = 0.0;
    mask = 0;
    return ok;
}

// The flag changes at once, the writing only when the worker reaches the frame stored last at this
// moment. What was fed before a pause is therefore still written, however late the worker is.
void RecorderThread::setPaused (bool shouldPause)
{
    {
        const juce::ScopedLock sl (pauseLock);

        if (shouldPause == paused.load())
            return;

        paused = shouldPause;
        pauseRequests.push_back ({getFramesStored(), shouldPause});
    }
    sendChangeMessage();
}

// Ends the wait for a signal by hand; does nothing unless a prepared take is still waiting.
void RecorderThread::triggerNow()
{
    if (isPrepared() && waitForSignal.load() && !signalDetected.load())
    {
        setPaused (false);
        signalDetected = true;
    }
}

// The worker's own pause. It acts on the writing at once, without the queue, and drops requests
// still pending so that they cannot undo it.
void RecorderThread::pauseFromThread (bool shouldPause)
{
    bool changed = false;
    {
        const juce::ScopedLock sl (pauseLock);
        changed = paused.load() != shouldPause;
        paused = shouldPause;
        writingPaused = shouldPause;
        pauseRequests.clear();
    }

    if (changed)
        sendChangeMessage();
}

void RecorderThread::prepare (int blockFrames, double rate)
{
    BufferingAudioSinkThread::prepare (blockFrames, rate);
    const juce::ScopedLock sl (pauseLock);
    pauseRequests.clear();
    // A take prepared while paused writes nothing until a resume arrives.
    writingPaused = paused.load();
}

bool RecorderThread::hasOpenStems() const
{
    const juce::ScopedLock sl (writerLock);
    return std::any_of (slots.begin(), slots.end(), [] (const auto& records) { return !records.empty(); });
}

juce::StringArray RecorderThread::getFilePaths() const
{
    return filePaths;
}

juce::StringArray RecorderThread::getQualityOptions() const
{
    return format != nullptr ? format->getQualityOptions() : juce::StringArray();
}

juce::String RecorderThread::getQualityText (int value) const
{
    const auto options = getQualityOptions();

    if (options.isEmpty())
        return juce::String (value);

    // Quality counts from 1: value 1 gives the first option, and values out of range give the
    // nearest one.
    return options[juce::jlimit (0, options.size() - 1, value - 1)];
}

void RecorderThread::onFifoOverflow()
{
    // Only counts; closeAll writes the log line.
    ++overflows;
}

bool RecorderThread::hasSignal (const juce::AudioBuffer<float>& block) const
{
    if (block.hasBeenCleared())
        return false;

    for (const auto& stem : stems)
    {
        // The mix is not examined itself. A watched stem counts when it or the mix is being
        // recorded, so with only the mix open a signal on a watched A still starts the take. Stems
        // whose channel pair the block lacks are skipped.
        if (stem.bit == stemMix || !watched[static_cast<size_t> (stem.slot)].load() ||
            !mask.testAny (stem.bit | stemMix) || 2 * stem.slot + 1 >= block.getNumChannels())
            continue;

        for (int side = 0; side < 2; ++side)
        {
            const auto range = block.findMinMax (2 * stem.slot + side, 0, block.getNumSamples());

            // Both ends matter, since the peak may be negative: a range from -0.2 to 0.1 has a
            // peak of 0.2.
            if (juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd())) > signalThreshold)
                return true;
        }
    }

    return false;
}

// Call with writerLock held. The record gives up its stream here for good, so a failed attempt is
// not repeated for later blocks, and writerTried lets closeRecords report it.
void RecorderThread::createWriter (StemRecord& record)
{
    record.writerTried = true;
    auto stream = std::make_unique<AsynchronousOutputStream> (record.stream.release(), true);
    // Fetched while the stream surely exists; if no writer is made, the stream is destroyed at the
    // end of this method.
    record.failure = stream->getFailureMark();
    record.writer.reset (currentFormat().createWriterFor (stream.get(), sampleRate, 2, 16, {}, quality - 1));

    // A writer owns its stream, so the local pointer must let go or it would be deleted twice.
    if (record.writer != nullptr)
        stream.release();
}

void RecorderThread::writeFrames (const juce::AudioBuffer<float>& block, int start, int frames)
{
    const juce::ScopedLock sl (writerLock);

    for (int slot = 0; slot < block.getNumChannels() / 2; ++slot)
    {
        auto& records = slots[static_cast<size_t> (slot)];

        if (records.empty())
            continue;

        auto& first = *records.front();

        if (first.writer == nullptr && first.stream != nullptr)
            createWriter (first);

        if (first.writer == nullptr)
            continue;

        // JUCE writers recognise the end of the channel list by a null pointer.
        const float* channels[3] = {block.getReadPointer (2 * slot, start),
                                    block.getReadPointer (2 * slot + 1, start), nullptr};
        const int* samples[3] = {left.data(), right.data(), nullptr};

        // Float writers (Ogg Vorbis, AAC) take the samples as they are, the others 16-bit integers.
        if (first.writer->isFloatingPoint())
        {
            // The cast only satisfies the signature of write(); the float bits are not converted.
            samples[0] = reinterpret_cast<const int*> (channels[0]);
            samples[1] = reinterpret_cast<const int*> (channels[1]);
        }
        else
        {
            for (int i = 0; i < frames; ++i)
            {
                left[static_cast<size_t> (i)] = toSixteenBits (channels[0][i]);
                right[static_cast<size_t> (i)] = toSixteenBits (channels[1][i]);
            }
        }

        for (auto& record : records)
            if (record->writer != nullptr)
                record->writer->write (samples, frames);
    }
}

void RecorderThread::processBlock (juce::AudioBuffer<float>& block)
{
    setPrepared (true);
    // Counted on the same scale as the frames in the pause requests, so the two can be compared.
    const juce::int64 blockStart = getFramesTaken();
    const int frames = block.getNumSamples();

    if (waitForSignal.load() && !signalDetected.load())
    {
        // The take stays paused and silent blocks are dropped. Once a signal is found, the pause
        // is lifted before the loop below, so that block is written from its first frame.
        if (!paused.load())
            pauseFromThread (true);

        if (!hasSignal (block))
            return;

        pauseFromThread (false);
        signalDetected = true;
    }

    int written = 0;
    int position = 0;

    // Splits the block at each pause request. With a block of 512 frames starting at frame 1000, a
    // pause at 1200 and a resume at 1300, frames 0 to 199 and 300 to 511 are written, 412 in all.
    while (position < frames)
    {
        int end = frames;
        bool pausedNow = false;
        {
            const juce::ScopedLock sl (pauseLock);

            // Takes every request due by now, late ones included. The next one then lies ahead of
            // position, so each pass moves forward.
            while (!pauseRequests.empty() && pauseRequests.front().frame <= blockStart + position)
            {
                writingPaused = pauseRequests.front().paused;
                pauseRequests.pop_front();
            }

            if (!pauseRequests.empty())
                end = static_cast<int> (
                    juce::jmin<juce::int64> (frames, pauseRequests.front().frame - blockStart));

            pausedNow = writingPaused;
        }

        // The lock is free again here, so setPaused does not wait for the writing.
        if (!pausedNow)
        {
            writeFrames (block, position, end - position);
            written += end - position;
        }

        position = end;
    }

    if (written > 0)
    {
        // Paused stretches are left out, so the elapsed time matches the length of the audio
        // handed to the writers.
        framesRecorded += written;
        elapsedSeconds = static_cast<double> (framesRecorded.load()) / sampleRate;
    }

    // A refused write (a full volume the probe did not see coming, a quota) stops the take like the guard:
    // what reached the file up to there stays readable.
    if (freeSpaceProbe (recordingsFolder) - 1024 <= minimumFreeBytes || hasRefusedWrite())
    {
        // Set before the messages go out, so that a listener finds it when it looks. The extra
        // message is for a take that was already paused, where pauseFromThread sends none.
        outOfRoom = true;
        pauseFromThread (true);
        sendChangeMessage();
    }
}

bool RecorderThread::hasRefusedWrite() const
{
    const juce::ScopedLock sl (writerLock);
    for (const auto& records : slots)
        for (const auto& record : records)
            if (record->failure != nullptr && record->failure->load())
                return true;
    return false;
}

} // namespace rec

namespace torvane_engine
{

namespace
{
    using Slot = brio::ProcessSingleton<rec::RecorderThread>;
    // True while the constructor runs. The creation lock lets its own thread in again, so a call
    // made from inside the construction gets null instead of building a second instance.
    std::atomic<bool> constructing{false};
    int threadUsers = 0; // recorders holding the thread, under the creation lock

    rec::RecorderThread* createUnderLock()
    {
        if (Slot::instance.load() == nullptr && !constructing.exchange (true))
        {
            // Stored only after construction, so readers that take no lock see a finished object.
            Slot::instance.store (new rec::RecorderThread());
            constructing = false;
        }
        return Slot::instance.load();
    }
} // namespace

rec::RecorderThread* getRecorderThread()
{
    if (auto* existing = Slot::instance.load())
        return existing;

    const juce::ScopedLock sl (Slot::creationLock());
    return createUnderLock();
}

// Needs one releaseRecorderThread for each call. Not to be called from inside the thread's
// construction, when there is no instance to refer to.
rec::RecorderThread& acquireRecorderThread()
{
    const juce::ScopedLock sl (Slot::creationLock());
    auto* thread = createUnderLock();
    jassert (thread != nullptr);
    ++threadUsers;
    return *thread;
}

void releaseRecorderThread()
{
    const juce::ScopedLock sl (Slot::creationLock());
    jassert (threadUsers > 0);
    // Only the last user deletes the thread. The pointer is cleared before the destructor runs, so
    // getRecorderThread does not hand out a dying instance.
    if (threadUsers > 0 && --threadUsers == 0)
        delete Slot::instance.exchange (nullptr);
}

// Removes an instance that getRecorderThread created and nobody acquired; while a recorder holds
// the thread, nothing happens.
void deleteRecorderThread()
{
    const juce::ScopedLock sl (Slot::creationLock());
    if (threadUsers == 0)
        delete Slot::instance.exchange (nullptr);
}

} // namespace torvane_engine
