/*
 * Plays a pad's loop in real time through the whole audio path, on a JACK server with the dummy
 * driver. The device calls the wrapper's callback, here the probe, which forwards to the adapter,
 * and that runs the session. The probe measures during the callbacks and the test's thread reads
 * its atomics. Order matters: settings before the wrapper, the processor in the adapter before the
 * callback is set, and the reverse on the way down.
 */
#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/tests/support/DummyJackServer.h"
#include "engine/tests/support/PadTestRig.h"

#include "foundation/tests/support/TestSupport.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace device_end_to_end_test
{

using jack_test::DummyJackServer;

/** Sits between the wrapper and the adapter: counts callbacks, their sizes, the loudest sample and, from
    callback 20 on for 1000 callbacks, what the adapter allocates, and when that stretch began and ended. */
struct ProbeCallback : juce::AudioIODeviceCallback
{
    explicit ProbeCallback (torvane_engine::VirtualAudioIO& a) : adapter (a) {}

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        const int index = callbacks.load();
        if (numSamples != 256)
            ++otherSizes;
        if (index == kFirstCounted)
            startedMs = juce::Time::getMillisecondCounterHiRes();
        if (index >= kFirstCounted && index < kFirstCounted + kCounted)
        {
            // The check covers the adapter's call alone, so the probe's own work is not counted.
            // Releases are added because freeing memory is as unwelcome in the callback as
            // allocating it.
            testing_support::ScopedRealtimeCheck realtime;
            adapter.audioDeviceIOCallback (inputs, numInputs, outputs, numOutputs, numSamples);
            allocations += realtime.getAllocationCount() + realtime.getReleaseCount();
        }
        else
            adapter.audioDeviceIOCallback (inputs, numInputs, outputs, numOutputs, numSamples);
        if (index == kFirstCounted + kCounted - 1)
            endedMs = juce::Time::getMillisecondCounterHiRes();
        // Runs after the adapter has filled the outputs, and over all callbacks, not just the
        // counted ones. A device may pass null for a channel, so each pointer is tested.
        for (int o = 0; o < numOutputs; ++o)
            if (outputs[o] != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    loudest = std::max (loudest.load(), std::abs (outputs[o][i]));
        // Stored last: once the test sees 1020 here, the allocations, peak and end time of
        // callback 1019 are already written.
        callbacks = index + 1;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        adapter.audioDeviceAboutToStart (device);
    }
    void audioDeviceStopped() override { adapter.audioDeviceStopped(); }

    static constexpr int kFirstCounted = 20;
    static constexpr int kCounted = 1000;
    torvane_engine::VirtualAudioIO& adapter;
    std::atomic<int> callbacks{0};
    std::atomic<int> otherSizes{0};
    std::atomic<long> allocations{0};
    std::atomic<float> loudest{0.0f};
    std::atomic<double> startedMs{0.0};
    std::atomic<double> endedMs{0.0};
};

// The session needs a context when it is built, and the context needs the session for its lock, so
// both pointers are filled in right after construction. getAudioLock must not be called before
// that, as it dereferences the session pointer.
struct EndToEndContext : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override { return clock; }
    juce::CriticalSection& getAudioLock() noexcept override { return session->getAudioLock(); }
    torvane_engine::BeatClock* clock = nullptr;
    torvane_engine::SessionAudioProcessor* session = nullptr;
};

} // namespace device_end_to_end_test

using namespace device_end_to_end_test;

TEST (AudioDeviceEndToEnd, APadLoopPlaysThroughWrapperAdapterAndSessionOnJacksDummyDriver)
{
    // Declared first and so destroyed last: the server outlives the wrapper and its device.
    DummyJackServer server;
    ASSERT_TRUE (server.started()) << "jackd could not be started";
    ASSERT_TRUE (server.waitUntilRunning()) << "no JACK server named " << server.name;

    settings::SettingsManager manager;
    torvane_engine::TorvaneSettingsProvider provider;
    manager.addProvider (provider);
    // The hook is static and would outlast this wrapper, so it is cleared again at the end of the
    // test.
    torvane_engine::TesselAudioIO::setAlertHook ([] (const juce::String&, const juce::String&) {});
    torvane_engine::TesselAudioIO io (&manager);
    // Nothing here opens the device explicitly: writing this setting makes the wrapper, built on
    // the same manager, do it, and the device must exist as soon as the call returns.
    manager.setValue (torvane_engine::TorvaneSettingsProvider::kSoundcardConfigurationId,
                      settings::PropertyValue (
                          juce::String ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" "
                                        "audioInputDeviceName=\"system\" audioDeviceRate=\"48000\" "
                                        "audioDeviceBufferSize=\"256\"/>")));
    EXPECT_TRUE (io.getLastError().isEmpty()) << io.getLastError();
    auto* device = io.getCurrentDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);

    EndToEndContext context;
    ProductFeatures features;
    features.selkirt = false;
    features.drumming = false;
    auto session = std::make_unique<torvane_engine::SessionAudioProcessor> (2, 2, context, nullptr, features);
    context.session = session.get();
    context.clock = &session->getBeatDevice (0)->getClock();
    session->setLocalParameter (torvane_engine::SessionAudioProcessor::activeColumnsParam, false, 1.0f);
    session->setLocalParameter (torvane_engine::SessionAudioProcessor::activePadsPerColumnParam, false, 0.1f);
    auto* pad = session->getGroupProcessor (0)->getPadProcessor (0);
    // At 120 BPM a beat lasts 0.5 s, or 24000 frames at 48 kHz, so 4 beats make a 2 s loop. The
    // run of over 5 s therefore wraps round it more than once.
    pad->setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine (440.0, 48000.0), 4 * 24000, 48000.0),
                         4, 120.0);

    torvane_engine::VirtualAudioIO adapter (2, 2);
    ProbeCallback probe (adapter);
    adapter.setProcessor (session.get());
    // The start notice must reach the adapter before this returns, since the block size and the
    // session's sample rate are checked at once.
    io.setCallback (&probe);
    EXPECT_EQ (adapter.getSubBlockSize(), 256);
    EXPECT_EQ (session->getSampleRate(), 48000.0);
    session->requestPadPlay (0, 0, true);

    // 1020 callbacks take about 5.4 s, so the 60 s limit only matters if the driver stalls.
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return probe.callbacks.load() >= ProbeCallback::kFirstCounted + ProbeCallback::kCounted; },
        std::chrono::seconds (60)));

    EXPECT_TRUE (pad->isPlaying());
    EXPECT_GT (probe.loudest.load(), 0.05f);
    EXPECT_EQ (probe.otherSizes.load(), 0);
    EXPECT_EQ (probe.allocations.load(), 0);
    // 1000 callbacks of 256 frames are 5.33 s of audio: the driver paces them in real time.
    EXPECT_GT (probe.endedMs.load() - probe.startedMs.load(), 0.8 * 1000.0 * 256.0 / 48.0);

    // Teardown in the session's order: the wrapper's callback first, then the adapter's processor.
    io.setCallback (nullptr);
    adapter.setProcessor (nullptr);
    EXPECT_EQ (session->getSampleRate(), 0.0);
    // The adapter was given a bare pointer, so it has to let go of the session before the session
    // is destroyed.
    session.reset();
    torvane_engine::TesselAudioIO::setAlertHook ({});
}
