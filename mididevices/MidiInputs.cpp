/*
 * Keeps one MidiIn per input name and passes the events of each to the callbacks registered for
 * it. A timer polls for names to add or drop, and a change leads to an asynchronous update that
 * tells the listeners. Registering a name does not open its device; that happens when a callback
 * is added or the input is enabled. Events arrive on other threads through Routing, whose lock
 * guards the callback list, while the registry's own lists have no lock and are left to the main
 * thread.
 */
#include "mididevices/MidiInputs.h"

#include "mididevices/MidiDeviceLayer.h"

#include <algorithm>

namespace midi
{

//==============================================================================
void MidiInputs::Routing::handleMidiEvent (MidiInputDevice* source, const MidiEvent& event)
{
    const auto& message = event.getMessage();

    // Tested before the lock is taken, so this frequent message never waits for it.
    if (message.getRawDataSize() > 0 && message.getRawData()[0] == 0xFE)
        return;

    const juce::ScopedLock held (lock);
    // The reference keeps the input alive even if a callback removes the input's last entry during
    // the loop.
    const auto input = findInput (source);

    if (input == nullptr || !input->isOpen())
        return;

    const auto systemMessage = event.isSystemMessage();

    // By position: a callback may add or remove callbacks while it is called (the lock is recursive).
    for (size_t i = 0; i < callbacks.size(); ++i)
    {
        const auto& [entryInput, callback] = callbacks[i];

        if (entryInput == input && (!systemMessage || !callback->ignoresSystemMessages()))
            callback->handleMidiEvent (source, event);
    }
}

core::Ref<MidiIn> MidiInputs::Routing::findInput (const MidiInputDevice* source) const
{
    const juce::ScopedLock held (lock);

    // The search runs over callback entries, so an input without callbacks is not found and its
    // events are dropped.
    for (const auto& entry : callbacks)
        if (entry.first->matchesSource (source))
            return entry.first;

    return nullptr;
}

void MidiInputs::Routing::addCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback)
{
    {
        const juce::ScopedLock held (lock);
        const auto pair = std::make_pair (input, callback);

        if (std::find (callbacks.begin(), callbacks.end(), pair) != callbacks.end())
            return;

        // The search relies on the list being sorted by name, and inserting at its result keeps it
        // so: "B" goes between "A" and "C", and a second "B" after the first.
        const auto after = std::upper_bound (callbacks.begin(), callbacks.end(), input->getName(),
                                             [] (const juce::String& n, const auto& entry)
                                             { return n.compare (entry.first->getName()) < 0; });
        callbacks.insert (after, pair);
    }

    // The result is not passed on: the callback stays registered even when no device opens.
    input->start();
}

void MidiInputs::Routing::removeCallback (const core::Ref<MidiIn>& input, MidiInCallback* callback)
{
    {
        const juce::ScopedLock held (lock);
        const auto found = std::find (callbacks.begin(), callbacks.end(), std::make_pair (input, callback));

        if (found == callbacks.end())
            return;

        callbacks.erase (found);

        if (std::any_of (callbacks.begin(), callbacks.end(),
                         [&] (const auto& e) { return e.first == input; }))
            return;
    }

    // Done outside the lock, because closing waits for a delivery under way, and that delivery may
    // be waiting for this lock.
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
    const std::lock_guard held (instanceLock);
    // The pointer is cleared first, so a later getInstance creates a new registry.
    delete std::exchange (instance, nullptr);
}

MidiInputs::~MidiInputs()
{
    stopTimer();
    cancelPendingUpdate();

    // With the entries gone, the registry's remaining references are in inputs, which is destroyed
    // before routing because it is declared after it. An input released there closes its device
    // while the routing it delivers to still exists.
    for (const auto& input : inputs)
        routing.removeAllCallbacks (input);
}

void MidiInputs::addFixedInput (const juce::String& name)
{
    fixedNames.add (name);
}

void MidiInputs::startPolling (bool scanDevices)
{
    // Asked to scan (the application, or the device selector of a plug-in's Midi page): devices are on.
    if (scanDevices)
        MidiDeviceLayer::setDevicesEnabled (true);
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
    bool changed = false;

    for (const auto& name : fixedNames)
    {
        if (!names.contains (name))
        {
            openInput (name);
            changed = true;
        }
    }

    if (scanningDevices)
    {
        juce::StringArray present;

        for (const auto& device : MidiDeviceLayer::getInputs())
            present.add (device.name);

        for (const auto& name : present)
        {
            // Since openInput adds to names at once, two present devices of the same name give one
            // input.
            if (!names.contains (name))
            {
                openInput (name);
                changed = true;
            }
        }

        // Names are collected first, because closeInput erases from the vector this loop walks.
        juce::StringArray gone;

        for (const auto& input : inputs)
            if (!matchesFixedName (input->getName()) && !present.contains (input->getName()))
                gone.add (input->getName());

        for (const auto& name : gone)
            closeInput (name);

        changed = changed || !gone.isEmpty();
    }

    if (changed)
        triggerAsyncUpdate();
}

void MidiInputs::handleAsyncUpdate()
{
    // Listeners get a copy, so the list stays the same for all of them even if one causes a
    // change.
    const auto published = names;
    listeners.call ([&] (Listener& l) { l.midiInputsChanged (published); });
}

void MidiInputs::addListener (Listener* listener)
{
    listeners.add (listener);
}

void MidiInputs::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

juce::String MidiInputs::getBaseName (const juce::String& name)
{
    const auto open = name.lastIndexOfChar ('(');

    if (open < 0)
        return name;

    const auto close = name.indexOfChar (open, ')');

    if (close < 0)
        return name;

    const auto inside = name.substring (open + 1, close);

    // Writing the number back and comparing rejects anything but a plain integer: "(02)" reads as
    // 2, which gives "(2)" and does not match.
    if (name.substring (open, close + 1) != "(" + juce::String (inside.getIntValue()) + ")")
        return name;

    // The test used the last "(", but the cut is at the first, so "A (x) (2)" gives "A".
    return name.upToFirstOccurrenceOf ("(", false, false).trimEnd();
}

bool MidiInputs::matchesFixedName (const juce::String& name) const
{
    for (const auto& fixed : fixedNames)
    {
        if (name == fixed)
            return true;

        // A numbered variant also counts as fixed: with "VST MIDI" registered, "VST MIDI (2)"
        // leaves "(2)" and matches, while "VST MIDI 2" does not.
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
    // The input starts out closed, with pairing off.
    inputs.push_back (new MidiIn (name, &routing, false));
    names.add (name);
}

void MidiInputs::closeInput (const juce::String& name)
{
    const auto found = std::find_if (inputs.begin(), inputs.end(),
                                     [&] (const auto& input) { return input->getName() == name; });

    if (found == inputs.end())
        return;

    // This copy outlives the erase and the call below, so if it is the last reference, the device
    // closes only after the routing's lock is released.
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

    routing.addCallback (input, callback);
    // True means that the name is known, also when the callback was already registered or the
    // device did not open.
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

    // Set before the start, so that the first message already follows the new mode.
    input->setHiRes (hiRes);
    return input->start();
}

bool MidiInputs::disableInput (const juce::String& name)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // The routing entries stay, but without a device an input that is not virtual matches no
    // source until it is started again.
    return input->stop();
}

} // namespace midi
