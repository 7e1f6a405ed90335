#pragma once

#include "midi/KezModuleListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kez
{

/** The tablet link: lets a tablet application act as a MIDI controller. Listeners hear the tablet's MIDI;
    MIDI buffers sent to it go to the tablet as raw three-byte messages through the link's MIDI thread.
    Enabling loads the link library "Kez.so" from the folder of the running executable. One module exists
    per process and is never deleted. */
class Module
{
public:
    /** The name of the link library's file. */
    static constexpr const char* libraryFileName = "Kez.so";

    /** A module of its own that looks for the library in the folder (tests); the process's module is
        getInstance's. Message thread. */
    explicit Module (const juce::File& libraryFolder);

    /** Unloads the library. Message thread. */
    ~Module();

    /** The process-wide module, made on first use; null for a request made while it is being made. Any
        thread. */
    static Module* getInstance();

    /** Whether the module has been made. Any thread. */
    static bool exists() noexcept { return instance.load() != nullptr; }

    /** Adds the listener (not owned; once) under the listener lock. Message thread. */
    void addListener (ModuleListener* listener);

    /** Removes the listener under the listener lock; once this returns, no delivery reaches it. Message
        thread. */
    void removeListener (ModuleListener* listener);

    /** Whether the listener is in the set. Any thread. */
    bool hasListener (ModuleListener* listener) const;

    /** The number of listeners. Any thread. */
    int getNumListeners() const;

    /** Posts every event of the buffer that is exactly three bytes long, in order, to the link's MIDI
        thread; other events are skipped. Nothing is sent while that thread is not running. Any thread. */
    void sendMidiBuffer (const juce::MidiBuffer& buffer);

    /** Hands a message from the tablet to every listener, in set order, holding the listener lock for
        the whole delivery. The link's thread. */
    void deliverMidi (const juce::MidiMessage& message);

    /** The longest system-exclusive message taken from the tablet, F0 and F7 included. */
    static constexpr int maxSysexSize = 64 * 1024;

    /** Whether the bytes are one complete MIDI message: a status byte and exactly its data bytes (1 to 3
        bytes in all), or one system-exclusive message from F0 to F7 of at most maxSysexSize bytes. Any
        thread. */
    static bool isCompleteMessage (const juce::uint8* data, int size) noexcept;

    /** Delivers the library's bytes as one message, time-stamped in seconds, when they are a complete
        message; drops them otherwise. The link's thread. */
    void receiveMidi (const juce::uint8* data, int size);

    /** Loads the library and lets it wait for a tablet (true when it waits), or asks it to disconnect and
        unloads it once it reports the disconnection (false). error tells why loading failed. Message
        thread. */
    bool setEnabled (bool enable, juce::String& error);

    /** Whether the library is loaded; whether a tablet has been accepted and not yet reported gone. Any
        thread. */
    bool isLoaded() const noexcept;
    bool isConnected() const noexcept;

    /** Lets the library wait for a tablet; asks it to disconnect. No-ops while unloaded. Message thread. */
    void waitForConnection();
    void disconnect();

    /** The track information: each stores its value and posts it to the tablet while one is connected.
        Times are given in milliseconds; decks are 0 and 1, title slots 0 to 2, locators 0 to 7 (times) and
        1 to 8 (lengths). Any thread. */
    void setTitle (const juce::String& first, const juce::String& second, const juce::String& third,
                   int slot);
    void setBpm (int deck, float bpm);
    void setTotalTime (int deck, float milliseconds);
    void setPitch (int deck, float pitch);
    void setElapsedTime (int deck, float milliseconds);
    void setLocatorTime (int number, int deck, bool isSet, float milliseconds);
    void setLocatorLength (int number, int deck, float milliseconds);
    void setPeaks (const void* data, int size, int deck);
    using FxList = std::vector<std::pair<juce::String, bool>>;
    void setFxList (const FxList& list, int deck);
    void setStatusNote (bool on);

    /** Posts the whole stored track information again. Any thread. */
    void resendAll();

    /** The device type value of the last offered tablet (220). Any thread. */
    int getDeviceTypeValue() const noexcept;

    class Impl;

    /** Told of every raw MIDI message posted to the MIDI thread, before the thread is asked whether it
        runs (null: nobody). For tests; set while nothing posts. */
    using PostObserver = void (*) (const juce::uint8* bytes, int size, void* userData);
    void setPostObserver (PostObserver observer, void* userData) noexcept;

private:
    Module();

    void postRawMidi (const juce::uint8* bytes);

    static std::atomic<Module*> instance;

    juce::CriticalSection listenerLock;
    std::set<ModuleListener*> listeners;
    PostObserver postObserver = nullptr;
    void* postObserverData = nullptr;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (Module)
};

} // namespace kez
