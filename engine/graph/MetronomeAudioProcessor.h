#pragma once

#include "audio/BeatClock.h"
#include "audio/BrioAudioProcessor.h"
#include "foundation/task/MessageThreadFlag.h"

#include <array>
#include <atomic>

namespace torvane_engine
{

/** Adds a click on every beat of the beat clock to the session's output ("Metronome", no inputs, two
    outputs), accented on the first beat of each bar or 16-beat phrase. The clicks are the program's own
    (`MetronomeClicks`), decoded and resampled to the device rate at preparation or a change of sound, into
    two sets of buffers: a new sound is loaded into the set not in use and taken over by the audio thread at
    the next click. */
class MetronomeAudioProcessor : public brio::BrioAudioProcessor
{
public:
    /** Quantize type of one beat, the click grid the session's metronome control asks for. */
    static constexpr int kBeatType = 3;

    /** Quantize type of one bar and of 16 beats, the two accent grids. */
    static constexpr int kBarType = 5;
    static constexpr int kPhraseType = 7;

    /** Silent, disabled, sound 0, accents every 16 beats, no clock. Message thread. */
    MetronomeAudioProcessor();

    /** Gives the clock the clicks follow (not owned; null for none). Message thread, before preparing. */
    void setClock (clocks::BeatClock* beatClock) noexcept { clock.store (beatClock); }

    /** Loads the current sound for the rate. Message thread, while no block runs. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Silences the blocks until the next preparation. Message thread, while no block runs. */
    void releaseResources() override;

    /** Adds the clicks that fall in the block to channels 0 and 1. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Wants clicks or not, on the grid of the quantize type. Any thread. */
    void setEnabled (bool on, int clickQuantizeType) noexcept;

    /** True while clicks are wanted. Any thread. */
    bool isEnabled() const noexcept { return enabled.load(); }

    /** Chooses the sound (0..3; any other index gives 0), taken over at the next click. Message thread. */
    void setSound (int index);

    /** The sound chosen. Message thread. */
    int getSound() const noexcept { return soundIndex; }

    /** True while a loaded sound waits for the next click. Any thread. */
    bool isSoundChangePending() const noexcept { return swapPending.load(); }

    /** The accent grid's quantize type (5 a bar, 7 sixteen beats). Any thread. */
    void setAccentType (int type) noexcept { accentType.store (type); }

    /** The accent grid's quantize type. Any thread. */
    int getAccentType() const noexcept { return accentType.load(); }

    /** The accent type the setting "Master Clock Num Beats" asks for: 7 for 1, else 5. Any thread. */
    static int accentTypeForClockBeats (int numBeats) noexcept
    {
        return numBeats == 1 ? kPhraseType : kBarType;
    }

    /** The click of the set in use as loaded for the rate (for tests and meters). Message thread, while no
        block runs. */
    const juce::AudioBuffer<float>& getClick (bool accent) const noexcept;

private:
    void loadSound (int set);
    void loadClick (juce::AudioBuffer<float>& target, const juce::MemoryBlock& wav, double rate);
    void addClick (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& click, int from, int to,
                   int frames) noexcept;
    void takePendingSet() noexcept;
    void loadWantedSound();
    /** Ends the click in progress. Off the audio thread while no block runs. */
    void endClick() noexcept;

    std::atomic<clocks::BeatClock*> clock{nullptr};
    std::atomic<int> clickType{kBeatType};
    std::atomic<int> accentType{kPhraseType};

    // Normal clicks of sets 0 and 1, then their accented clicks.
    std::array<juce::AudioBuffer<float>, 4> clickBuffers;
    std::atomic<int> currentSet{0};
    std::atomic<bool> swapPending{false};
    std::atomic<double> sampleRate{0.0};
    std::atomic<bool> enabled{false};

    // Audio thread.
    int remaining = -1;
    bool accentPlaying = false;

    // Message thread.
    int soundIndex = 0;
    std::array<int, 2> loadedSound{{-1, -1}};
    task::MessageThreadFlag setTaken;
};

} // namespace torvane_engine
