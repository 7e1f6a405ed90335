/*
 * Feeds a two-channel buffer through a block that works on interleaved frames, using a scratch
 * that prepare sizes, process fills and release frees. Without a scratch, process leaves the
 * buffer unchanged.
 */
#include "effects/DspUnit.h"

#include "dsp/VectorKernels.h"

#include <cmath>

namespace audio
{

DspUnit::DspUnit (xfx::Dsp* dspToOwn) : BusUnit (2), dsp (dspToOwn) {}

DspUnit::~DspUnit()
{
    release();
}

void DspUnit::declarePorts (PortsDescription& ports)
{
    BusUnit::declarePorts (ports);
    ports.setTailMs (dsp->getDeclaredTail());
}

void DspUnit::prepare (const ProcessSetup& setup)
{
    // A block size of 512 asks for 2048 floats, or 1024 stereo frames, so such a block passes in
    // one piece. The scratch is replaced only when a larger one is needed, and a failed allocation
    // leaves the capacity at 0.
    const int64_t needed = 4 * static_cast<int64_t> (juce::jmax (0, setup.blockSize));
    if (needed > capacity)
    {
        brx::free (interleaved);
        interleaved = brx::allocate32f (static_cast<size_t> (needed));
        capacity = interleaved != nullptr ? static_cast<int32_t> (needed) : 0;
    }
    if (setup.sampleRate > 0.0)
        dsp->setSampleRate (static_cast<int32_t> (std::nearbyint (setup.sampleRate)));
}

int DspUnit::process (juce::AudioBuffer<float>& block)
{
    // A capacity below 2 would make the piece 0 frames long and the loop below endless.
    if (block.getNumChannels() < 2 || capacity < 2)
        return 0;
    block.setNotClear();
    float* channels[2] = {block.getWritePointer (0), block.getWritePointer (1)};
    const int total = block.getNumSamples();
    const int piece = capacity / 2;
    for (int done = 0; done < total; done += piece)
    {
        const int n = juce::jmin (piece, total - done);
        const float* from[2] = {channels[0] + done, channels[1] + done};
        float* to[2] = {channels[0] + done, channels[1] + done};
        brx::interleave32f (interleaved, from, 2, static_cast<size_t> (n));
        dsp->process (interleaved, n);
        brx::deinterleave32f (to, interleaved, 2, static_cast<size_t> (n));
    }
    return 0;
}

void DspUnit::release()
{
    brx::free (interleaved);
    interleaved = nullptr;
    capacity = 0;
}

} // namespace audio
