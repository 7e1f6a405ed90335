#pragma once

#include "settings/ProductFeatures.h"
#include "settings/SettingsListener.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

class PowerMonitor;

namespace torvane_engine
{

class EngineContext;

/** The standalone application's one owner of the sound card: a device manager that opens the default
    output at construction, reopens the stored configuration ("soundcardConfiguration") when it changes
    and after the computer wakes, and hands every device callback to the one attached callback under its
    own lock (silence while none is attached). In the plug-in the host brings the audio and no instance is
    made, so users ask getExistingInstance first. */
class TesselAudioIO : public juce::AudioIODeviceCallback, public settings::SettingsListener
{
public:
    /** Shows a warning (title, text); the default is a modal alert with one OK button. */
    using AlertHook = std::function<void (const juce::String& title, const juce::String& text)>;
    /** Adds device types to the manager before its first opening (tests add fake ones). */
    using DeviceTypesHook = std::function<void (juce::AudioDeviceManager&)>;

    /** Opens the default devices (2 in, 2 out, else 0 in, 2 out; a warning when neither opens), registers
        with the device manager, the power monitor and settingsManager (may be null). Message thread. */
    explicit TesselAudioIO (settings::SettingsManager* settingsManager, const DeviceTypesHook& addTypes = {},
                            const ProductFeatures& features = getProductFeatures());

    /** Leaves the settings, stops a running recording and closes its files, then closes the device.
        Message thread. */
    ~TesselAudioIO() override;

    /** The process-wide wrapper over the program's settings file, created on first use; null when asked
        from inside its own construction. Message thread. */
    static TesselAudioIO* getInstance();

    /** The process-wide wrapper, or null while none exists; never creates one. Any thread. */
    static TesselAudioIO* getExistingInstance() noexcept;

    /** Deletes the process-wide wrapper, if any. Message thread, at shut-down. */
    static void deleteInstance();

    /** Device types that getInstance's wrapper adds before its first opening (tests). Message thread. */
    static void setDeviceTypesHook (DeviceTypesHook hook);

    /** Replaces the way the opening warning is shown; an empty hook restores the alert. Message thread. */
    static void setAlertHook (AlertHook hook);

    /** The device's block: forwarded to audioDeviceIOCallback. Audio thread. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    /** Passes the block to the attached callback under the lock, or zeroes every non-null output. Audio
        thread. */
    void audioDeviceIOCallback (const float* const* inputs, int numInputs, float* const* outputs,
                                int numOutputs, int numSamples);

    /** Remembers the running device and tells the attached callback. The thread that opens the device. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Stops a running recording, tells the attached callback and forgets the device. A device that does
        not play again soon after a stop that none of our own calls made (a JACK server that quit) is then
        closed in the device manager on the message thread, so that the Audio page shows no device and
        choosing one, the same one too, opens it. The thread that closes the device. */
    void audioDeviceStopped() override;

    /** Attaches a callback (null detaches): a running device's start reaches it first, and the one it
        replaces hears that it stopped; both outside the lock. Message thread. */
    virtual void setCallback (juce::AudioIODeviceCallback* callback);

    /** Opens the default devices and empties "soundcardConfiguration"; false when nothing opens (the
        setting is then left alone). Message thread. */
    virtual bool resetToDefaultDevice();

    /** The running device, or null. Any thread. */
    virtual juce::AudioIODevice* getCurrentDevice();

    /** The device manager. Any thread. */
    virtual juce::AudioDeviceManager* getDeviceManager() noexcept { return deviceManager.get(); }

    /** Opens the stored configuration, or the default devices when none is stored, once a device that
        stopped by itself is closed. Message thread. */
    virtual void reopenFromSettings();

    /** Closes and reopens the current device; nothing while none runs. Message thread.

        Every opening and closing made here (and at destruction) holds the session's own audio lock
        (EngineContext::getOwnAudioLock) from before the device manager takes its callback lock to after
        it releases it. */
    virtual void restartDevice();

    /** Opens the new configuration when "soundcardConfiguration" changed to a non-empty text, once a
        device that stopped by itself is closed; other settings are ignored. Message thread. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** The error of the last opening that records one (empty when it succeeded). Message thread. */
    juce::String getLastError() const { return lastError; }

    /** The session whose recording a device stop ends (null: none). Message thread. */
    void setEngineContext (EngineContext* context) noexcept { engineContext.store (context); }

    /** The message shown when no output device opens, for the error text. */
    static juce::String openingFailureText (const juce::String& error);

private:
    juce::AudioIODevice* currentDevice = nullptr;
    bool deviceStarted = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::CriticalSection lock;
    juce::String lastError;
    std::unique_ptr<PowerMonitor> powerMonitor;
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    settings::SettingsManager* settingsManager = nullptr;
    const ProductFeatures features;
    std::atomic<EngineContext*> engineContext{nullptr};
    std::atomic<int> ownChanges{0};  // our own opening or closing calls under way
    bool configurationWaits = false; // the stored configuration opens once a stopped device is closed

    class StoppedDeviceCloser;
    std::unique_ptr<StoppedDeviceCloser> stoppedDeviceCloser;

    /** Writes to the log which device plays, or that none could be opened. Message thread. */
    void logOpenedDevice() const;

    /** Closes the device manager's device when it does not play, says so and tells the manager's
        listeners, then opens the stored configuration when an opening waited for it. Message thread. */
    void closeStoppedDevice();

    /** The device manager's device when it does not play (it stopped, by itself or on its way), else
        null. Message thread. */
    juce::AudioIODevice* stoppedDevice() const;

    /** True when the manager's device does not play: an opening of the stored configuration then waits for
        its closing (closeStoppedDevice). Message thread. */
    bool waitForStoppedDevice();

    juce::String initialiseDefaults();
    juce::String openDefaults();
    void openConfiguration (const juce::String& text);
    static void poweredOn (void* wrapper);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TesselAudioIO)
};

} // namespace torvane_engine
