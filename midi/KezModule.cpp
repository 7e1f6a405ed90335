/*
 * Fronts the link library for the rest of the program. The deck setters check or convert their
 * arguments and forward them to the implementation object, which holds the library's entries and
 * the MIDI thread. Incoming MIDI passes receiveMidi, which lets only complete messages on to
 * deliverMidi and the listeners; outgoing MIDI leaves through postRawMidi in three-byte messages.
 * getInstance makes one shared instance on demand, and a separate lock guards the listeners.
 */
#include "midi/KezModule.h"

#include "midi/KezModuleImpl.h"

#include <algorithm>
#include <mutex>

namespace kez
{

namespace
{
    // Exists from program start: the first request may come from any thread.
    std::mutex creationLock;
    bool creating = false;
} // namespace

std::atomic<Module*> Module::instance{nullptr};

Module::Module()
    : Module (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory())
{
}

Module::Module (const juce::File& libraryFolder) : impl (std::make_unique<Impl> (*this, libraryFolder)) {}

// Defaulted here because unique_ptr needs the complete Impl type to delete it.
Module::~Module() = default;

bool Module::setEnabled (bool enable, juce::String& error)
{
    return impl->setEnabled (enable, error);
}

bool Module::isLoaded() const noexcept
{
    return impl->loaded;
}

bool Module::isConnected() const noexcept
{
    return impl->connected;
}

void Module::waitForConnection()
{
    impl->entries.waitForIPadConnection.load()();
}

void Module::disconnect()
{
    impl->entries.disconnectKez.load()();
}

void Module::setTitle (const juce::String& first, const juce::String& second, const juce::String& third,
                       int slot)
{
    // Three empty texts give an empty title and not bare separators. With any text present all
    // separators stay, so an empty third text still leaves " : " at the end.
    const auto allEmpty = first.isEmpty() && second.isEmpty() && third.isEmpty();
    impl->setTitle (allEmpty ? juce::String() : first + " \n " + second + " : " + third, slot);
}

void Module::setBpm (int deck, float bpm)
{
    impl->setBpm (deck, bpm);
}

void Module::setTotalTime (int deck, float milliseconds)
{
    impl->setTotalTime (deck, milliseconds / 1000.0f);
}

void Module::setPitch (int deck, float pitch)
{
    impl->setPitch (deck, pitch);
}

void Module::setElapsedTime (int deck, float milliseconds)
{
    impl->setElapsedTime (deck, milliseconds / 1000.0f);
}

void Module::setLocatorTime (int number, int deck, bool isSet, float milliseconds)
{
    // Numbers run from 0 to 7 here and others are dropped; -666 stands for a locator that is not
    // set.
    if (number >= 0 && number <= 7)
        impl->setLocatorTime (number, deck, isSet ? milliseconds / 1000.0f : -666.0f);
}

void Module::setLocatorLength (int number, int deck, float milliseconds)
{
    // Lengths are numbered 1 to 8, unlike the times above, and are shifted to 0 to 7.
    if (number >= 1 && number <= 8)
        impl->setLocatorLength (number - 1, deck, milliseconds / 1000.0f);
}

void Module::setPeaks (const void* data, int size, int deck)
{
    impl->setPeaks (data, size, deck);
}

void Module::setFxList (const FxList& list, int deck)
{
    impl->setFxList (list, deck);
}

void Module::setStatusNote (bool on)
{
    impl->setStatusNote (on);
}

void Module::resendAll()
{
    impl->resendAll();
}

int Module::getDeviceTypeValue() const noexcept
{
    return impl->deviceTypeValue;
}

Module* Module::getInstance()
{
    if (auto* made = instance.load())
        return made;

    const std::lock_guard held (creationLock);

    if (creating)
        return nullptr;

    // Asked again under the lock, as another thread may have made the instance since the first
    // look.
    if (instance.load() == nullptr)
    {
        creating = true;
        instance.store (new Module());
        creating = false;
    }

    return instance.load();
}

void Module::addListener (ModuleListener* listener)
{
    const juce::ScopedLock held (listenerLock);
    listeners.insert (listener);
}

void Module::removeListener (ModuleListener* listener)
{
    const juce::ScopedLock held (listenerLock);
    listeners.erase (listener);
}

bool Module::hasListener (ModuleListener* listener) const
{
    const juce::ScopedLock held (listenerLock);
    return listeners.count (listener) != 0;
}

int Module::getNumListeners() const
{
    const juce::ScopedLock held (listenerLock);
    return static_cast<int> (listeners.size());
}

void Module::sendMidiBuffer (const juce::MidiBuffer& buffer)
{
    // postRawMidi takes three bytes whatever it is given, so messages of other lengths are left
    // out. The buffer's sample positions are not used.
    for (const auto metadata : buffer)
        if (metadata.numBytes == 3)
            postRawMidi (metadata.data);
}

void Module::deliverMidi (const juce::MidiMessage& message)
{
    // Held through the callbacks, so once removeListener returns on another thread its listener
    // gets no further call. A callback must not remove its own listener: the lock lets the same
    // thread in again, and the loop's current element would go.
    const juce::ScopedLock held (listenerLock);

    for (auto* listener : listeners)
        listener->moduleMidiReceived (message);
}

bool Module::isCompleteMessage (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size < 1 || data[0] < 0x80)
        return false;

    const auto isDataByte = [] (juce::uint8 byte) { return byte < 0x80; };

    // F0 F7 with nothing between passes, as the range checked is then empty.
    if (data[0] == 0xf0)
        return size >= 2 && size <= maxSysexSize && data[size - 1] == 0xf7 &&
               std::all_of (data + 1, data + size - 1, isDataByte);

    // Only one-byte system messages besides sysex: an F7 or an undefined status stands for nothing.
    if (data[0] == 0xf7)
        return false;

    // The status byte fixes the length: 90 3C 40 passes, 90 3C is too short, and 90 3C 80 has a
    // status byte in a data place.
    return size <= 3 && size == juce::MidiMessage::getMessageLengthFromFirstByte (data[0]) &&
           std::all_of (data + 1, data + size, isDataByte);
}

void Module::receiveMidi (const juce::uint8* data, int size)
{
    if (!isCompleteMessage (data, size))
        return;

    // JUCE time stamps are in seconds, the counter in milliseconds.
    deliverMidi (juce::MidiMessage (data, size, juce::Time::getMillisecondCounterHiRes() / 1000.0));
}

void Module::setPostObserver (PostObserver observer, void* userData) noexcept
{
    postObserver = observer;
    postObserverData = userData;
}

void Module::postRawMidi (const juce::uint8* bytes)
{
    // The observer runs on the caller's thread, before the MIDI thread is given the bytes.
    if (postObserver != nullptr)
        postObserver (bytes, 3, postObserverData);

    impl->midiThread.postRawMidi (bytes, 3);
}

} // namespace kez
