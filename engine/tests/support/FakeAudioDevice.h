#pragma once

// A device type whose devices run no thread: the test delivers each block itself (header only: the folder's
// test support is not compiled on its own).

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <vector>

namespace fake_device
{

/** What the fake devices share with the test: the rate and block they open with, whether opening fails,
    the opened and running device, and how often a device was opened. */
struct Control
{
    double rate = 44100.0;
    int blockSize = 512;
    bool failOpen = false;
    int opens = 0;
    juce::String lastOpenedName;
    int lastInputChannels = -1;
    int outputLatency = 0; // frames
    class Device* running = nullptr;
    // Runs on the stopping thread after a device told its callback that it stopped, before the device's
    // stop returns, as a driver's own thread still inside its closing; a device deleted meanwhile is noted.
    std::function<void()> whileStopping;
    std::atomic<class Device*> stopping{nullptr};
    std::atomic<bool> deletedWhileStopping{false};
};

/** One fake device: open and start as a real one, blocks delivered by runBlock. */
class Device : public juce::AudioIODevice
{
public:
    Device (const juce::String& deviceName, Control& controlToUse)
        : juce::AudioIODevice (deviceName, "Fake"), control (controlToUse)
    {
    }

    ~Device() override
    {
        if (control.stopping == this)
            control.deletedWhileStopping = true;
        close();
    }

    juce::StringArray getOutputChannelNames() override { return {"L", "R"}; }
    juce::StringArray getInputChannelNames() override { return {"In L", "In R"}; }
    juce::Array<double> getAvailableSampleRates() override { return {control.rate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {control.blockSize}; }
    int getDefaultBufferSize() override { return control.blockSize; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override
    {
        close();
        if (control.failOpen)
            return "The fake device refuses to open";
        ++control.opens;
        control.lastOpenedName = getName();
        control.lastInputChannels = inputs.countNumberOfSetBits();
        activeInputs = inputs;
        activeOutputs = outputs;
        isOpenNow = true;
        return {};
    }

    void close() override
    {
        isOpenNow = false;
        stop(); // the last of the device's own work, as a driver's thread that closes its device
    }

    bool isOpen() override { return isOpenNow; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (!isOpenNow || newCallback == nullptr)
            return;
        stop();
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
        control.running = this;
    }

    void stop() override
    {
        if (callback == nullptr)
            return;
        auto& shared = control; // the device may be gone once its callback heard the stop
        auto* previous = callback;
        callback = nullptr;
        if (control.running == this)
            control.running = nullptr;
        shared.stopping = this;
        previous->audioDeviceStopped();
        if (shared.whileStopping)
            shared.whileStopping();
        shared.stopping = nullptr;
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return control.blockSize; }
    double getCurrentSampleRate() override { return control.rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return control.outputLatency; }
    int getInputLatencyInSamples() override { return 0; }

    /** Delivers one block of numSamples frames; outputs filled with 9 first so that zeros show. */
    void runBlock (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs,
                   int numSamples)
    {
        std::vector<const float*> in;
        for (auto& channel : inputs)
            in.push_back (channel.data());
        std::vector<float*> out;
        for (auto& channel : outputs)
        {
            channel.assign ((size_t)numSamples, 9.0f);
            out.push_back (channel.data());
        }
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (in.data(), (int)in.size(), out.data(),
                                                        (int)out.size(), numSamples, {});
    }

private:
    Control& control;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputs, activeOutputs;
    bool isOpenNow = false;
};

/** The type "Fake" with the devices "Fake A" (the default) and "Fake B". */
class Type : public juce::AudioIODeviceType
{
public:
    explicit Type (Control& controlToUse) : juce::AudioIODeviceType ("Fake"), control (controlToUse) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return {"Fake A", "Fake B"}; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        return device == nullptr ? -1 : getDeviceNames (false).indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        if (!getDeviceNames (false).contains (name))
            return nullptr;
        return new Device (name, control);
    }

private:
    Control& control;
};

} // namespace fake_device
