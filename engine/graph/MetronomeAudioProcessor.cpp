/*
 * Mixes metronome clicks into the block wherever the beat clock's grid falls inside it. Each block
 * first plays on what is left of the previous click, counted in `remaining`, then steps along the
 * grid for new ones. A change of sound passes between threads through `swapPending`: while it is
 * false the message thread may fill the idle set, and once it is true the audio thread switches
 * sets at the next click, clears it and raises `setTaken`, which leads back to loadWantedSound.
 */
#include "engine/graph/MetronomeAudioProcessor.h"

#include "engine/graph/MetronomeClicks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace torvane_engine
{

namespace
{

    constexpr int kResampleBlock = 1024;
    constexpr int kResampleTail = 32;

    // The clock's grid answers offsets in milliseconds at 120 BPM.
    constexpr double kReferenceBpm = 120.0;

} // namespace

MetronomeAudioProcessor::MetronomeAudioProcessor()
    : brio::BrioAudioProcessor ("Metronome", 0, 2), setTaken ([this] { loadWantedSound(); })
{
}

void MetronomeAudioProcessor::prepareToPlay (double rate, int)
{
    // The clicks are loaded afresh at the rate: a click in progress belongs to the old ones.
    endClick();
    // Stored before loading, because loadSound reads the rate from here.
    sampleRate.store (rate);
    if (rate > 0.0)
        loadSound (currentSet.load());
}

void MetronomeAudioProcessor::releaseResources()
{
    // Rate 0 marks the unprepared state: processBlock returns at once, and setSound only notes the
    // index for the next preparation to load.
    sampleRate.store (0.0);
    endClick();
}

void MetronomeAudioProcessor::endClick() noexcept
{
    remaining = -1;
    accentPlaying = false;
}

void MetronomeAudioProcessor::setEnabled (bool on, int clickQuantizeType) noexcept
{
    clickType.store (clickQuantizeType);
    enabled.store (on);
}

void MetronomeAudioProcessor::setSound (int index)
{
    // As unsigned, -1 becomes a huge number, so one comparison catches both ends of the range.
    if (static_cast<unsigned> (index) >= static_cast<unsigned> (MetronomeClicks::kNumSounds))
        index = 0;
    if (index == soundIndex)
        return;
    soundIndex = index;

    // While the audio thread has not yet taken a set loaded before, that set stays as it is; the wanted
    // sound is loaded once it has been taken.
    if (sampleRate.load() > 0.0 && !swapPending.load())
    {
        loadSound (currentSet.load() ^ 1);
        // Raised only after the buffers are filled, so an audio thread that sees it true also sees
        // the finished clicks.
        swapPending.store (true);
    }
}

// If sound 1 is loaded and 2 is chosen before the next click, that click plays 1; this then loads
// 2 for the click after it.
void MetronomeAudioProcessor::loadWantedSound()
{
    if (sampleRate.load() <= 0.0 || swapPending.load() ||
        loadedSound[(size_t)currentSet.load()] == soundIndex)
        return;
    loadSound (currentSet.load() ^ 1);
    swapPending.store (true);
}

const juce::AudioBuffer<float>& MetronomeAudioProcessor::getClick (bool accent) const noexcept
{
    // Set 1 accented is buffer 1 + 2 = 3.
    return clickBuffers[(size_t)(currentSet.load() + (accent ? 2 : 0))];
}

void MetronomeAudioProcessor::loadSound (int set)
{
    const double rate = sampleRate.load();
    loadClick (clickBuffers[(size_t)set], MetronomeClicks::getWav (soundIndex, false), rate);
    loadClick (clickBuffers[(size_t)set + 2], MetronomeClicks::getWav (soundIndex, true), rate);
    loadedSound[(size_t)set] = soundIndex;
}

void MetronomeAudioProcessor::loadClick (juce::AudioBuffer<float>& target, const juce::MemoryBlock& wav,
                                         double rate)
{
    juce::WavAudioFormat format;
    // The stream reads the block's memory without copying it, so `wav` must outlive the reader.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (wav, false), true));
    if (reader == nullptr || reader->sampleRate <= 0.0)
        return;

    const auto length = static_cast<int> (reader->lengthInSamples);
    if (reader->sampleRate == rate)
    {
        target.setSize (2, length);
        reader->read (&target, 0, length, 0, true, true);
        return;
    }

    // Source frames per output frame: from 44100 to 48000 it is 0.91875, so 4410 frames become
    // 4800, plus 32 of tail.
    const double ratio = reader->sampleRate / rate;
    juce::AudioFormatReaderSource source (reader.release(), true);
    juce::ResamplingAudioSource resampler (&source, false, 2);
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (kResampleBlock, rate);

    const int frames = juce::roundToInt (length / ratio);
    target.setSize (2, frames + kResampleTail);
    // The loop can end before the tail: with 1024 frames it runs once and leaves the last 32
    // unwritten, so they must be silent already.
    target.clear();
    for (int start = 0; start < frames; start += kResampleBlock)
    {
        juce::AudioSourceChannelInfo info (&target, start,
                                           juce::jmin (kResampleBlock, target.getNumSamples() - start));
        resampler.getNextAudioBlock (info);
    }
    resampler.releaseResources();
}

void MetronomeAudioProcessor::addClick (juce::AudioBuffer<float>& block,
                                        const juce::AudioBuffer<float>& click, int from, int to,
                                        int frames) noexcept
{
    if (frames <= 0 || click.getNumChannels() < 2)
        return;
    for (int c = 0; c < juce::jmin (2, block.getNumChannels()); ++c)
        block.addFrom (c, to, click, c, from, frames);
}

void MetronomeAudioProcessor::takePendingSet() noexcept
{
    if (!swapPending.load())
        return;
    // Switched before the flag is cleared; in the other order the message thread could load into
    // the set still playing.
    currentSet.store (currentSet.load() ^ 1);
    swapPending.store (false);
    setTaken.raise();
}

void MetronomeAudioProcessor::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    const double rate = sampleRate.load();
    auto* beatClock = clock.load();
    if (rate <= 0.0 || beatClock == nullptr)
        return;

    const int frames = block.getNumSamples();

    // The click in progress.
    if (remaining > 0)
    {
        const auto& click = getClick (accentPlaying);
        // Never more than the click holds, so the frame it goes on from lies inside it.
        remaining = juce::jmin (remaining, click.getNumSamples());
        const int k = juce::jmin (frames, remaining);
        // With 488 frames left of a 1000-frame click, it goes on from frame 512.
        addClick (block, click, click.getNumSamples() - remaining, 0, k);
        remaining -= k;
        if (remaining <= 0)
            accentPlaying = false;
    }

    // Checked after the click in progress, so losing the clock does not cut a click short.
    if (!beatClock->isSyncSource())
        return;

    const int type = clickType.load();
    const double c = beatClock->getQuantizeDurationMs (type);
    const double d = frames * 1000.0 / rate;
    // Without a valid tempo there is no beat to click on (and no step to take along the block).
    if (!(c > 0.0) || d <= 0.0 || remaining > 0)
        return;
    // When the block is shorter than a step, `e` is the whole block: 10 ms against 500 gives 10,
    // and the single pass asks at -10 ms, scaled by the tempo.
    const double e = std::fmod (d, c);

    // The clock answers offsets at 120 BPM; the block's milliseconds pass at tempo / 120 of those.
    const double toReference = beatClock->getValue (0) / kReferenceBpm;

    for (double g = 0.0; g < d && remaining <= 0; g += c)
    {
        if (!beatClock->isRunning() || !enabled.load())
            return;

        const double offset = (g - e) * toReference;
        const double l = beatClock->nearestGridPointMs (type, offset);
        const double m = beatClock->nearestGridPointMs (accentType.load(), offset);
        const double o = g + l;
        // The range is half-open: a point exactly at the block's end is not clicked here.
        if (o < 0.0 || o >= d)
            continue;

        takePendingSet();
        // The two grids are computed separately in floating point, so they count as the same point
        // within half a millisecond.
        accentPlaying = std::abs (l - m) <= 0.5;
        const auto& click = getClick (accentPlaying);
        // Frame 511.7 of a 512-frame block rounds to 512, one past the end, hence the limit.
        const int t = juce::jlimit (0, frames - 1, juce::roundToInt (o * rate / 1000.0));
        const int k = juce::jmin (frames - t, click.getNumSamples());
        addClick (block, click, 0, t, k);
        // What does not fit is left for the next block, and a remainder above 0 also ends the
        // loop, so clicks never overlap.
        remaining = click.getNumSamples() - k;
        if (remaining <= 0)
            accentPlaying = false;
    }
}

} // namespace torvane_engine
