/*
 * Feeds device audio to the link library: each block is resampled to 44100 Hz, summed to mono,
 * scaled by the gain and converted to 16 bits before the entry is called. prepare fits the
 * resampler and buffers to the device rate; until it has run there is no sample buffer and
 * processBlock drops its blocks. A new gain is reached by a ramp across one block.
 */
#include "midi/KezAudioThread.h"

#include "audio/GainRamp.h"
#include "dsp/VectorKernels.h"

namespace kez
{

Module::Impl::KezAudioThread::KezAudioThread (AudioEntry& entry)
    : rec::BufferingAudioSinkThread ("KezAudioThread", juce::Thread::Priority::highest, linkBlock, 16384, 2),
      audioEntry (entry)
{
    juce::BigInteger channels;
    channels.setRange (0, 2, true);
    setInputChannels (channels);
    resampler.setRatio (1.0);
    resampler.prepare (linkBlock, linkRate);
}

Module::Impl::KezAudioThread::~KezAudioThread()
{
    // The worker runs processBlock, so it has to stop before the samples it writes are freed.
    stopWorker();
    brx::free (samples);
}

void Module::Impl::KezAudioThread::prepare (int deviceBlockSize, double sampleRate)
{
    rec::BufferingAudioSinkThread::prepare (deviceBlockSize, sampleRate);
    resampler.setRatio (juce::jmax (0.0, sampleRate / linkRate));
    resampler.prepare (deviceBlockSize, sampleRate);

    // At 48000 Hz this is 48000 * 128 / 44100, rounded to 139 frames.
    const auto frames = juce::roundToInt (sampleRate * linkBlock / linkRate);
    if (frames != output.getNumSamples())
        output.setSize (2, frames);

    brx::free (samples);
    samples = static_cast<std::int16_t*> (
        brx::malloc (sizeof (std::int16_t) * 2 * static_cast<std::size_t> (frames)));
}

void Module::Impl::KezAudioThread::processBlock (juce::AudioBuffer<float>& block)
{
    auto& out = output.getBuffer();
    if (!out.hasBeenCleared())
        out.clear();

    const auto made = resampler.process (block, block.getNumSamples(), out, out.getNumSamples());
    if (made <= 0 || samples == nullptr)
        return;

    // A sum, not an average: 0.5 on both sides becomes 1.0 before the gain.
    out.addFrom (0, 0, out, 1, 0, made);

    // Read once, so the ramp's end and the stored gain agree even if setGain runs meanwhile.
    const float target = targetGain;
    auto* mono = out.getWritePointer (0);
    brio::applyGainRamp (mono, made, target, currentGain);
    currentGain = target;

    const float* const channels[] = {mono, nullptr};
    brx::interleave32fTo16s (samples, channels, 1, static_cast<std::size_t> (made));
    audioEntry.load() (samples, made);
}

} // namespace kez
