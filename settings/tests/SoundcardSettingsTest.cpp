/*
 * Runs SoundcardSettings against a juce::AudioDeviceManager that holds fake devices, and checks
 * how the chosen device gets into a property set or settings file and back. FakeDevices registers
 * a FakeDeviceType, which creates a FakeDevice for a known output name, and choose() switches
 * between them. A device change reaches the group as a change message and ends in
 * settingsModified(), which CountingManager counts. Such messages can be posted, so the tests wait
 * for them or drain them before they compare counts.
 */
#include "settings/CmdLineOptions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"
#include "settings/SoundcardSettings.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace soundcard_settings_test
{

// A count, unlike a flag, shows both that a change was reported once and that none was reported
// during a restore.
struct CountingManager : settings::SettingsManager
{
    void settingsModified() override { ++modifications; }
    int modifications = 0;
};

// An output device that opens without hardware; a hook runs inside open().
class FakeDevice : public juce::AudioIODevice
{
public:
    FakeDevice (const juce::String& deviceName, std::function<void()> onOpen)
        : juce::AudioIODevice (deviceName, "Fake"), openHook (std::move (onOpen))
    {
    }
    juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {256, 512}; }
    int getDefaultBufferSize() override { return 512; }
    // The hook runs before the state is stored, so code called from it meets a device that is
    // still being opened. The empty string returned at the end is JUCE's sign for success.
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate,
                       int size) override
    {
        if (openHook)
            openHook();
        activeOutputs = outputs;
        sampleRate = rate;
        bufferSize = size;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    std::function<void()> openHook;
    juce::BigInteger activeOutputs;
    double sampleRate = 44100.0;
    int bufferSize = 512;
    bool opened = false;
    bool playing = false;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    // The hook is copied into each device created later, so it runs at every open and not just the
    // first.
    explicit FakeDeviceType (std::function<void()> onOpen)
        : juce::AudioIODeviceType ("Fake"), openHook (onOpen)
    {
    }
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray{"Fake Out A", "Fake Out B"};
    }
    // The default is index 0, "Fake Out A". A test that finds "Fake Out B" therefore knows that
    // the name was chosen or restored.
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        // The conditional covers the whole "or": inputs and a null device give -1, and "Fake Out
        // B" as an output gives 1.
        return asInput || device == nullptr ? -1 : getDeviceNames (false).indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        // The caller takes ownership of the raw pointer, as JUCE's interface demands; an unknown
        // name gives null.
        return getDeviceNames (false).contains (outputName) ? new FakeDevice (outputName, openHook) : nullptr;
    }

private:
    std::function<void()> openHook;
};

// A device manager that knows only the fake devices, so the tests need no sound hardware.
struct FakeDevices
{
    explicit FakeDevices (std::function<void()> onOpen = {})
    {
        devices.addAudioDeviceType (std::make_unique<FakeDeviceType> (std::move (onOpen)));
        devices.setCurrentAudioDeviceType ("Fake", true);
    }
    ~FakeDevices() { devices.closeAudioDevice(); }

    void choose (const juce::String& outputName)
    {
        // Starting from the current setup changes the output name and keeps the other fields.
        auto setup = devices.getAudioDeviceSetup();
        setup.outputDeviceName = outputName;
        // True marks the setup as an explicit choice, and JUCE has a state to save only after such
        // a choice. An empty result means success. A failing assertion leaves this helper, not the
        // test that called it.
        ASSERT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
    }
    juce::String currentName()
    {
        auto* device = devices.getCurrentAudioDevice();
        // An empty name stands for no open device.
        return device != nullptr ? device->getName() : juce::String();
    }

    juce::AudioDeviceManager devices;
};

TEST (SoundcardSettings, StoresTheDeviceStateAndRestoresItIntoAnotherDeviceManager)
{
    FakeDevices source;
    CountingManager manager;
    settings::SoundcardSettings group (source.devices, manager, 0, 2);
    EXPECT_EQ (group.getName(), "Soundcard");
    // The group offers no component, and null is the expected answer.
    EXPECT_EQ (group.createComponent(), nullptr);

    juce::PropertySet set;
    source.choose ("Fake Out B");
    // The device manager announces the choice through a posted message, so the count rises once
    // messages are handled.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return manager.modifications > 0; }));
    group.storeState (set);
    auto stored = set.getXmlValue ("audioDeviceManager");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "Fake Out B");

    // The second device manager shares nothing with the first but the property set, so "Fake Out
    // B" can only get here through the stored entry.
    FakeDevices target;
    CountingManager otherManager;
    settings::SoundcardSettings otherGroup (target.devices, otherManager, 0, 2);
    otherGroup.loadState (set);
    EXPECT_EQ (target.currentName(), "Fake Out B");

    group.clearState (set);
    EXPECT_FALSE (set.containsKey ("audioDeviceManager"));
}

TEST (SoundcardSettings, WithoutADeviceStateTheStoredEntryStaysAsItWas)
{
    // Nothing was chosen in this device manager, so it has no state to store. Storing must then
    // keep the earlier entry, not overwrite it with an empty one.
    juce::AudioDeviceManager unchosen;
    CountingManager manager;
    settings::SoundcardSettings group (unchosen, manager, 0, 2);
    juce::PropertySet set;
    set.setValue ("audioDeviceManager", "<DEVICESETUP deviceType=\"Earlier\"/>");

    group.storeState (set);
    EXPECT_EQ (set.getValue ("audioDeviceManager"), "<DEVICESETUP deviceType=\"Earlier\"/>");
}

TEST (SoundcardSettings, WithoutAStoredStateLoadingLeavesTheDeviceManagerAlone)
{
    FakeDevices devices;
    devices.choose ("Fake Out A");
    CountingManager manager;
    settings::SoundcardSettings group (devices.devices, manager, 0, 2);

    juce::PropertySet empty;
    // Without an entry the load neither closes the device nor changes the choice.
    group.loadState (empty);
    EXPECT_EQ (devices.currentName(), "Fake Out A");
}

TEST (SoundcardSettings, AChangeDuringTheRestoreIsNotCountedButOneAfterwardsIs)
{
    // The hook needs the device manager's address, but devices can already be opened while that
    // object is being built. The pointer stays null until then, and the hook checks it.
    juce::AudioDeviceManager* announcer = nullptr;
    bool restoring = false;
    FakeDevices devices (
        [&]
        {
            // A synchronous message sent from inside open() places the change in the middle of
            // loadState(); a posted one would arrive after it.
            if (restoring && announcer != nullptr)
                announcer->sendSynchronousChangeMessage();
        });
    announcer = &devices.devices;
    // Choosing the device type can leave messages behind. They are handled before the group
    // exists, so that they are not counted as its changes.
    testing_support::drainMessages();

    CountingManager manager;
    settings::SoundcardSettings group (devices.devices, manager, 0, 2);
    juce::PropertySet set;
    set.setValue (
        "audioDeviceManager",
        R"(<DEVICESETUP deviceType="Fake" audioOutputDeviceName="Fake Out B" audioInputDeviceName=""/>)");

    // The flag limits the hook's announcement to the time of the restore.
    restoring = true;
    group.loadState (set);
    restoring = false;
    EXPECT_EQ (devices.currentName(), "Fake Out B");
    // Restoring stored settings must not mark them as modified, although the hook announced a
    // change meanwhile.
    EXPECT_EQ (manager.modifications, 0);

    // Posted changes from the restore may still be waiting. Handling them and setting the count
    // back to 0 makes the 1 below belong to the next message alone.
    testing_support::drainMessages();
    manager.modifications = 0;
    devices.devices.sendSynchronousChangeMessage();
    EXPECT_EQ (manager.modifications, 1);
}

TEST (SoundcardSettings, ADestroyedGroupHearsNoMoreDeviceChanges)
{
    FakeDevices devices;
    CountingManager manager;
    auto group = std::make_unique<settings::SoundcardSettings> (devices.devices, manager, 0, 2);
    // The group has to stop listening when it is destroyed, otherwise the device manager would
    // call into a dead object below.
    group.reset();

    devices.choose ("Fake Out B");
    // Covers the direct route; the drain after it covers messages that were posted by the choice.
    devices.devices.sendSynchronousChangeMessage();
    testing_support::drainMessages();
    EXPECT_EQ (manager.modifications, 0);
}

TEST (SoundcardSettings, ADeviceChangeIsSavedWithTheFileAndRestoredInTheSoundcardStage)
{
    testing_support::TempDirectory folder;
    const auto path = folder.file ("selkirt.settings");

    {
        // The devices are declared before the file, whose group refers to them. Destruction runs
        // in reverse, so the file and its group go first. The same order holds for the second pair
        // below.
        FakeDevices devices;
        settings::SettingsFile file (settings::CmdLineOptions(), path);
        file.addGroup (std::make_unique<settings::SoundcardSettings> (devices.devices, file, 0, 2));
        // Loading has two stages: the first leaves the sound device alone, the second, with both
        // arguments true, restores it. The end of this test checks both.
        file.load (false, false);
        file.load (true, true);
        devices.choose ("Fake Out B");

        // The change marks the settings modified; the store a second later takes the new device state.
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            { return file.getPropertiesFile().getValue ("audioDeviceManager").contains ("Fake Out B"); }));
        // Whatever is still unsaved goes to disk here, because the second half of the test reads
        // the same path with new objects.
        EXPECT_TRUE (file.saveIfNeeded().wasOk());
    }

    FakeDevices devices;
    // A different device is chosen first, so that "Fake Out B" at the end must come from the file.
    devices.choose ("Fake Out A");
    settings::SettingsFile file (settings::CmdLineOptions(), path);
    file.addGroup (std::make_unique<settings::SoundcardSettings> (devices.devices, file, 0, 2));
    file.load (false, false);
    EXPECT_EQ (devices.currentName(), "Fake Out A");
    file.load (true, true);
    EXPECT_EQ (devices.currentName(), "Fake Out B");
}

} // namespace soundcard_settings_test
