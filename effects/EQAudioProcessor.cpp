/*
 * Runs a low, mid and high band equaliser, followed by a kill filter stage when the preset uses
 * one. Setters store a band's settings in atomics and mark the band dirty; updateFilters claims
 * the dirty bands, and apply writes their settings into the preset's descriptors, recomputes the
 * coefficients and passes them to the equaliser. This happens at the start of a processed block
 * and when the preset or rate is set. The preset is owned here, but both stages are given its
 * pointer.
 */
#include "effects/EQAudioProcessor.h"
#include "effects/NonFiniteGuard.h"

#include "dsp/Backend.h"

#include <cmath>

namespace brio
{
namespace
{

    // Near 1000 Hz, neighbouring doubles lie about 1.1e-13 apart, far more than this, so there the
    // comparison treats only equal frequencies as unchanged.
    constexpr double kEpsilon = 2.220446049250313e-16;

} // namespace

EQAudioProcessor::EQAudioProcessor (int numChannels)
    : BrioAudioProcessor ("EQGain", numChannels, numChannels),
      preset (EQAudioProcessorPreset::createPreset (0))
{
    equalizer = std::make_unique<EqualizerAudioProcessor> (numChannels, kBands, preset.load());
    killFilters = std::make_unique<EQKillAudioProcessor> (numChannels, kBands, preset.load());
    // This has to precede updateFilters: apply copies the band state back into the preset's
    // descriptors and would otherwise overwrite the preset's own frequency and Q.
    takeBandsFromPreset();
    updateFilters();
}

EQAudioProcessor::~EQAudioProcessor()
{
    // Both stages were given the preset's pointer, so they are destroyed before it.
    equalizer.reset();
    killFilters.reset();
    delete preset.load();
}

void EQAudioProcessor::takeBandsFromPreset() noexcept
{
    auto* p = preset.load (std::memory_order_acquire);
    for (int b = 0; b < kBands; ++b)
    {
        const auto* d = p->getBandDescriptor (b);
        bands[b].frequency.store (d->frequency, std::memory_order_relaxed);
        bands[b].q.store (d->q, std::memory_order_relaxed);
    }
}

void EQAudioProcessor::setPreset (int type)
{
    auto* fresh = EQAudioProcessorPreset::createPreset (type);
    fresh->setSampleRate (designRate.load());

    equalizer->setPreset (fresh);
    equalizer->rebuildFilters();
    killFilters->setPreset (fresh);
    auto* old = preset.exchange (fresh, std::memory_order_acq_rel);

    // Without this, updateFilters would write the old frequencies and Qs into the new preset.
    // Values and kills are not reloaded, so they carry over from one preset to the next.
    takeBandsFromPreset();
    for (int b = 0; b < kBands; ++b)
        bands[b].dirty.store (true, std::memory_order_release);
    updateFilters();
    sendChangeMessage();
    delete old;
}

void EQAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The bands are designed at the rate the engine runs at (at 44,100 Hz nothing changes).
    if (sampleRate > 0.0)
    {
        designRate.store (sampleRate);
        getPreset().setSampleRate (sampleRate);
        killFilters->setSampleRate (sampleRate);
    }

    // The coefficients depend on the rate, so each band is redone even if none of its settings
    // changed.
    for (int b = 0; b < kBands; ++b)
        bands[b].dirty.store (true, std::memory_order_release);
    updateFilters();

    equalizer->prepareToPlay (sampleRate, samplesPerBlock);
    killFilters->prepareToPlay (sampleRate, samplesPerBlock);
    preparedBlockSize = std::max (samplesPerBlock, 0);
}

void EQAudioProcessor::releaseResources()
{
    equalizer->releaseResources();
    killFilters->releaseResources();
    preparedBlockSize = 0;
}

void EQAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (preparedBlockSize <= 0)
        return;

    // Setter changes are taken up once here, not between the pieces of a long block.
    updateFilters();

    // A NaN or an infinity would stay in the band filters' states for good.
    if (!fx::hasOnlyFiniteSamples (buffer))
        fx::silenceNonFiniteSamples (buffer);

    const int n = buffer.getNumSamples();
    if (n <= preparedBlockSize)
    {
        processPiece (buffer, midi);
        return;
    }

    // Longer than prepared: pieces of the prepared size, never past the band buffers.
    float* channels[32] = {};
    const int numChannels = std::min (buffer.getNumChannels(), 32);
    for (int start = 0; start < n; start += preparedBlockSize)
    {
        for (int c = 0; c < numChannels; ++c)
            channels[c] = buffer.getWritePointer (c, start);
        // The piece refers to the caller's samples, so they are processed in place. With 512
        // prepared, 1200 samples run as 512, 512 and 176.
        juce::AudioBuffer<float> piece (channels, numChannels, std::min (preparedBlockSize, n - start));
        processPiece (piece, midi);
    }
}

bool EQAudioProcessor::isSilentAtRest() const noexcept
{
    if (preparedBlockSize <= 0)
        return true; // the block passes unchanged
    // A dirty band still has new coefficients to come, so the filters' present state cannot answer
    // for the next block.
    for (const auto& band : bands)
        if (band.dirty.load (std::memory_order_acquire))
            return false;
    const auto* p = preset.load (std::memory_order_acquire);
    return equalizer->isSilentAtRest() &&
           (p == nullptr || !p->usesKillFilters() || killFilters->isSilentAtRest());
}

void EQAudioProcessor::processPiece (juce::AudioBuffer<float>& piece, juce::MidiBuffer& midi)
{
    equalizer->processBlock (piece, midi);
    if (getPreset().usesKillFilters())
        killFilters->processBlock (piece, midi);
}

void EQAudioProcessor::updateFilters()
{
    // The flag is cleared before apply reads the band, so a setter that writes meanwhile marks it
    // again and the band is redone at the next call. Clearing it afterwards could lose that
    // change.
    for (int b = 0; b < kBands; ++b)
        if (bands[b].dirty.exchange (false, std::memory_order_acquire))
            apply (b);
}

void EQAudioProcessor::apply (int band)
{
    auto& p = getPreset();
    auto* d = p.getBandDescriptor (band);
    auto& state = bands[band];

    d->frequency = state.frequency.load (std::memory_order_relaxed);
    d->q = state.q.load (std::memory_order_relaxed);

    const bool kill = state.kill.load (std::memory_order_relaxed);
    const float value = state.value.load (std::memory_order_relaxed);
    if (band == 0)
        p.setLowGain (kill, value);
    else if (band == 1)
        p.setMidGain (kill, value);
    else
        p.setHighGain (kill, value);

    // While the rate is 0 no coefficients are computed. The dirty flag is already cleared by then,
    // so they wait until the band is marked again, as prepareToPlay does.
    if (d->sampleRate != 0.0)
    {
        brx::IIRFilterDesc::computeCoefficients (brx::Backend::instance().factory(), *d);
        equalizer->setBand (*d, band, static_cast<float> (d->gain));
    }
}

void EQAudioProcessor::markDirty (int band)
{
    // Release order makes the setting stored just before visible to updateFilters, which takes the
    // flag with acquire.
    bands[band].dirty.store (true, std::memory_order_release);
    sendChangeMessage();
}

void EQAudioProcessor::setValue (int band, float value)
{
    // Repeating the same value costs no new filter design and sends no change message.
    if (bands[band].value.load (std::memory_order_relaxed) == value)
        return;
    bands[band].value.store (value, std::memory_order_relaxed);
    markDirty (band);
}

void EQAudioProcessor::setKill (int band, bool kill)
{
    if (bands[band].kill.load (std::memory_order_relaxed) == kill)
        return;
    bands[band].kill.store (kill, std::memory_order_relaxed);
    markDirty (band);
}

void EQAudioProcessor::setFrequency (int band, double hz)
{
    if (std::abs (bands[band].frequency.load (std::memory_order_relaxed) - hz) <= kEpsilon)
        return;
    bands[band].frequency.store (hz, std::memory_order_relaxed);
    markDirty (band);
}

void EQAudioProcessor::setQ (int band, double q)
{
    if (std::abs (bands[band].q.load (std::memory_order_relaxed) - q) <= kEpsilon)
        return;
    bands[band].q.store (q, std::memory_order_relaxed);
    markDirty (band);
}

void EQAudioProcessor::setLowNormalised (float knob)
{
    // The knob is mapped by the preset in force now and only the result is stored; a later
    // setPreset does not map it again.
    setValue (0, getPreset().lowToValue (knob));
}

// Does the work of the three normalised setters for a band chosen by number, but sends no change
// message and ignores a band outside 0 to 2.
void EQAudioProcessor::storeBandNormalised (int band, float knob) noexcept
{
    if (band < 0 || band > 2)
        return;
    auto& mapping = getPreset();
    const float value = band == 0   ? mapping.lowToValue (knob)
                        : band == 1 ? mapping.midToValue (knob)
                                    : mapping.highToValue (knob);
    if (bands[band].value.load (std::memory_order_relaxed) == value)
        return;
    bands[band].value.store (value, std::memory_order_relaxed);
    bands[band].dirty.store (true, std::memory_order_release);
}

void EQAudioProcessor::setMidNormalised (float knob)
{
    setValue (1, getPreset().midToValue (knob));
}

void EQAudioProcessor::setHighNormalised (float knob)
{
    setValue (2, getPreset().highToValue (knob));
}

void EQAudioProcessor::setLow (float value)
{
    setValue (0, value);
}

void EQAudioProcessor::setMid (float value)
{
    setValue (1, value);
}

void EQAudioProcessor::setHigh (float value)
{
    setValue (2, value);
}

void EQAudioProcessor::setLowKill (bool kill)
{
    setKill (0, kill);
}

void EQAudioProcessor::setMidKill (bool kill)
{
    setKill (1, kill);
}

void EQAudioProcessor::setHighKill (bool kill)
{
    setKill (2, kill);
}

void EQAudioProcessor::setLowFrequencyNormalised (float x)
{
    // The result is stored in Hz, so a later change of rate does not move the band. At 44,100 Hz,
    // 0.01 gives 441 Hz.
    setFrequency (0, double (x * static_cast<float> (designRate.load())));
}

void EQAudioProcessor::setMidFrequencyNormalised (float x)
{
    // Half the rate is the scale here, so 0.01 gives 220.5 Hz at 44,100 Hz.
    setFrequency (1, double (x * static_cast<float> (designRate.load() * 0.5)));
}

void EQAudioProcessor::setHighFrequencyNormalised (float x)
{
    setFrequency (2, double (x * static_cast<float> (designRate.load())));
}

void EQAudioProcessor::setLowFrequency (double hz)
{
    setFrequency (0, hz);
}

void EQAudioProcessor::setMidFrequency (double hz)
{
    setFrequency (1, hz);
}

void EQAudioProcessor::setHighFrequency (double hz)
{
    setFrequency (2, hz);
}

void EQAudioProcessor::setLowQNormalised (float x)
{
    // Maps 0 to 1 onto 0.2 to 3.0, so 0.5 gives 1.6.
    setQ (0, double (x * 2.8f + 0.2f));
}

void EQAudioProcessor::setMidQNormalised (float x)
{
    setQ (1, double (x * 2.8f + 0.2f));
}

void EQAudioProcessor::setHighQNormalised (float x)
{
    setQ (2, double (x * 2.8f + 0.2f));
}

void EQAudioProcessor::setLowQ (double q)
{
    setQ (0, q);
}

void EQAudioProcessor::setMidQ (double q)
{
    setQ (1, q);
}

void EQAudioProcessor::setHighQ (double q)
{
    setQ (2, q);
}

float EQAudioProcessor::getBandValue (int band) const noexcept
{
    // This is the value last set, which the filters may not have taken up yet; a band out of range
    // reads as 0.
    return band >= 0 && band < kBands ? bands[band].value.load (std::memory_order_relaxed) : 0.0f;
}

bool EQAudioProcessor::isBandKillOn (int band) const noexcept
{
    return band >= 0 && band < kBands && bands[band].kill.load (std::memory_order_relaxed);
}

} // namespace brio
