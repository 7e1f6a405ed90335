#pragma once

#include "audio/RecorderListener.h"
#include "foundation/core/Notifier.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace rec
{
class RecorderCallback;
class RecorderThread;
} // namespace rec

namespace brio
{

/** The engine's one audio recorder: starts and stops recordings, chooses format, quality, folder and
    file-name pattern, and tells its listeners what the recording does. A front over the process-wide
    recorder thread. Message thread unless said otherwise. */
class Recorder : public juce::ChangeListener,
                 public core::Notifier<Recorder, RecorderListener>,
                 public juce::MessageListener
{
public:
    /** Shows one of the recorder's alerts (title, text); tests replace it. */
    using AlertPresenter = std::function<void (const juce::String&, const juce::String&)>;

    /** The process-wide recorder, created on first use; null while it is being built. Any thread. */
    static Recorder* getInstance();

    /** Deletes the process-wide recorder, if any. Message thread, at shut-down. */
    static void deleteInstance();

    /** A recorder over the process-wide recorder thread, which it pauses. */
    Recorder();

    /** Pauses the thread, closes every stem and deletes the thread. */
    ~Recorder() override;

    /** The callback the engine feeds with its output. Any thread. */
    rec::RecorderCallback* getCallback() const noexcept { return callback.get(); }

    /** True while the thread is prepared and not paused. Any thread (the audio thread once per block). */
    bool isRecording() const noexcept { return recording.load(); }

    /** True while a started recording waits for its first signal. Any thread. */
    bool isWaitingForSignal() const noexcept { return waiting.load(); }

    /** Starts a recording of the stem mask; false, with nothing left open, when a listener vetoes it or
        no file could be opened. A start that found no file to write in the recordings folder also shows
        the alert "Recording could not start", naming the folder and why (on the message thread). */
    bool start();

    /** Ends the recording: everything fed before the pause is written, the files are closed, and the
        listeners get the file list (on the message thread). Any thread. */
    void stop();

    /** Pauses or resumes at the frame fed last; answers the paused flag. Any thread. */
    bool setPaused (bool shouldPause);

    /** Pauses, then closes every stem (-1) or one slot's. */
    void closeStem (int index);

    /** The stems the next start opens. */
    void setStemMask (int mask) noexcept { stems = mask; }

    /** Hands the input channel selection to the thread. While no block is fed. */
    void setInputChannels (const juce::BigInteger& channels);

    /** The sample rate and the 1-based quality option of new files. */
    void setSampleRate (double rate);
    void setQuality (int quality);

    /** The sample rate of new files, and of the take while one runs. While no take starts. */
    double getSampleRate() const noexcept;

    /** Chooses the file format: 0 WAV, 1 AIFF, 2 Ogg Vorbis, 3 FLAC, 4 AAC; other codes are stored and
        change nothing. The same code twice builds nothing. */
    void setFormat (int code);

    /** The last format code given, or -1. */
    int getFormatCode() const noexcept { return formatType; }

    /** Sets the recordings folder and tells the listeners. */
    void setBaseOutputPath (const juce::String& path);

    /** Sets the file-name pattern and tells the listeners. */
    void setFilenamePattern (const juce::String& pattern);

    /** The wait-for-signal option, and the stems A to D that count for it. */
    void setWaitForSignal (bool shouldWait);
    void setWatchStems (bool a, bool b, bool c, bool d);

    /** The recorded time. Any thread. */
    int getElapsedSeconds() const noexcept;
    double getElapsedMilliseconds() const noexcept;

    /** Queues the restriction alert, once while one is pending. Any thread. */
    void postRestrictionMessage();

    /** Replaces the way the recorder's alerts are shown (tests count them); null gives back the warning
        window. */
    static void setAlertPresenter (AlertPresenter presenter);

    /** Follows the thread's state; a take whose folder could take no more (the thread paused it) is
        finished as a stop finishes it, and the user is told what was kept. Message thread. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleMessage (const juce::Message& message) override;

protected:
    void listenerAdded (RecorderListener* listener) override;

private:
    rec::RecorderThread& thread;
    std::unique_ptr<rec::RecorderCallback> callback;
    std::atomic<bool> recording{false};
    vice::BitFlags stems;
    bool waitForSignal = false;
    std::atomic<bool> waiting{false};
    int formatType = -1;
    std::atomic<bool> restrictionPending{false};

    void refresh();
    RecorderState makeState() const;
    void notifyState (const RecorderState& state);
    void deliverEndOfRecording (const juce::String& paths);
    void stopForLackOfRoom();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Recorder)
};

} // namespace brio
