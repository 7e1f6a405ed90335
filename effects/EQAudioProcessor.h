#pragma once

#include "effects/EQAudioProcessorPreset.h"
#include "effects/EQKillAudioProcessor.h"
#include "effects/EqualizerAudioProcessor.h"
#include "audio/BrioAudioProcessor.h"

#include <atomic>
#include <memory>

namespace brio
{

/** A mixer channel's three-band EQ ("EQGain"): holds the bands' values and kill switches, owns the preset and
    the two filter processors, and designs a changed band at the start of the next block. Setters run on
   control threads: each stores its value (a relaxed atomic), then raises the band's dirty flag with release;
   the audio thread takes each flag with an exchange before applying that band, so no change is lost. */
class EQAudioProcessor : public BrioAudioProcessor
{
public:
    /** An EQ of numChannels channels with the "HV classic" preset and every band at 1.0. Message thread. */
    explicit EQAudioProcessor (int numChannels);
    ~EQAudioProcessor() override;

    /** Switches to preset `type` (designed at the prepared rate); values and kill switches stay. Caller's
       thread while not processing; allocates. */
    void setPreset (int type);

    /** The preset in use. Owner's thread. */
    EQAudioProcessorPreset& getPreset() noexcept { return *preset.load (std::memory_order_acquire); }

    /** Designs every band at `sampleRate` and prepares both filter processors. Message thread. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Releases both filter processors. Message thread. */
    void releaseResources() override;

    /** Applies changed bands, then filters (in pieces of the prepared size); before prepareToPlay the block
        passes unchanged. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** True when processing a block of silence would give silence and change nothing: no band waits for
        its design, and both filter processors are at rest, so a block of silence may be left out. Audio
        thread. */
    bool isSilentAtRest() const noexcept;

    /** Sets a band from its knob position through the preset's mapping. Any thread. */
    void setLowNormalised (float knob);
    void setMidNormalised (float knob);  ///< as setLowNormalised
    void setHighNormalised (float knob); ///< as setLowNormalised

    /** Sets band 0 (low), 1 (mid) or 2 (high) from its knob position as setLowNormalised does, but sends
        no change message: the caller sends it later on the message thread. Audio thread: no locks or
        allocation. */
    void storeBandNormalised (int band, float knob) noexcept;

    /** Sets a band's value. Any thread. */
    void setLow (float value);
    void setMid (float value);  ///< as setLow
    void setHigh (float value); ///< as setLow

    /** Sets a band's kill switch. Any thread. */
    void setLowKill (bool kill);
    void setMidKill (bool kill);  ///< as setLowKill
    void setHighKill (bool kill); ///< as setLowKill

    /** Sets a band's frequency as a fraction of the rate (the mid band: of half the rate). Any thread. */
    void setLowFrequencyNormalised (float x);
    void setMidFrequencyNormalised (float x);  ///< as setLowFrequencyNormalised, of half the rate
    void setHighFrequencyNormalised (float x); ///< as setLowFrequencyNormalised

    /** Sets a band's frequency in Hz. Any thread. */
    void setLowFrequency (double hz);
    void setMidFrequency (double hz);  ///< as setLowFrequency
    void setHighFrequency (double hz); ///< as setLowFrequency

    /** Sets a band's Q from 0..1 (0.2 to 3.0). Any thread. */
    void setLowQNormalised (float x);
    void setMidQNormalised (float x);  ///< as setLowQNormalised
    void setHighQNormalised (float x); ///< as setLowQNormalised

    /** Sets a band's Q. Any thread. */
    void setLowQ (double q);
    void setMidQ (double q);  ///< as setLowQ
    void setHighQ (double q); ///< as setLowQ

    /** Applies one band at once without touching its dirty flag. Caller's thread while not processing. */
    void applyLow() { apply (0); }
    void applyMid() { apply (1); }  ///< as applyLow
    void applyHigh() { apply (2); } ///< as applyLow

    /** A band's value. Any thread. */
    float getBandValue (int band) const noexcept;

    /** A band's kill switch. Any thread. */
    bool isBandKillOn (int band) const noexcept;

    /** The equaliser, for inspection. Owner's thread. */
    EqualizerAudioProcessor& getEqualizer() noexcept { return *equalizer; }

private:
    static constexpr int kBands = EQAudioProcessorPreset::kNumBands;

    struct BandState
    {
        std::atomic<float> value{1.0f};
        std::atomic<bool> kill{false};
        std::atomic<double> frequency{0.0};
        std::atomic<double> q{0.0};
        std::atomic<bool> dirty{true};
    };

    void setValue (int band, float value);
    void setKill (int band, bool kill);
    void setFrequency (int band, double hz);
    void setQ (int band, double q);
    void markDirty (int band);
    void takeBandsFromPreset() noexcept;
    void updateFilters();
    void apply (int band);
    void processPiece (juce::AudioBuffer<float>& piece, juce::MidiBuffer& midi);

    std::atomic<EQAudioProcessorPreset*> preset;
    BandState bands[kBands];
    std::unique_ptr<EqualizerAudioProcessor> equalizer;
    std::unique_ptr<EQKillAudioProcessor> killFilters;
    std::atomic<double> designRate{44100.0};
    int preparedBlockSize = 0;
};

} // namespace brio
