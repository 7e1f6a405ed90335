#include "midi/KezModule.h"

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

Module* Module::getInstance()
{
    if (auto* made = instance.load())
        return made;

    const std::lock_guard held (creationLock);

    if (creating)
        return nullptr;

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
    for (const auto metadata : buffer)
        if (metadata.numBytes == 3)
            postRawMidi (metadata.data);
}

void Module::deliverMidi (const juce::MidiMessage& message)
{
    const juce::ScopedLock held (listenerLock);

    for (auto* listener : listeners)
        listener->moduleMidiReceived (message);
}

void Module::setPostObserver (PostObserver observer, void* userData) noexcept
{
    postObserver = observer;
    postObserverData = userData;
}

void Module::postRawMidi (const juce::uint8* bytes)
{
    if (postObserver != nullptr)
        postObserver (bytes, 3, postObserverData);

    // No MIDI thread runs before a tablet is accepted, and a stopped thread takes no posts.
}

} // namespace kez
