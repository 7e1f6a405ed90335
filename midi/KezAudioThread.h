#pragma once

#include "midi/KezModuleImpl.h"
#include "midi/LinkResampler.h"

#include "audio/BufferingAudioSinkThread.h"
#include "dsp/AlignedAudioBuffer.h"

namespace kez
{

/** Turns a stereo stream at the device rate into mono 16-bit blocks at 44100 Hz and hands each block,
    with its frame count, to the link library's audio entry. Whoever owns the audio stream makes, starts
    and feeds it; the module makes none. */
class Module::Impl::KezAudioThread : public rec::BufferingAudioSinkThread
{
public:
    using AudioEntry = std::atomic<int (*) (const std::int16_t* samples, int frames)>;

    /** A thread that calls the entry (read once per block). Owner's thread. */
    explicit KezAudioThread (AudioEntry& entry);
    ~KezAudioThread() override;

    /** Prepares the base, the resampler and the buffers for blocks at the device rate. Allocates. Owner's
        thread, while no block is written. */
    void prepare (int deviceBlockSize, double sampleRate) override;

    /** The gain reached over the next block. Any thread. */
    void setGain (float gain) noexcept { targetGain = gain; }
    float getGain() const noexcept { return targetGain; }

    /** The frames of the output buffer. */
    int getOutputLength() const noexcept { return output.getNumSamples(); }

protected:
    void processBlock (juce::AudioBuffer<float>& block) override;
    void onFifoOverflow() override {}

private:
    static constexpr double linkRate = 44100.0;
    static constexpr int linkBlock = 128;

    AudioEntry& audioEntry;
    LinkResampler resampler;
    brx::AlignedAudioBuffer output{2, linkBlock};
    std::int16_t* samples = nullptr; // from brx::malloc, none until the first prepare
    std::atomic<float> targetGain{1.0f};
    float currentGain = 1.0f;
};

} // namespace kez
