/*
 * Keeps one input object per name and hands each message to the callbacks registered for the input
 * it came from. Polling adds inputs for fixed names and present devices and drops those whose
 * device has gone; a device is opened later, when a callback is added or the input is enabled.
 * Messages arrive on the delivering thread, where the routing looks up the sender and calls its
 * callbacks under the routing's lock. That lock guards the callback list; the lists of inputs and
 * names have no lock and belong to the main thread.
 */
#include "midi/io/MidiInputs.h"

#include <algorithm>

namespace midi
{

//==============================================================================
void MidiInputs::Routing::handleMidiEvent (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (message.isActiveSense())
        return;

    // Held while the callbacks run, so once removeCallback has returned on another thread, the
    // removed callback is no longer being called. A callback must not add or remove callbacks
    // itself: the lock is re-entrant and would let it change the list during the loop.
    const juce::ScopedLock held (lock);
    const auto input = findInput (source);

    if (input == nullptr || !input->isOpen())
        return;

    // The first byte decides: 0xF8 (clock) is a system message, 0x90 (note-on, channel 1) is not.
    const auto systemMessage = message.getRawDataSize() > 0 && message.getRawData()[0] >= 0xF0;

    for (const auto& [entryInput, callback] : callbacks)
        if (entryInput == input && (!systemMessage || !callback->ignoresSystemMessages()))
            callback->handleMidiEvent (source, message);
}

// Searches the callback entries, not the registry's inputs, so an input without callbacks is not
// found and its messages are dropped.
core::Ref<MidiIn> MidiInputs::Routing::findInput (const juce::MidiInput* source) const
{
    const juce::ScopedLock held (lock);

    for (const auto& entry : callbacks)
        if (entry.first->matchesSource (source))
            return entry.first;

    return nullptr;
}

void MidiInputs::Routing::addCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback)
{
    const juce::ScopedLock held (lock);
    const auto pair = std::make_pair (input, callback);

    if (std::find (callbacks.begin(), callbacks.end(), pair) != callbacks.end())
        return;

    // Finds the place after the last entry of the same name: with entries A, B, B, C, a new B goes
    // in at index 3, before C.
    const auto after = std::upper_bound (callbacks.begin(), callbacks.end(), input->getName(),
                                         [] (const juce::String& n, const auto& entry)
                                         { return n.compare (entry.first->getName()) < 0; });
    callbacks.insert (after, pair);
    input->start();
}

void MidiInputs::Routing::removeCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback)
{
    const juce::ScopedLock held (lock);
    const auto found = std::find (callbacks.begin(), callbacks.end(), std::make_pair (input, callback));

    if (found == callbacks.end())
        return;

    callbacks.erase (found);

    // Other callbacks may still need the device, so it is closed when the last entry of this input
    // has gone.
    if (std::none_of (callbacks.begin(), callbacks.end(), [&] (const auto& e) { return e.first == input; }))
        input->stop();
}

void MidiInputs::Routing::removeAllCallbacks (const core::Ref<MidiIn>& input)
{
    const juce::ScopedLock held (lock);
    std::erase_if (callbacks, [&] (const auto& entry) { return entry.first == input; });
}

//==============================================================================
MidiInputs& MidiInputs::getInstance()
{
    const std::lock_guard held (instanceLock);

    if (instance == nullptr)
        instance = new MidiInputs();

    return *instance;
}

void MidiInputs::deleteInstance()
{
    // Held through the destructor as well. The mutex is not recursive, so nothing the destructor
    // reaches may call getInstance. The pointer is already null when the deletion starts, and a
    // later getInstance creates a new registry.
    const std::lock_guard held (instanceLock);
    delete std::exchange (instance, nullptr);
}

MidiInputs::~MidiInputs()
{
    stopTimer();

    // The inputs are still referenced by the registry here, so this closes no device. The members
    // are then destroyed in reverse order, the inputs before the routing they deliver to.
    for (const auto& input : inputs)
        routing.removeAllCallbacks (input);
}

void MidiInputs::addFixedInput (const juce::String& name)
{
    fixedNames.add (name);
}

void MidiInputs::startPolling (bool scanDevices)
{
    scanningDevices = scanDevices;
    poll();
    startTimer (500);
}

void MidiInputs::timerCallback()
{
    poll();
}

void MidiInputs::poll()
{
    for (const auto& name : fixedNames)
        if (!names.contains (name))
            openInput (name);

    // Without scanning, inputs are neither added for devices nor closed.
    if (!scanningDevices)
        return;

    juce::StringArray present;

    for (const auto& device : juce::MidiInput::getAvailableDevices())
        present.add (device.name);

    // openInput adds the name at once, so a second device of the same name gets no input of its
    // own.
    for (const auto& name : present)
        if (!names.contains (name))
            openInput (name);

    // Collected first and closed afterwards, because closeInput erases from the list being walked
    // here.
    juce::StringArray gone;

    for (const auto& input : inputs)
        if (!matchesFixedName (input->getName()) && !present.contains (input->getName()))
            gone.add (input->getName());

    for (const auto& name : gone)
        closeInput (name);
}

// True for a fixed name itself or one followed by a part in brackets. With "VST MIDI" fixed, "VST
// MIDI (2)" leaves "(2)" and matches, while "VST MIDI 2" leaves "2" and does not. Such inputs stay
// registered even when no device of that name is present.
bool MidiInputs::matchesFixedName (const juce::String& name) const
{
    for (const auto& fixed : fixedNames)
    {
        if (name == fixed)
            return true;

        if (name.startsWith (fixed))
        {
            const auto rest = name.fromFirstOccurrenceOf (fixed, false, false).trim();

            if (rest.startsWith ("(") && name.endsWith (")"))
                return true;
        }
    }

    return false;
}

void MidiInputs::openInput (const juce::String& name)
{
    // The input is created closed; addCallback or enableInput starts it.
    inputs.push_back (new MidiIn (name, &routing, false));
    names.add (name);
}

void MidiInputs::closeInput (const juce::String& name)
{
    const auto found = std::find_if (inputs.begin(), inputs.end(),
                                     [&] (const auto& input) { return input->getName() == name; });

    if (found == inputs.end())
        return;

    // This reference keeps the input alive until the function returns. If it is the last one, the
    // device is closed by the input's destructor after the routing's lock has been released.
    const auto input = *found;
    inputs.erase (found);
    names.removeString (name);
    routing.removeAllCallbacks (input);
}

core::Ref<MidiIn> MidiInputs::getInput (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    for (const auto& input : inputs)
        if (input->getName() == name)
            return input;

    return nullptr;
}

bool MidiInputs::addCallback (const juce::String& name, MidiInCallback* callback)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // The result of starting the device is not passed on: true means that the name is known and
    // the callback stored, even if no device could be opened.
    routing.addCallback (input, callback);
    return true;
}

void MidiInputs::removeCallback (const juce::String& name, MidiInCallback* callback)
{
    if (const auto input = getInput (name); input != nullptr)
        routing.removeCallback (input, callback);
}

bool MidiInputs::enableInput (const juce::String& name, bool hiRes)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // The pairing is set before the start, so it is in force from the first message.
    input->setHiRes (hiRes);
    return input->start();
}

bool MidiInputs::disableInput (const juce::String& name)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // The callbacks stay registered, so enableInput is enough to resume delivery. A virtual input
    // still counts as open after this and goes on delivering.
    return input->stop();
}

} // namespace midi
