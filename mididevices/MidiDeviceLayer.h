#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace midi
{

/** One MIDI device of the system: the name the user sees, which the program keys on, and the identifier it
    is opened by. */
struct MidiDeviceInfo
{
    juce::String name;
    juce::String identifier;

    bool operator== (const MidiDeviceInfo&) const = default;
};

/** An opened MIDI input; deleting it closes the device. Whoever opened it; main thread. */
class MidiInputDevice
{
public:
    virtual ~MidiInputDevice() = default;

    /** Starts delivering the device's messages to the callback it was opened with. Main thread. */
    virtual void start() = 0;
};

/** An opened MIDI output; deleting it closes the device. */
class MidiOutputDevice
{
public:
    virtual ~MidiOutputDevice() = default;

    /** Sends the message at once. The one thread that plays the output. */
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

/** The receiver of an opened input's messages, called on the driver's thread with the opened input as
    source. */
class MidiDeviceCallback
{
public:
    /** One complete message of the device. The driver's thread. */
    virtual void handleIncomingMidiMessage (MidiInputDevice* source, const juce::MidiMessage& message) = 0;

    /** Part of a system-exclusive message still arriving. The driver's thread. */
    virtual void handlePartialSysexMessage (MidiInputDevice* source, const juce::uint8* data,
                                            int numBytesSoFar, double timestamp) = 0;

protected:
    ~MidiDeviceCallback() = default;
};

/** A source of MIDI devices: the system's (JUCE's ALSA client) or a stand-in. */
class MidiDeviceBackend
{
public:
    virtual ~MidiDeviceBackend() = default;

    /** The present inputs, in the system's order. Main thread. */
    virtual std::vector<MidiDeviceInfo> getInputs() = 0;

    /** The present outputs, in the system's order. Main thread. */
    virtual std::vector<MidiDeviceInfo> getOutputs() = 0;

    /** Opens the input of that identifier, delivering to callback once started; null when it is gone or
        fails to open. Main thread. */
    virtual std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                        MidiDeviceCallback* callback) = 0;

    /** Opens the output of that identifier; null when it is gone or fails to open. Main thread. */
    virtual std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) = 0;
};

/** The program's only way to MIDI devices: the backend in use, JUCE's unless another was set. */
class MidiDeviceLayer
{
public:
    /** The present inputs, in the system's order. Main thread. */
    static std::vector<MidiDeviceInfo> getInputs();

    /** The present outputs, in the system's order. Main thread. */
    static std::vector<MidiDeviceInfo> getOutputs();

    /** Opens an input by identifier; null when it cannot be opened. Main thread. */
    static std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                       MidiDeviceCallback* callback);

    /** Opens an output by identifier; null when it cannot be opened. Main thread. */
    static std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier);

    /** Uses backend (not owned) from now on; null goes back to JUCE's. Devices opened before keep their
        backend, which must outlive them. Main thread, while nothing is being opened. */
    static void setBackend (MidiDeviceBackend* backend) noexcept;

    /** Whether devices are looked for and opened: while off, the lists are empty and nothing opens. On
        by default; a plug-in turns it off until its Midi page's device selector asks, so that a host's
        process never scans the system's devices for a plug-in that takes its MIDI from the host. Any
        thread. */
    static void setDevicesEnabled (bool enabled) noexcept;
    static bool areDevicesEnabled() noexcept;

    /** The system's backend, through JUCE. Any thread. */
    static MidiDeviceBackend& getSystemBackend();
};

} // namespace midi
