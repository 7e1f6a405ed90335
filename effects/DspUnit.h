#pragma once

#include "effects/BusUnit.h"
#include "effects/Dsp.h"

#include <memory>

namespace audio
{

/** Runs one stereo DSP block on a block's two channels: interleaves them into its scratch, lets the
    block process them and splits them back. Prepared off the audio thread or while it is stopped. */
class DspUnit final : public BusUnit
{
public:
    /** A 2-channel unit that owns `dsp`. Main thread. */
    explicit DspUnit (xfx::Dsp* dsp);

    /** Frees the scratch and the block. Never while processing. */
    ~DspUnit() override;

    /** "Input"/"Output" 0 and 1, and the block's declared tail. Main thread. */
    void declarePorts (PortsDescription& ports) override;

    /** Sizes the scratch for 4 × the block size and switches the block to the rate rounded to the
        nearest integer (nothing for a rate of 0 or less). Allocates. */
    void prepare (const ProcessSetup& setup) override;

    /** Runs the block over the buffer's first two channels, in pieces the scratch holds. Audio thread:
        no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;

    /** Frees the scratch. */
    void release() override;

    /** The block. Any thread. */
    xfx::Dsp& getDsp() const noexcept { return *dsp; }

    /** The floats the scratch holds. Any thread. */
    int32_t getCapacity() const noexcept { return capacity; }

private:
    std::unique_ptr<xfx::Dsp> dsp;
    int32_t capacity = 0;
    float* interleaved = nullptr;
};

} // namespace audio
