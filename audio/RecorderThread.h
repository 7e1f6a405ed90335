#pragma once

#include "audio/BufferingAudioSinkThread.h"
#include "audio/RecordingFileNamer.h"
#include "foundation/vice/BitFlags.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace rec
{

/** The "Recorder" thread: takes the engine's output from the audio thread in blocks, and writes up to six
    stereo stems ("A", "B", "C", "D", "aux", "mix"), each to its own file, with pausing, an optional wait
    for the first audible block and a pause when the recordings volume is almost full. A client's pause or
    resume takes effect at the frame that was stored last when it was asked. Change messages tell the
    recorder to refresh its state. */
class RecorderThread : public juce::ChangeBroadcaster, public BufferingAudioSinkThread
{
public:
    /** Mask bits of the stems. */
    enum StemBits
    {
        stemA = 1,
        stemB = 2,
        stemMix = 4,
        stemC = 8,
        stemD = 16,
        stemAux = 32,
        allStems = 63
    };

    /** Measures the free bytes on the volume of a folder. */
    using FreeSpaceProbe = std::function<juce::int64 (const juce::File&)>;

    /** An idle thread: quality 3, 44100 Hz, no format, no stem open, recordings in the default folder.
        Owner's thread. */
    RecorderThread();

    /** Stops the thread, closes every stem and deletes the shared output-stream thread. Owner's thread. */
    ~RecorderThread() override;

    /** Opens a file for every stem of `newMask` not open yet and closes those it no longer has; a given
        format replaces the current one. False, with the files of this call closed again, when the folder
        cannot be created, a file cannot be opened or the mask names no stem. Client's thread. */
    bool openStems (juce::AudioFormat* format, const vice::BitFlags& newMask);

    /** Closes every stem, clears prepared, paused, the frame count and the mask; false when a stem failed
        (no audio, or its file could not be written). Client's thread. */
    bool closeAll();

    /** Closes the stems of one slot and clears its mask bit; false when one failed. Client's thread. */
    bool closeSlot (int slot);

    /** Pauses or resumes from the frame stored last; a change message when it changes. Client's thread. */
    void setPaused (bool shouldPause);

    /** True while nothing is written. Any thread. */
    bool isPaused() const noexcept { return paused.load(); }

    /** Resumes as if a signal had arrived, when prepared and waiting for one. Client's thread. */
    void triggerNow();

    /** The wait-for-signal option and the stems that count for it. Client's thread. */
    void setWaitForSignal (bool shouldWait) noexcept { waitForSignal = shouldWait; }
    bool isWaitingForSignalOption() const noexcept { return waitForSignal.load(); }
    bool hasDetectedSignal() const noexcept { return signalDetected.load(); }
    void setWatchA (bool watch) noexcept { watched[0] = watch; }
    void setWatchB (bool watch) noexcept { watched[1] = watch; }
    void setWatchC (bool watch) noexcept { watched[3] = watch; }
    void setWatchD (bool watch) noexcept { watched[4] = watch; }

    /** Takes ownership of the format of new files; a different previous one is deleted. Client's thread. */
    void setFormat (juce::AudioFormat* newFormat);

    /** The format of new files, or null until one is chosen. Client's thread. */
    juce::AudioFormat* getFormat() const noexcept { return format.get(); }

    /** The 1-based quality option and the sample rate of new files. Client's thread. */
    void setQuality (int q) noexcept { quality = q; }
    void setSampleRate (double rate) noexcept { sampleRate = rate; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** The recordings folder and the namer's pattern. Client's thread. */
    void setRecordingsFolder (const juce::String& path);
    juce::File getRecordingsFolder() const { return recordingsFolder; }
    void setFilenamePattern (const juce::String& pattern) { namer.setPattern (pattern); }
    juce::String getFilenamePattern() const { return namer.getPattern(); }

    /** True while some slot has a file open. Client's thread. */
    bool hasOpenStems() const;

    /** The full paths of the six slots, empty for a slot never opened. Client's thread. */
    juce::StringArray getFilePaths() const;

    /** The quality options of the current format; none without one. Client's thread. */
    juce::StringArray getQualityOptions() const;

    /** The option name for a 1-based quality value, clamped to the list; the number itself when there is no
        list. Client's thread. */
    juce::String getQualityText (int value) const;

    /** The frames written since the last close-all, and as seconds. Any thread. */
    juce::int64 getFramesRecorded() const noexcept { return framesRecorded.load(); }
    double getElapsedSeconds() const noexcept { return elapsedSeconds.load(); }

    /** Whether the take paused itself because its folder could take no more: the volume is almost full or
        a write was refused. Cleared by the next open or close-all. Any thread. */
    bool hasRunOutOfRoom() const noexcept { return outOfRoom.load(); }

    /** Blocks lost because the FIFO was full, since the last close-all. Any thread. */
    juce::int64 getOverflowCount() const noexcept { return overflows.load(); }

    /** Opens the file of a new stem; null or not opened when it cannot be written. */
    using StreamOpener = std::function<std::unique_ptr<juce::FileOutputStream> (const juce::File&)>;

    /** Replaces the way stem files are opened (tests refuse some). Owner's thread, while idle. */
    void setStreamOpener (StreamOpener opener) { streamOpener = std::move (opener); }

    /** Replaces the free-space measurement (tests inject a small volume). Owner's thread, while idle. */
    void setFreeSpaceProbe (FreeSpaceProbe probe) { freeSpaceProbe = std::move (probe); }

    /** Sets the folder that new recorder threads start with; empty gives the Music folder and the
        application name. Any thread, before the first thread is built. */
    static void setDefaultRecordingsPath (const juce::String& path);

    /** Also forgets earlier pause requests. Owner's thread. */
    void prepare (int blockSize, double sampleRate) override;

protected:
    void processBlock (juce::AudioBuffer<float>& block) override;
    void onFifoOverflow() override;

private:
    struct StemRecord
    {
        juce::String name;
        int slot = 0;
        juce::File file;
        std::unique_ptr<juce::AudioFormatWriter> writer;
        std::unique_ptr<juce::FileOutputStream> stream;
        std::shared_ptr<std::atomic<bool>> failure;
        bool writerTried = false;
    };

    struct PauseRequest
    {
        juce::int64 frame;
        bool paused;
    };

    int quality = 3;
    double sampleRate = 44100.0;
    std::atomic<juce::int64> framesRecorded{0};
    std::atomic<double> elapsedSeconds{0.0};
    std::array<std::vector<std::unique_ptr<StemRecord>>, 6> slots;
    juce::StringArray filePaths;
    std::atomic<bool> paused{false};
    bool writingPaused = false;
    vice::BitFlags mask;
    std::array<std::atomic<bool>, 6> watched{};
    std::atomic<bool> waitForSignal{false};
    juce::File recordingsFolder;
    RecordingFileNamer namer;
    std::unique_ptr<juce::AudioFormat> format;
    juce::CriticalSection writerLock;
    juce::CriticalSection pauseLock;
    std::deque<PauseRequest> pauseRequests;
    std::atomic<juce::int64> overflows{0};
    std::atomic<bool> outOfRoom{false};
    FreeSpaceProbe freeSpaceProbe;
    StreamOpener streamOpener;
    std::vector<int> left, right;

    juce::AudioFormat& currentFormat();
    void createWriter (StemRecord& record);
    bool closeRecords (int slot);
    bool hasRefusedWrite() const;
    void pauseFromThread (bool shouldPause);
    bool hasSignal (const juce::AudioBuffer<float>& block) const;
    void writeFrames (const juce::AudioBuffer<float>& block, int start, int frames);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderThread)
};

} // namespace rec

namespace torvane_engine
{

/** The process-wide recorder thread, created (not started) on first use under its creation lock; null
    while it is being built. Any thread. */
rec::RecorderThread* getRecorderThread();

/** The process-wide recorder thread for a recorder that uses it until releaseRecorderThread: created when
    there is none, and counted, so that it outlives every recorder sharing it. Any thread. */
rec::RecorderThread& acquireRecorderThread();

/** Ends one recorder's use of the thread; the last user deletes it. Owner's thread. */
void releaseRecorderThread();

/** Deletes the process-wide recorder thread under its creation lock when no recorder uses it (a thread
    some recorder holds stays). Owner's thread. */
void deleteRecorderThread();

} // namespace torvane_engine
