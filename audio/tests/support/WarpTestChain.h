#pragma once

#include "audio/AudioReaderBase.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaSource.h"
#include "audio/PlayerAudioCursor.h"
#include "audio/ReversibleAudioTransportSource.h"
#include "audio/WarpingAudioSource.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

/** A pad's source chain built as the pad processor builds it, for the warping tests and benchmarks. */
namespace warp_test
{

/** A stereo float reader of a function of the frame index, the same on both channels. */
class FunctionReader : public brio::AudioReaderBase
{
public:
    FunctionReader (std::function<float (juce::int64)> sampleAt, juce::int64 length, double rate = 44100.0)
        : brio::AudioReaderBase (nullptr, "WarpTestSignal"), sample (std::move (sampleAt))
    {
        sampleRate = rate;
        bitsPerSample = 32;
        lengthInSamples = length;
        numChannels = 2;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numDest; ++c)
        {
            if (dest[c] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*> (dest[c]) + offset;
            for (int i = 0; i < count; ++i)
            {
                const juce::int64 at = start + i;
                out[i] = at >= 0 && at < lengthInSamples ? sample (at) : 0.0f;
            }
        }
        return true;
    }

private:
    std::function<float (juce::int64)> sample;
};

/** A sine of amplitude 0.5. */
inline std::function<float (juce::int64)> sineAt (double frequency, double rate)
{
    return [=] (juce::int64 frame)
    { return (float)(0.5 * std::sin (2.0 * M_PI * frequency * (double)frame / rate)); };
}

/** The warping source, its transport and the player cursor over one media source, made and attached the
    way the pad processor does it. */
struct PadChain
{
    /** The chain over reader (owned), prepared for blockSize at rate; efficientStretch picks the time-stretch
        engine's lower-cost variant; streamed media play through the buffering source. */
    PadChain (juce::AudioFormatReader* reader, bool withTimeStretch, int blockSize, double rate,
              bool efficientStretch = true, bool streamed = false)
        : warping (withTimeStretch), transport (&warping, 0.0), block (2, blockSize)
    {
        warping.setWarpMode (withTimeStretch ? brio::WarpingAudioSource::kStretchMode
                                             : brio::WarpingAudioSource::kResampleMode);
        warping.setRampTimeMs (0.0);
        if (auto* stretch = warping.getTimeStretchSource())
            stretch->setEfficientMode (efficientStretch);
        transport.prepareToPlay (blockSize, rate);

        media = std::make_unique<brio::MediaSource> (
            new brio::ExtendedAudioFormatReader (reader, true, !streamed));
        media->setLoopRangeMs (core::Interval (0.0, media->getLengthMs()));
        cursor.setMediaSource (media.get());
        // Prepared by the connector, for the largest request of the chain above it.
        warping.setMediaSource (media.get(), true);
    }

    ~PadChain()
    {
        transport.releaseResources();
        warping.setMediaSource (nullptr, false);
        cursor.setMediaSource (nullptr);
    }

    /** Starts playback as a fired pad start does. */
    void start()
    {
        transport.start (false);
        warping.setPlaying (true);
    }

    /** Renders one block at the signed speed, with the cursor handed over around it; returns the block. */
    const juce::AudioBuffer<float>& renderBlock (double speed)
    {
        warping.setTargetSpeed (speed);
        warping.setCursor (&cursor);
        transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
        warping.setCursor (nullptr);
        return block;
    }

    /** Renders frames (rounded up to whole blocks) at the speed and returns the left channel. */
    std::vector<float> render (long frames, double speed)
    {
        std::vector<float> left;
        left.reserve ((size_t)frames + (size_t)block.getNumSamples());
        while ((long)left.size() < frames)
        {
            const auto& out = renderBlock (speed);
            left.insert (left.end(), out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
        }
        return left;
    }

    brio::WarpingAudioSource warping;
    brio::ReversibleAudioTransportSource transport;
    brio::PlayerAudioCursor cursor;
    std::unique_ptr<brio::MediaSource> media;
    juce::AudioBuffer<float> block;
};

} // namespace warp_test
