#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace maquillage
{

/** The sound of one movie on the program's audio device: one more callback on the device manager, which
    JUCE mixes with the engine's own. The player's thread pushes stereo samples at the device's rate into a
    lock-free single-producer, single-consumer ring; the device callback plays them scaled by the volume.
    The samples played since the last flush are the movie's clock. */
class MovieSoundOutput : public juce::AudioIODeviceCallback
{
public:
    /** Stereo frames the ring holds (2.7 s at 48 kHz). */
    static constexpr int kCapacityFrames = 1 << 17;

    /** A silent output on no device; the ring is allocated here. Message thread. */
    MovieSoundOutput();

    /** Leaves the device manager. Message thread. */
    ~MovieSoundOutput() override;

    /** Adds the output to the callbacks of the program's device manager (TesselAudioIO's; null: none); the
        one before is left. Message thread. */
    void attach (juce::AudioDeviceManager* manager);

    /** Leaves the device manager while its wrapper lives; when this returns the callback runs no more.
        Message thread. */
    void detach();

    /** The running device's sample rate; 0 while none runs. Any thread. */
    double getDeviceRate() const noexcept { return deviceRate.load(); }

    /** Frames the ring can take now. The player thread. */
    int getFreeFrames() const noexcept;

    /** Frames waiting to be played. Any thread. */
    int getQueuedFrames() const noexcept;

    /** Appends up to `frames` interleaved stereo frames; the frames taken. The player thread. */
    int push (const float* interleaved, int frames) noexcept;

    /** Drops the waiting sound: the clock starts again at the time given, counting what plays after
        this. The player thread. */
    void flush (double seconds) noexcept;

    /** The movie time of the sound playing now: the flush time plus the frames played since. The player
        thread. */
    double getTime() const noexcept;

    /** Whether the device takes sound from the ring (paused: silence, the clock stands). Any thread. */
    void setPlaying (bool shouldPlay) noexcept { playing.store (shouldPlay); }

    /** The gain the sound is played with. Any thread. */
    void setVolume (float newVolume) noexcept { volume.store (newVolume); }
    float getVolume() const noexcept { return volume.load(); }

    /** The loudest sample of the last block played, after the volume. Any thread. */
    float getLastPeak() const noexcept { return lastPeak.load(); }

    /** Device blocks played so far. Any thread. */
    int64_t getBlocksPlayed() const noexcept { return blocksPlayed.load(); }

    /** Plays the next frames of the ring into the first two outputs, silence into the others. Audio
        thread: no locks, allocation or waiting. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    /** Remembers the device's rate. The thread that opens the device. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Forgets the device's rate. The thread that closes the device. */
    void audioDeviceStopped() override;

private:
    static_assert (std::atomic<float>::is_always_lock_free);
    static_assert (std::atomic<int64_t>::is_always_lock_free);
    static constexpr int64_t kMask = kCapacityFrames - 1;

    std::vector<float> ring;           // interleaved stereo, sized once
    std::atomic<int64_t> written{0};   // frames pushed (the player thread writes)
    std::atomic<int64_t> read{0};      // frames taken (the audio thread writes)
    std::atomic<int64_t> discardTo{0}; // frames before this are dropped (the player thread writes)
    double flushTime = 0.0;            // the player thread's
    std::atomic<double> deviceRate{0.0};
    std::atomic<bool> playing{false};
    std::atomic<float> volume{1.0f};
    std::atomic<float> lastPeak{0.0f};
    std::atomic<int64_t> blocksPlayed{0};
    float appliedGain = 1.0f; // the audio thread's
    juce::AudioDeviceManager* manager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MovieSoundOutput)
};

} // namespace maquillage
