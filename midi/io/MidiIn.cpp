/*
 * Opens a system MIDI device by name and passes what it sends to one callback, on the thread that
 * delivers it. The main thread owns the device; other threads learn of it through an atomic copy
 * of its pointer, which start sets and stop clears. A stopped input can be started again and then
 * looks its device up afresh.
 */
#include "midi/io/MidiIn.h"

namespace midi
{

MidiIn::MidiIn (const juce::String& inputName, MidiInCallback* receiver, bool pairHalves)
    : name (inputName), callback (receiver), hiRes (pairHalves)
{
}

MidiIn::~MidiIn()
{
    stop();
}

bool MidiIn::start()
{
    if (device == nullptr)
    {
        const auto devices = juce::MidiInput::getAvailableDevices();
        const auto* found =
            std::find_if (devices.begin(), devices.end(), [this] (const auto& d) { return d.name == name; });

        if (found == devices.end())
            return false;

        device = juce::MidiInput::openDevice (found->identifier, this);

        if (device == nullptr)
            return false;

        // Published before the device starts, so that its first message already matches this
        // input.
        openDevice = device.get();
    }

    device->start();
    return true;
}

bool MidiIn::stop()
{
    // Cleared before the device is closed, so that messages arriving meanwhile no longer match and
    // other threads do not see a pointer to a deleted device.
    openDevice = nullptr;
    device.reset();
    return true;
}

bool MidiIn::isOpen() const noexcept
{
    return openDevice.load() != nullptr || isVirtual.load();
}

bool MidiIn::matchesSource (const juce::MidiInput* source) const noexcept
{
    // Null needs its own case: a closed input also has a null openDevice, so a plain comparison
    // would let it claim messages meant for the virtual input.
    return source == nullptr ? isVirtual.load() : source == openDevice.load();
}

void MidiIn::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (callback != nullptr)
        callback->handleMidiEvent (source, message);
}

void MidiIn::handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar,
                                        double timestamp)
{
    if (callback != nullptr)
        callback->handlePartialSysexMessage (source, data, numBytesSoFar, timestamp);
}

} // namespace midi
