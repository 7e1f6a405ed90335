#pragma once

#include "midi/KezModuleListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <set>

namespace kez
{

/** The tablet link: lets a tablet application act as a MIDI controller. Listeners hear the tablet's MIDI;
    MIDI buffers sent to it go to the tablet as raw three-byte messages through the link's MIDI thread.
    One module exists per process and is never deleted. */
class Module
{
public:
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

    /** Told of every raw MIDI message posted to the MIDI thread, before the thread is asked whether it
        runs (null: nobody). For tests; set while nothing posts. */
    using PostObserver = void (*) (const juce::uint8* bytes, int size, void* userData);
    void setPostObserver (PostObserver observer, void* userData) noexcept;

private:
    Module() = default;
    ~Module() = default;

    void postRawMidi (const juce::uint8* bytes);

    static std::atomic<Module*> instance;

    juce::CriticalSection listenerLock;
    std::set<ModuleListener*> listeners;
    PostObserver postObserver = nullptr;
    void* postObserverData = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Module)
};

} // namespace kez
