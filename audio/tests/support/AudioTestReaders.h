#pragma once

// Small readers and file builders shared by the audio library's tests (header only: the folder's test
// support is not compiled on its own).

#include "audio/AudioReaderBase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace audio_test
{

/** The 16-bit value every test signal has at (channel, index): distinct per channel and position. */
inline int16_t testSample16 (int channel, juce::int64 index) noexcept
{
    return static_cast<int16_t> (((index * 37 + channel * 12345) % 65536) - 32768);
}

/** testSample16 as the float the readers deliver (× 2^-15). */
inline float testSampleFloat (int channel, juce::int64 index) noexcept
{
    return static_cast<float> (testSample16 (channel, index)) / 32768.0f;
}

/** A reader of the test signal, of any length, channel count and preferred block size, delivering
    integers (left-justified 16-bit values) or floats. It counts its reads, can be gated so that each read
    waits for the test's permission, and reports its deletion. */
class TestSignalReader : public brio::AudioReaderBase
{
public:
    TestSignalReader (juce::int64 length, int channels, bool floats = false, int preferredBlock = 0)
        : brio::AudioReaderBase (nullptr, "TestSignal")
    {
        sampleRate = 44100.0;
        bitsPerSample = floats ? 32 : 16;
        lengthInSamples = length;
        numChannels = static_cast<unsigned int> (channels);
        usesFloatingPointData = floats;
        preferredBlockSize = preferredBlock;
    }

    ~TestSignalReader() override
    {
        if (deletions != nullptr)
            ++*deletions;
    }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        ++readsStarted;

        if (gated)
            gate.wait (-1);

        ++reads;

        for (int c = 0; c < numDest; ++c)
        {
            if (dest[c] == nullptr)
                continue;

            for (int i = 0; i < count; ++i)
            {
                const juce::int64 at = start + i;
                const bool inside = at >= 0 && at < lengthInSamples;

                if (usesFloatingPointData)
                    reinterpret_cast<float*> (dest[c])[offset + i] = inside ? testSampleFloat (c, at) : 0.0f;
                else
                    dest[c][offset + i] = inside ? static_cast<int> (testSample16 (c, at)) * 65536 : 0;
            }
        }

        return !failReads;
    }

    /** Makes every later read wait until allowRead() is called once per read. */
    void setGated (bool shouldGate) noexcept { gated = shouldGate; }

    /** Lets one gated read through. */
    void allowRead() { gate.signal(); }

    std::atomic<int> readsStarted{0};
    std::atomic<int> reads{0};
    std::atomic<int>* deletions = nullptr;
    std::atomic<bool> failReads{false};

private:
    std::atomic<bool> gated{false};
    juce::WaitableEvent gate;
};

/** Writes a 16-bit WAV file of the test signal with JUCE's writer; false when it could not. */
inline bool writeTestWav (const juce::File& file, juce::int64 length, int channels, double rate = 44100.0)
{
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (channels), 16, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now

    constexpr int block = 4096;
    juce::HeapBlock<int> data (static_cast<size_t> (block * channels));
    std::vector<const int*> pointers (static_cast<size_t> (channels) + 1, nullptr);

    for (juce::int64 done = 0; done < length; done += block)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (block, length - done));

        for (int c = 0; c < channels; ++c)
        {
            int* channel = data.get() + c * block;
            pointers[static_cast<size_t> (c)] = channel;

            for (int i = 0; i < n; ++i)
                channel[i] = static_cast<int> (testSample16 (c, done + i)) * 65536;
        }

        if (!writer->write (pointers.data(), n))
            return false;
    }

    return true;
}

/** A reader of a WAV file through JUCE's own WAV format, or null. */
inline std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (file.createInputStream().release(), true));
}

#ifdef SELKIRT_TEST_DATA_DIR
/** The folder of the committed test files. */
inline juce::File testDataFolder()
{
    return juce::File (SELKIRT_TEST_DATA_DIR);
}
#endif

} // namespace audio_test
