#pragma once

#include "plugin/HostParameters.h"
#include "plugin/PluginProcessor.h"

#include "settings/ProductFeatures.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TorvaneAudioProcessor;

/** What the host loads: answers every question of the host at once, owns the host parameters and keeps
    the host's rate and block size, and makes the real processor (which starts the whole program) only
    when its start timer fires or the host opens the editor, whichever comes first. Until a prepared real
    processor runs, every block comes back silent. The host's main thread for everything but processBlock;
    the timer on JUCE's message thread. */
class TorvaneShellProcessor : public PluginProcessor, private juce::Timer
{
public:
    /** Given the shell, a new real processor; never null. Called once, on the message thread. */
    using RealProcessorFactory =
        std::function<std::unique_ptr<TorvaneAudioProcessor> (TorvaneShellProcessor&)>;

    /** How long after instantiation the program starts when the host does not open the editor first. */
    static constexpr int kStartDelayMs = 4000;

    /** The host parameters (8 columns with "Selkirt" on in features, else 10) and the start timer; starts
        nothing else. Cheap: hosts make instances while they scan. Message thread. */
    explicit TorvaneShellProcessor (RealProcessorFactory factory,
                                    const ProductFeatures& features = getProductFeatures(),
                                    int startDelayMs = kStartDelayMs);

    /** Deletes the real processor (which shuts the program down) and then the parameters. Message thread. */
    ~TorvaneShellProcessor() override;

    /** The plug-in's factory: a real processor with this process's program, or without one while another
        instance holds it. Message thread, under the shell's lock. */
    static std::unique_ptr<TorvaneAudioProcessor> createRealProcessor (TorvaneShellProcessor& shell);

    /** Hands out the master-volume handle, a copy of the column records and the video record. Any thread. */
    void getHostParameters (juce::AudioParameterFloat*& masterVolume,
                            std::vector<ColumnHostParameters>& columns, VideoHostParameters& video) const;

    /** The real processor once made, else null. Any thread. */
    TorvaneAudioProcessor* getRealProcessor() const noexcept;

    /** Whether the process is JUCE's LV2 helper writing the bundle's description at build time: the editor
        it asks for then starts nothing. Any thread. */
    static bool isDescribingItself();

    /** Whether the start timer still waits, and its delay. Message thread. */
    bool isWaitingToStart() const { return isTimerRunning(); }
    int getStartDelayMs() const { return getTimerInterval(); }

    /** The rate and block size of the host's last prepare, and whether it is prepared now. Any thread. */
    double getStoredSampleRate() const noexcept { return storedSampleRate.load(); }
    int getStoredBlockSize() const noexcept { return storedBlockSize.load(); }
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

    // juce::AudioProcessor ------------------------------------------------------------------------------

    /** Stores the rate and size, forwards them to the real processor when it exists, sets prepared; a
        rate not above 0 or not finite releases instead. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Forwarded, and prepared cleared, only when the real processor exists and is prepared. */
    void releaseResources() override;
    /** Forwarded to a prepared real processor; otherwise the audio and the MIDI come back empty. A
        cancellation of the thread acts only as it returns. Audio thread: no lock, no allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Stops the timer, makes the real processor when there is none yet and returns its editor (null
        without a real processor). */
    juce::AudioProcessorEditor* createEditor() override;

private:
    void timerCallback() override;
    void makeRealProcessor();
    /** The block through the real processor: a mono input on both of its sides, its mix folded to a mono
        output bus. */
    void playThrough (TorvaneAudioProcessor& real, juce::AudioBuffer<float>& buffer,
                      juce::MidiBuffer& midi) noexcept;

    std::vector<ColumnHostParameters> columnParameters;
    juce::AudioParameterFloat* masterVolume = nullptr;
    VideoHostParameters videoParameters;
    std::atomic<double> storedSampleRate{0.0};
    std::atomic<int> storedBlockSize{0};
    std::atomic<bool> prepared{false};
    juce::AudioBuffer<float> stereoScratch; // a mono bus's block played in stereo, made at the prepare
    std::unique_ptr<TorvaneAudioProcessor> realProcessor;
    std::atomic<TorvaneAudioProcessor*> publishedProcessor{nullptr}; // what the audio calls read
    juce::CriticalSection lock;                                      // the making of the real processor
    RealProcessorFactory factory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneShellProcessor)
};
