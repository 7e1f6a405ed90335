#pragma once

#include "foundation/core/RefCounted.h"
#include "midi/io/MidiInCallback.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace midi
{

/** One MIDI input of the system, known by its device name: opens the device of that name when started and
    hands each of its messages to its callback (the inputs' routing). A virtual input has no device; the
    program feeds it messages with no source. Shared through core::Ref. */
class MidiIn : public core::RefCounted, private juce::MidiInputCallback
{
public:
    /** An input named name, closed, delivering to callback (not owned). Main thread. */
    MidiIn (const juce::String& name, MidiInCallback* callback, bool hiRes);

    /** Closes the device, if open. Main thread. */
    ~MidiIn() override;

    /** Opens (once) and starts the device of this name: false when there is none or it fails to open.
        A virtual input has no device and answers false. Main thread. */
    bool start();

    /** Closes the device, if any; always true. Main thread. */
    bool stop();

    /** A device is open, or the input is virtual. Any thread. */
    bool isOpen() const noexcept;

    /** The device name. Any thread. */
    const juce::String& getName() const noexcept { return name; }

    /** For a source, whether it is this input's device; for null, whether the input is virtual. Any thread.
     */
    bool matchesSource (const juce::MidiInput* source) const noexcept;

    /** Marks the input as fed by the program, so that messages with no source are accepted. Main thread. */
    void setVirtual (bool shouldBeVirtual) noexcept { isVirtual = shouldBeVirtual; }

    /** Switches the pairing of 14-bit controller halves. Main thread. */
    void setHiRes (bool shouldPair) noexcept { hiRes = shouldPair; }

    /** Hands one message to the callback, on the calling thread (the device's driver thread, or the
        thread that feeds a virtual input). Allocates nothing for short messages. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** Forwards partial system-exclusive data to the callback unchanged. The delivering thread. */
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar,
                                    double timestamp) override;

private:
    const juce::String name;
    MidiInCallback* const callback;
    std::unique_ptr<juce::MidiInput> device;
    std::atomic<juce::MidiInput*> openDevice{nullptr};
    std::atomic<bool> hiRes;
    std::atomic<bool> isVirtual{false};

    JUCE_DECLARE_NON_COPYABLE (MidiIn)
};

} // namespace midi
