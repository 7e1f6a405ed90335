/*
 * Checks TesselAudioIO against fake devices: opening from a stored configuration, telling
 * callbacks about start and stop, reporting errors, ending recordings and locking around device
 * changes. The fixture wires a settings manager and a fake device type into the wrapper; a test
 * then stores a configuration or calls the wrapper and reads the outcome from the shared control,
 * the collected alerts or a logging callback. The wrapper opens its device while it is being
 * constructed, so whatever shall affect that opening is set before make(). Callbacks and sessions
 * local to a test must be detached, or the wrapper destroyed, before the test body ends.
 */
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/graph/EngineContext.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/tests/support/FakeAudioDevice.h"

#include "foundation/tests/support/TestSupport.h"
#include "settings/LinuxPowerMonitor.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace tessel_io_test
{

using torvane_engine::TesselAudioIO;
using torvane_engine::TorvaneSettingsProvider;

/** A callback that writes down what reaches it. */
struct LoggingCallback : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        log.add ("block");
        // 0.25 cannot be mistaken for silence, so a test can tell that this callback's output
        // reached the device.
        for (int o = 0; o < numOutputs; ++o)
            if (outputs[o] != nullptr)
                juce::FloatVectorOperations::fill (outputs[o], 0.25f, numSamples);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        log.add ("start " + (device != nullptr ? device->getName() : juce::String ("none")));
    }
    void audioDeviceStopped() override { log.add ("stopped"); }

    juce::StringArray log;
};

/** A session that notes the recording calls of the wrapper. */
struct WrapperRecordingSession : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override { return nullptr; }
    juce::CriticalSection& getAudioLock() noexcept override { return lock; }
    void stopRecording() override { ++stops; }
    void closeRecordingOutputs (int index) override { closed.push_back (index); }

    juce::CriticalSection lock;
    int stops = 0;
    std::vector<int> closed;
};

/** A session whose own lock is its audio lock, as while no device runs. */
struct OwnLockSession : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override { return nullptr; }
    juce::CriticalSection& getAudioLock() noexcept override { return own; }
    juce::CriticalSection* getOwnAudioLock() noexcept override { return &own; }

    juce::CriticalSection own;
};

/** A callback that asks, from another thread, whether a lock is free whenever a device starts or stops. */
struct LockProbe : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { probe(); }
    void audioDeviceStopped() override { probe(); }

    void probe()
    {
        bool freeForOthers = false;
        // A CriticalSection can be entered again by the thread that already holds it, so trying it
        // on the calling thread would succeed even while the wrapper holds it. Another thread gets
        // the true answer.
        std::thread other (
            [this, &freeForOthers]
            {
                freeForOthers = lock->tryEnter();
                if (freeForOthers)
                    lock->exit();
            });
        // Joined before freeForOthers is read, so a plain bool is enough and the captured
        // references outlive the thread.
        other.join();
        ++(freeForOthers ? free : held);
    }

    // Must be set before the probe is attached, as the first start or stop already uses it.
    juce::CriticalSection* lock = nullptr;
    int held = 0;
    int free = 0;
};

// Builds the XML that the configuration setting holds, with one name for both directions. The name
// goes in unescaped, so it has to be plain text such as Fake B.
juce::String setupText (const juce::String& deviceName)
{
    return "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"" + deviceName +
           "\" audioInputDeviceName=\"" + deviceName + "\"/>";
}

class TesselAudioIOTest : public testing::Test
{
protected:
    TesselAudioIOTest()
    {
        manager.addProvider (provider);
        // The hook is static and captures this, so it would outlive the fixture if the destructor
        // did not clear it.
        TesselAudioIO::setAlertHook ([this] (const juce::String& title, const juce::String& text)
                                     { alerts.add (title + "|" + text); });
    }

    ~TesselAudioIOTest() override
    {
        // The wrapper goes first, while the manager, the control and the alert hook are still in
        // place.
        io.reset();
        TesselAudioIO::setAlertHook ({});
    }

    // Left to the tests instead of the constructor, so that control.failOpen can be set before the
    // first opening.
    void make()
    {
        io = std::make_unique<TesselAudioIO> (
            &manager, [this] (juce::AudioDeviceManager& m)
            { m.addAudioDeviceType (std::make_unique<fake_device::Type> (control)); });
    }

    // Runs one device block of n samples without input and returns two output channels. With no
    // device running both come back empty, so reading a sample needs a running device.
    std::vector<std::vector<float>> block (int n = 64)
    {
        std::vector<std::vector<float>> outputs (2);
        if (control.running != nullptr)
            control.running->runBlock ({}, outputs, n);
        return outputs;
    }

    // Goes through the settings manager and not the wrapper, so the tests see the wrapper react to
    // the changed value by itself.
    void setConfiguration (const juce::String& text)
    {
        manager.setValue (TorvaneSettingsProvider::kSoundcardConfigurationId, settings::PropertyValue (text));
    }

    juce::String configuration()
    {
        return manager.getValueCopy (TorvaneSettingsProvider::kSoundcardConfigurationId).getString();
    }

    settings::SettingsManager manager;
    TorvaneSettingsProvider provider;
    fake_device::Control control;
    juce::StringArray alerts;
    std::unique_ptr<TesselAudioIO> io;
};

} // namespace tessel_io_test

using namespace tessel_io_test;

TEST_F (TesselAudioIOTest, ItOpensTheDefaultDeviceAndKeepsItSilentWithoutACallback)
{
    make();
    EXPECT_EQ (control.opens, 1);
    EXPECT_EQ (control.lastOpenedName, "Fake A");
    EXPECT_EQ (control.lastInputChannels, 2);
    EXPECT_TRUE (io->getLastError().isEmpty());
    ASSERT_NE (io->getCurrentDevice(), nullptr);
    EXPECT_EQ (io->getCurrentDevice()->getName(), "Fake A");
    EXPECT_TRUE (alerts.isEmpty());

    for (const auto& channel : block())
        for (const auto sample : channel)
            ASSERT_EQ (sample, 0.0f);

    // Null output pointers are skipped.
    std::vector<float> left (32, 3.0f);
    // left holds 3.0 beforehand, so a zero in its last sample shows that the wrapper wrote there.
    float* outputs[] = {nullptr, left.data()};
    io->audioDeviceIOCallback (nullptr, 0, outputs, 2, 32);
    EXPECT_EQ (left[31], 0.0f);
}

TEST_F (TesselAudioIOTest, AttachingAndReplacingCallbacksTellThemStartAndStop)
{
    make();
    LoggingCallback first, second;
    io->setCallback (&first);
    EXPECT_EQ (first.log, juce::StringArray ("start Fake A"));
    EXPECT_EQ (block()[0][0], 0.25f);
    EXPECT_EQ (first.log, juce::StringArray ({"start Fake A", "block"}));

    io->setCallback (&second);
    EXPECT_EQ (first.log[2], "stopped");
    EXPECT_EQ (second.log, juce::StringArray ("start Fake A"));

    // With no device running: no start, but the replaced callback still hears its stop.
    io->getDeviceManager()->closeAudioDevice();
    EXPECT_EQ (second.log[1], "stopped");
    EXPECT_EQ (io->getCurrentDevice(), nullptr);
    LoggingCallback third;
    io->setCallback (&third);
    EXPECT_TRUE (third.log.isEmpty());
    // The third entry is a second stop: one came from the closing device, this one from being
    // replaced. A callback can therefore hear two stops after a single start.
    EXPECT_EQ (second.log.size(), 3);
    EXPECT_EQ (second.log[2], "stopped");
    // Detaches third, a local, before it goes out of scope; the fixture destroys the wrapper only
    // later.
    io->setCallback (nullptr);
    EXPECT_EQ (third.log, juce::StringArray ("stopped"));
}

TEST_F (TesselAudioIOTest, TheStoredConfigurationReopensTheDeviceAndBadTextOpensTheDefaults)
{
    make();
    setConfiguration (setupText ("Fake B"));
    EXPECT_EQ (control.lastOpenedName, "Fake B");
    // The count reveals a reopening of the same device, which the name alone would hide.
    const int opens = control.opens;

    // Other settings and an empty text leave the device alone.
    manager.setValue (TorvaneSettingsProvider::kReactToAudioInputId, settings::PropertyValue (true));
    setConfiguration ("");
    EXPECT_EQ (control.opens, opens);
    EXPECT_EQ (io->getCurrentDevice()->getName(), "Fake B");

    // ... but reopening then opens the defaults, as the wake-up after sleep does.
    io->reopenFromSettings();
    EXPECT_EQ (control.lastOpenedName, "Fake A");
    setConfiguration (setupText ("Fake B"));
    ASSERT_TRUE (LinuxPowerMonitor::simulateWokeUp());
    EXPECT_EQ (control.lastOpenedName, "Fake B");

    // The first text does not parse as XML; the second parses but has another root tag. Both lead
    // to the defaults.
    for (const juce::String bad :
         {"not xml at all <", "<OTHERSETUP deviceType=\"Fake\" audioOutputDeviceName=\"Fake B\"/>"})
    {
        SCOPED_TRACE (bad);
        // Starting from Fake B makes the move to Fake A visible for each bad text.
        setConfiguration (setupText ("Fake B"));
        setConfiguration (bad);
        EXPECT_EQ (control.lastOpenedName, "Fake A");
        EXPECT_NE (io->getCurrentDevice(), nullptr);
    }

    setConfiguration (setupText ("Fake B"));
    EXPECT_TRUE (io->resetToDefaultDevice());
    EXPECT_EQ (control.lastOpenedName, "Fake A");
    // The reset also clears the stored text, so a later reopening does not bring Fake B back.
    EXPECT_TRUE (configuration().isEmpty());
}

TEST_F (TesselAudioIOTest, AFailedOpeningWarnsOnceWithTheErrorAndReopeningKeepsTheLastError)
{
    control.failOpen = true;
    make();
    ASSERT_EQ (alerts.size(), 1);
    // Matching from the bar on pins the whole text and leaves the title open.
    EXPECT_TRUE (alerts[0].endsWith ("|Couldn't open an output device!\n\nThe fake device refuses to open"));
    EXPECT_EQ (io->getLastError(), "The fake device refuses to open");
    EXPECT_EQ (io->getCurrentDevice(), nullptr);
    // A failed reset reports through its return value; the alert count below is still one.
    EXPECT_FALSE (io->resetToDefaultDevice());

    control.failOpen = false;
    io->reopenFromSettings(); // empty configuration: the defaults, the last error unchanged
    EXPECT_EQ (control.lastOpenedName, "Fake A");
    EXPECT_EQ (io->getLastError(), "The fake device refuses to open");
    EXPECT_EQ (alerts.size(), 1);
    io->restartDevice();
    EXPECT_EQ (io->getCurrentDevice()->getName(), "Fake A");
}

TEST_F (TesselAudioIOTest, StoppingTheDeviceOrTheWrapperEndsTheSessionsRecording)
{
    WrapperRecordingSession session;
    make();
    io->setEngineContext (&session);
    io->getDeviceManager()->closeAudioDevice();
    EXPECT_EQ (session.stops, 1);
    // Destroying the wrapper stops the recording once more although the device is already closed.
    // The session is called during this, so it must still be alive.
    io.reset();
    EXPECT_EQ (session.stops, 2);
    EXPECT_EQ (session.closed, std::vector<int> ({-1}));
}

TEST_F (TesselAudioIOTest, AConfigurationStoredWhileADeviceClosesItselfOpensOnceItsThreadIsOut)
{
    // As a JACK server that quits: the device's own thread closes it and is still inside its closing when
    // a new configuration is stored (the Audio page stores one as the device manager says it changed).
    // Opening it then would delete the device under that thread; it opens once the device is closed.
    make();
    auto* device = control.running;
    ASSERT_NE (device, nullptr);
    std::atomic<bool> stored{false};
    // Holds the device inside its stop until the configuration is stored, which forces the overlap
    // instead of leaving it to timing.
    control.whileStopping = [&stored]
    { testing_support::waitUntilWithoutMessageLoop ([&stored] { return stored.load(); }); };
    std::thread closing ([device] { device->close(); });
    // The wrapper already reports no device while the closing thread is still held in the hook.
    // That is the moment at which the configuration has to arrive.
    EXPECT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([this] { return io->getCurrentDevice() == nullptr; }));
    setConfiguration (setupText ("Fake B"));
    stored = true;
    closing.join();
    // The hook refers to the local stored, and the next device is stopped only after this body has
    // ended, so the hook must be gone by then.
    control.whileStopping = nullptr;
    EXPECT_FALSE (control.deletedWhileStopping)
        << "the device was deleted while its thread was inside its closing";
    EXPECT_TRUE (testing_support::waitUntil ([this] { return control.running != nullptr; }));
    EXPECT_EQ (control.lastOpenedName, "Fake B");
}

TEST_F (TesselAudioIOTest, OpeningAndClosingTheDeviceHoldTheSessionsOwnLockFromStartToEnd)
{
    // A command thread that holds the session's own lock finishes before a device opens or closes, and
    // one that comes meanwhile waits for the device to run, then takes the device's lock instead.
    OwnLockSession session;
    make();
    io->setEngineContext (&session);
    LockProbe probe;
    probe.lock = &session.own;
    io->setCallback (&probe);
    ASSERT_EQ (probe.free, 1) << "attaching to a running device opens nothing";
    // Cleared, so that from here on a single start or stop outside the lock shows as a nonzero
    // count.
    probe.free = 0;

    io->restartDevice();
    setConfiguration (setupText ("Fake B"));
    io->reopenFromSettings();
    // The reset empties the stored text too, and as an empty text reopens nothing, it adds no
    // fifth restart: 4 * 2 + 1 = 9 probes, counting the stop from io.reset().
    EXPECT_TRUE (io->resetToDefaultDevice());
    io.reset();
    EXPECT_EQ (probe.free, 0);
    EXPECT_EQ (probe.held, 9) << "four restarts, each a stop and a start, and the last stop";
}

TEST_F (TesselAudioIOTest, TheInstanceIsMadeOnceAndIsNoneFromInsideItsOwnConstruction)
{
    // Neither null nor a real object, so the null found below can only come from the call inside
    // the hook.
    TesselAudioIO* inside = reinterpret_cast<TesselAudioIO*> (1);
    TesselAudioIO::setDeviceTypesHook (
        [&] (juce::AudioDeviceManager& m)
        {
            m.addAudioDeviceType (std::make_unique<fake_device::Type> (control));
            inside = TesselAudioIO::getInstance();
        });
    EXPECT_EQ (TesselAudioIO::getExistingInstance(), nullptr);
    auto* made = TesselAudioIO::getInstance();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (inside, nullptr);
    EXPECT_EQ (TesselAudioIO::getInstance(), made);
    EXPECT_EQ (TesselAudioIO::getExistingInstance(), made);
    // Three getInstance() calls, one of them nested in the construction, opened the device once.
    EXPECT_EQ (control.opens, 1);
    // The fixture's io does not hold this instance, so it is deleted here, while control still
    // exists.
    TesselAudioIO::deleteInstance();
    TesselAudioIO::setDeviceTypesHook ({});
    EXPECT_EQ (TesselAudioIO::getExistingInstance(), nullptr);
}
