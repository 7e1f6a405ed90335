/*
 * The tests check a movie's sound in two ways: offline, by calling the output's audio callback by
 * hand with a made-up device, and live, by playing a generated clip through a JACK dummy server
 * next to the engine's own callback. The offline test can compare exact samples and clock times,
 * because it decides how many frames each block has and calls everything on one thread. The live
 * test has timing it does not control, so it waits for conditions and accepts ranges. In both, the
 * clock is expected to follow the frames played.
 */
#include "movieview/MovieComponent.h"
#include "movieview/MovieSoundOutput.h"
#include "movieview/tests/support/MovieClips.h"

#include "engine/graph/TesselAudioIO.h"
#include "engine/tests/support/DummyJackServer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace movie_sound_test
{

using maquillage::MovieSoundOutput;
using testing_support::waitUntil;

/** A device that only states its rate, for a sound output started offline. */
struct RateOnlyDevice : juce::AudioIODevice
{
    RateOnlyDevice() : juce::AudioIODevice ("rate", "test") {}
    juce::StringArray getOutputChannelNames() override { return {"L", "R"}; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return {48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {256}; }
    int getDefaultBufferSize() override { return 256; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // The number is a bit mask: 3 sets bits 0 and 1, so two channels are active, matching the
    // names L and R.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
};

/** Plays one block of the output into three channels (the third must stay silent), under a check that
    nothing is allocated. */
struct OfflineDevice
{
    explicit OfflineDevice (MovieSoundOutput& o) : output (o) { output.audioDeviceAboutToStart (&device); }

    void play (int frames)
    {
        // The buffers are filled with 9, far outside the range of the sound, so a channel the
        // callback leaves untouched fails the checks for silence. Filling them may allocate, which
        // is why it comes before the realtime check begins.
        for (auto& channel : channels)
            channel.assign (static_cast<size_t> (frames), 9.0f);
        // The pointers are taken after the fill, since resizing a vector can move its storage.
        std::array<float*, 3> outs{channels[0].data(), channels[1].data(), channels[2].data()};
        const testing_support::ScopedRealtimeCheck realtime;
        output.audioDeviceIOCallbackWithContext (nullptr, 0, outs.data(), 3, frames, {});
        EXPECT_EQ (realtime.getAllocationCount(), 0);
        EXPECT_EQ (realtime.getReleaseCount(), 0);
    }

    MovieSoundOutput& output;
    RateOnlyDevice device;
    std::array<std::vector<float>, 3> channels;
};

TEST (MovieSoundOutput, PlaysTheRingScaledByTheVolumeAndCountsTheClock)
{
    MovieSoundOutput output;
    OfflineDevice device (output);
    EXPECT_EQ (output.getDeviceRate(), 48000.0);

    // The samples are interleaved, left then right, so 4800 frames need 9600 floats. The two sides
    // differ in size and sign, which shows up swapped or mixed channels.
    std::vector<float> sound (2 * 4800);
    for (size_t i = 0; i < sound.size(); i += 2)
    {
        sound[i] = 0.5f;
        sound[i + 1] = -0.25f;
    }
    EXPECT_EQ (output.push (sound.data(), 4800), 4800);
    // The flush is tried on a full queue: it must drop the 4800 frames and set the clock to 2
    // seconds. The same sound is then pushed again, so that the later counts start from a known
    // 4800 frames.
    output.flush (2.0);
    EXPECT_EQ (output.getQueuedFrames(), 0);
    EXPECT_EQ (output.push (sound.data(), 4800), 4800);
    EXPECT_EQ (output.getQueuedFrames(), 4800);

    // Paused: silence in every output, and the clock stands at the flush time.
    device.play (256);
    for (auto& channel : device.channels)
        EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (channel.data(), 256),
                   juce::Range<float> (0.0f, 0.0f));
    EXPECT_EQ (output.getTime(), 2.0);
    EXPECT_EQ (output.getQueuedFrames(), 4800);

    output.setPlaying (true);
    device.play (480);
    EXPECT_EQ (device.channels[0][479], 0.5f);
    EXPECT_EQ (device.channels[1][100], -0.25f);
    EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (device.channels[2].data(), 480),
               juce::Range<float> (0.0f, 0.0f));
    // 480 frames at 48000 a second last 0.01 s, so the clock goes from 2.0 to 2.01.
    EXPECT_DOUBLE_EQ (output.getTime(), 2.01);
    EXPECT_FLOAT_EQ (output.getLastPeak(), 0.5f);

    // A new volume glides in over one block, then holds.
    output.setVolume (0.5f);
    device.play (480);
    // The first sample is still above the new level of 0.5 * 0.5 = 0.25, which proves a glide and
    // not a jump; the last sample of the block has arrived there.
    EXPECT_GT (device.channels[0][0], 0.25f);
    EXPECT_FLOAT_EQ (device.channels[0][479], 0.25f);
    device.play (480);
    EXPECT_FLOAT_EQ (device.channels[0][0], 0.25f);
    EXPECT_FLOAT_EQ (device.channels[1][0], -0.125f);
    // The peak is measured after the volume: the left side's 0.5 is halved to 0.25.
    EXPECT_FLOAT_EQ (output.getLastPeak(), 0.25f);

    // Running dry: what is left, then silence; the clock counts only what played.
    device.play (4800);
    EXPECT_FLOAT_EQ (device.channels[0][4800 - 1440 - 1], 0.25f);
    EXPECT_EQ (device.channels[0][4800 - 1440], 0.0f);
    EXPECT_DOUBLE_EQ (output.getTime(), 2.1);
}

/** Counts the blocks of the engine's own callback on the device. */
struct EngineProbe : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                juce::FloatVectorOperations::clear (outputs[c], numSamples);
        // The count is atomic because the audio thread raises it while the test's thread reads it.
        blocks.fetch_add (1);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
    std::atomic<int> blocks{0};
};

TEST (MovieComponent, TheSoundPlaysOnJacksDummyDriverBesideTheEngineScaledByTheVolume)
{
    // Declared first, the server is destroyed last, after the view and everything else that uses
    // JACK here.
    jack_test::DummyJackServer server;
    ASSERT_TRUE (server.started()) << "jackd could not be started";
    ASSERT_TRUE (server.waitUntilRunning()) << "no JACK server named " << server.name;

    torvane_engine::TesselAudioIO::setAlertHook ([] (const juce::String&, const juce::String&) {});
    auto* wrapper = torvane_engine::TesselAudioIO::getInstance();
    ASSERT_NE (wrapper, nullptr);
    ASSERT_TRUE (jack_test::DummyJackServer::openSystemPorts (*wrapper->getDeviceManager()).isEmpty());
    ASSERT_NE (wrapper->getCurrentDevice(), nullptr);
    EngineProbe engine;
    // The probe is a local object, so it has to be taken off the wrapper again before the test
    // ends.
    wrapper->setCallback (&engine);

    testing_support::TempDirectory folder;
    const auto clip = folder.file ("sine.mp4");
    ASSERT_TRUE (movie_testing::makeTestClip (clip, 6.0, "160x120"));

    {
        // The view has a block of its own so that it closes while the server and the clip's folder
        // still exist, but after the engine's audio was deleted inside the block.
        maquillage::MovieComponent view;
        view.setBounds (0, 0, 160, 120);
        view.addToDesktop (0);
        ASSERT_TRUE (view.loadMovie (clip, false));
        // The length is polled for, as it need not be known yet when loadMovie returns.
        ASSERT_TRUE (waitUntil ([&] { return view.getLengthInSeconds() > 0.0; }));
        EXPECT_EQ (view.getVolume(), 1.0f);
        const auto& sound = view.getPlayer()->getSoundOutput();
        EXPECT_EQ (sound.getDeviceRate(), 48000.0);

        view.play();
        // lavfi's sine has the amplitude 1/8.
        ASSERT_TRUE (waitUntil ([&] { return sound.getLastPeak() > 0.11f && sound.getLastPeak() < 0.14f; },
                                std::chrono::seconds (10)))
            << sound.getLastPeak();
        const auto engineBlocks = engine.blocks.load();

        view.setVolume (0.5f);
        EXPECT_EQ (view.getVolume(), 0.5f);
        const auto blocksAtChange = sound.getBlocksPlayed();
        // A new volume takes a block to glide in, so more than 20 further blocks are awaited
        // before the peak is judged.
        ASSERT_TRUE (waitUntil ([&] { return sound.getBlocksPlayed() > blocksAtChange + 20; }));
        // Half of 1/8 is 0.0625. This range lies wholly below the first one (0.11 to 0.14), so a
        // peak at the old volume cannot pass.
        EXPECT_TRUE (waitUntil ([&] { return sound.getLastPeak() > 0.055f && sound.getLastPeak() < 0.07f; }))
            << sound.getLastPeak();
        EXPECT_GT (engine.blocks.load(), engineBlocks) << "the engine's callback runs beside the movie's";

        // The sound is the clock: the pictures follow what the device played.
        EXPECT_TRUE (waitUntil ([&] { return view.getPosition() > 0.5; }));

        // The program's audio goes first at shut-down: the view that outlives it closes without it.
        wrapper->setCallback (nullptr);
        // The wrapper pointer is dead from here on.
        torvane_engine::TesselAudioIO::deleteInstance();
        EXPECT_TRUE (view.isMovieOpen());
    }

    torvane_engine::TesselAudioIO::setAlertHook ({});
}

} // namespace movie_sound_test
