/*
 * Runs a take from start to stop on a shared recorder thread and tells the listeners about each
 * stage. start asks the listeners for leave, opens the stems, starts the worker and then either
 * triggers it or leaves it waiting for a signal; stop pauses, ends the worker, drains it and
 * closes the files. refresh derives the recording and waiting flags from the thread, and also runs
 * on each change message the thread sends. Warnings about a refused start, and the end of a take
 * stopped off the message thread, travel as posted messages to handleMessage.
 */
#include "audio/Recorder.h"

#include "audio/AACWriterUMCAudioFormat.h"
#include "audio/ProcessSingleton.h"
#include "audio/RecorderCallback.h"
#include "audio/RecorderThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brio
{

namespace
{
    using Slot = ProcessSingleton<Recorder>;
    std::atomic<bool> constructing{false};

    constexpr int endOfRecordingMessage = 1;
    constexpr int restrictionMessage = 0;
    constexpr int refusedStartMessage = 2;

    /** A notification calling one listener method through a function object. */
    template <typename Call>
    class CallNotification final : public core::Notification<Recorder, RecorderListener>
    {
    public:
        explicit CallNotification (Call c) : call (std::move (c)) {}
        void deliver (Recorder*, RecorderListener* listener) const override { call (*listener); }

    private:
        Call call;
    };

    // The callable lives only as long as this call, and several callers capture locals by
    // reference, so it must not be kept for later delivery.
    template <typename Call> void notifyAll (Recorder& recorder, Call call)
    {
        recorder.notify (&recorder, CallNotification<Call> (std::move (call)));
    }

    struct RecorderMessage : public juce::Message
    {
        RecorderMessage (int t, const juce::String& s) : type (t), text (s) {}
        int type;
        juce::String text;
    };

    void showWarning (const juce::String& title, const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text);
    }

    Recorder::AlertPresenter& alertPresenter()
    {
        static Recorder::AlertPresenter presenter = showWarning;
        return presenter;
    }

    /** Why a start that meant to record found no file to write, in the Recording page's words. */
    juce::String describeRefusedStart (const juce::File& folder)
    {
        const auto where = juce::translate ("Recordings cannot be saved in this folder") + " (" +
                           folder.getFullPathName() + "): ";

        if (!folder.isDirectory())
            return where + juce::translate ("it cannot be created.");

        return where + juce::translate ("it cannot be written.");
    }
} // namespace

Recorder* Recorder::getInstance()
{
    if (auto* existing = Slot::instance.load())
        return existing;

    const juce::ScopedLock sl (Slot::creationLock());

    // The thread that holds the lock can take it again, so constructing is what stops a
    // getInstance call made from inside the constructor from building a second Recorder; that
    // inner call gets null.
    if (Slot::instance.load() == nullptr && !constructing.exchange (true))
    {
        Slot::instance.store (new Recorder());
        constructing = false;
    }

    return Slot::instance.load();
}

void Recorder::deleteInstance()
{
    const juce::ScopedLock sl (Slot::creationLock());
    // Empties the slot before the destructor runs: another thread calling getInstance meanwhile
    // finds null, waits for the lock and builds a new Recorder once the old one is gone. With no
    // instance this deletes null, which does nothing.
    delete Slot::instance.exchange (nullptr);
}

Recorder::Recorder()
    : thread (torvane_engine::acquireRecorderThread()),
      callback (std::make_unique<rec::RecorderCallback> (thread))
{
    thread.setPaused (true);
    thread.addChangeListener (this);
}

Recorder::~Recorder()
{
    // The order follows the dependencies: no more change messages into this object, then the
    // worker ends before its files are closed, and the callback, built on the thread, goes before
    // the thread is released.
    thread.removeChangeListener (this);
    thread.setPaused (true);
    thread.stopWorker();
    thread.closeAll();
    callback.reset();
    torvane_engine::releaseRecorderThread();
    Slot::forget (this);
}

bool Recorder::setPaused (bool shouldPause)
{
    thread.setPaused (shouldPause);
    return thread.isPaused();
}

void Recorder::closeStem (int index)
{
    // The pause stays on after closing. A negative index closes every stem, so -1 closes them all
    // and 2 closes slot 2 alone.
    thread.setPaused (true);

    if (index < 0)
        thread.closeAll();
    else
        thread.closeSlot (index);
}

void Recorder::setInputChannels (const juce::BigInteger& channels)
{
    thread.setInputChannels (channels);
}

void Recorder::setSampleRate (double rate)
{
    thread.setSampleRate (rate);
}

double Recorder::getSampleRate() const noexcept
{
    return thread.getSampleRate();
}

void Recorder::setQuality (int quality)
{
    thread.setQuality (quality);
}

void Recorder::setFormat (int code)
{
    if (code == formatType)
        return;

    formatType = code;
    std::unique_ptr<juce::AudioFormat> format;

    switch (code)
    {
    case 0:
        format = std::make_unique<juce::WavAudioFormat>();
        break;
    case 1:
        format = std::make_unique<juce::AiffAudioFormat>();
        break;
    case 2:
        format = std::make_unique<juce::OggVorbisAudioFormat>();
        break;
    case 3:
        format = std::make_unique<juce::FlacAudioFormat>();
        break;
    case 4:
        format = std::make_unique<media::AACWriterUMCAudioFormat>();
        break;
    default:
        return;
    }

    // Ownership leaves this method with release. An unknown code never gets here, so the thread
    // keeps the format it had.
    thread.setFormat (format.release());
}

void Recorder::setBaseOutputPath (const juce::String& path)
{
    thread.setRecordingsFolder (path);
    notifyAll (*this, [&path] (RecorderListener& l) { l.recorderBaseOutputPathChanged (path); });
}

void Recorder::setFilenamePattern (const juce::String& pattern)
{
    thread.setFilenamePattern (pattern);
    notifyAll (*this, [&pattern] (RecorderListener& l) { l.recorderFilenamePatternChanged (pattern); });
}

void Recorder::setWaitForSignal (bool shouldWait)
{
    waitForSignal = shouldWait;
    thread.setWaitForSignal (shouldWait);
    refresh();
}

void Recorder::setWatchStems (bool a, bool b, bool c, bool d)
{
    thread.setWatchA (a);
    thread.setWatchB (b);
    thread.setWatchC (c);
    thread.setWatchD (d);
}

int Recorder::getElapsedSeconds() const noexcept
{
    return callback->getElapsedSeconds();
}

double Recorder::getElapsedMilliseconds() const noexcept
{
    return callback->getElapsedMilliseconds();
}

RecorderState Recorder::makeState() const
{
    return {recording.load(), stems, waitForSignal && waiting.load()};
}

void Recorder::notifyState (const RecorderState& state)
{
    notifyAll (*this, [state] (RecorderListener& l) { l.recorderNotification (state); });
}

// Derives both flags afresh from the thread, then tells the listeners even when nothing changed. A
// prepared but paused thread that still waits for a signal gives waiting true and recording false;
// a thread that is not prepared gives false for both.
void Recorder::refresh()
{
    const bool prepared = thread.isPrepared();
    waiting = prepared && thread.isWaitingForSignalOption() && !thread.hasDetectedSignal();
    recording = prepared && !thread.isPaused();
    notifyState (makeState());
}

void Recorder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();

    // The test for open stems keeps change messages that arrive after the files are closed from
    // stopping and warning again.
    if (thread.hasRunOutOfRoom() && thread.hasOpenStems())
        stopForLackOfRoom();
}

void Recorder::stopForLackOfRoom()
{
    // The take is finished as the user's stop would finish it: closed, and filed when its files closed
    // whole. Left paused with its files open, it would go on only at the next start, into the same files.
    const auto folder = thread.getRecordingsFolder().getFullPathName();
    // Collected while the files are still open, since stop() closes them; afterwards those found
    // on disk are reported as kept.
    const auto paths = thread.getFilePaths();
    callback->audioDeviceStopped();
    stop();

    juce::StringArray kept;
    for (const auto& path : paths)
        if (path.isNotEmpty() && juce::File (path).existsAsFile())
            kept.add (path);

    auto text = juce::translate ("The recordings folder could take no more of the take") + " (" + folder +
                "): " + juce::translate ("the disk is full or the folder cannot be written. ");
    text << (kept.isEmpty()
                 ? juce::translate ("Nothing of it could be kept.")
                 : juce::translate ("It is kept up to there: ") + kept.joinIntoString (", ") + ".");
    juce::Logger::writeToLog ("Recorder: " + text);
    alertPresenter() (juce::translate ("Recording stopped"), text);
}

bool Recorder::start()
{
    // Any listener can veto: the first false ends the start before a file is opened, and no
    // warning is shown.
    for (int i = 0; i < getNumListeners(); ++i)
        if (auto* listener = getListener (i); listener != nullptr && !listener->recorderCanStart())
            return false;

    if (!thread.openStems (nullptr, stems))
    {
        // Nothing was opened, so nothing of the take is lost; the user hears why it did not start.
        if (stems.getValue() != 0)
        {
            const auto why = describeRefusedStart (thread.getRecordingsFolder());
            juce::Logger::writeToLog ("Recorder: " + why);
            postMessage (new RecorderMessage (refusedStartMessage, why));
        }

        refresh();
        return recording.load();
    }

    // With waitForSignal the worker starts paused. It is still triggered at once unless a listener
    // asks to wait, and the loop below stops asking at the first that does.
    thread.setPaused (waitForSignal);
    thread.startThread (juce::Thread::Priority::normal);

    bool shouldWait = false;

    if (waitForSignal)
        for (int i = 0; i < getNumListeners() && !shouldWait; ++i)
            if (auto* listener = getListener (i); listener != nullptr)
                shouldWait = listener->recorderShouldWaitForSignal();

    if (shouldWait)
    {
        waiting = true;
    }
    else
    {
        // Listeners get the paths and the prepare call before the trigger. Empty entries stay in:
        // "a.wav", "" and "c.wav" give "a.wav;;c.wav" here, while stop() drops the gap and gives
        // "a.wav;c.wav".
        const auto paths = thread.getFilePaths().joinIntoString (";");
        notifyAll (*this, [&paths] (RecorderListener& l) { l.recorderFilesPathChanged (paths); });
        notifyAll (*this, [] (RecorderListener& l) { l.prepareNotification(); });
        waiting = false;
        thread.triggerNow();
    }

    notifyAll (*this, [] (RecorderListener& l) { l.recorderStartNewHistorySession (true); });
    // Sets both flags again from the thread, so a take still paused and waiting for its signal
    // returns false although its files are open.
    refresh();
    return recording.load();
}

void Recorder::stop()
{
    juce::String result;

    // The session pauses before it stops, and that pause may already have been refreshed into the flags:
    // open files decide whether there is a recording to finish.
    if (recording.load() || waiting.load() || thread.hasOpenStems())
    {
        juce::StringArray paths;

        for (const auto& path : thread.getFilePaths())
            if (path.isNotEmpty())
                paths.add (path);

        result = paths.joinIntoString (";");

        if (!thread.isPaused())
            thread.setPaused (true);

        // The listeners hear of the end at the take's last frame, before the files are closed (which may
        // take a while): the picture's take ends with the sound's.
        refresh();

        // The worker has to end before drain, so that the two do not work on the take at once, and
        // both come before closeAll, while the files are still open.
        thread.stopWorker();
        thread.drain();
        thread.setPaused (true);

        // When the files did not all close properly, the listeners get an empty string in place of
        // the paths, the same as after a stop that had nothing to finish.
        if (!thread.closeAll())
            result = {};

        notifyAll (*this, [] (RecorderListener& l) { l.recorderEndHistorySession(); });
    }
    else if (thread.isThreadRunning())
    {
        // A paused take whose files were closed already (the device went): its worker ends with it, so
        // that the next take prepares a sink no thread is reading.
        thread.stopWorker();
    }

    refresh();
    deliverEndOfRecording (result);
}

void Recorder::deliverEndOfRecording (const juce::String& paths)
{
    // Off the message thread the listeners are not called directly. The posted message holds its
    // own copy of the paths, so it may outlive the caller's string.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        notifyAll (*this, [&paths] (RecorderListener& l) { l.recorderEndOfRecording (paths); });
    else
        postMessage (new RecorderMessage (endOfRecordingMessage, paths));
}

void Recorder::listenerAdded (RecorderListener*)
{
    // These calls go to all listeners, not just the new one, so those already registered must cope
    // with hearing the current values again.
    notifyState (makeState());
    const auto folder = thread.getRecordingsFolder().getFullPathName();
    const auto pattern = thread.getFilenamePattern();
    notifyAll (*this, [&folder] (RecorderListener& l) { l.recorderBaseOutputPathChanged (folder); });
    notifyAll (*this, [&pattern] (RecorderListener& l) { l.recorderFilenamePatternChanged (pattern); });
}

void Recorder::postRestrictionMessage()
{
    // One message at a time: ten calls made before the first is handled raise a single alert.
    if (restrictionPending.exchange (true))
        return;

    postMessage (new RecorderMessage (restrictionMessage, {}));
}

void Recorder::setAlertPresenter (AlertPresenter presenter)
{
    // An empty presenter brings back showWarning, so the stored one can be called without a test.
    alertPresenter() = presenter ? std::move (presenter) : AlertPresenter (showWarning);
}

void Recorder::handleMessage (const juce::Message& message)
{
    const auto* recorderMessage = dynamic_cast<const RecorderMessage*> (&message);

    if (recorderMessage == nullptr)
        return;

    if (recorderMessage->type == endOfRecordingMessage)
    {
        const auto& paths = recorderMessage->text;
        notifyAll (*this, [&paths] (RecorderListener& l) { l.recorderEndOfRecording (paths); });
    }
    else if (recorderMessage->type == restrictionMessage)
    {
        alertPresenter() ("Spotify Restrictions",
                          "Recording and Hot Sampling tracks from Spotify are disabled.");
        restrictionPending = false;
    }
    else if (recorderMessage->type == refusedStartMessage)
    {
        alertPresenter() (juce::translate ("Recording could not start"), recorderMessage->text);
    }
}

} // namespace brio
