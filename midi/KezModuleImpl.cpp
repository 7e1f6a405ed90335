/*
 * Drives the tablet library through a table of atomic function pointers, which hold do-nothing
 * stubs until the library is loaded and, for the senders, until a listener accepts a tablet. The
 * track information setters store a value under stateLock, then queue a message that the MIDI
 * thread turns into a library call. Reports come the other way: a connection or disconnection is
 * moved to the message thread, where the listeners are asked or told while the reporting thread
 * waits. Unloading has to release such waits, stop the MIDI thread and put the stubs back before
 * the library is closed.
 */
#include "midi/KezModuleImpl.h"

#include "midi/KezAudioThread.h"

#include "dsp/VectorKernels.h"

#include <usbmuxd.h>

#include <cstring>
#include <mutex>

namespace kez
{

namespace
{
    // The time each locator holds until one is stored; resendAll posts it like any other time.
    constexpr float locatorNotSet = -666.0f;
    // The longest stopThread waits for the MIDI thread to leave a library call; after that JUCE
    // ends the thread by force.
    constexpr int stopWaitMs = 5000;
    const char* const unknownDevice = "-- Unknown --";

    // Tags a queued message so that send can pick the library function; a number without a case
    // there, such as 6, is dropped.
    enum Kind
    {
        title = 0,
        bpm = 1,
        totalTime = 2,
        pitch = 3,
        elapsedTime = 4,
        locator = 5,
        rawMidi = 7,
        peaksKind = 8,
        fx = 9
    };

    // The stubs let callers go through the entry table without a null check, whether or not a
    // library is bound. Each has the signature of the entry it fills.
    void stubVoid() {}
    int stubInt()
    {
        return 0;
    }
    int stubFx (const char*, int, int)
    {
        return 0;
    }
    int stubTitle (const char*, int)
    {
        return 0;
    }
    int stubDeckValue (int, float)
    {
        return 0;
    }
    int stubLocator (int, int, float)
    {
        return 0;
    }
    int stubPeaks (const unsigned char*, int, int)
    {
        return 0;
    }
    int stubAudio (const std::int16_t*, int)
    {
        return 0;
    }
    int stubMidi (const unsigned char*)
    {
        return 0;
    }
    void stubCallbacks (KezCallbacks*) {}
    const char* stubText()
    {
        return nullptr;
    }
    int stubType()
    {
        return -1;
    }

    bool validDeck (int deck)
    {
        return deck == 0 || deck == 1;
    }

    // Gives listeners a readable text in every case: a null pointer and an empty text both become
    // the placeholder.
    juce::String textOrUnknown (const char* text, bool utf8)
    {
        if (text == nullptr || *text == 0)
            return unknownDevice;
        return utf8 ? juce::String::fromUTF8 (text) : juce::String (juce::CharPointer_ASCII (text));
    }
} // namespace

OutgoingMessage::~OutgoingMessage()
{
    // The payload came from brx::malloc in postData, so it has to go back through the matching
    // function, not delete.
    brx::free (data);
}

//==============================================================================
Module::Impl::KezMidiThread::KezMidiThread (Impl& o) : juce::Thread ("KezMidiThread"), owner (o) {}

Module::Impl::KezMidiThread::~KezMidiThread()
{
    clearQueue();
    // A negative timeout waits without limit, so a send in progress is left to finish before the
    // members that run uses are destroyed.
    stopThread (-1);
}

// Decides whether a post is queued or dropped. What is posted without a running thread and a
// connected tablet is not kept for later; only the stored track information survives, for
// resendAll to post.
bool Module::Impl::KezMidiThread::accepts() const
{
    return isThreadRunning() && owner.connected.load();
}

void Module::Impl::KezMidiThread::append (std::unique_ptr<OutgoingMessage> message)
{
    {
        const juce::ScopedLock held (queueLock);
        // The queue holds raw pointers and owns them from here on; run or clearQueue deletes them.
        queue.push_back (message.release());
    }
    // Called after the lock is released, so the woken thread does not run straight into a held
    // queueLock.
    notify();
}

void Module::Impl::KezMidiThread::post (int kind, int deck, float value, int index, const juce::String& text)
{
    if (!accepts())
        return;
    auto message = std::make_unique<OutgoingMessage>();
    message->kind = kind;
    message->deck = deck;
    message->value = value;
    message->index = index;
    message->text = text;
    append (std::move (message));
}

// The slot travels in the deck field, which send hands to the title function as its second
// argument.
void Module::Impl::KezMidiThread::postTitle (int kind, const juce::String& text, int slot)
{
    post (kind, slot, 0.0f, 0, text);
}

void Module::Impl::KezMidiThread::postValue (int kind, int deck, float value)
{
    post (kind, deck, value, 0, {});
}

void Module::Impl::KezMidiThread::postLocator (int slot, int deck, float value)
{
    post (locator, deck, value, slot, {});
}

// The effect's value travels in the index field, as an integer; the float field stays 0.
void Module::Impl::KezMidiThread::postFx (int kind, const juce::String& name, int value, int deck)
{
    post (kind, deck, 0.0f, value, name);
}

// Copies the bytes, so the caller's buffer may go as soon as this returns. Null data or a size of
// 0 still queues a message, with a null pointer and size 0; that is how an empty peaks block
// reaches the library.
void Module::Impl::KezMidiThread::postData (int kind, const void* data, int size, int deck)
{
    if (!accepts())
        return;
    auto message = std::make_unique<OutgoingMessage>();
    message->kind = kind;
    message->deck = deck;
    if (data != nullptr && size > 0)
    {
        message->data = static_cast<std::uint8_t*> (brx::malloc (static_cast<std::size_t> (size)));
        // When memory runs out the message is dropped whole; its unique_ptr frees it.
        if (message->data == nullptr)
            return;
        std::memcpy (message->data, data, static_cast<std::size_t> (size));
        message->size = size;
    }
    append (std::move (message));
}

void Module::Impl::KezMidiThread::postRawMidi (const void* data, int size)
{
    // Raw MIDI belongs to no deck, and send ignores the -1.
    postData (rawMidi, data, size, -1);
}

void Module::Impl::KezMidiThread::clearQueue()
{
    const juce::ScopedLock held (queueLock);
    for (auto* message : queue)
        delete message;
    queue.clear();
}

int Module::Impl::KezMidiThread::getNumQueued() const
{
    const juce::ScopedLock held (queueLock);
    return static_cast<int> (queue.size());
}

void Module::Impl::KezMidiThread::run()
{
    while (!threadShouldExit())
    {
        // The message is taken out under the lock but sent without it, so threads that post never
        // wait for a library call.
        std::unique_ptr<OutgoingMessage> message;
        {
            const juce::ScopedLock held (queueLock);
            if (!queue.empty())
            {
                message.reset (queue.front());
                queue.pop_front();
            }
        }

        if (message == nullptr)
        {
            // Sleeps until append or stopThread notifies. A notification that arrives between the
            // empty check above and this wait is not lost, because the thread's event stays
            // signalled until a wait consumes it.
            wait (-1);
            continue;
        }

        send (*message);
        message.reset();
        // Spaces the sends by at least about a millisecond, so a long run of messages, such as a
        // resend, leaves the queue gradually.
        sleep (1);
    }
}

void Module::Impl::KezMidiThread::send (const OutgoingMessage& message)
{
    // Each entry is loaded at the moment of its call, so a message sent after resetSenders reaches
    // a stub.
    auto& e = owner.entries;
    const auto deck = message.deck;

    switch (message.kind)
    {
    case title:
        e.sendMidiSysexTitle.load() (message.text.toRawUTF8(), deck);
        break;
    case bpm:
        e.sendMidiSysexBpm.load() (deck, message.value);
        break;
    case totalTime:
        e.sendMidiSysexTotalTime.load() (deck, message.value);
        break;
    case pitch:
        e.sendMidiSysexPitch.load() (deck, message.value);
        break;
    case elapsedTime:
        e.sendMidiSysexElapsedTime.load() (deck, message.value);
        break;
    case locator:
        if (message.index <= 5)
            e.sendMidiSysexLocatorTime.load() (message.index, deck, message.value);
        else
            e.sendMidiSysexLocatorLength.load() (message.index - 8, deck, message.value);
        break;
    case rawMidi:
        // The library function gets a pointer without a length, so a shorter message must not
        // reach it.
        if (message.size >= 3)
            e.sendMidiMessage.load() (message.data);
        break;
    case peaksKind:
        e.sendMidiSysexPeaks.load() (message.data, static_cast<int> (message.size), deck);
        break;
    case fx:
        e.sendMidiSysexFx.load() (message.text.toRawUTF8(), message.index, deck);
        break;
    default:
        break;
    }
}

//==============================================================================
Module::Impl::Impl (Module& o, const juce::File& libraryFolder) : owner (o), folder (libraryFolder)
{
    // Comes first so that each entry is callable from the start, even if no library is ever
    // loaded.
    resetEntries();
    for (auto& row : locatorTimes)
        row.fill (locatorNotSet);
    for (auto& row : locatorLengths)
        row.fill (0.0f);
}

Module::Impl::~Impl()
{
    // Drops an unload that is still pending, since the next line does that work at once.
    cancelPendingUpdate();
    unloadLibrary();
    audioThread.reset();
    // Calls still queued for the message thread hold their own reference to this flag. They read
    // false and return without touching the destroyed object.
    alive->store (false);
}

// Puts back the senders alone. After a tablet is refused the library stays loaded, and its control
// and device functions must remain bound.
void Module::Impl::resetSenders()
{
    entries.sendMidiSysexFx = stubFx;
    entries.sendMidiSysexTitle = stubTitle;
    entries.sendMidiSysexBpm = stubDeckValue;
    entries.sendMidiSysexTotalTime = stubDeckValue;
    entries.sendMidiSysexPitch = stubDeckValue;
    entries.sendMidiSysexElapsedTime = stubDeckValue;
    entries.sendMidiSysexLocatorTime = stubLocator;
    entries.sendMidiSysexLocatorLength = stubLocator;
    entries.sendMidiSysexPeaks = stubPeaks;
    entries.sendAudio = stubAudio;
    entries.sendMidiMessage = stubMidi;
}

void Module::Impl::resetEntries()
{
    entries.initKez = stubVoid;
    entries.deleteKez = stubVoid;
    entries.waitForIPadConnection = stubInt;
    entries.disconnectKez = stubVoid;
    resetSenders();
    entries.setKezCallbacks = stubCallbacks;
    entries.getDeviceName = stubText;
    entries.getDeviceId = stubText;
    entries.getDeviceType = stubType;
}

namespace
{
    template <typename Function>
    void bindName (std::atomic<Function>& entry, juce::DynamicLibrary& library, const char* name)
    {
        // The library yields an untyped address and the atomic's type supplies the signature, so
        // the compiler cannot notice a mismatch between the two.
        entry = reinterpret_cast<Function> (library.getFunction (name));
    }

    // The device hub library ends its monitor thread when its last subscriber goes; when no hub runs and
    // the thread is between two attempts to reach one, it loops for ever and that end never comes, so the
    // link library's unsubscribe, as it is deleted, would hold the message thread for good. A subscription
    // of the program's own, made before the link library's first and never ended, keeps the hub library
    // from ever losing its last subscriber. (The link library cannot keep its own: it is unloaded.)
    void keepHubSubscribed()
    {
        // Lasts for the whole process, so loading the library a second time adds no second
        // subscription.
        static std::once_flag once;
        std::call_once (once,
                        []
                        {
                            // Has to precede the subscription, which starts the monitor thread;
                            // with inotify off that thread polls for the hub instead.
                            libusbmuxd_set_use_inotify (0);
                            usbmuxd_subscription_context_t kept = nullptr;
                            usbmuxd_events_subscribe (
                                &kept, [] (const usbmuxd_event_t*, void*) {}, nullptr);
                        });
    }
} // namespace

bool Module::Impl::loadLibrary (juce::String& error)
{
    // Only the executable's own folder: a library planted on the loader's path or in the working folder
    // would run inside the program.
    const auto file = folder.getChildFile (libraryFileName);

    if (!file.existsAsFile() || !library.open (file.getFullPathName()))
    {
        // A missing file and a file that fails to open end the same way, with the same error text.
        library.close();
        error = juce::String ("Can't find ") + libraryFileName + ".";
        loaded = false;
        return false;
    }

    // All listed names are looked up before the first one is bound, so a library that lacks one
    // leaves the table on its stubs.
    for (const auto* name : kez_entries::names)
    {
        if (library.getFunction (name) == nullptr)
        {
            error = juce::String ("Invalid ") + libraryFileName + ".";
            library.close();
            loaded = false;
            return false;
        }
    }

    // Only the control and device functions are bound here. The senders wait for bindSenders, once
    // a listener has accepted a tablet.
    bindName (entries.initKez, library, "initKez");
    bindName (entries.deleteKez, library, "deleteKez");
    bindName (entries.waitForIPadConnection, library, "waitForIPadConnection");
    bindName (entries.disconnectKez, library, "disconnectKez");
    bindName (entries.setKezCallbacks, library, "setKezCallbacks");
    bindName (entries.getDeviceName, library, "getDeviceName");
    bindName (entries.getDeviceId, library, "getDeviceId");
    bindName (entries.getDeviceType, library, "getDeviceType");

    keepHubSubscribed();
    entries.initKez.load()();
    // From here the library can call back into this object, until unloadLibrary passes null.
    entries.setKezCallbacks.load() (this);
    loaded = true;
    return true;
}

// Runs when a tablet is accepted. sendAudio is not among the names and keeps its stub.
void Module::Impl::bindSenders()
{
    bindName (entries.sendMidiSysexFx, library, "sendMidiSysexFx");
    bindName (entries.sendMidiSysexTitle, library, "sendMidiSysexTitle");
    bindName (entries.sendMidiSysexBpm, library, "sendMidiSysexBpm");
    bindName (entries.sendMidiSysexTotalTime, library, "sendMidiSysexTotalTime");
    bindName (entries.sendMidiSysexPitch, library, "sendMidiSysexPitch");
    bindName (entries.sendMidiSysexElapsedTime, library, "sendMidiSysexElapsedTime");
    bindName (entries.sendMidiSysexLocatorTime, library, "sendMidiSysexLocatorTime");
    bindName (entries.sendMidiSysexLocatorLength, library, "sendMidiSysexLocatorLength");
    bindName (entries.sendMidiSysexPeaks, library, "sendMidiSysexPeaks");
    bindName (entries.sendMidiMessage, library, "sendMidiMessage");
}

void Module::Impl::unloadLibrary()
{
    {
        // The flag changes under the lock the waiters use. Otherwise a thread that had just tested
        // it, but was not yet asleep, could miss the wake-up below and wait on.
        const std::lock_guard held (waitLock);
        unloading = true;
    }
    waitChanged.notify_all(); // library threads waiting on the message thread answer false now

    // The thread may be inside a library function, so it has to end before the library is deleted
    // and closed.
    midiThread.stopThread (stopWaitMs);
    midiThread.clearQueue();

    // These three calls run library code and need the bound entries, so they come before the reset
    // and the close.
    entries.disconnectKez.load()();
    entries.setKezCallbacks.load() (nullptr);
    entries.deleteKez.load()();

    // Done before the close, so that no entry is left pointing at code that is no longer mapped.
    resetEntries();
    library.close();
    loaded = false;
    connected = false;

    const std::lock_guard held (waitLock);
    unloading = false;
}

// Runs later from the message loop. deviceDisconnected is called by the library and must return
// into its code, so it cannot unload the library itself and triggers this instead.
void Module::Impl::handleAsyncUpdate()
{
    unloadLibrary();
}

bool Module::Impl::setEnabled (bool enable, juce::String& error)
{
    error = {};
    // The latest call wins: an unload scheduled or requested earlier is forgotten before the new
    // state is handled.
    cancelPendingUpdate();
    unloadRequested = false;

    if (enable)
    {
        // Switched on again while a requested disconnection is still to be reported, the library
        // simply stays loaded. The report then finds no request and makes the library wait for a
        // tablet again.
        if (loaded)
            return true;
        if (!loadLibrary (error))
            return false;
        entries.waitForIPadConnection.load()();
        return loaded && !unloadRequested;
    }

    if (!loaded)
        return false;
    // Asked for before the library is told: its report of the disconnection may come at once.
    unloadRequested = true;
    entries.disconnectKez.load()();
    return false;
}

bool Module::Impl::handleDeviceConnection()
{
    // The library may have been unloaded between its report and the moment this runs on the
    // message thread.
    if (!loaded)
        return false;

    const auto name = textOrUnknown (entries.getDeviceName.load()(), true);
    const auto id = textOrUnknown (entries.getDeviceId.load()(), false);
    // USB (0), network (1) and any other answer all map to the same value.
    juce::ignoreUnused (entries.getDeviceType.load()());
    deviceTypeValue = 220;

    // One listener that accepts is enough, and those after it are not asked. With no listeners at
    // all the tablet is refused.
    bool accepted = false;
    {
        const juce::ScopedLock held (owner.listenerLock);
        for (auto* listener : owner.listeners)
            if (listener->acceptsDevice (name, id))
            {
                accepted = true;
                break;
            }
    }

    if (!accepted)
    {
        // The thread stops first, so it cannot take another message while the queue is emptied and
        // the senders go back to stubs.
        midiThread.stopThread (stopWaitMs);
        midiThread.clearQueue();
        resetSenders();
        return false;
    }

    bindSenders();
    // The thread may still run from the previous tablet, because a disconnection does not stop it.
    if (!midiThread.isThreadRunning())
        midiThread.startThread (juce::Thread::Priority::highest);
    // Set before the listeners hear of the tablet: accepts tests this flag, and anything a
    // listener posted from its connected call would otherwise be dropped.
    connected = true;

    if (!askedToQuit())
    {
        const juce::ScopedLock held (owner.listenerLock);
        for (auto* listener : owner.listeners)
            listener->connected();
    }
    return true;
}

// A missing message manager counts as quitting too, since there is then no message loop to run a
// queued call.
bool Module::Impl::askedToQuit()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->hasStopMessageBeenSent();
}

bool Module::Impl::callOnMessageThread (std::function<bool()> function, bool wait)
{
    // Waiting here for a call queued to this same thread would never end, so the function runs
    // directly.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        return function();

    struct Call
    {
        bool done = false;
        bool result = false;
    };
    // Shared, because a caller released by unloading may leave before the queued function runs and
    // writes its result.
    auto call = std::make_shared<Call>();
    auto token = alive;

    juce::MessageManager::callAsync (
        [this, call, token, function = std::move (function)]
        {
            // Tested before any member is used, since the object may have been destroyed while the
            // call was queued.
            if (!token->load())
                return;
            const auto result = function();
            {
                // The lock covers the result, not the function call, so a listener called by the
                // function does not run with waitLock held.
                const std::lock_guard held (waitLock);
                call->result = result;
                call->done = true;
            }
            waitChanged.notify_all();
        });

    if (!wait)
        return false;

    std::unique_lock held (waitLock);
    // Unloading also ends the wait: the message thread is then busy in unloadLibrary and cannot
    // run the queued function. The answer is false unless the function had already finished.
    waitChanged.wait (held, [&] { return call->done || unloading.load(); });
    return call->done && call->result;
}

void Module::Impl::midiReceived (const unsigned char* data, int size)
{
    owner.receiveMidi (data, size);
}

bool Module::Impl::deviceConnected()
{
    // Answers at once instead of queueing a call that a quitting or unloading message thread might
    // not get to.
    if (askedToQuit() || unloading)
        return false;
    return callOnMessageThread ([this] { return handleDeviceConnection(); }, true);
}

void Module::Impl::disconnectRequested()
{
    entries.disconnectKez.load()();
}

void Module::Impl::deviceDisconnected()
{
    // Cleared before the listeners are told, so new posts are dropped from this moment.
    connected = false;

    if (!askedToQuit())
    {
        // Outside an unload this waits, so the listeners are done with the old tablet before the
        // library starts to wait for the next one.
        callOnMessageThread (
            [this]
            {
                const juce::ScopedLock held (owner.listenerLock);
                for (auto* listener : owner.listeners)
                    listener->disconnected();
                return true;
            },
            !unloading);
    }

    // The request is taken, not read and later cleared: a switch-off made while an earlier report (a
    // tablet that went) was still on its way keeps its request for the report it asks for.
    if (!unloading)
    {
        // Either the unload is scheduled or the library goes back to waiting for a tablet. During
        // an unload neither happens, as unloadLibrary is already taking the library down.
        if (unloadRequested.exchange (false))
            triggerAsyncUpdate();
        else if (loaded)
            entries.waitForIPadConnection.load()();
    }
}

//==============================================================================
void Module::Impl::setTitle (const juce::String& text, int slot)
{
    if (slot < 0 || slot > 2)
        return;
    {
        // Stored whether or not a tablet is connected; the post below is dropped without one, but
        // resendAll can still deliver the title.
        const std::lock_guard held (stateLock);
        titles[static_cast<std::size_t> (slot)] = text;
    }
    midiThread.postTitle (title, text, slot);
}

namespace
{
    // The deck parameter is a plain index that is not checked here: the locator setters pass
    // number + 2 with a row of ten values.
    template <typename Array> void store (std::mutex& lock, Array& values, int deck, float value)
    {
        const std::lock_guard held (lock);
        values[static_cast<std::size_t> (deck)] = value;
    }
} // namespace

// Shared by the four per-deck values. The array passed in is a member guarded by stateLock, and
// the deck is checked before it serves as an index.
void Module::Impl::setDeckValue (int kind, std::array<float, 2>& values, int deck, float value)
{
    if (!validDeck (deck))
        return;
    store (stateLock, values, deck, value);
    midiThread.postValue (kind, deck, value);
}

void Module::Impl::setBpm (int deck, float value)
{
    setDeckValue (bpm, bpms, deck, value);
}

void Module::Impl::setTotalTime (int deck, float seconds)
{
    setDeckValue (totalTime, totalTimes, deck, seconds);
}

void Module::Impl::setPitch (int deck, float value)
{
    setDeckValue (pitch, pitches, deck, value);
}

void Module::Impl::setElapsedTime (int deck, float seconds)
{
    setDeckValue (elapsedTime, elapsedTimes, deck, seconds);
}

void Module::Impl::setLocatorTime (int number, int deck, float seconds)
{
    if (!validDeck (deck) || number < -2 || number > 7)
        return;
    // A row begins at number -2, so number 0 is kept in element 2 and number 7 in element 9.
    store (stateLock, locatorTimes[static_cast<std::size_t> (deck)], number + 2, seconds);
    midiThread.postLocator (number, deck, seconds);
}

void Module::Impl::setLocatorLength (int number, int deck, float seconds)
{
    if (!validDeck (deck) || number < -2 || number > 7)
        return;
    store (stateLock, locatorLengths[static_cast<std::size_t> (deck)], number + 2, seconds);
    midiThread.postLocator (number + 8, deck, seconds);
}

void Module::Impl::setPeaks (const void* data, int size, int deck)
{
    // An empty block is valid, with or without a pointer: it replaces the stored peaks and is
    // posted with size 0.
    if (!validDeck (deck) || size < 0 || (data == nullptr && size != 0))
        return;
    const auto d = static_cast<std::size_t> (deck);
    {
        const std::lock_guard held (stateLock);
        peaks[d].replaceAll (data, static_cast<std::size_t> (size));
        // Size 0 means an empty block was set, while the initial -1 means none ever was; resendAll
        // tells the two apart by this value.
        peakSizes[d] = size;
    }
    midiThread.postData (peaksKind, data, size, deck);
}

// Does not check the deck; setFxList has done so before it calls this.
void Module::Impl::clearFxTable (int deck)
{
    const std::lock_guard held (stateLock);
    fxValues[static_cast<std::size_t> (deck)].clear();
    fxEnabled[static_cast<std::size_t> (deck)].clear();
}

void Module::Impl::setFxEntry (const std::pair<juce::String, bool>& entry, int value, int deck)
{
    {
        const std::lock_guard held (stateLock);
        fxValues[static_cast<std::size_t> (deck)][entry.first] = value;
        fxEnabled[static_cast<std::size_t> (deck)][entry.first] = entry.second;
    }
    midiThread.postFx (fx, entry.first, value, deck);
}

void Module::Impl::setFxList (const Module::FxList& list, int deck)
{
    if (!validDeck (deck))
        return;
    clearFxTable (deck);
    // The entry with the empty name carries the length of the list, and its presence later tells
    // resendAll that the deck has a list.
    setFxEntry ({juce::String(), false}, static_cast<int> (list.size()), deck);

    // Enabled effects are numbered from 1 in list order and disabled ones get 0. A list of A on, B
    // off, C on gives A 1, B 0 and C 2, after the empty name's 3.
    int enabledNumber = 0;
    for (const auto& entry : list)
        setFxEntry (entry, entry.second ? ++enabledNumber : 0, deck);
}

void Module::Impl::setStatusNote (bool on)
{
    {
        const std::lock_guard held (stateLock);
        statusNote = on;
    }
    // A note-on for channel 3, note 18: velocity 127 stands for on, and velocity 0, which MIDI
    // treats as a note-off, for off.
    const std::uint8_t bytes[] = {0x92, 0x12, static_cast<std::uint8_t> (on ? 127 : 0)};
    postMidiBytes (bytes);
}

void Module::Impl::postMidiBytes (const std::uint8_t* threeBytes)
{
    midiThread.postRawMidi (threeBytes, 3);
}

// Posts at least 52 messages while a tablet is connected, even if nothing was ever set: 1 status
// note, 3 titles, 8 deck values and 40 locator values. Effect lists and peaks come on top.
void Module::Impl::resendAll()
{
    // A copy taken under the lock: the posts run without it.
    bool note;
    std::array<std::map<juce::String, int>, 2> values;
    std::array<juce::String, 3> texts;
    std::array<float, 2> b, t, p, e;
    std::array<std::array<float, 10>, 2> times, lengths;
    std::array<juce::MemoryBlock, 2> peakCopies;
    std::array<int, 2> sizes;
    {
        const std::lock_guard held (stateLock);
        note = statusNote;
        values = fxValues;
        texts = titles;
        b = bpms;
        t = totalTimes;
        p = pitches;
        e = elapsedTimes;
        times = locatorTimes;
        lengths = locatorLengths;
        peakCopies = peaks;
        sizes = peakSizes;
    }

    const std::uint8_t noteBytes[] = {0x92, 0x12, static_cast<std::uint8_t> (note ? 127 : 0)};
    postMidiBytes (noteBytes);

    for (int deck = 0; deck < 2; ++deck)
    {
        const auto& map = values[static_cast<std::size_t> (deck)];
        const auto empty = map.find (juce::String());
        // A deck that was never given a list has no empty name in its map and gets no effect
        // messages, whereas an empty list is posted as a count of 0.
        if (empty == map.end())
            continue;
        // The count goes first, as in setFxList. The names then follow in the map's sorted order,
        // not list order, but each still carries its number.
        midiThread.postFx (fx, {}, empty->second, deck);
        for (const auto& [name, value] : map)
            if (name.isNotEmpty())
                midiThread.postFx (fx, name, value, deck);
    }

    for (int slot = 0; slot < 3; ++slot)
        midiThread.postTitle (title, texts[static_cast<std::size_t> (slot)], slot);

    // Pairs each kind with the local copy of its values, so the posts run without the lock.
    for (const auto& [kind, row] :
         {std::pair{bpm, &b}, std::pair{totalTime, &t}, std::pair{pitch, &p}, std::pair{elapsedTime, &e}})
        for (int deck = 0; deck < 2; ++deck)
            midiThread.postValue (kind, deck, (*row)[static_cast<std::size_t> (deck)]);

    for (int deck = 0; deck < 2; ++deck)
        for (int element = 0; element < 10; ++element)
        {
            const auto d = static_cast<std::size_t> (deck);
            const auto el = static_cast<std::size_t> (element);
            midiThread.postLocator (element - 2, deck, times[d][el]);
            midiThread.postLocator (element + 6, deck, lengths[d][el]);
        }

    for (int deck = 0; deck < 2; ++deck)
    {
        const auto d = static_cast<std::size_t> (deck);
        // Skips a deck whose peaks were never set; an empty block that was set is posted again
        // with size 0.
        if (sizes[d] != -1)
            midiThread.postData (peaksKind, peakCopies[d].getData(), sizes[d], deck);
    }
}

} // namespace kez
