#include "engine/graph/TesselAudioIO.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/graph/EngineContext.h"

#include "audio/ProcessSingleton.h"
#include "program/ProgramAccessors.h"
#include "settings/LinuxPowerMonitor.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace torvane_engine
{

namespace
{
    using Slot = brio::ProcessSingleton<TesselAudioIO>;

    std::atomic<bool> constructingWrapper{false};

    /** How long after a stop that none of our own calls made the device is closed, when it does not play
        by then: far longer than a driver's thread takes to leave its own closing after it told us (a
        timing allowance, not a hand-over). */
    constexpr int kStoppedDeviceCloseDelayMs = 250;

    TesselAudioIO::AlertHook defaultAlert()
    {
        return [] (const juce::String& title, const juce::String& text)
        {
#if JUCE_MODAL_LOOPS_PERMITTED
            juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, text, "OK");
#else
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text, "OK");
#endif
        };
    }

    TesselAudioIO::AlertHook& alertHook()
    {
        static TesselAudioIO::AlertHook hook = defaultAlert();
        return hook;
    }

    TesselAudioIO::DeviceTypesHook& deviceTypesHook()
    {
        static TesselAudioIO::DeviceTypesHook hook;
        return hook;
    }

    /** Holds the session's own lock while our own calls open or close the device. Command threads take the
        audio lock the session answers (the device's callback lock while a device runs, else the own lock)
        and take it again when the answer changed meanwhile; a change of device waits here for a command
        thread inside the own lock, and a command thread that comes during it waits for its end, so no
        command thread holds one lock while a block runs under the other. The own lock comes before the
        device manager's callback lock, as everywhere else. */
    class DeviceChange
    {
    public:
        DeviceChange (EngineContext* context, std::atomic<int>& ownChanges)
            : lock (context != nullptr ? context->getOwnAudioLock() : nullptr), changes (ownChanges)
        {
            ++changes;

            if (lock != nullptr)
                lock->enter();
        }
        ~DeviceChange()
        {
            if (lock != nullptr)
                lock->exit();

            --changes;
        }
        DeviceChange (const DeviceChange&) = delete;
        DeviceChange& operator= (const DeviceChange&) = delete;

    private:
        juce::CriticalSection* lock;
        std::atomic<int>& changes;
    };
} // namespace

/** Carries a device's stop to the message thread and closes the device a while later
    (TesselAudioIO::closeStoppedDevice). */
class TesselAudioIO::StoppedDeviceCloser final : private juce::AsyncUpdater, private juce::Timer
{
public:
    explicit StoppedDeviceCloser (TesselAudioIO& wrapper) : io (wrapper) {}

    ~StoppedDeviceCloser() override
    {
        cancelPendingUpdate();
        stopTimer();
    }

    /** A device stopped. Any thread. */
    void deviceStopped() { triggerAsyncUpdate(); }

    /** Closes the device after the wait, when it does not play by then. Message thread. */
    void closeSoon() { startTimer (kStoppedDeviceCloseDelayMs); }

private:
    void handleAsyncUpdate() override { closeSoon(); }

    void timerCallback() override
    {
        stopTimer();
        io.closeStoppedDevice();
    }

    TesselAudioIO& io;
};

TesselAudioIO::TesselAudioIO (settings::SettingsManager* manager, const DeviceTypesHook& addTypes,
                              const ProductFeatures& productFeatures)
    : settingsManager (manager), features (productFeatures),
      stoppedDeviceCloser (std::make_unique<StoppedDeviceCloser> (*this))
{
    deviceManager = std::make_unique<juce::AudioDeviceManager>();
    if (addTypes)
        addTypes (*deviceManager);

    lastError = openDefaults();
    deviceManager->addAudioCallback (this);
    logOpenedDevice();

    auto monitor = std::make_unique<LinuxPowerMonitor>();
    monitor->wokeUpCallback = &TesselAudioIO::poweredOn;
    monitor->wokeUpUserData = this;
    monitor->allowSleep = true;
    powerMonitor = std::move (monitor);

    if (settingsManager != nullptr)
        settingsManager->addListener (this);
}

TesselAudioIO::~TesselAudioIO()
{
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);
    if (features.recording)
        if (auto* context = engineContext.load())
        {
            context->stopRecording();
            context->closeRecordingOutputs (-1);
        }
    {
        const DeviceChange change (engineContext.load(), ownChanges);
        deviceManager.reset(); // closes the device: audioDeviceStopped arrives here
    }
    stoppedDeviceCloser.reset(); // after the device, whose stops in our own closing do not reach it
    powerMonitor.reset();
    Slot::forget (this);
}

TesselAudioIO* TesselAudioIO::getInstance()
{
    if (auto* existing = Slot::instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (Slot::creationLock());
    if (Slot::instance.load (std::memory_order_acquire) == nullptr && !constructingWrapper.exchange (true))
    {
        auto* created = new TesselAudioIO (torvane_program::getSettingsFile(), deviceTypesHook());
        constructingWrapper = false;
        Slot::instance.store (created, std::memory_order_release);
    }
    return Slot::instance.load (std::memory_order_acquire);
}

TesselAudioIO* TesselAudioIO::getExistingInstance() noexcept
{
    return Slot::instance.load (std::memory_order_acquire);
}

void TesselAudioIO::deleteInstance()
{
    const juce::ScopedLock sl (Slot::creationLock());
    delete Slot::instance.exchange (nullptr, std::memory_order_acq_rel);
}

void TesselAudioIO::setDeviceTypesHook (DeviceTypesHook hook)
{
    deviceTypesHook() = std::move (hook);
}

void TesselAudioIO::setAlertHook (AlertHook hook)
{
    alertHook() = hook ? std::move (hook) : defaultAlert();
}

juce::String TesselAudioIO::openingFailureText (const juce::String& error)
{
    return "Couldn't open an output device!\n\n" + error;
}

juce::String TesselAudioIO::initialiseDefaults()
{
    const DeviceChange change (engineContext.load(), ownChanges);
    auto error = deviceManager->initialise (2, 2, nullptr, true, {}, nullptr);
    if (error.isNotEmpty())
        error = deviceManager->initialise (0, 2, nullptr, true, {}, nullptr);
    return error;
}

juce::String TesselAudioIO::openDefaults()
{
    // The warning waits for the user: it comes after the session's lock is released.
    const auto error = initialiseDefaults();
    if (error.isNotEmpty())
        alertHook() (torvane_program::getApplicationName(), openingFailureText (error));
    return error;
}

void TesselAudioIO::openConfiguration (const juce::String& text)
{
    // Text that is not XML, or not a device setup, leaves no saved state: the defaults open.
    const auto state = juce::parseXML (text);
    const DeviceChange change (engineContext.load(), ownChanges);
    lastError = deviceManager->initialise (2, 2, state.get(), true, {}, nullptr);
    logOpenedDevice();
}

void TesselAudioIO::logOpenedDevice() const
{
    if (auto* device = deviceManager->getCurrentAudioDevice())
        juce::Logger::writeToLog ("Audio: playing through " + device->getTypeName() + " " +
                                  device->getName().quoted() + " at " +
                                  juce::String (juce::roundToInt (device->getCurrentSampleRate())) + " Hz, " +
                                  juce::String (device->getCurrentBufferSizeSamples()) + " frames a block");
    else
        juce::Logger::writeToLog ("Audio: no sound device could be opened" +
                                  (lastError.isNotEmpty() ? " (" + lastError + ")" : juce::String()) +
                                  "; the session runs silent until one is chosen on the Audio settings page");
}

void TesselAudioIO::poweredOn (void* wrapper)
{
    static_cast<TesselAudioIO*> (wrapper)->reopenFromSettings();
}

void TesselAudioIO::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                      float* const* outputs, int numOutputs, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext& context)
{
    const juce::ScopedLock sl (lock);
    if (callback != nullptr)
    {
        callback->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples,
                                                    context);
        return;
    }
    for (int o = 0; o < numOutputs; ++o)
        if (outputs[o] != nullptr)
            juce::FloatVectorOperations::clear (outputs[o], numSamples);
}

void TesselAudioIO::audioDeviceIOCallback (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples)
{
    audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, {});
}

void TesselAudioIO::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const juce::ScopedLock sl (lock);
    deviceStarted = true;
    currentDevice = device;
    if (callback != nullptr)
        callback->audioDeviceAboutToStart (device);
}

void TesselAudioIO::audioDeviceStopped()
{
    bool byOthers = false;
    {
        const juce::ScopedLock sl (lock);
        if (features.recording)
            if (auto* context = engineContext.load())
                context->stopRecording();
        if (callback != nullptr)
            callback->audioDeviceStopped();
        // A stop that none of our own calls made is a choice on the Audio page, which opens the device chosen
        // at once, or the device went away by itself (a JACK server that quit, a USB card pulled out).
        byOthers = ownChanges.load() == 0 && currentDevice != nullptr;
        currentDevice = nullptr;
        deviceStarted = false;
    }
    if (byOthers && stoppedDeviceCloser != nullptr)
        stoppedDeviceCloser->deviceStopped();
}

void TesselAudioIO::closeStoppedDevice()
{
    // The manager keeps a device that went away by itself as its current one, and a choice of the same
    // device is then no change to it: closed, the page shows none and any choice opens it. A device that
    // plays (the user chose one) is left alone. The listeners hear of it at once, so the device selector
    // drops its lists of rates and block sizes before a change of theirs still on its way (each list posts
    // one whenever it is rebuilt) could reopen the device it finds closed.
    if (deviceManager == nullptr)
        return;
    const bool reopen = std::exchange (configurationWaits, false);
    if (auto* device = stoppedDevice())
    {
        juce::Logger::writeToLog ("Audio: the sound device " + device->getName().quoted() + " stopped" +
                                  (reopen ? "; the stored configuration opens again"
                                          : "; the session runs silent until a device is chosen again on the "
                                            "Audio settings page"));
        {
            const DeviceChange change (engineContext.load(), ownChanges);
            deviceManager->closeAudioDevice();
        }
        deviceManager->sendSynchronousChangeMessage();
    }
    // Telling the listeners may have opened a newer stored configuration already.
    if (reopen && deviceManager->getCurrentAudioDevice() == nullptr)
        reopenFromSettings();
}

juce::AudioIODevice* TesselAudioIO::stoppedDevice() const
{
    auto* device = deviceManager->getCurrentAudioDevice();
    return device != nullptr && !device->isPlaying() ? device : nullptr;
}

bool TesselAudioIO::waitForStoppedDevice()
{
    // A device that no longer plays stopped by itself, and its own thread may still be inside its closing
    // (the device manager says it changed before it tells us): an opening now could delete it under that
    // thread, so the stored configuration opens once the device has been closed here.
    if (stoppedDevice() == nullptr)
        return false;
    configurationWaits = true;
    stoppedDeviceCloser->closeSoon();
    return true;
}

void TesselAudioIO::setCallback (juce::AudioIODeviceCallback* newCallback)
{
    juce::AudioIODevice* running = nullptr;
    {
        const juce::ScopedLock sl (lock);
        running = deviceStarted ? currentDevice : nullptr;
    }
    if (newCallback != nullptr && running != nullptr)
        newCallback->audioDeviceAboutToStart (running);

    juce::AudioIODeviceCallback* previous = nullptr;
    {
        const juce::ScopedLock sl (lock);
        previous = callback;
        callback = newCallback;
    }
    if (previous != nullptr)
        previous->audioDeviceStopped();
}

bool TesselAudioIO::resetToDefaultDevice()
{
    if (initialiseDefaults().isNotEmpty())
        return false;
    if (settingsManager != nullptr)
        settingsManager->setValue (TorvaneSettingsProvider::kSoundcardConfigurationId,
                                   settings::PropertyValue (juce::String()), false);
    return true;
}

juce::AudioIODevice* TesselAudioIO::getCurrentDevice()
{
    const juce::ScopedLock sl (lock);
    return currentDevice;
}

void TesselAudioIO::reopenFromSettings()
{
    if (waitForStoppedDevice())
        return;
    const auto text =
        settingsManager != nullptr
            ? settingsManager->getValueCopy (TorvaneSettingsProvider::kSoundcardConfigurationId).getString()
            : juce::String();
    if (text.isNotEmpty())
        openConfiguration (text);
    else
        openDefaults(); // the last error stays as it was
}

void TesselAudioIO::restartDevice()
{
    if (getCurrentDevice() == nullptr)
        return;
    {
        const DeviceChange change (engineContext.load(), ownChanges);
        deviceManager->closeAudioDevice();
        deviceManager->restartLastAudioDevice();
    }
    const juce::ScopedLock sl (lock);
    currentDevice = deviceManager->getCurrentAudioDevice();
}

void TesselAudioIO::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (id != TorvaneSettingsProvider::kSoundcardConfigurationId || manager == nullptr)
        return;
    const auto text = manager->getValueCopy (id).getString();
    if (text.isEmpty() || waitForStoppedDevice())
        return;
    openConfiguration (text);
}

} // namespace torvane_engine
