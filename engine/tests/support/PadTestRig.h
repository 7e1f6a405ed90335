#pragma once

// A pad processor over the real source chain, in a test double of the session, driven block by block
// (header only: the folder's test support is not compiled on its own).

#include "engine/graph/EngineContext.h"
#include "engine/graph/PadAudioProcessor.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaSource.h"
#include "audio/tests/support/WarpTestChain.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace pad_test
{

/** The session as a pad processor sees it: a beat clock, the host-sync flag and the audio lock. */
class TestEngineContext : public torvane_engine::EngineContext
{
public:
    torvane_engine::BeatClock* getSessionClock() noexcept override { return &clock; }
    bool isPluginHostSyncActive() const noexcept override { return hostSync; }
    juce::CriticalSection& getAudioLock() noexcept override { return lock; }

    torvane_engine::BeatClock clock;
    juce::CriticalSection lock;
    bool hostSync = false;
};

/** Writes a 16-bit stereo WAV file of frames samples of the function (the same on both channels). */
inline bool writePadWav (const juce::File& file, juce::int64 frames,
                         const std::function<float (juce::int64)>& f, double rate = 44100.0)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer (2, (int)frames);
    for (int i = 0; i < (int)frames; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, f (i));
    return writer->writeFromAudioSampleBuffer (buffer, 0, (int)frames);
}

/** A media source over a WAV file, or null when it cannot be read. */
inline brio::MediaSource* makeWavMedia (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto* reader = wav.createReaderFor (file.createInputStream().release(), true);
    if (reader == nullptr)
        return nullptr;
    return new brio::MediaSource (new brio::ExtendedAudioFormatReader (reader, true, true));
}

/** A media source over a function of the frame, held in memory. */
inline brio::MediaSource* makeFunctionMedia (std::function<float (juce::int64)> f, juce::int64 frames,
                                             double rate = 44100.0)
{
    return new brio::MediaSource (new brio::ExtendedAudioFormatReader (
        new warp_test::FunctionReader (std::move (f), frames, rate), true, true));
}

/** A sine of amplitude 0.5. */
inline std::function<float (juce::int64)> padSine (double frequency = 440.0, double rate = 44100.0)
{
    return warp_test::sineAt (frequency, rate);
}

/** How many of the first two channels of a and b differ over the first frames, bit for bit (a -0.0 differs
    from a +0.0). */
inline int channelsDifferingInBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                    int frames)
{
    int differing = 0;
    for (int ch = 0; ch < 2; ++ch)
        differing +=
            std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t)frames) != 0
                ? 1
                : 0;
    return differing;
}

/** One pad in the test session, prepared for blocks of blockSize at the rate. */
struct PadRig
{
    explicit PadRig (bool timeStretch, int blockSize = 256, double rate = 44100.0)
        : pad ("Pad", timeStretch, context), block (2, blockSize)
    {
        context.clock.setSampleRate (rate);
        pad.prepareToPlay (rate, blockSize);
    }

    /** Starts the clock at 0 at the tempo and lets the pad follow that tempo. */
    void runClock (double bpm)
    {
        context.clock.setTempo (false, bpm);
        context.clock.start (0.0);
        pad.followClockTempo (context.clock);
    }

    /** One block as the session renders it: the clock moves, then the pad plays under the audio lock. */
    const juce::AudioBuffer<float>& render()
    {
        context.clock.advance (block);
        const juce::ScopedLock audio (context.lock);
        block.clear();
        pad.processBlock (block, midi);
        return block;
    }

    /** The largest magnitude of the last block's left channel. */
    float peak() const { return block.getMagnitude (0, 0, block.getNumSamples()); }

    TestEngineContext context;
    torvane_engine::PadAudioProcessor pad;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

} // namespace pad_test
