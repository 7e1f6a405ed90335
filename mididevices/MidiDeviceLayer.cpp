/*
 * Routes each request for MIDI devices to the backend in use, and wraps JUCE's own devices behind
 * the program's interfaces. The static calls first test the on/off flag, then ask backend() for
 * the chosen backend or, when none is set, the system one. That one copies JUCE's lists and opens
 * wrappers that own the JUCE device. An input's messages travel from JUCE to the wrapper and on to
 * the receiver, with the wrapper named as source. The flag and the chosen backend are the state
 * shared by all callers.
 */
#include "mididevices/MidiDeviceLayer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace midi
{

namespace
{
    // Keeps the order and any duplicate names; an empty array gives an empty list.
    std::vector<MidiDeviceInfo> toInfos (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        std::vector<MidiDeviceInfo> infos;

        for (const auto& device : devices)
            infos.push_back ({device.name, device.identifier});

        return infos;
    }

    // An input opened through JUCE: JUCE calls it with its own device, and it calls on with itself.
    class JuceInput final : public MidiInputDevice, private juce::MidiInputCallback
    {
    public:
        explicit JuceInput (MidiDeviceCallback* receiver) : callback (receiver) {}

        // Separate from the constructor because JUCE needs this object as its callback while
        // opening, and a constructor could not report failure. On failure device stays null.
        bool open (const juce::String& identifier)
        {
            device = juce::MidiInput::openDevice (identifier, this);
            return device != nullptr;
        }

        // Closes the device while this object, which JUCE holds as its callback, is still whole.
        ~JuceInput() override { device.reset(); }

        // Only valid after open() has answered true, since device is dereferenced unchecked.
        void start() override { device->start(); }

    private:
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            // The receiver gets this wrapper as source, the same object that openInput() returned,
            // so it can tell its inputs apart by pointer.
            callback->handleIncomingMidiMessage (this, message);
        }

        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int numBytesSoFar,
                                        double timestamp) override
        {
            callback->handlePartialSysexMessage (this, data, numBytesSoFar, timestamp);
        }

        // Not owned and called without a null check, so the receiver must outlive this input.
        MidiDeviceCallback* const callback;
        std::unique_ptr<juce::MidiInput> device;
    };

    class JuceOutput final : public MidiOutputDevice
    {
    public:
        explicit JuceOutput (std::unique_ptr<juce::MidiOutput> opened) : device (std::move (opened)) {}

        void sendMessageNow (const juce::MidiMessage& message) override { device->sendMessageNow (message); }

    private:
        std::unique_ptr<juce::MidiOutput> device;
    };

    class JuceBackend final : public MidiDeviceBackend
    {
    public:
        std::vector<MidiDeviceInfo> getInputs() override
        {
            return toInfos (juce::MidiInput::getAvailableDevices());
        }

        std::vector<MidiDeviceInfo> getOutputs() override
        {
            return toInfos (juce::MidiOutput::getAvailableDevices());
        }

        std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                    MidiDeviceCallback* callback) override
        {
            auto input = std::make_unique<JuceInput> (callback);
            // An input that failed to open is destroyed here on return.
            return input->open (identifier) ? std::move (input) : nullptr;
        }

        std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) override
        {
            auto device = juce::MidiOutput::openDevice (identifier);
            return device != nullptr ? std::make_unique<JuceOutput> (std::move (device)) : nullptr;
        }
    };

    // Null stands for the system backend.
    std::atomic<MidiDeviceBackend*> chosenBackend{nullptr};
    std::atomic<bool> devicesEnabled{true};

    MidiDeviceBackend& backend()
    {
        // Loaded once, so that the test and the use see the same pointer even if another backend
        // is set in between.
        auto* chosen = chosenBackend.load();
        return chosen != nullptr ? *chosen : MidiDeviceLayer::getSystemBackend();
    }
} // namespace

std::vector<MidiDeviceInfo> MidiDeviceLayer::getInputs()
{
    // The flag is tested before backend() is called, so while devices are off this builds no
    // system backend and starts no scan.
    return areDevicesEnabled() ? backend().getInputs() : std::vector<MidiDeviceInfo>();
}

std::vector<MidiDeviceInfo> MidiDeviceLayer::getOutputs()
{
    return areDevicesEnabled() ? backend().getOutputs() : std::vector<MidiDeviceInfo>();
}

std::unique_ptr<MidiInputDevice> MidiDeviceLayer::openInput (const juce::String& identifier,
                                                             MidiDeviceCallback* callback)
{
    return areDevicesEnabled() ? backend().openInput (identifier, callback) : nullptr;
}

std::unique_ptr<MidiOutputDevice> MidiDeviceLayer::openOutput (const juce::String& identifier)
{
    return areDevicesEnabled() ? backend().openOutput (identifier) : nullptr;
}

void MidiDeviceLayer::setDevicesEnabled (bool enabled) noexcept
{
    devicesEnabled.store (enabled);
}

bool MidiDeviceLayer::areDevicesEnabled() noexcept
{
    return devicesEnabled.load();
}

void MidiDeviceLayer::setBackend (MidiDeviceBackend* newBackend) noexcept
{
    chosenBackend = newBackend;
}

MidiDeviceBackend& MidiDeviceLayer::getSystemBackend()
{
    // Built at the first call, and by one thread only if several arrive together.
    static JuceBackend system;
    return system;
}

} // namespace midi
